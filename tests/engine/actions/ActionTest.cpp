// Timed actions: when delays end, how sequences carry time, what interval actions set,
// and what happens when actions stop, add or remove things from inside a call.
#include "tests/support/CoreFixture.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace coretest {
namespace {

using namespace sol;

// Plays actions on a node in a running scene and checks, by frame number, when they end and what
// they leave on the node. A test starts its actions, advances the director with step() or
// stepFrame(), and reads either the node or a frame number stored by markFrame(). At about 30
// frames a second, 0.1 s is three frames, and an action started before a step counts that frame.
// The later tests change the action lists or the scene from inside a running call, where new
// actions must wait for the next frame and stopped ones must not go on.
class ActionTest : public CoreTest {
protected:
    // The scene owns the node; the fixture keeps only a plain pointer, valid while the node stays
    // alive.
    ActionTest() : scene(runScene()) { node = scene->addChild(std::make_unique<Node>()); }
    Scene* scene;
    Node* node;
};

// A delay and the frame on which the step after it must run. A length of 0.25 s at 0.1 s a frame
// ends on frame 3, the first to reach it, and a zero delay ends on frame 1.
struct DelayCase {
    double seconds;
    double dt;
    int frames;
};

class DelayEnds : public ActionTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayEnds, OnFirstFrameWithinToleranceOfItsLength) {
    const DelayCase c = GetParam();
    int ended = -1;
    node->runAction(sequence(delay(c.seconds), markFrame(&ended)));
    // Three spare frames let a late end show up as its real frame number instead of -1.
    for (int i = 0; i < c.frames + 3 && ended < 0; ++i)
        director.stepFrame(c.dt);
    EXPECT_EQ(ended, c.frames);
}

// Exact 1/30 in double falls short of 0.1 after three frames; only the tolerance ends it there.
INSTANTIATE_TEST_SUITE_P(Frames, DelayEnds,
                         ::testing::Values(DelayCase{0.1, kDt, 3}, DelayCase{0.4, kDt, 12},
                                           DelayCase{1.0, kDt, 30}, DelayCase{0.7, 1.0 / 30, 21},
                                           DelayCase{0.1, 1.0 / 30, 3}, DelayCase{0.0, kDt, 1},
                                           DelayCase{0.25, 0.1, 3}));

// The second delay counts from the moment the first one ends, not from the following frame: 30
// frames and then 15 give 45, where a lost frame would give 46.
TEST_F(ActionTest, SequenceCarriesExcessTimeToTheNextStep) {
    int first = -1, second = -1;
    node->runAction(sequence(delay(1.0), markFrame(&first), delay(0.5), markFrame(&second)));
    framesUntil([&] { return second >= 0; }, 100);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(second, 45);
}

// Each delay is three frames, so delay i must end on frame 3 * (i + 1) and the last on frame 900.
// A small error kept at each hand-over would add up and move the later ends.
TEST_F(ActionTest, LongChainOfShortDelaysDoesNotDrift) {
    constexpr int kSteps = 300;
    // Sized once up front, since the markers hold pointers to its elements.
    std::vector<int> ends(kSteps, -1);
    std::vector<ActionPtr> chain;
    for (int i = 0; i < kSteps; ++i) {
        chain.push_back(delay(0.1));
        chain.push_back(markFrame(&ends[i]));
    }
    node->runAction(std::make_unique<Sequence>(std::move(chain)));
    step(3 * kSteps);
    for (int i = 0; i < kSteps; ++i)
        ASSERT_EQ(ends[i], 3 * (i + 1)) << "delay " << i;
}

TEST_F(ActionTest, OneLongFrameFinishesSeveralStepsAndCarriesTheRestIntoAMove) {
    node->setPosition(0, 0);
    int delays = -1;
    node->runAction(sequence(delay(0.1), delay(0.1), markFrame(&delays),
                             std::make_unique<MoveTo>(0.2, Vec2{100, 0})));
    // The delays use 0.2 s of the 0.3 s, and the remaining 0.1 s is half of the 0.2 s move, hence
    // x = 50.
    director.stepFrame(0.3); // both delays, then half the move
    EXPECT_EQ(delays, 1);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsWithItsLongestPart) {
    node->setPosition(0, 0);
    int ended = -1;
    node->runAction(sequence(
        spawn(std::make_unique<MoveTo>(0.2, Vec2{60, 0}), std::make_unique<ScaleTo>(0.4, 3.0f)),
        markFrame(&ended)));
    // Six frames are 0.2 s: the move is complete, while the scale is halfway from 1 to 3. The
    // marker must still wait, because the spawn is not over until frame 12.
    step(6);
    EXPECT_FLOAT_EQ(node->position().x, 60);
    EXPECT_NEAR(node->scaleX(), 2, 1e-3);
    EXPECT_EQ(ended, -1);
    step(6);
    EXPECT_EQ(ended, 12);
    EXPECT_FLOAT_EQ(node->scaleX(), 3);
}

// One interval action with its start values and the values expected at half time and at the end.
// The tolerance applies to the middle only; the end must match exactly. Middle and end need one
// entry for each value that read returns.
struct IntervalCase {
    const char* name;
    std::function<void(Node&)> setUp;
    std::function<ActionPtr()> make; // 0.4 s long
    std::function<std::vector<float>(const Node&)> read;
    std::vector<float> middle, end;
    float tolerance;
};

class IntervalValues : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalValues, HalfwayAtHalfTimeAndExactAtTheEnd) {
    const IntervalCase& c = GetParam();
    c.setUp(*node);
    node->runAction(c.make());
    step(6);
    const std::vector<float> mid = c.read(*node);
    // Stops the test here on a size mismatch, before the loop indexes both vectors.
    ASSERT_EQ(mid.size(), c.middle.size());
    for (size_t i = 0; i < mid.size(); ++i)
        EXPECT_NEAR(mid[i], c.middle[i], c.tolerance) << i;
    step(6);
    EXPECT_EQ(c.read(*node), c.end);
    // A finished action must also leave the node's list, not just stop changing values.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Turns the channels into floats so that colours go through the same comparison as positions and
// scales.
std::vector<float> rgb(Color3 c) {
    return {float(c.r), float(c.g), float(c.b)};
}

// Each middle is the mean of start and end: MoveTo goes from (-20, 10) to (80, -30), so halfway is
// (30, -10), and TintTo takes red from 255 to 55 through 155. Colours and opacity are whole
// numbers, so they get a tolerance of 1: a fade at 127.5 may read 127 or 128.
INSTANTIATE_TEST_SUITE_P(
    Actions, IntervalValues,
    ::testing::Values(
        IntervalCase{"MoveTo",
                     [](Node& n) { n.setPosition(-20, 10); },
                     [] {
                         return std::make_unique<MoveTo>(0.4, Vec2{80, -30});
                     },
                     [](const Node& n) {
                         return std::vector<float>{n.position().x, n.position().y};
                     },
                     {30, -10},
                     {80, -30},
                     1e-3f},
        IntervalCase{"ScaleToXY",
                     [](Node& n) { n.setScale(1); },
                     [] { return std::make_unique<ScaleTo>(0.4, 3.0f, 0.0f); },
                     [](const Node& n) {
                         return std::vector<float>{n.scaleX(), n.scaleY()};
                     },
                     {2, 0.5f},
                     {3, 0},
                     1e-4f},
        IntervalCase{"TintTo",
                     [](Node& n) {
                         n.setColor({255, 255, 0});
                     },
                     [] {
                         return std::make_unique<TintTo>(0.4, Color3{55, 155, 200});
                     },
                     [](const Node& n) { return rgb(n.color()); },
                     {155, 205, 100},
                     {55, 155, 200},
                     1},
        IntervalCase{"FadeIn",
                     [](Node& n) { n.setOpacity(0); },
                     [] { return std::make_unique<FadeIn>(0.4); },
                     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
                     {127.5f},
                     {255},
                     1},
        IntervalCase{"FadeOut",
                     [](Node& n) { n.setOpacity(255); },
                     [] { return std::make_unique<FadeOut>(0.4); },
                     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
                     {127.5f},
                     {0},
                     1},
        IntervalCase{"FadeToFromPartial",
                     [](Node& n) { n.setOpacity(100); },
                     [] { return std::make_unique<FadeTo>(0.4, uint8_t{200}); },
                     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
                     {150},
                     {200},
                     1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ActionTest, CubicEaseInOutIsSlowAtBothEndsAndHalfwayAtHalfTime) {
    node->setPosition(0, 0);
    node->runAction(std::make_unique<EaseCubicInOut>(std::make_unique<MoveTo>(0.4, Vec2{100, 0})));
    // The first number is how many more frames to step, so the samples fall at frames 3, 6 and 9
    // of 12. The curve is 4t³ in the first half and its mirror image in the second: t = 0.25 gives
    // 0.0625, or x = 6.25, and t = 0.75 gives 0.9375.
    const std::vector<std::pair<int, float>> samples = {{3, 6.25f}, {3, 50}, {3, 93.75f}};
    for (auto [frames, x] : samples) {
        step(frames);
        EXPECT_NEAR(node->position().x, x, 1e-2) << "at frame " << director.frameCount();
    }
    step(3);
    EXPECT_FLOAT_EQ(node->position().x, 100);
}

// A move must read its start position when its turn comes, not when the sequence is built. Had the
// second one started from (0, 0), x would be back at 5 halfway through it instead of staying at
// 10.
TEST_F(ActionTest, MoveStartsFromWherePreviousStepsLeftTheNode) {
    node->setPosition(0, 0);
    node->runAction(sequence(std::make_unique<MoveTo>(0.1, Vec2{10, 0}),
                             std::make_unique<MoveTo>(0.2, Vec2{10, 40})));
    step(3);
    EXPECT_FLOAT_EQ(node->position().x, 10);
    EXPECT_NEAR(node->position().y, 0, 1e-4);
    step(3);
    EXPECT_NEAR(node->position().y, 20, 1e-3);
    EXPECT_FLOAT_EQ(node->position().x, 10);
}

// Shapes in which a call stops every action of its node; nothing after it may run.
struct StopCase {
    const char* name;
    // Builds the action from two callbacks: the first stops the node's actions, the second must
    // never be reached.
    std::function<ActionPtr(std::function<void()> stop, std::function<void()> after)> make;
};

class StopFromCall : public ActionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopFromCall, CancelsTheRestOfTheSequenceAndEveryOtherAction) {
    node->setPosition(0, 0);
    int afterRuns = 0;
    // No position on the move's path, so the comparison below fails if the stop never ran.
    Vec2 atStop{-1, -1};
    node->runAction(GetParam().make(
        [&] {
            node->stopAllActions();
            atStop = node->position();
        },
        [&] { ++afterRuns; }));
    node->runAction(std::make_unique<MoveTo>(1.0, Vec2{300, 0})); // stepped after the call
    // Longer than the 30 frames of the move, so a move that survived the stop would have carried
    // the node on to x = 300.
    step(40);
    EXPECT_EQ(afterRuns, 0);
    EXPECT_EQ(node->position(), atStop);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The shapes differ in what is still under way when the stop comes: the same sequence, an outer
// sequence around it, or a parallel part due in the same frame. Each level has to notice the stop
// and leave its remaining steps alone.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StopFromCall,
    ::testing::Values(
        StopCase{"Flat", [](auto stop, auto after) { return sequence(call(stop), call(after)); }},
        StopCase{"AfterADelay",
                 [](auto stop, auto after) {
                     return sequence(delay(0.1), call(stop), delay(0.1), call(after));
                 }},
        StopCase{"NestedSequence",
                 [](auto stop, auto after) {
                     return sequence(sequence(call(stop), call(after)), call(after));
                 }},
        StopCase{"InsideSpawn",
                 [](auto stop, auto after) {
                     return spawn(sequence(call(stop)), sequence(call(after)));
                 }},
        StopCase{"InsideNestedSpawn",
                 [](auto stop, auto after) {
                     return sequence(delay(0.1), spawn(call(stop), call(after)), call(after));
                 }}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Stopping covers the actions present at that moment, including the one making this call, but must
// not leave a mark on the node that also cancels what is added afterwards.
TEST_F(ActionTest, ActionStartedAfterStopInTheSameCallStillRuns) {
    int ended = -1;
    node->runAction(sequence(call([&] {
        node->stopAllActions();
        node->runAction(sequence(delay(0.1), markFrame(&ended)));
    })));
    step(10);
    EXPECT_EQ(ended, 4); // added in frame 1, counts from frame 2
}

// Where the node that gets a new action from a call stands relative to the caller.
enum class Receiver { Self, EarlierSibling, LaterSibling, NewNode };

class AddedFromCall : public ActionTest, public ::testing::WithParamInterface<Receiver> {};

// The start must not depend on the order in which nodes are stepped. The earlier sibling has had
// its turn when the call runs and the later one has not; if the later one counted the current
// frame, its delay would end on frame 5 instead of 6.
TEST_P(AddedFromCall, StartsCountingOnTheNextFrame) {
    Node* earlier = node;
    Node* caller = scene->addChild(std::make_unique<Node>());
    Node* later = scene->addChild(std::make_unique<Node>());
    int ended = -1;
    caller->runAction(sequence(delay(0.1), call([&] {
                                   Node* receiver = caller;
                                   switch (GetParam()) {
                                   case Receiver::Self:
                                       break;
                                   case Receiver::EarlierSibling:
                                       receiver = earlier;
                                       break;
                                   case Receiver::LaterSibling:
                                       receiver = later;
                                       break;
                                   case Receiver::NewNode:
                                       // Adds a child to the scene while the scene's actions are
                                       // being stepped.
                                       receiver = scene->addChild(std::make_unique<Node>());
                                       break;
                                   }
                                   receiver->runAction(sequence(delay(0.1), markFrame(&ended)));
                               })));
    step(10);
    EXPECT_EQ(ended, 6); // the call runs in frame 3; frames 4, 5 and 6 count
}

INSTANTIATE_TEST_SUITE_P(Receivers, AddedFromCall,
                         ::testing::Values(Receiver::Self, Receiver::EarlierSibling,
                                           Receiver::LaterSibling, Receiver::NewNode));

TEST_F(ActionTest, ActionsStartedBeforeTheNodeRunsBeginWhenItEnters) {
    auto waiting = std::make_unique<Node>();
    waiting->setPosition(0, 0);
    int ended = -1;
    waiting->runAction(sequence(delay(0.1), markFrame(&ended)));
    waiting->runAction(std::make_unique<MoveTo>(0.2, Vec2{10, 0}));
    // The scene takes over the pointer below, so the node is reached through this one afterwards.
    Node* raw = waiting.get();
    step(20);
    scene->addChild(std::move(waiting)); // between frames 20 and 21
    // The 20 frames outside the scene count for nothing: after two frames inside, the six-frame
    // move is a third of the way, and the delay ends on the third, frame 23.
    step(2);
    EXPECT_EQ(ended, -1);
    EXPECT_NEAR(raw->position().x, 10.0f / 3, 1e-3);
    step(1);
    EXPECT_EQ(ended, 23);
}

TEST_F(ActionTest, ActionsPauseWhileTheNodeIsOutOfTheSceneAndResumeWhenItReturns) {
    node->setPosition(0, 0);
    node->runAction(std::make_unique<MoveTo>(0.4, Vec2{120, 0}));
    step(3);
    // Detaching hands over ownership, and holding it here keeps the node alive while it is out of
    // the scene.
    std::unique_ptr<Node> out = scene->detachChild(node);
    step(10);
    // Three of the move's twelve frames have run, so x is 30. The ten frames outside add nothing,
    // and three more after the return bring it to 60.
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    scene->addChild(std::move(out));
    step(3);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
}

// Removal from inside a call cancels the node's remaining steps and its other actions, but the
// object must outlive the frame, because its own call is still running and siblings are yet to be
// stepped. It is destroyed by the time the step returns.
TEST_F(ActionTest, NodeRemovingItselfFromItsOwnActionLivesToTheEndOfTheFrame) {
    auto* self = scene->addChild(std::make_unique<ProbeNode>("self", &log, &destroyed["self"]));
    Node* sibling = scene->addChild(std::make_unique<Node>()); // stepped after `self`
    bool aliveInCall = false, aliveForSibling = false;
    int after = 0, scheduled = 0;
    self->schedule([&](float) { ++scheduled; }, 0, "tick");
    self->runAction(sequence(delay(0.1), call([&] {
                                 self->removeFromParent();
                                 aliveInCall = !destroyed["self"] && self->name() == "self";
                             }),
                             call([&] { ++after; })));
    self->runAction(sequence(delay(0.1), call([&] { ++after; })));
    sibling->runAction(sequence(delay(0.1), call([&] { aliveForSibling = !destroyed["self"]; })));
    // Stops one frame short of the removal, so the schedule count can be taken just before it.
    step(2);
    const int scheduledBefore = scheduled;
    step(1);
    EXPECT_TRUE(aliveInCall);
    EXPECT_TRUE(aliveForSibling);
    EXPECT_TRUE(destroyed["self"]);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(log.back(), "self:exit");
    EXPECT_EQ(scene->getChildByName("self"), nullptr);
    step(5);
    EXPECT_EQ(scheduled, scheduledBefore + 1); // this frame's schedules had already run
}

// The call replaces the scene whose actions are being stepped, so the old scene and its nodes have
// to stay alive past the call.
TEST_F(ActionTest, ReplacingTheSceneFromAnActionIsSafe) {
    auto* self = scene->addChild(std::make_unique<ProbeNode>("self", nullptr, &destroyed["self"]));
    int after = 0;
    self->runAction(sequence(call([&] { director.replaceScene(Scene::create()); }), delay(0.1),
                             call([&] { ++after; })));
    step(1);
    EXPECT_NE(director.runningScene(), scene);
    // Long enough for the delay to finish and for the old scene to be destroyed. From here on self
    // is not to be followed; only the flag it set is read.
    step(20);
    EXPECT_TRUE(destroyed["self"]);
    EXPECT_EQ(after, 1); // the leaving scene steps on until its fade ends
}

} // namespace
} // namespace coretest
