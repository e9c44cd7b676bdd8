// Patient one, a girl with a hurt right leg: the wound is rubbed clean with tool 0, the
// magnifier (tool 1) brings up the picture of the bone, whose two breaks are tapped in turn,
// and the plaster (tool 2) goes on. The plaster brings in patient two.
#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine {
namespace {
// These index legTools and the tables below, and the same numbers go into "item0" to "item2",
// "Empty0" to "Empty2" and "itemAni0" to "itemAni2", so names and order belong together.
enum { kCleaner, kMagnifier, kPlaster };
constexpr float kCleanerRestScale = 0.68f;
constexpr float kMagnifierRestScale = 0.46f;
// The wound counts as clean once its dirt is this faint.
constexpr int kCleanBelow = 21;
// Counted in rubs: a wound that starts at opacity 255 takes 235 of them to fade to 20, so the
// sound plays five times, at 40, 80, 120, 160 and 200.
constexpr int kRubSoundEvery = 40;
constexpr sol::Vec2 kLegToolHome[3] = {{52.03f, 488.11f}, {58.63f, 332.95f}, {51.56f, 172.16f}};
constexpr int kLegToolFrames[3] = {130, 210, 740};
} // namespace

void GamePlaySceneinjuries::buildLegBoard() {
    workingBg1 = boardIn(mainNode, "workingBg1", "injuriesWorking1.csb");
    girl1 = characterIn(workingBg1.node, "Girl", "injuriesgirl1.csb");

    legTarget = sol::lookup(workingBg1.node, "dummy");
    boneGrid = sol::lookup(workingBg1.node, "grid");
    // The dirt and the plaster hang on the leg's bone inside the girl, not on the board like the
    // tools.
    sol::Node* leg =
        bonePath(girl1.node, {"MainBone", "BodyDownBone", "RightlegBone1", "RightlegBone2"});
    for (int i = 0; i < 3; ++i) {
        legTools[i] = {.node = sol::lookup(workingBg1.node, numbered("item", i)),
                       .home = kLegToolHome[i],
                       .timeline = workingBg1.timeline,
                       .pickFrame = kLegToolFrames[i],
                       .pickAnimation = numbered("Empty", i),
                       .indicator = numbered("itemAni", i),
                       .drop = Tool::Drop::TargetHasPoint};
    }
    // A pick enlarges any leg tool to full size. These two rest smaller, so they need a scale to
    // return to; the plaster is given none.
    legTools[kCleaner].homeScale = kCleanerRestScale;
    legTools[kMagnifier].homeScale = kMagnifierRestScale;
    woundDirt = sol::lookup(leg, "item0");
    legPlaster = sol::lookup(leg, "item1");
    for (int i = 0; i < 2; ++i) {
        bonePoints[i] = sol::lookup(boneGrid, numbered("Bone", i + 1));
        // Both breaks stay dead until magnifierOnLeg opens the first one, and that one opens the
        // second.
        bonePointActive[i] = false;
    }
    rubCount = 0;
    selectedLegTool = 0;
}

bool GamePlaySceneinjuries::legToolTouchBegan(sol::Vec2 p) {
    const int i = firstPickable(legTools, p);
    // False lets touchBegan go on to the bone points and the other patients.
    if (i < 0) return false;
    pickUp(legTools[i]);
    legTools[i].node->setScale(1.0f);
    // The move and release handlers look only at this tool, so it has to be set with every pick.
    selectedLegTool = i;
    return true;
}

// The breaks are tapped on the bone picture, which has its own space.
void GamePlaySceneinjuries::bonePointTouchBegan(sol::Vec2 gl) {
    for (int j = 0; j < 2; ++j) {
        // The point is compared in the picture's own space, which keeps the test right while the
        // picture is moved or scaled.
        if (!bonePointActive[j] || !boxHasIn(boneGrid, bonePoints[j], gl)) continue;
        workingBg1.timeline->stop();
        workingBg1.timeline->play(numbered("BoneEmpty", j), false);
        workingBg1.timeline->play(numbered("BoneJoin", j), false);
        playEffect("sounds/drops-pyodine.mp3", false);
        if (j == 0) {
            runSteps({{1.0, [this] {
                           workingBg1.timeline->play("Boneindi1", true);
                           // Set by a delayed step, so one tap can't join both breaks even where
                           // their boxes overlap.
                           bonePointActive[1] = true;
                       }}});
        } else {
            runSteps({
                {1.0, [this] { celebrate(); }},
                {2.0, [this] { workingBg1.timeline->play("RemoveJoinBoneBg", false); }},
                {1.5, [this] { girl1.face->play("SadExp", false); }},
                {2.0,
                 [this] {
                     workingBg1.timeline->play("itemAni2", true);
                     legTools[kPlaster].active = true;
                 }},
            });
        }
        // Closes only the break just tapped, so a second tap can't start its steps again. The
        // delayed step above opens the other one later and isn't undone by this.
        bonePointActive[j] = false;
    }
}

void GamePlaySceneinjuries::legToolTouchMoved(sol::Vec2 p) {
    Tool& tool = legTools[selectedLegTool];
    if (!tool.dragging) return;
    tool.follow(p);
    // The target has to hold the finger itself; an overlap of the two boxes isn't enough.
    if (!tool.reaches(legTarget, p)) return;
    switch (selectedLegTool) {
    case kCleaner:
        woundRubbed();
        break;
    case kMagnifier:
        magnifierOnLeg();
        break;
    default:
        plasterOnLeg();
        break;
    }
}

void GamePlaySceneinjuries::woundRubbed() {
    if (woundDirt->opacity() >= kCleanBelow) {
        ++rubCount;
        if (rubCount % kRubSoundEvery == 0) playEffect("sounds/rub.mp3", false);
        // The subtraction is done in int and cast back. It can't wrap below zero, because the
        // opacity is at least kCleanBelow here.
        woundDirt->setOpacity(static_cast<uint8_t>(woundDirt->opacity() - 1));
        return;
    }
    woundDirt->setOpacity(0);
    // Comes before goHome: once the drag is over, later moves of the same touch no longer pull the
    // tool back to the finger.
    legTools[kCleaner].land();
    celebrate();
    // Back in the kit while the finger is still down.
    legTools[kCleaner].goHome();
    girl1.face->play("SadExp", false);
    playEffect("sounds/while-cleaning-done.mp3", false);
    runSteps({{2.0, [this] {
                   // The cleaner is still the selected tool when this runs, as no other leg tool
                   // is live yet, so next is 1: the magnifier and "itemAni1".
                   const int next = selectedLegTool + 1;
                   workingBg1.timeline->play(numbered("itemAni", next), true);
                   legTools[next].active = true;
               }}});
}

void GamePlaySceneinjuries::magnifierOnLeg() {
    legTools[kMagnifier].land();
    workingBg1.timeline->play("MagnifirWorking", false);
    playEffect("sounds/magnifer.mp3", false);
    runSteps({
        {1.5, [this] { stopAllEffect(); }},
        {1.0, [this] { workingBg1.timeline->play("BoneJoiningBgCome", false); }},
        {2.0,
         [this] {
             workingBg1.timeline->play("Boneindi0", true);
             // From here the touch goes on through bonePointTouchBegan, with no tool to drag until
             // the second break is joined.
             bonePointActive[0] = true;
         }},
    });
}

void GamePlaySceneinjuries::plasterOnLeg() {
    legTools[kPlaster].land();
    workingBg1.timeline->play("PlasterApply", false);
    playEffect("sounds/drops-pyodine.mp3", false);
    runSteps({
        {0.5, [this] { legPlaster->setVisible(true); }},
        {1.0,
         [this] {
             celebrate();
             playEffect("sounds/while-bandage-apply.mp3", false);
             girl1.face->play("SadExp", false);
             cheer();
         }},
        {2.0, [this] { workingBg1.timeline->play("RemoveItemAll", false); }},
        {2.0, [this] { workingBg2.timeline->play("BoyCome", false); }},
        {2.0,
         [this] {
             workingBg2.timeline->play("clothindi", true);
             // Passes the activity on to patient two; the cloth is the first of his tools to go
             // live.
             eyeCloth.active = true;
         }},
    });
}

void GamePlaySceneinjuries::legToolTouchEnded() {
    // Does nothing for a tool that has reached its target, since landing has already ended its
    // drag.
    jumpBack(legTools[selectedLegTool]);
}

} // namespace lagovine
