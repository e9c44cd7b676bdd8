// The first half: six sun-care items, one live at a time, each dragged from the tray onto the
// child it is for. Every accepted item shows its work on the deck, then the next child asks
// for the next item. The sixth (the towel) clears the tray and brings the dumbbell.
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include "engine/scene/Node.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

#include <string>

namespace lagovine {
namespace {
constexpr int kLastItem = GamePlaySceneSunBathing::kItems - 1;

// The delays before the timed steps a, b, c and d of items 0 to 4.
struct ItemDelays {
    double a, b, c, d;
};
constexpr ItemDelays kDelays[kLastItem] = {
    {2, 1, 2, 1}, {2, 1, 2, 1}, {3, 1, 2, 1}, {3, 1, 2, 1}, {2, 1, 2, 1}};
} // namespace

bool GamePlaySceneSunBathing::itemTouchBegan(sol::Vec2 p) {
    const int i = firstPickable(items, p);
    if (i < 0) return false;
    pickUp(items[i]); // the click, and the indicator's "Empty" + i
    selectedItem = i;
    return true;
}

void GamePlaySceneSunBathing::itemTouchMoved(sol::Vec2 p) {
    for (int i = 0; i < kItems; ++i) {
        if (!items[i].dragging) continue;
        items[i].follow(p);
        if (items[i].reaches(targets[i % kTargets], p)) acceptItem(i);
    }
}

void GamePlaySceneSunBathing::acceptItem(int i) {
    Tool& item = items[i];
    item.node->setVisible(false);
    item.node->setPosition(item.home);
    item.land();

    std::string effect = randomClip("sounds/itempicksound/", 5);
    switch (i) {
    case 0:
        boyCap->setVisible(true);
        break;
    case 1:
        celebrate();
        itemTray.timeline->play("umberrApply", false);
        break;
    case 2:
        itemTray.timeline->play("CreamApply", false);
        break;
    case 3:
        itemTray.timeline->play("DrinkJuice", false);
        boy.face->stop();
        boy.face->play("OpenMouth", false);
        effect = "sounds/drink.mp3";
        break;
    case 4:
        girl2Cap->setVisible(true);
        break;
    default:
        itemTray.timeline->play("TowalWorking", false);
        break;
    }
    playEffect(effect, false);

    if (i == kLastItem) {
        lastItemSteps();
        return;
    }
    const int n = i + 1;
    const ItemDelays& d = kDelays[i];
    runSteps({
        {d.a,
         [this, i] {
             items[i].node->setVisible(true); // back in the tray, never live again
             if (i != 1) celebrate();         // the umbrella had its burst when it opened
             if (i == 3) boy.face->play("Exp0", true);
             cheer();
         }},
        {d.b, [this, n] { mainTimeline->play(numbered("popUpcome", n), false); }},
        {d.c, [this, n] { mainTimeline->play(numbered("popUpOut", n), false); }},
        {d.d,
         [this, n] {
             handPointerTimeline->play(numbered("itemindi", n), true);
             items[n].active = true;
         }},
    });
}

// The towel's steps take the tray away, leave the used towel on the deck, bring the first
// visitor and the dumbbell.
void GamePlaySceneSunBathing::lastItemSteps() {
    runSteps({
        {3,
         [this] {
             items[kLastItem].node->setVisible(true);
             celebrate();
             cheer();
         }},
        {2,
         [this] {
             itemTray.timeline->play("Removegird", false);
             sol::lookup(itemTray.node, "applyitem0")->setScale(0);
             sol::lookup(backNode.node, "applyitem0")->setVisible(true);
         }},
        {2, [this] { visitorTimeline->play("GirlCome1", false); }},
        {1, [this] { mainTimeline->play("DumberButton", false); }},
        {1,
         [this] {
             playEffect("sounds/gymnow.mp3", false);
             mainTimeline->play("DumberButtonAni", true);
             dumbbellReady = true;
         }},
    });
}

// Let go short of its child, the item is home at once; half a second later it is pointed
// at again.
void GamePlaySceneSunBathing::itemTouchEnded() {
    jumpBack(items[selectedItem]);
}

} // namespace lagovine
