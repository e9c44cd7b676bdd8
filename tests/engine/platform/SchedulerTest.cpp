// Callbacks every n seconds: when they fire, what time they are given, and whose they are.
#include "tests/support/CoreFixture.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace coretest {
namespace {

using namespace sol;

// Counts the frames on which scheduled callbacks fire and checks the time handed to them. The
// callbacks belong to a node on the running scene and are found by node and key; stepping the
// director moves their clocks, and removing or destroying the node pauses or drops them.
class SchedulerTest : public CoreTest {
protected:
    SchedulerTest() : scene(runScene()) { node = scene->addChild(std::make_unique<Node>()); }
    Scene* scene;
    Node* node;
};

TEST_F(SchedulerTest, IntervalFiresOnItsFramesWithoutDrift) {
    std::vector<uint64_t> fired;
    std::vector<float> given;
    node->schedule(
        [&](float dt) {
            fired.push_back(director.frameCount());
            given.push_back(dt);
        },
        0.2f, "every");
    step(600);
    ASSERT_EQ(fired.size(), 100u);
    for (size_t i = 0; i < fired.size(); ++i) {
        // 0.2 s is six frames, so the firings fall on frames 6, 12 and so on up to 600. As 0.2f
        // lies slightly above 0.2, a bare comparison could slip to a seventh frame.
        ASSERT_EQ(fired[i], 6 * (i + 1)) << "firing " << i;
        ASSERT_NEAR(given[i], 0.2f, 1e-4) << "firing " << i;
    }
}

TEST_F(SchedulerTest, ZeroIntervalFiresEveryFrameWithThatFramesTime) {
    std::vector<float> given;
    node->schedule([&](float dt) { given.push_back(dt); }, 0, "update");
    step(10);
    ASSERT_EQ(given.size(), 10u);
    for (float dt : given)
        EXPECT_FLOAT_EQ(dt, float(kDt));
}

TEST_F(SchedulerTest, IntervalShorterThanAFrameFiresOncePerFrameWithoutPilingUp) {
    std::vector<float> given;
    node->schedule([&](float dt) { given.push_back(dt); }, 0.01f, "fast");
    step(30);
    ASSERT_EQ(given.size(), 30u);
    // A frame holds more than three intervals of 0.01 s, yet there is one call per frame, and the
    // time owed must not grow from call to call.
    EXPECT_LT(given.back(), 2 * kDt);
}

TEST_F(SchedulerTest, UnscheduleFromInsideItsOwnCallback) {
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->unschedule("once");
        },
        0.1f, "once");
    int other = 0;
    // A second callback that must run on all 30 frames, including the one where its neighbour
    // removes itself.
    node->schedule([&](float) { ++other; }, 0, "other");
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(director.scheduler().isScheduled(node, "once"));
    EXPECT_EQ(other, 30);
}

TEST_F(SchedulerTest, ReschedulingAKeyKeepsOneCallback) {
    int first = 0, second = 0;
    node->schedule([&](float) { ++first; }, 0, "key");
    node->schedule([&](float) { ++second; }, 0.1f, "key");
    step(6);
    EXPECT_EQ(first, 0);
    // The new callback replaces the old one along with its interval: 0.1 s is three frames, so it
    // fires on frames 3 and 6.
    EXPECT_EQ(second, 2);
}

TEST_F(SchedulerTest, RunsOnlyWhileTheTargetRunsAndGoesWithIt) {
    auto owned = std::make_unique<Node>();
    Node* target = owned.get();
    int calls = 0;
    target->schedule([&](float) { ++calls; }, 0.2f, "tick");
    // These frames must not count towards the interval; the first call comes six frames after the
    // node joins the scene.
    step(20);
    EXPECT_EQ(calls, 0);
    scene->addChild(std::move(owned));
    step(5);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    std::unique_ptr<Node> out = scene->detachChild(target);
    step(30);
    EXPECT_EQ(calls, 1);
    // Detaching only pauses the entry; destroying the node is what removes it.
    EXPECT_TRUE(director.scheduler().isScheduled(target, "tick"));
    out.reset();
    // The node is gone by now, so the lookup must not read through this pointer.
    EXPECT_FALSE(director.scheduler().isScheduled(target, "tick"));
    step(30); // a dangling entry would be touched here
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ScheduleAddedFromACallbackStartsNextFrame) {
    std::vector<uint64_t> fired;
    node->schedule(
        [&](float) {
            node->unschedule("starter");
            node->schedule([&](float) { fired.push_back(director.frameCount()); }, 0, "late");
        },
        0, "starter");
    step(3);
    // The starter runs on frame 1, so the callback it adds is first called on frame 2.
    EXPECT_EQ(fired, (std::vector<uint64_t>{2, 3}));
}

} // namespace
} // namespace coretest
