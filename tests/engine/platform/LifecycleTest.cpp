// Enter / transition finished / exit, the fade between scenes, and the background pause.
#include "tests/support/CoreFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace coretest {
namespace {

using namespace sol;
using Log = std::vector<std::string>;

// Follows scenes through their enter, finish and exit calls by letting probe nodes write to a
// shared log while the director is stepped frame by frame. Replacing a scene makes the new one the
// running scene at once and keeps the old one as outgoing until the fade ends; then the old one
// exits and is destroyed, and the new one finishes. Frame counts are exact, so the tests depend on
// the fixed step and on this fade length.
constexpr int kFadeFrames = 15; // 0.5 s at 1/30 s

class LifecycleTest : public CoreTest {
protected:
    // A scene "name" with a child "name.a" that has a child "name.b".
    std::unique_ptr<ProbeScene> makeScene(const std::string& name, bool* gone = nullptr) {
        auto scene = std::make_unique<ProbeScene>(name, &log, gone);
        auto* a = scene->addChild(std::make_unique<ProbeNode>(name + ".a", &log));
        a->addChild(std::make_unique<ProbeNode>(name + ".b", &log));
        return scene;
    }
    // Runs the first scene "one" and forgets its entry.
    Scene* runFirst() {
        // The returned pointer dangles once a later fade has ended, since the director then
        // destroys the scene; the destroyed flag tells when.
        auto scene = makeScene("one", &destroyed["one"]);
        Scene* raw = scene.get();
        director.runWithScene(std::move(scene));
        // The scene enters and finishes inside runWithScene, so clearing must come after that
        // call.
        log.clear();
        return raw;
    }
};

TEST_F(LifecycleTest, FirstSceneEntersAndFinishesAtOnce) {
    director.runWithScene(makeScene("one"));
    // Both passes go from parent to child, and the whole tree has entered before anything
    // finishes.
    EXPECT_EQ(log, (Log{"one:enter", "one.a:enter", "one.b:enter", "one:finish", "one.a:finish",
                        "one.b:finish"}));
    EXPECT_FALSE(director.inTransition());
    EXPECT_EQ(director.fadeBlack(), 0);
}

TEST_F(LifecycleTest, ReplaceSceneEntersAtOnceAndSwapsAtTheEndOfTheFade) {
    Scene* one = runFirst();
    auto two = makeScene("two", &destroyed["two"]);
    Scene* twoRaw = two.get();
    step(2);
    director.replaceScene(std::move(two));
    EXPECT_EQ(log, (Log{"two:enter", "two.a:enter", "two.b:enter"}));
    EXPECT_EQ(director.runningScene(), twoRaw);
    EXPECT_EQ(director.outgoingScene(), one);
    log.clear();
    // One frame short of the end nothing may have happened yet: no exit, no finish, and the old
    // scene still alive.
    step(kFadeFrames - 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(destroyed["one"]);
    EXPECT_TRUE(director.inTransition());
    step(1);
    // Exit runs from the deepest child up to the scene, the reverse of enter, and the old scene is
    // completely out before the new one is told it has finished.
    EXPECT_EQ(log, (Log{"one.b:exit", "one.a:exit", "one:exit", "two:finish", "two.a:finish",
                        "two.b:finish"}));
    EXPECT_TRUE(destroyed["one"]);
    EXPECT_FALSE(director.inTransition());
    EXPECT_FALSE(destroyed["two"]);
}

TEST_F(LifecycleTest, FadeAskedForInsideAFrameTakesAsManyFramesAsOneAskedForBetweenFrames) {
    runFirst();
    // The 0.1 s delay takes three frames of 1/30 s, so the replacement is asked for from within
    // frame 3.
    director.runningScene()->runAction(
        sequence(delay(0.1), call([this] { director.replaceScene(makeScene("two")); })));
    step(3); // the call runs in frame 3
    ASSERT_TRUE(director.inTransition());
    EXPECT_EQ(director.transitionElapsed(), 0); // the asking frame adds no time
    const int frames = framesUntil([&] { return !director.inTransition(); });
    EXPECT_EQ(frames, kFadeFrames);
}

TEST_F(LifecycleTest, NodeAddedToASettledSceneGetsEnterAndFinishAtOnce) {
    Scene* one = runFirst();
    one->addChild(std::make_unique<ProbeNode>("late", &log));
    EXPECT_EQ(log, (Log{"late:enter", "late:finish"}));
}

TEST_F(LifecycleTest, NodeAddedToTheIncomingSceneDuringTheFadeFinishesWithIt) {
    runFirst();
    director.replaceScene(makeScene("two"));
    step(3);
    log.clear();
    director.runningScene()->addChild(std::make_unique<ProbeNode>("late", &log));
    // The parent has entered but not finished, so the late node may only enter now. Its finish
    // comes with that of its scene.
    EXPECT_EQ(log, (Log{"late:enter"}));
    step(kFadeFrames);
    // Looks the entry up instead of comparing the log, as the scene's other nodes finish in the
    // same frames.
    EXPECT_NE(std::find(log.begin(), log.end(), "late:finish"), log.end());
}

TEST_F(LifecycleTest, ChangeAskedForDuringAFadeWaitsAndTheLatestWins) {
    runFirst();
    director.replaceScene(makeScene("two"));
    step(5);
    director.replaceScene(makeScene("three", &destroyed["three"]));
    step(1);
    director.replaceScene(makeScene("four"));
    // Only one change can wait. Asking for four drops three at once, and with it the scene the
    // director owned.
    EXPECT_TRUE(destroyed["three"]);
    log.clear();
    // Six frames of the fade have passed, so eight more reach frame 14, the last one before it
    // ends.
    step(kFadeFrames - 7);
    EXPECT_TRUE(log.empty());
    step(1); // the first fade ends; the waiting change starts in the same frame
    EXPECT_EQ(log, (Log{"one.b:exit", "one.a:exit", "one:exit", "two:finish", "two.a:finish",
                        "two.b:finish", "four:enter", "four.a:enter", "four.b:enter"}));
    EXPECT_EQ(director.runningScene()->name(), "four");
    EXPECT_EQ(director.outgoingScene()->name(), "two");
    log.clear();
    // The waiting change gets a full fade of its own, not what was left of the first one.
    EXPECT_EQ(framesUntil([&] { return !director.inTransition(); }), kFadeFrames);
    EXPECT_EQ(log, (Log{"two.b:exit", "two.a:exit", "two:exit", "four:finish", "four.a:finish",
                        "four.b:finish"}));
}

TEST_F(LifecycleTest, BothScenesKeepRunningActionsDuringTheFade) {
    Scene* one = runFirst();
    Node* leaving = one->addChild(std::make_unique<Node>());
    // Ten seconds is far longer than the fade, so neither move can finish and each frame must show
    // progress.
    leaving->runAction(std::make_unique<MoveTo>(10.0, Vec2{1000, 0}));
    auto two = makeScene("two");
    Node* coming = two->addChild(std::make_unique<Node>());
    coming->runAction(std::make_unique<MoveTo>(10.0, Vec2{1000, 0}));
    director.replaceScene(std::move(two));
    float lastLeaving = 0, lastComing = 0;
    // Stops one frame before the end of the fade, because the last frame destroys the outgoing
    // scene and the leaving pointer with it.
    for (int i = 0; i < kFadeFrames - 1; ++i) {
        step(1);
        ASSERT_GT(leaving->position().x, lastLeaving) << "frame " << i;
        ASSERT_GT(coming->position().x, lastComing) << "frame " << i;
        lastLeaving = leaving->position().x;
        lastComing = coming->position().x;
    }
    EXPECT_FLOAT_EQ(lastLeaving, lastComing);
}

TEST_F(LifecycleTest, NoInputDuringTheFadeAndATouchInProgressIsCancelled) {
    Scene* one = runFirst();
    Log heard;
    auto listen = [&heard](const std::string& who) {
        auto l = std::make_unique<TouchListener>();
        l->onBegan = [&heard, who](Touch&) { return heard.push_back(who + ":began"), true; };
        l->onEnded = [&heard, who](Touch&) { heard.push_back(who + ":ended"); };
        l->onCancelled = [&heard, who](Touch&) { heard.push_back(who + ":cancelled"); };
        return l;
    };
    director.dispatcher().addTouchListener(listen("one"), one);
    director.queueTouchDown(1, {100, 100});
    step(1);
    auto two = makeScene("two");
    // Registered before its scene runs, so it is ready to hear input as soon as the fade allows
    // it.
    director.dispatcher().addTouchListener(listen("two"), two.get());
    int keys = 0;
    auto k = std::make_unique<KeyboardListener>();
    k->onKeyReleased = [&keys](KeyCode) { ++keys; };
    // A fixed priority ties this listener to no scene, so its silence below can only come from the
    // fade.
    director.dispatcher().addKeyboardListener(std::move(k), 1);
    director.replaceScene(std::move(two));
    step(1);
    EXPECT_EQ(heard, (Log{"one:began", "one:cancelled"}));
    director.queueTouchUp(1, {100, 100});
    // This finger goes down during the fade and is lifted while it still runs. Input from that
    // time is dropped, not saved up, so nothing arrives once the fade is over.
    director.queueTouchDown(2, {100, 100});
    director.queueKeyReleased(KeyCode::Back);
    step(3);
    director.queueTouchUp(2, {100, 100});
    step(kFadeFrames);
    ASSERT_FALSE(director.inTransition());
    EXPECT_EQ(heard, (Log{"one:began", "one:cancelled"}));
    EXPECT_EQ(keys, 0);
    director.queueTouchDown(3, {100, 100});
    director.queueKeyReleased(KeyCode::Back);
    step(1);
    EXPECT_EQ(heard, (Log{"one:began", "one:cancelled", "two:began"}));
    EXPECT_EQ(keys, 1);
}

TEST_F(LifecycleTest, FadeIsBlackOnTheFrameThePictureSwitches) {
    Scene* one = runFirst();
    auto twoOwned = makeScene("two");
    Scene* two = twoOwned.get();
    director.replaceScene(std::move(twoOwned));
    EXPECT_EQ(director.sceneToDraw(), one);
    EXPECT_EQ(director.fadeBlack(), 0);
    int switchFrame = -1;
    uint8_t last = 0;
    // The outgoing scene is drawn under growing black until the switch, then the incoming one
    // under shrinking black. The checks are strict, so a repeated level or a return to the old
    // picture fails.
    for (int f = 1; f < kFadeFrames; ++f) {
        step(1);
        const uint8_t black = director.fadeBlack();
        if (director.sceneToDraw() == one) {
            EXPECT_EQ(switchFrame, -1) << "outgoing drawn again at frame " << f;
            EXPECT_GT(black, last) << "frame " << f;
            EXPECT_LT(black, 255) << "frame " << f;
        } else {
            ASSERT_EQ(director.sceneToDraw(), two);
            if (switchFrame < 0) {
                switchFrame = f;
                EXPECT_EQ(black, 255);
            } else {
                EXPECT_LT(black, last) << "frame " << f;
                EXPECT_GT(black, 0) << "frame " << f;
            }
        }
        last = black;
    }
    // Frame 7 is at about 0.233 s and frame 8 at about 0.267 s, so with 15 frames the switch falls
    // on (15 + 1) / 2 = 8.
    EXPECT_EQ(switchFrame, (kFadeFrames + 1) / 2); // the first frame at or past 0.25 s
    step(1);
    EXPECT_EQ(director.fadeBlack(), 0);
    EXPECT_EQ(director.sceneToDraw(), two);
}

TEST_F(LifecycleTest, BackgroundStopsTimeForActionsSchedulesAndFades) {
    Scene* one = runFirst();
    int ended = -1, ticks = 0;
    // At 1/30 s a frame, this ends on frame 12 and the tick below is due on frame 6. The outgoing
    // scene is still running on both, as the fade lasts 15 frames.
    one->runAction(sequence(delay(0.4), markFrame(&ended)));
    one->schedule([&ticks](float) { ++ticks; }, 0.2f, "tick");
    director.replaceScene(makeScene("two"));
    step(5);
    const uint64_t frames = director.frameCount();
    const double fade = director.transitionElapsed();
    director.stopAnimation();
    director.queueKeyReleased(KeyCode::Back); // dropped: the game is not looking
    step(100);
    // A hundred steps in the background add no frame and no fade time.
    EXPECT_EQ(director.frameCount(), frames);
    EXPECT_EQ(director.transitionElapsed(), fade);
    EXPECT_EQ(ticks, 0);
    director.startAnimation();
    step(1);
    EXPECT_EQ(ticks, 1); // frame 6 of the schedule's clock
    step(5);
    EXPECT_EQ(ended, -1);
    step(1);
    EXPECT_EQ(ended, 12);
    // Twelve frames of the fade have been used, so exactly three remain.
    EXPECT_EQ(framesUntil([&] { return !director.inTransition(); }), kFadeFrames - 12);
}

TEST(DirectorTeardown, NodesOfTheRunningSceneExitWhenTheDirectorGoes) {
    // Declared outside the block because the probes still write to it while the director is being
    // destroyed.
    Log log;
    {
        Director director(std::make_unique<RecordingAudio>(), std::make_unique<QuietPlatform>());
        auto scene = std::make_unique<ProbeScene>("s", &log);
        scene->addChild(std::make_unique<ProbeNode>("s.a", &log));
        director.runWithScene(std::move(scene));
        log.clear();
    }
    EXPECT_EQ(log, (Log{"s.a:exit", "s:exit"}));
    EXPECT_EQ(Director::get(), nullptr);
}

} // namespace
} // namespace coretest
