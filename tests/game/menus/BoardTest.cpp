// The selection board (padlock, circle, the touch table) and the reward popup (its timed
// sequence, its buttons and the scenes they lead to).
#include "tests/game/menus/MenuFixture.h"

#include "engine/scene/ParticleEmitter.h"
#include "engine/timeline/Timeline.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"
#include "game/app/settings.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/LevelUp.h"
#include "game/menus/MainMenu.h"

#include <functional>
#include <ostream>

namespace lagovine::test {
namespace {

using IsScene = std::function<bool(const sol::Scene*)>;
// Turns a layer type into a predicate, so that a table row can hold the expected destination as a
// value. It is false when the scene has no layer of type T.
template <class T> IsScene is() {
    return [](const sol::Scene* s) { return layerOf<T>(s) != nullptr; };
}

// Shared by the plain and the parameterised board tests. Its lookups start from the running scene
// each time, so they follow the director once a touch has led elsewhere.
class BoardTest : public MenuFixture {
protected:
    GamePlaySceneSelection* start() {
        // Seeding leaves a value alone that a test stored beforehand: CircleTest stores 5 and
        // still expects circle5.
        seedStartValues();
        runFirst(GamePlaySceneSelection::createScene());
        return board();
    }
    // Null once another scene is running. find() dereferences the result, so look up nodes before
    // the tap that leaves the board.
    [[nodiscard]] GamePlaySceneSelection* board() const {
        return layerOf<GamePlaySceneSelection>(director_->runningScene());
    }
    [[nodiscard]] sol::Node* find(const char* name) const { return board()->findDescendant(name); }
    [[nodiscard]] sol::Timeline* circleTimeline() const {
        sol::Node* bg = find("SelectionButtonBg");
        // The background must carry exactly two timelines: the first plays BoardAni and the second
        // the circle. Any other number gives null, which the caller asserts on before use.
        return bg && bg->timelines().size() == 2 ? bg->timelines()[1].get() : nullptr;
    }
};

// The scene is built but never run, so no frame passes. The padlock must already be hidden, or it
// would flash up on an unlocked board.
TEST_F(BoardTest, AnUnlockedBoardNeverShowsThePadlock) {
    seedStartValues();
    settings::set(settings::video10Viewed, true);
    std::unique_ptr<sol::Scene> scene = GamePlaySceneSelection::createScene();
    ASSERT_NE(scene, nullptr);
    sol::Node* lock = scene->findDescendant("lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->isVisible()) << "the first poll runs while the board is built";
}

TEST_F(BoardTest, ThePadlockGoesWithinAPollOfTheUnlock) {
    ASSERT_NE(start(), nullptr);
    // Half a second covers polls that find the board still locked and must leave the padlock
    // visible.
    wait(0.5);
    EXPECT_TRUE(find("lock")->isVisible());
    settings::set(settings::video10Viewed, true);
    // The unlock has to be noticed in this time, so the poll interval must stay below it.
    wait(0.2);
    EXPECT_FALSE(find("lock")->isVisible());
}

struct CircleCase {
    int stored; // -1: never stored
    const char* circle;
};
// The test framework finds PrintTo by argument type and uses it to name a failing case; without it
// the struct would be printed as raw bytes.
void PrintTo(const CircleCase& c, std::ostream* out) {
    *out << c.stored << " to " << c.circle;
}
class CircleTest : public BoardTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, TheCircleFollowsTheActivityLeftLast) {
    // -1 leaves the key absent, which must look the same as a stored 0. The value is set before
    // start(), because the circle is chosen while the board is built.
    if (GetParam().stored >= 0) settings::set(settings::HandPointerPosition, GetParam().stored);
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(circleTimeline(), nullptr);
    EXPECT_EQ(circleTimeline()->currentAnimation(), GetParam().circle);
    EXPECT_EQ(find("SelectionButtonBg")->timelines()[0]->currentAnimation(), "BoardAni");
    sol::Node* tree = find("selection");
    ASSERT_NE(tree, nullptr);
    sol::Timeline* idle = tree->timelines().front().get();
    // Brackets the start of the idle animation: not yet running at 2.9 s, running at 3.1 s.
    wait(2.9);
    EXPECT_NE(idle->currentAnimation(), "selectionAni");
    wait(0.2);
    EXPECT_EQ(idle->currentAnimation(), "selectionAni");
}

// The value 6 (home from the last activity's popup) starts the circle over.
INSTANTIATE_TEST_SUITE_P(Values, CircleTest,
                         ::testing::Values(CircleCase{-1, "circle0"}, CircleCase{0, "circle0"},
                                           CircleCase{1, "circle1"}, CircleCase{5, "circle5"},
                                           CircleCase{6, "circle0"}));

// Where to touch and which scene must follow. The home sprite is touched at a fixed point and not
// looked up by name.
struct LeaveCase {
    const char* node; // nullptr: the home sprite
    IsScene to;
};
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << (c.node ? c.node : "home");
}
class LeaveTest : public BoardTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, TouchesLeaveForTheirScenes) {
    // Unlocked first, since a locked board6 asks for a video and stays.
    settings::set(settings::video10Viewed, true);
    ASSERT_NE(start(), nullptr);
    const char* node = GetParam().node;
    const sol::Vec2 at = node ? worldCentre(find(node)) : sol::Vec2{40, 45};
    // Drops the sounds made while the board was starting, so events 0 and 1 below belong to the
    // tap. The stop has to come before the click, or it would silence the click too.
    audio_->clear();
    tap(at);
    // The destination is already the running scene while the fade is still in progress.
    EXPECT_TRUE(GetParam().to(director_->runningScene()));
    ASSERT_GE(audio_->events().size(), 2u);
    EXPECT_EQ(audio_->events()[0].kind, sol::RecordingAudio::Event::Kind::StopAllEffects);
    EXPECT_EQ(audio_->events()[1].file, "sounds/selection.mp3");
    // Long enough for the fade to end. A second scene request during it would leave either another
    // scene or a transition still running.
    wait(0.6);
    EXPECT_TRUE(GetParam().to(director_->runningScene()));
    EXPECT_FALSE(director_->inTransition()) << "nothing asked for another scene during the fade";
}

INSTANTIATE_TEST_SUITE_P(Targets, LeaveTest,
                         ::testing::Values(LeaveCase{nullptr, is<MainMenu>()},
                                           LeaveCase{"board1", is<GamePlaySceneCleaning>()},
                                           LeaveCase{"board2", is<GamePlaySceneJuiceMaking>()},
                                           LeaveCase{"board3", is<GamePlaySceneinjuries>()},
                                           LeaveCase{"board4", is<GamePlaySceneDressUp>()},
                                           LeaveCase{"board5", is<GamePlaySceneNailSalon>()},
                                           LeaveCase{"board6", is<GamePlaySceneSunBathing>()}));

// Tapping twice shows that the request can be repeated: the count is 1 after the first tap and 2
// after the second. No click is heard and the board stays in place.
TEST_F(BoardTest, TheLockedSixthBoardAsksForTheVideoAndStays) {
    ASSERT_NE(start(), nullptr);
    for (int i = 1; i <= 2; ++i) {
        tap(worldCentre(find("board6")));
        EXPECT_EQ(java_.count("callUnityAd10"), i);
        EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
        EXPECT_FALSE(director_->inTransition());
        EXPECT_NE(board(), nullptr);
    }
}

TEST_F(BoardTest, ALockedBoardTakesNoTouch) {
    ASSERT_NE(start(), nullptr);
    // The lock has to cover both a board tile and the home point, which are tapped in turn.
    board()->disableSceneTouch();
    tap(worldCentre(find("board2")));
    tap({40, 45});
    EXPECT_FALSE(director_->inTransition());
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 0);
}

// The reward popup over a plain scene layer, as an activity would add it.
class LevelUpTest : public MenuFixture {
protected:
    // The smallest layer that can stand in for an activity as the popup's owner.
    class Host : public loadAd {};

    LevelUp* start(int number) {
        seedStartValues();
        auto scene = sol::Scene::create();
        host_ = scene->addChild(std::make_unique<Host>());
        runFirst(std::move(scene));
        // An activity's touches are off by the time its popup appears, so the host is put in that
        // state before the popup is built. BuildingOpensTheLockAndLeavesTheHeartsStill depends on
        // this order.
        host_->disableSceneTouch();
        popup_ = host_->addChild(LevelUp::createLevelUp(nullptr, host_, number), 20);
        return popup_;
    }
    [[nodiscard]] sol::Vec2 at(const char* name) const {
        return worldCentre(popup_->findDescendant(name));
    }
    // Null when the node is missing or is not an emitter.
    [[nodiscard]] sol::ParticleEmitter* heart(int i) const {
        return dynamic_cast<sol::ParticleEmitter*>(
            popup_->findDescendant("heart" + std::to_string(i)));
    }

    // Both are owned by the scene, so they must not be used once the scene has been replaced.
    Host* host_ = nullptr;
    LevelUp* popup_ = nullptr;
};

TEST_F(LevelUpTest, BuildingOpensTheLockAndLeavesTheHeartsStill) {
    ASSERT_NE(start(3), nullptr);
    // start() switched the host's touches off just before, so a true value here can only have been
    // set while the popup was built. The popup itself still refuses touches until its sequence is
    // over.
    EXPECT_TRUE(settings::get(settings::touchState)) << "the popup's own construction";
    EXPECT_FALSE(popup_->isTouchReady());
    ASSERT_NE(heart(0), nullptr);
    ASSERT_NE(heart(1), nullptr);
    EXPECT_FALSE(heart(0)->isActive());
    EXPECT_FALSE(heart(1)->isActive());
    sol::Node* tree = popup_->findDescendant("levelUpMenu");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->localZOrder(), 15);
    EXPECT_FLOAT_EQ(tree->globalZOrder(), 10.0f);
    EXPECT_EQ(tree->position(), sol::Vec2(480, 320));
}

// Checks the state between the events and not exactly on them: 0.2 lies before the first heart at
// 0.33, 0.4 between the two hearts, 0.55 after the second at 0.48, and 1.3 and 1.6 on either side
// of readiness at 1.48.
TEST_F(LevelUpTest, TheRewardPlaysInItsOrderAndOnlyThenTakesTouches) {
    ASSERT_NE(start(2), nullptr);
    popup_->showLevel();
    const double shownAt = director_->time();
    sol::Timeline* timeline = popup_->findDescendant("levelUpMenu")->timelines().front().get();
    EXPECT_EQ(timeline->currentAnimation(), "ToyRewardGiven");
    struct Moment {
        double at;          // seconds since showLevel: hearts at 0.33 and 0.48, ready at 1.48
        int heart0, heart1; // a burst is running (-1: either, it may have burnt out)
        bool ready;
    } moments[] = {{0.2, 0, 0, false},
                   {0.4, 1, 0, false},
                   {0.55, 1, 1, false},
                   {1.3, -1, -1, false},
                   {1.6, -1, -1, true}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The taps below use up frames of their own, so the wait is what remains until the moment
        // and not the gap between two rows. Fixed gaps would drift later with each row.
        wait(m.at - (director_->time() - shownAt));
        if (m.heart0 >= 0) {
            EXPECT_EQ(heart(0)->isActive(), m.heart0 == 1);
        }
        if (m.heart1 >= 0) {
            EXPECT_EQ(heart(1)->isActive(), m.heart1 == 1);
        }
        EXPECT_EQ(popup_->isTouchReady(), m.ready);
        // The congratulation sound marks readiness: silent before it, played once after.
        EXPECT_EQ(effectCount("sounds/congratulation.mp3"), m.ready ? 1 : 0);
        // Taps come only before readiness, when they must be ignored. In the last row the same tap
        // would leave for the selection board and end the sequence.
        if (!m.ready) {
            tap(at("home"));
            EXPECT_EQ(effectCount("sounds/selection.mp3"), 0) << "not even the click";
            EXPECT_FALSE(director_->inTransition());
        }
    }
    EXPECT_EQ(timeline->currentAnimation(), "TextAni");
}

// The popup belongs to activity number. Home leads to the selection board and stores the number,
// replay opens the same number again, and next opens number + 1: from 3 it leads to the fourth
// activity, GamePlaySceneDressUp.
struct ButtonCase {
    int number;
    const char* button;
    IsScene to;
    int handPointer; // stored afterwards (0, absent, where nothing stores it)
};
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.button << " over " << c.number;
}
class LevelUpButtonTest : public LevelUpTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelUpButtonTest, ButtonsLeadHomeToAReplayOrOnwards) {
    const ButtonCase& c = GetParam();
    ASSERT_NE(start(c.number), nullptr);
    popup_->showLevel();
    // Just past 1.48 s, when the popup begins to take touches.
    wait(1.6);
    audio_->clear();
    tap(at(c.button));
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1);
    EXPECT_TRUE(c.to(director_->runningScene()));
    // An absent key reads as 0, which is what replay and next must leave. Home from 6 stores 6,
    // which the board then shows as circle0.
    EXPECT_EQ(settings::get(settings::HandPointerPosition), c.handPointer);
    wait(0.6);
    EXPECT_TRUE(c.to(director_->runningScene()));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelUpButtonTest,
    ::testing::Values(ButtonCase{1, "home", is<GamePlaySceneSelection>(), 1},
                      ButtonCase{6, "home", is<GamePlaySceneSelection>(), 6},
                      ButtonCase{2, "replay", is<GamePlaySceneJuiceMaking>(), 0},
                      ButtonCase{6, "replay", is<GamePlaySceneSunBathing>(), 0},
                      ButtonCase{1, "next_btn", is<GamePlaySceneJuiceMaking>(), 0},
                      ButtonCase{3, "next_btn", is<GamePlaySceneDressUp>(), 0}));

TEST_F(LevelUpTest, TheLastActivityHidesNextAndItsTouchOnlyClicks) {
    ASSERT_NE(start(6), nullptr);
    // Read first, so that the tap goes to the place where the button was laid out, whatever the
    // calls below do to it.
    const sol::Vec2 next = at("next_btn");
    popup_->returncapture();
    popup_->showLevel();
    wait(1.6);
    tap(next);
    EXPECT_EQ(effectCount("sounds/selection.mp3"), 1) << "every touch clicks, hit or not";
    // There is no seventh activity, so the touch must not start a scene change.
    EXPECT_FALSE(director_->inTransition());
}

TEST_F(LevelUpTest, NumbersOutsideTheSixActivitiesChangeNothing) {
    ASSERT_NE(start(1), nullptr);
    // 0 and 7 sit just outside the valid range of 1 to 6. Unsigned numbers leave no negative case
    // to check.
    for (unsigned n : {0u, 7u, 100u}) {
        popup_->runSceneNumber(n);
        EXPECT_FALSE(director_->inTransition()) << n;
    }
}

struct NumberCase {
    unsigned number;
    IsScene to;
};
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.number;
}
class SceneNumberTest : public LevelUpTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SceneNumberTest, EachNumberOpensItsActivity) {
    const NumberCase& c = GetParam();
    ASSERT_NE(start(1), nullptr);
    // Called directly, without showLevel() or a touch: the scene change does not depend on the
    // popup being ready.
    popup_->runSceneNumber(c.number);
    EXPECT_TRUE(director_->inTransition());
    EXPECT_TRUE(c.to(director_->runningScene()));
}

// The same numbering as board1 to board6 on the selection board, so the two tables must be changed
// together.
INSTANTIATE_TEST_SUITE_P(Activities, SceneNumberTest,
                         ::testing::Values(NumberCase{1, is<GamePlaySceneCleaning>()},
                                           NumberCase{2, is<GamePlaySceneJuiceMaking>()},
                                           NumberCase{3, is<GamePlaySceneinjuries>()},
                                           NumberCase{4, is<GamePlaySceneDressUp>()},
                                           NumberCase{5, is<GamePlaySceneNailSalon>()},
                                           NumberCase{6, is<GamePlaySceneSunBathing>()}));

} // namespace
} // namespace lagovine::test
