// Patient three, a girl with a red face: thermometer, cold cloth (which then serves as the
// towel rubbed over her face until the redness is gone), stethoscope and blood-pressure
// machine. The machine ends the activity with the reward popup. Every target here is hit by
// the finger's own point.
#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine {
namespace {
// The values index checkTools, checkTargets and both tables below, and the same numbers end up in
// node and animation names such as "btn2" and "itemAni2", so the order can't be changed here
// alone.
enum { kThermometer, kColdCloth, kStethoscope, kMachine };
constexpr int kTowelFrame = 590;
constexpr int kFaceTarget = 0; // the towel is rubbed over the thermometer's area
// Each rub takes one off the opacity while it is at least this. Starting from a full 255, 235 rubs
// bring it to 20 and the next one finishes the job.
constexpr int kCoolBelow = 21;
constexpr sol::Vec2 kCheckToolHome[4] = {
    {55.38f, 501.43f}, {53.24f, 358.1f}, {52.24f, 236.91f}, {52.22f, 118.13f}};
constexpr int kCheckToolFrames[4] = {130, 390, 670, 890};
} // namespace

void GamePlaySceneinjuries::buildCheckBoard() {
    workingBg3 = boardIn(mainNode, "workingBg3", "injuriesWorking3.csb");
    girl2 = characterIn(workingBg3.node, "Girl", "injuriesgirl2.csb", 1);
    faceRedness = bonePath(girl2.node, {"MainBone", "BodyBone", "faceBone", "girl2facered_1"});

    for (int i = 0; i < 4; ++i) {
        checkTools[i] = {.node = sol::lookup(workingBg3.node, numbered("btn", i)),
                         .home = kCheckToolHome[i],
                         .timeline = workingBg3.timeline,
                         .pickFrame = kCheckToolFrames[i],
                         .pickAnimation = numbered("Empty", i),
                         .indicator = numbered("itemAni", i),
                         .drop = Tool::Drop::TargetHasPoint};
        checkTargets[i] = sol::lookup(workingBg3.node, numbered("dummy", i));
    }
    selectedCheckTool = 0;
    // A second Tool on the cold cloth's node, with flags, pick frame and animations of its own.
    // Landing the cloth therefore leaves the towel untouched, and it stays dead until
    // coldClothOnForehead makes it live.
    towel = {.node = checkTools[kColdCloth].node,
             .home = kCheckToolHome[kColdCloth],
             .timeline = workingBg3.timeline,
             .pickFrame = kTowelFrame,
             .pickAnimation = "TowalEmpty",
             .indicator = "TowalAni",
             .drop = Tool::Drop::TargetHasPoint};
}

bool GamePlaySceneinjuries::checkToolTouchBegan(sol::Vec2 p) {
    if (const int i = firstPickable(checkTools, p); i >= 0) {
        // Calls pick() directly and not ActivityFrame::pickUp, so taking one of these tools makes
        // no click.
        checkTools[i].pick();
        selectedCheckTool = i;
        return true;
    }
    // The towel isn't part of checkTools, so picking it leaves selectedCheckTool as it was.
    if (towel.canPick(p)) {
        towel.pick();
        return true;
    }
    return false;
}

void GamePlaySceneinjuries::checkToolTouchMoved(sol::Vec2 p) {
    const int s = selectedCheckTool;
    if (checkTools[s].dragging) {
        checkTools[s].follow(p);
        // Every handler below lands its tool straight away, which ends the drag, so the next move
        // of the same touch can't start the work a second time.
        if (checkTools[s].reaches(checkTargets[s], p)) {
            switch (s) {
            case kThermometer:
                thermometerOnFace();
                break;
            case kColdCloth:
                coldClothOnForehead();
                break;
            case kStethoscope:
                stethoscopeOnChest();
                break;
            default:
                machineOnArm();
                break;
            }
        }
    }
    if (towel.dragging) {
        towel.follow(p);
        // Every move with the finger inside the area counts as one rub. The towel stays in the
        // hand throughout, because faceRubbed lands it only on the last one.
        if (towel.reaches(checkTargets[kFaceTarget], p)) faceRubbed();
    }
}

void GamePlaySceneinjuries::thermometerOnFace() {
    checkTools[kThermometer].land();
    workingBg3.timeline->play("itemWorking0", false);
    // Breathing gives way to "Empty" while the thermometer works, and the second step below starts
    // it again.
    girl2.body->stop();
    girl2.body->play("Empty", false);
    runSteps({
        {0.5, [this] { playEffect("sounds/thermometer.mp3", true); }},
        {3.0,
         [this] {
             // Ends the thermometer sound, which was started as a loop and would otherwise play
             // on.
             stopAllEffect();
             celebrate();
             girl2.body->play("Breathing", true);
             girl2.face->play("Expo", false);
         }},
        {2.0,
         [this] {
             workingBg3.timeline->play("itemAni1", true);
             checkTools[kColdCloth].active = true;
         }},
    });
}

void GamePlaySceneinjuries::coldClothOnForehead() {
    checkTools[kColdCloth].land();
    workingBg3.timeline->play("itemWorking1", false);
    runSteps({
        {0.5, [this] { playEffect("sounds/dip-cotton.mp3", true); }},
        {2.0, [this] { stopAllEffect(); }},
        {1.5,
         [this] {
             playEffect("sounds/while-ice-cubes-cloth-use.mp3", false);
             // The same animation as towel.indicator, so the first hint matches the one that is
             // restarted after a release.
             workingBg3.timeline->play("TowalAni", true);
             towel.active = true;
         }},
    });
}

void GamePlaySceneinjuries::faceRubbed() {
    if (faceRedness->opacity() >= kCoolBelow) {
        faceRedness->setOpacity(static_cast<uint8_t>(faceRedness->opacity() - 1));
        return;
    }
    stopAllEffect();
    // Drops the faint remainder in one go instead of rubbing it down to nothing.
    faceRedness->setOpacity(0);
    towel.land();
    // Needed because land() has ended the drag: when the finger lifts, jumpBack finds nothing to
    // send home.
    towel.goHome();
    runSteps({
        {0.5, [this] { celebrate(); }},
        {2.0,
         [this] {
             workingBg3.timeline->play("itemAni2", true);
             checkTools[kStethoscope].active = true;
         }},
    });
}

void GamePlaySceneinjuries::startCheckWork(int tool, const char* working) {
    checkTools[tool].land();
    checkTools[tool].node->setVisible(false);
    // Sent home while hidden, so it is already in its place when endCheckWork shows it again.
    checkTools[tool].goHome();
    workingBg3.timeline->play(working, false);
    girl2.body->stop();
    girl2.body->play("Empty", false);
}

void GamePlaySceneinjuries::endCheckWork() {
    stopAllEffect();
    celebrate();
    // Relies on selectedCheckTool still being the tool given to startCheckWork. That holds because
    // the next tool goes live only in a later step, so no pick can change the selection in
    // between.
    checkTools[selectedCheckTool].node->setVisible(true);
    girl2.body->play("Breathing", true);
    girl2.face->play("Expo", false);
}

void GamePlaySceneinjuries::stethoscopeOnChest() {
    startCheckWork(kStethoscope, "StatscopeWorking");
    runSteps({
        {0.5, [this] { playEffect("sounds/stetho.mp3", true); }},
        {2.5, [this] { endCheckWork(); }},
        {2.0,
         [this] {
             workingBg3.timeline->play("itemAni3", true);
             checkTools[kMachine].active = true;
         }},
    });
}

void GamePlaySceneinjuries::machineOnArm() {
    startCheckWork(kMachine, "BpMachineWorking");
    runSteps({
        {0.5, [this] { playEffect("sounds/stetho.mp3", true); }},
        {2.5,
         [this] {
             endCheckWork();
             // This comes on top of the celebration in endCheckWork; the stethoscope's round goes
             // without it.
             cheer();
         }},
        {2.0, [this] { workingBg3.timeline->play("Removegriditem", false); }},
        {2.0, [this] { showLevelUp(); }},
    });
}

void GamePlaySceneinjuries::checkToolTouchEnded() {
    // While the towel is dragged, the selection still names the cold cloth. That one has already
    // landed, so this call does nothing and the next one sends the shared node back.
    jumpBack(checkTools[selectedCheckTool]);
    jumpBack(towel);
}

} // namespace lagovine
