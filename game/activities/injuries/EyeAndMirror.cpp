// Patient two, a boy: a cloth goes on his hurt eye, then the plucker takes out eight mirror
// pieces, two at each of four points in turn. The last piece brings in patient three.
// Both tools are taken as soon as their box touches the target's box.
#include "game/activities/injuries/GamePlaySceneinjuries.h"

namespace lagovine {
namespace {
constexpr sol::Vec2 kClothRest{50.05f, 460.59f};
constexpr sol::Vec2 kPluckerRest{50.95f, 242.99f};
// Doubles as the index of the eye's target, so pluckCount must stay below it when it is used to
// choose a plucking point.
constexpr int kEye = 4; // boyTargets: 0-3 the plucking points, then the eye
constexpr int kLastPoint = 3;
} // namespace

void GamePlaySceneinjuries::buildEyeBoard() {
    workingBg2 = boardIn(mainNode, "workingBg2", "injuriesWorking2.csb");
    boy = characterIn(workingBg2.node, "Boy", "injuriesBoy.csb");
    eyeCloth = {.node = sol::lookup(workingBg2.node, "item0"),
                .home = kClothRest,
                .timeline = workingBg2.timeline,
                .pickFrame = 140,
                .pickAnimation = "clothEmpty",
                .indicator = "clothindi"};
    // Set before the plucker is filled in, since its first animation names, "PulkerEmpty0" and
    // "Pulkerindi0", are made from it.
    pluckCount = 0;
    // Has no pickFrame, unlike the cloth: a pick stops the board's timeline and plays the pick
    // animation once.
    plucker = {.node = sol::lookup(workingBg2.node, "item1"),
               .home = kPluckerRest,
               .timeline = workingBg2.timeline,
               .pickAnimation = numbered("PulkerEmpty", pluckCount),
               .indicator = numbered("Pulkerindi", pluckCount)};

    sol::Node* pieces = bonePath(boy.node, {"MainBone", "PulkerMirrorBone"});
    for (int i = 0; i < 8; ++i)
        mirrorPieces[i] = sol::lookup(pieces, numbered("mirror", i));
    for (int i = 0; i < 5; ++i)
        boyTargets[i] = sol::lookup(workingBg2.node, numbered("dummyitem", i));
    sol::Node* face = bonePath(boy.node, {"MainBone", "BodyBone", "faceBone"});
    // The nodes are named from 1, so "eye1" goes to index 0 and "eye2" to index 1.
    for (int i = 0; i < 2; ++i)
        boyEyes[i] = sol::lookup(face, numbered("eye", i + 1));
}

bool GamePlaySceneinjuries::eyeToolTouchBegan(sol::Vec2 p) {
    if (eyeCloth.canPick(p)) {
        eyeCloth.pick();
        return true;
    }
    if (plucker.canPick(p)) {
        plucker.pick();
        return true;
    }
    return false;
}

void GamePlaySceneinjuries::eyeToolTouchMoved(sol::Vec2 p) {
    if (eyeCloth.dragging) {
        eyeCloth.follow(p);
        if (eyeCloth.reaches(boyTargets[kEye], p)) clothOnEye();
    }
    if (plucker.dragging) {
        plucker.follow(p);
        // The count picks the target as well as the work, so only the current point takes the
        // plucker. Touching one of the others has no effect.
        if (plucker.reaches(boyTargets[pluckCount], p)) pluckAt(pluckCount);
    }
}

void GamePlaySceneinjuries::clothOnEye() {
    // Ends the drag before anything else, so further moves of this touch can't put the cloth on
    // again.
    eyeCloth.land();
    boy.body->stop();
    boy.body->play("empty", false);
    workingBg2.timeline->play("clothApplyonEye", false);
    playEffect("sounds/dip-cotton.mp3", false);
    runSteps({
        {1.0,
         [this] {
             for (sol::Node* eye : boyEyes)
                 eye->setVisible(false);
         }},
        {3.0,
         [this] {
             boy.body->play("Breathing", true);
             workingBg2.timeline->play("clothApplyonEyeRemove", false);
         }},
        {1.0,
         [this] {
             celebrate();
             boy.face->play("Exp0", false);
         }},
        {2.0,
         [this] {
             // Has to match plucker.indicator, which is still the name for point 0 at this stage.
             workingBg2.timeline->play("Pulkerindi0", true);
             plucker.active = true;
         }},
    });
}

// Nothing is claimed, home and next included, until both pieces of the point are out.
void GamePlaySceneinjuries::pluckAt(int point) {
    plucker.land();
    // Stays set through all the steps below; pluckingDone clears it.
    busy = true;
    workingBg2.timeline->play(numbered("PulkerWorking", point), false);
    // The steps run after this function has returned, so they capture point by value.
    runSteps({
        {0.5,
         [this, point] {
             playEffect("sounds/plucker.mp3", false);
             // Point n owns pieces 2n and 2n + 1: point 0 takes out 0 and 1, point 3 takes out 6
             // and 7.
             mirrorPieces[2 * point]->setVisible(false);
         }},
        {1.5,
         [this, point] {
             playEffect("sounds/plucker.mp3", false);
             mirrorPieces[2 * point + 1]->setVisible(false);
         }},
        {2.0,
         [this, point] {
             playEffect("sounds/while-pluck-items.mp3", false);
             boy.face->play(numbered("pulkerAni", point), false);
         }},
        {2.0, [this, point] { pluckingDone(point); }},
    });
}

void GamePlaySceneinjuries::pluckingDone(int point) {
    busy = false;
    if (point < kLastPoint) {
        // After point 1 the count becomes 2, so the next drop is tested against boyTargets[2].
        // After the last point it stays at 3 and never gets to the eye's index.
        ++pluckCount;
        // Both names are renewed before the plucker goes live, because the next pick and the next
        // release play them.
        plucker.pickAnimation = numbered("PulkerEmpty", pluckCount);
        plucker.indicator = numbered("Pulkerindi", pluckCount);
        workingBg2.timeline->play(plucker.indicator, true);
        plucker.active = true;
        return;
    }
    celebrate();
    cheer();
    runSteps({
        {2.0, [this] { workingBg2.timeline->play("RemoveAllitem", false); }},
        {2.0, [this] { workingBg3.timeline->play("GirlCome", false); }},
        {2.0,
         [this] {
             workingBg3.timeline->play("itemAni0", true);
             // Hands the touches over to patient three: until now none of her tools was live, so
             // her handlers had nothing to pick.
             checkTools[0].active = true;
         }},
    });
}

void GamePlaySceneinjuries::eyeToolTouchEnded() {
    // At most one of the two is being dragged, and the call for the other does nothing.
    jumpBack(eyeCloth);
    jumpBack(plucker);
}

} // namespace lagovine
