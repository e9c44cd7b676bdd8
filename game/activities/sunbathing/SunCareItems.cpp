// The first half: six sun-care items, one live at a time, each dragged from the tray onto the
// child it is for. Every accepted item shows its work on the deck, then the next child asks
// for the next item. The sixth (the towel) clears the tray and brings the dumbbell.
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"

#include "engine/scene/Node.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

#include <cstdlib>
#include <string>

namespace lagovine {
namespace {
constexpr int kLastItem = GamePlaySceneSunBathing::kItems - 1;

bool boxHas(const sol::Node* node, sol::Vec2 p) {
    return node->boundingBox().containsPoint(p);
}
bool boxesMeet(const sol::Node* a, const sol::Node* b) {
    return a->boundingBox().intersectsRect(b->boundingBox());
}
std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// The delays before the timed steps a, b, c and d of items 0 to 4.
struct ItemDelays {
    double a, b, c, d;
};
constexpr ItemDelays kDelays[kLastItem] = {
    {2, 1, 2, 1}, {2, 1, 2, 1}, {3, 1, 2, 1}, {3, 1, 2, 1}, {2, 1, 2, 1}};
} // namespace

bool GamePlaySceneSunBathing::itemTouchBegan(sol::Vec2 p) {
    for (int i = 0; i < kItems; ++i) {
        if (!itemEnabled[i] || !boxHas(items[i], p)) continue;
        click();
        handPointerTimeline->stop();
        handPointerTimeline->play(numbered("Empty", i), false);
        selectedItem = i;
        itemDragging[i] = true;
        return true;
    }
    return false;
}

void GamePlaySceneSunBathing::itemTouchMoved(sol::Vec2 p) {
    for (int i = 0; i < kItems; ++i) {
        if (!itemDragging[i]) continue;
        items[i]->setPosition(p);
        if (boxesMeet(items[i], targets[i % kTargets])) acceptItem(i);
    }
}

void GamePlaySceneSunBathing::acceptItem(int i) {
    items[i]->setVisible(false);
    items[i]->setPosition(itemHome[i]);
    itemEnabled[i] = itemDragging[i] = false;

    std::string effect = "sounds/itempicksound/" + std::to_string(std::rand() % 5) + ".mp3";
    switch (i) {
    case 0:
        boyCap->setVisible(true);
        break;
    case 1:
        celebrate();
        itemTimeline->play("umberrApply", false);
        break;
    case 2:
        itemTimeline->play("CreamApply", false);
        break;
    case 3:
        itemTimeline->play("DrinkJuice", false);
        boyFace->stop();
        boyFace->play("OpenMouth", false);
        effect = "sounds/drink.mp3";
        break;
    case 4:
        girl2Cap->setVisible(true);
        break;
    default:
        itemTimeline->play("TowalWorking", false);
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
             items[i]->setVisible(true); // back in the tray, never live again
             if (i != 1) celebrate();    // the umbrella had its burst when it opened
             if (i == 3) boyFace->play("Exp0", true);
             cheer();
         }},
        {d.b, [this, n] { mainTimeline->play(numbered("popUpcome", n), false); }},
        {d.c, [this, n] { mainTimeline->play(numbered("popUpOut", n), false); }},
        {d.d,
         [this, n] {
             handPointerTimeline->play(numbered("itemindi", n), true);
             itemEnabled[n] = true;
         }},
    });
}

// The towel's steps take the tray away, leave the used towel on the deck, bring the first
// visitor and the dumbbell.
void GamePlaySceneSunBathing::lastItemSteps() {
    runSteps({
        {3,
         [this] {
             items[kLastItem]->setVisible(true);
             celebrate();
             cheer();
         }},
        {2,
         [this] {
             itemTimeline->play("Removegird", false);
             sol::lookup(itemTray, "applyitem0")->setScale(0);
             sol::lookup(backNode, "applyitem0")->setVisible(true);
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
    if (!itemDragging[selectedItem]) return;
    busy = true;
    itemDragging[selectedItem] = false;
    items[selectedItem]->setPosition(itemHome[selectedItem]);
    runSteps({{0.5, [this] {
                   handPointerTimeline->play(numbered("itemindi", selectedItem), true);
                   busy = false;
               }}});
}

} // namespace lagovine
