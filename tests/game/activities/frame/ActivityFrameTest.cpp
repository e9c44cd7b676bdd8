// The frame the six activity scenes share: what LoadButton builds and where, the exit layer,
// the interstitial preload, and the common head of the touch handlers (home, next, the gated
// next of the nail salon, the touch lock), each checked on the scenes' own rows.
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/activities/cleaning/GamePlaySceneCleaning.h"
#include "game/activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/injuries/GamePlaySceneinjuries.h"
#include "game/activities/juice/GamePlaySceneJuiceMaking.h"
#include "game/activities/nailsalon/GamePlaySceneNailSalon.h"
#include "game/activities/sunbathing/GamePlaySceneSunBathing.h"
#include "game/ads/exitMenu.h"
#include "game/app/settings.h"
#include "game/menus/GamePlaySceneSelection.h"
#include "game/menus/LevelUp.h"
#include "hosts/common/ClassNames.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <typeinfo>

namespace lagovine::test {
namespace {

using Factory = std::unique_ptr<sol::Scene> (*)();

// What one activity scene is expected to look like and do. The parameterised tests take their
// positions and counts from here, so a scene with a new layout needs a change in its row and not
// in the tests.
struct Row {
    const char* name;
    Factory make;
    sol::Vec2 next, home, sound;
    // The value home stores under HandPointerPosition. It equals the scene's place in the chain,
    // except for the last scene, which stores 0.
    int handPointerOnHome;
    bool frameEmitters;     // the dress-up scene builds its own
    bool hasNext;           // sun bathing shrinks its button away
    int interstitials;      // "loadAdMobInterstitial" sent while setting up
    bool gatedNext = false; // nail salon: only after the rewarded unlock
};

// The rows stand in chain order, and the plain next tests take the first four by position. A row
// inserted or moved among them changes which scenes those tests run on.
const Row kRows[] = {
    {"cleaning",
     &GamePlaySceneCleaning::createScene,
     {35, 440},
     {40, 560},
     {40, 500},
     1,
     true,
     true,
     1},
    {"juice",
     &GamePlaySceneJuiceMaking::createScene,
     {160, 30},
     {40, 30},
     {100, 30},
     2,
     true,
     true,
     1},
    {"injuries",
     &GamePlaySceneinjuries::createScene,
     {900, 430},
     {900, 550},
     {900, 490},
     3,
     true,
     true,
     1},
    {"dressup",
     &GamePlaySceneDressUp::createScene,
     {220, 550},
     {40, 550},
     {100, 550},
     4,
     false,
     true,
     1},
    {"nailsalon",
     &GamePlaySceneNailSalon::createScene,
     {160, 550},
     {40, 550},
     {100, 550},
     5,
     true,
     true,
     1,
     true},
    {"sunbathing",
     &GamePlaySceneSunBathing::createScene,
     {210, 550},
     {800, 40},
     {880, 40},
     0,
     true,
     false,
     0},
};

// The layer class the next button of each scene with a plain next leads to.
const std::type_info& nextLayer(const std::string& scene) {
    if (scene == "cleaning") return typeid(GamePlaySceneJuiceMaking);
    if (scene == "juice") return typeid(GamePlaySceneinjuries);
    if (scene == "injuries") return typeid(GamePlaySceneDressUp);
    // Reached for "dressup", the one remaining row with a plain next.
    return typeid(GamePlaySceneNailSalon);
}

// Finds the parts of an activity scene by picture or file name and records what a tap writes and
// plays. Tests compare these records with the scene's Row.
class ActivityFrameTest : public GameTest, public ::testing::WithParamInterface<Row> {
protected:
    ActivityFrame* start() {
        // Stored before the scene is built, since the tests compare the effects that were really
        // sent to the audio recorder.
        settings::set(settings::soundState, true);
        runFirst(GetParam().make());
        return activity();
    }
    [[nodiscard]] ActivityFrame* activity() const {
        // Once a scene change has begun the running scene is the incoming one, so straight after a
        // tap on next this no longer returns the old layer. It is null when that scene has no
        // activity layer.
        return layerOf<ActivityFrame>(director_->runningScene());
    }
    // The layer's own child showing the picture.
    static sol::Sprite* sprite(sol::Node* layer, const std::string& picture) {
        // Looks at direct children and returns the first match; a sprite deeper in the tree with
        // the same picture is not found.
        for (const auto& c : layer->children())
            if (auto* s = dynamic_cast<sol::Sprite*>(c.get()); s && s->pictureName() == picture)
                return s;
        return nullptr;
    }
    static sol::ParticleEmitter* emitter(sol::Node* layer, const std::string& file) {
        for (const auto& c : layer->children())
            if (auto* e = dynamic_cast<sol::ParticleEmitter*>(c.get()); e && e->fileName() == file)
                return e;
        return nullptr;
    }
    // Audio events from the given index on, as "effect FILE" and "stop" lines.
    std::vector<std::string> audioSince(size_t from) const {
        // Order is kept and other kinds of event are left out, so a comparison of whole lists also
        // proves that no further effect or stop took place.
        std::vector<std::string> out;
        const auto& events = audio_->events();
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].kind == sol::RecordingAudio::Event::Kind::Effect)
                out.push_back("effect " + events[i].file);
            if (events[i].kind == sol::RecordingAudio::Event::Kind::StopAllEffects)
                out.push_back("stop");
        }
        return out;
    }
    // A tap, with what it wrote to the touch lock and the hint value ("key=value", in order)
    // and the audio it made.
    struct Tapped {
        std::vector<std::string> writes;
        std::vector<std::string> audio;
    };
    Tapped tapRecording(sol::Vec2 p) {
        Tapped out;
        // The observer writes into a local through a reference, so it has to be removed before
        // this function returns. Other keys are skipped because building the next scene may store
        // settings that do not matter here.
        store().setWriteObserver([&](const std::string& k, const std::string& v) {
            if (k == "touchState" || k == "HandPointerPosition") out.writes.push_back(k + "=" + v);
        });
        // Taken right before the tap, which keeps the sounds of the scene's start out of the
        // result.
        const size_t before = audio_->events().size();
        tap(p);
        store().setWriteObserver(nullptr);
        out.audio = audioSince(before);
        return out;
    }
    // Every way out of a scene stops its sounds, then clicks.
    const std::vector<std::string> leavingAudio{"stop", "effect sounds/selection.mp3"};
    [[nodiscard]] bool onSelectionBoard() const {
        return layerOf<GamePlaySceneSelection>(director_->runningScene()) != nullptr;
    }
};

TEST_P(ActivityFrameTest, LoadButtonPlacesButtonsEmittersAndFrame) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);

    sol::Sprite* next = sprite(layer, "next.png");
    sol::Sprite* home = sprite(layer, "home.png");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(next->position(), row.next);
    EXPECT_EQ(next->localZOrder(), 1);
    // Sun bathing still has the sprite, but at scale 0, so the lookup above succeeds there too.
    EXPECT_FLOAT_EQ(next->scaleX(), row.hasNext ? 1.0f : 0.0f);
    EXPECT_EQ(home->position(), row.home);
    EXPECT_EQ(home->localZOrder(), 1);

    ASSERT_NE(layer->button(), nullptr);
    EXPECT_EQ(layer->button()->position(), row.sound);
    // The sound button sits inside a menu, and its order against the other sprites is that of the
    // menu.
    EXPECT_EQ(layer->button()->parent()->localZOrder(), 2);

    struct Burst {
        const char* file;
        sol::Vec2 at;
        int z;
    };
    for (const Burst& b : {Burst{"particles/endScene.plist", {480, 320}, 5},
                           Burst{"particles/moveParticle.plist", {480, 320}, 6},
                           Burst{"particles/dressExp.plist", {510, 50}, 6}}) {
        SCOPED_TRACE(b.file);
        sol::ParticleEmitter* e = emitter(layer, b.file);
        if (!row.frameEmitters) {
            // The dress-up scene's own flying-item trail uses the touch trail's file.
            if (std::string(b.file) != "particles/moveParticle.plist") {
                EXPECT_EQ(e, nullptr);
            }
            // The dress-up row ends its turn here, so the position and order checks below apply to
            // the five scenes that use the shared emitters.
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->position(), b.at);
        EXPECT_EQ(e->localZOrder(), b.z);
        // The emitters are built in advance and stay silent until something starts them.
        EXPECT_FALSE(e->isActive());
    }

    sol::Sprite* frame = sprite(layer, "frame.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->position(), sol::Vec2(0, 0));
    EXPECT_EQ(frame->anchorPoint(), sol::Vec2(0, 0));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->localZOrder(), 20);

    // Searched from the activity layer and not from the scene, since the exit layer is expected as
    // its child.
    exitMenu* exit = layerOf<exitMenu>(layer);
    ASSERT_NE(exit, nullptr) << "the exit layer comes with entering";
    EXPECT_EQ(exit->localZOrder(), 100);

    // Sun bathing expects 0, so this also catches a preload sent where none belongs.
    EXPECT_EQ(java_.count("loadAdMobInterstitial"), row.interstitials);
}

TEST_P(ActivityFrameTest, HomeCancelsPendingStepsAndStoresTheHintValue) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    bool fired = false;
    // The step is due at 0.3 s and the test waits 0.6 s after the tap, so it would have run had
    // home not cancelled it.
    layer->runSteps({{0.3, [&] { fired = true; }}});
    const auto [writes, audio] = tapRecording(row.home);
    EXPECT_TRUE(onSelectionBoard());
    EXPECT_EQ(audio, leavingAudio);
    // At least three, because later writes by the board are allowed; the order of the first three
    // is what counts. Stopping here also keeps the index reads below inside the vector.
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes[0], "touchState=false");
    EXPECT_EQ(writes[1], "HandPointerPosition=" + std::to_string(row.handPointerOnHome));
    EXPECT_EQ(writes[2], "touchState=true") << "the board's own construction opens the lock again";
    wait(0.6);
    EXPECT_FALSE(fired) << "home stops every pending step";
}

// A class of its own, so that these tests can be instantiated with fewer rows than those of the
// base class.
class PlainNextTest : public ActivityFrameTest {};

TEST_P(PlainNextTest, NextLeavesAndLetsPendingStepsRun) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    bool fired = false;
    // Due at 0.2 s, while the old scene is still fading out. The check at 0.3 s therefore sees a
    // step that ran after next was tapped but before its scene ended.
    layer->runSteps({{0.2, [&] { fired = true; }}});
    const auto [writes, audio] = tapRecording(row.next);
    EXPECT_TRUE(director_->inTransition());
    EXPECT_NE(activity(), layer);
    EXPECT_EQ(audio, leavingAudio);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], "touchState=false");
    EXPECT_EQ(writes[1], "touchState=true") << "the next scene's construction";
    wait(0.3);
    EXPECT_TRUE(fired) << "next leaves the pending steps of the scene running";
    // Brings the total to 0.6 s, past the end of the fade, so the layer examined next is the one
    // that stays.
    wait(0.3);
    ASSERT_NE(activity(), nullptr);
    // typeid on the dereferenced pointer gives the class of the actual object; on the pointer
    // itself it would give ActivityFrame for each row.
    EXPECT_EQ(typeid(*activity()), nextLayer(row.name));
}

// A step still pending when next is tapped may start a looping sound during the fade; it
// must not follow the child into the next activity.
TEST_P(PlainNextTest, ALoopStartedAfterNextEndsWithTheScene) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    // The layer is captured by value and is still alive at 0.2 s because its scene is fading out.
    layer->runSteps({{0.2, [layer] { layer->playEffect("sounds/selection.mp3", true); }}});
    tapRecording(row.next);
    wait(0.3);
    EXPECT_EQ(audio_->loopingEffects().size(), 1u) << "the step ran during the fade";
    wait(0.3);
    // The old scene has ended by now, so layer serves as an address to compare and must not be
    // dereferenced.
    ASSERT_NE(activity(), layer);
    EXPECT_TRUE(audio_->loopingEffects().empty());
}

TEST_P(ActivityFrameTest, ALockedSceneClaimsNoTouch) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->disableSceneTouch();
    const size_t before = audio_->events().size();
    tap(row.home);
    tap(row.next);
    EXPECT_FALSE(director_->inTransition());
    EXPECT_EQ(layerOf<ActivityFrame>(director_->runningScene()), layer);
    EXPECT_TRUE(audioSince(before).empty());
    // Not each scene has to own this emitter, so the check is skipped where it is absent. It is
    // made between down and up because a release would stop the trail and hide a wrong start.
    if (sol::ParticleEmitter* trail = emitter(layer, "particles/moveParticle.plist")) {
        down({480, 320});
        EXPECT_FALSE(trail->isActive()) << "no touch trail while locked";
        up({480, 320});
    }
}

TEST_P(ActivityFrameTest, LevelUpHandOffHidesTheButtonsAndShowsThePopup) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->showLevelUp();
    EXPECT_FALSE(sprite(layer, "home.png")->isVisible());
    EXPECT_FALSE(sprite(layer, "next.png")->isVisible());
    // Hiding the menu hides the sound button inside it, so the flag is read on the parent.
    EXPECT_FALSE(layer->button()->parent()->isVisible());
    LevelUp* popup = layerOf<LevelUp>(layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 20);
    sol::Node* nextButton = popup->findDescendant("next_btn");
    ASSERT_NE(nextButton, nullptr);
    // In the sun-bathing row hasNext is false, which stands for the end of the chain here as well
    // as for the shrunken button.
    EXPECT_EQ(nextButton->isVisible(), row.hasNext) << "the last activity hides the popup's next";
}

// Under the popup the hidden home and next are gone for the child: a touch where they lay,
// beside the popup, leaves nothing (the popup has its own buttons).
TEST_P(ActivityFrameTest, TheButtonsHiddenForThePopupNoLongerAnswer) {
    const Row& row = GetParam();
    ActivityFrame* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->showLevelUp();
    const size_t before = audio_->events().size();
    tap(row.home);
    tap(row.next);
    wait(0.6);
    EXPECT_FALSE(director_->inTransition());
    EXPECT_EQ(activity(), layer);
    // Covers the nail salon, whose next would ask for the video instead of leaving.
    EXPECT_EQ(java_.count("callUnityAd10"), 0);
    // The default -1 comes back when the key was never written. 0 would not do as a default, since
    // it is the value that home stores in sun bathing.
    EXPECT_EQ(store().getInt("HandPointerPosition", -1), -1);
    // The popup may make sounds of its own, so the list need not be empty; it must just not hold
    // the two events of leaving.
    for (const std::string& a : audioSince(before)) {
        EXPECT_NE(a, "stop");
        EXPECT_NE(a, "effect sounds/selection.mp3");
    }
}

// Gives the tests readable names such as Scenes/ActivityFrameTest.ALockedSceneClaimsNoTouch/juice.
// GoogleTest wants these suffixes unique and made of letters, digits and underscores, which limits
// what a row's name may be.
std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ActivityFrameTest, ::testing::ValuesIn(kRows), rowName);
// Cleaning, juice making, injury care and dress-up have a plain next button.
INSTANTIATE_TEST_SUITE_P(Chain, PlainNextTest, ::testing::ValuesIn(kRows, kRows + 4), rowName);

// The nail salon's next leaves only after the rewarded unlock; before, every touch asks for
// the video with one click and the scene stays.
class GatedNextTest : public ActivityFrameTest {};

TEST_F(GatedNextTest, LockedNextAsksForTheVideoAndStays) {
    // Built directly and not with start(), because a TEST_F has no parameter and start() calls
    // GetParam().
    runFirst(GamePlaySceneNailSalon::createScene());
    ActivityFrame* layer = activity();
    ASSERT_NE(layer, nullptr);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const size_t before = audio_->events().size();
        tap({160, 550});
        // The count runs on over both rounds, 1 and then 2, while the audio index is taken anew in
        // each. The click appears without a stop, unlike the list for leaving.
        EXPECT_EQ(java_.count("callUnityAd10"), i);
        const std::vector<std::string> click{"effect sounds/selection.mp3"};
        EXPECT_EQ(audioSince(before), click);
        wait(0.6);
        EXPECT_EQ(activity(), layer);
        EXPECT_FALSE(director_->inTransition());
    }
}

TEST_F(GatedNextTest, UnlockedNextStopsStepsAndLeavesWithoutTouchingTheLock) {
    // Stored before the scene is built, so that the unlock holds from its first frame.
    settings::set(settings::video10Viewed, true);
    runFirst(GamePlaySceneNailSalon::createScene());
    ActivityFrame* layer = activity();
    ASSERT_NE(layer, nullptr);
    bool fired = false;
    layer->runSteps({{0.2, [&] { fired = true; }}});
    const auto [writes, audio] = tapRecording({160, 550});
    EXPECT_EQ(java_.count("callUnityAd10"), 0);
    EXPECT_EQ(audio, leavingAudio);
    // Counted and not read by position, because this way out does not begin with a write of false
    // as the plain next does.
    EXPECT_GT(std::count(writes.begin(), writes.end(), "touchState=true"), 0)
        << "the sun-bathing scene's construction opens the lock";
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "touchState=false"), 0)
        << "the lock is left alone";
    wait(0.6);
    // The step was due at 0.2 s, inside the fade. With a plain next it would have run; here
    // leaving cancels it.
    EXPECT_FALSE(fired);
    EXPECT_NE(layerOf<GamePlaySceneSunBathing>(director_->runningScene()), nullptr);
}

// Everything that follows from an activity's place in the chain.
TEST(Chain, NextHintAndLastFollowFromTheNumber) {
    struct Case {
        int number, next, hint;
        bool last;
        bool scene;
    };
    for (const Case& c :
         {Case{1, 2, 1, false, true}, Case{2, 3, 2, false, true}, Case{3, 4, 3, false, true},
          Case{4, 5, 4, false, true}, Case{5, 6, 5, false, true}, Case{6, 0, 0, true, true},
          Case{0, 0, 0, false, false}, Case{7, 0, 0, false, false}, Case{-1, 0, 0, false, false}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(nextActivity(c.number), c.next);
        EXPECT_EQ(handPointerAfter(c.number), c.hint);
        EXPECT_EQ(isLastActivity(c.number), c.last);
        // The cast turns -1 into a very large unsigned number, so a negative input has to be
        // refused as too big and give no scene.
        EXPECT_EQ(activityScene(static_cast<unsigned>(c.number)) != nullptr, c.scene);
    }
}

TEST(Chain, EachRowIsItsActivitysRow) {
    // Looks each row up by number and compares the number stored in it, so two rows swapped in the
    // table would fail here.
    for (int n = 1; n <= kActivityCount; ++n)
        EXPECT_EQ(activityNumber(activityRow(static_cast<Activity>(n)).activity), n);
}

// Each scene of the chain is the class its row names: the name the log gives a scene that
// cannot be set up.
TEST_F(GameTest, EachActivitySceneIsTheClassItsRowNames) {
    for (int n = 1; n <= kActivityCount; ++n) {
        const std::unique_ptr<sol::Scene> scene = activityScene(n)();
        ASSERT_NE(scene, nullptr) << n;
        EXPECT_EQ(hosts::sceneClass(scene.get()), activityRow(static_cast<Activity>(n)).className);
    }
}

} // namespace
} // namespace lagovine::test
