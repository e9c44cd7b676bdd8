/*
 * Checks how a timeline loaded from a node file moves the nodes of a tree. The fixture writes two
 * files with the same tree and tracks at different frame rates, loads the tree, and attaches a
 * timeline to its root. Tests then drive that timeline by frame jumps or by fixed time steps and
 * read the results back from the nodes. Expected values follow from the keys in kTimeline, so a
 * changed key means recomputing them. The last test lets the director do the stepping, with two
 * timelines on one node in a running scene.
 */
#include "tests/engine/timeline/AssetFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"

#include <gtest/gtest.h>

namespace lagovine::test {
namespace {

using sol::Node;
using sol::Timeline;
namespace nodefile = sol::nodefile;

constexpr double kStep = 1.0 / 30; // the game's frame interval

// Root "Root" with A (holding C) and the sprite B. A's tracks run over frames 0–10, C's and the
// root's over 0–20, B's rotation over 30–40 only.
const char* kTree = R"({"type": "node", "name": "Root", "children": [
    {"type": "node", "name": "A", "children": [{"type": "node", "name": "C"}]},
    {"type": "sprite", "name": "B", "picture": "a.png"}]})";
// A key is frame, value and an optional easing, which governs the stretch up to the next key.
// Tracks find their node by path from the root: "A/C" is the child C of A, and the empty path is
// the root itself. Animations name a first and a last frame on the one shared frame axis.
const char* kTimeline = R"({
    "tracks": [
      {"node": "A", "property": "position", "keys": [[0, [0, 0]], [10, [100, 50]]]},
      {"node": "A", "property": "rotation", "keys": [[0, 0, "cubicInOut"], [10, 90]]},
      {"node": "A", "property": "scale", "keys": [[0, 1, "step"], [10, 2]]},
      {"node": "A", "property": "color", "keys": [[0, [0, 0, 0]], [10, [200, 100, 50]]]},
      {"node": "", "property": "opacity", "keys": [[0, 255], [20, 55]]},
      {"node": "B", "property": "visible", "keys": [[0, false], [5, true]]},
      {"node": "B", "property": "picture", "keys": [[0, "a.png"], [6, "b.png"]]},
      {"node": "B", "property": "rotation", "keys": [[30, 0], [40, 100]]},
      {"node": "A/C", "property": "position", "keys": [[0, [0, 0]], [20, [0, 200]]]}
    ],
    "animations": {"go": [0, 10], "mid": [5, 10], "late": [10, 20], "spin": [30, 40]}})";

// The raw pointers a, b and c point into the tree that root owns, so they are valid only while
// root lives. Members are destroyed in reverse order, so the timeline goes before the nodes it is
// attached to.
class TimelineTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        writePicture("a.png", 10, 10);
        writePicture("b.png", 12, 8);
        // The last argument is the frame rate. With kStep of 1/30 s, 60 gives whole steps of 2
        // frames, while 45 gives 1.5 and so exercises positions between frames.
        writeNodeFile("anim.csb", kTree, kTimeline, 60);
        writeNodeFile("anim45.csb", kTree, kTimeline, 45);
        root = nodefile::load("anim.csb");
        a = root->getChildByName("A");
        b = dynamic_cast<sol::Sprite*>(root->getChildByName("B"));
        c = a->getChildByName("C");
        timeline = nodefile::loadTimeline("anim.csb");
        timeline->attach(root.get());
        // A fatal failure here makes gtest skip the test body, so a file that loads with problems
        // does not produce a string of misleading failures further on.
        ASSERT_EQ(problems(), std::vector<std::string>{});
    }

    // Steps any timeline n times by one game frame; the overload below does the same for the
    // fixture's own timeline.
    void steps(int n, Timeline& t) {
        for (int i = 0; i < n; ++i)
            t.step(kStep);
    }
    void steps(int n) { steps(n, *timeline); }

    std::unique_ptr<Node> root;
    Node* a = nullptr;
    sol::Sprite* b = nullptr;
    Node* c = nullptr;
    std::unique_ptr<Timeline> timeline;
};

TEST_F(TimelineTest, GoingToAFrameSetsEveryTrack) {
    struct Row {
        int frame;
        float ax, ay, rotation, scale;
        sol::Color3 color;
        int rootOpacity;
        bool bVisible;
        const char* picture;
        float cy, bRotation;
    };
    // Most tracks are linear: at frame 2 A stands at 2/10 of (100, 50), which is (20, 10), and the
    // root's opacity is 255 - 2 * 10 = 235. The cubic rotation is 90 * 4 * 0.2^3 = 2.88 at frame 2
    // and 90 * (1 - 4 * 0.4^3) = 66.96 at frame 6. The stepped scale holds 1 until the key at
    // frame 10. Outside its keys a track holds the nearest one, so B's rotation is 0 before frame
    // 30 and 100 at frame 50.
    const Row rows[] = {
        {0, 0, 0, 0, 1, {0, 0, 0}, 255, false, "a.png", 0, 0},
        {2, 20, 10, 2.88f, 1, {40, 20, 10}, 235, false, "a.png", 20, 0},
        {5, 50, 25, 45, 1, {100, 50, 25}, 205, true, "a.png", 50, 0},
        {6, 60, 30, 90 - 2.88f * 8, 1, {120, 60, 30}, 195, true, "b.png", 60, 0},
        {9, 90, 45, 90 - 0.36f, 1, {180, 90, 45}, 165, true, "b.png", 90, 0},
        {10, 100, 50, 90, 2, {200, 100, 50}, 155, true, "b.png", 100, 0},
        {35, 100, 50, 90, 2, {200, 100, 50}, 55, true, "b.png", 200, 50},
        {50, 100, 50, 90, 2, {200, 100, 50}, 55, true, "b.png", 200, 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame);
        timeline->gotoFrameAndPause(r.frame);
        EXPECT_FALSE(timeline->isPlaying());
        // Frame 50 lies past the last key, yet it is reported as given and not clamped to 40.
        EXPECT_EQ(timeline->currentFrame(), r.frame);
        EXPECT_FLOAT_EQ(a->position().x, r.ax);
        EXPECT_FLOAT_EQ(a->position().y, r.ay);
        // The eased value goes through a cubic, so it gets a tolerance; the stepped scale below
        // takes its key values unchanged and is compared exactly.
        EXPECT_NEAR(a->rotation(), r.rotation, 1e-3);
        EXPECT_EQ(a->scaleX(), r.scale);
        EXPECT_EQ(a->scaleY(), r.scale);
        EXPECT_EQ(a->color(), r.color);
        EXPECT_EQ(root->opacity(), r.rootOpacity);
        EXPECT_EQ(b->isVisible(), r.bVisible);
        EXPECT_EQ(b->pictureName(), r.picture);
        EXPECT_FLOAT_EQ(c->position().y, r.cy);
        EXPECT_FLOAT_EQ(b->rotation(), r.bRotation);
    }
    // The sprite takes the size of the picture it is switched to.
    timeline->gotoFrameAndPause(6);
    EXPECT_EQ(b->contentSize(), sol::Size(12, 8));
}

TEST_F(TimelineTest, PlayOnceStopsOnTheLastFrame) {
    timeline->play("go", false);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentAnimation(), "go");
    EXPECT_EQ(timeline->currentFrame(), 0);
    // 60 frames a second, 1/30 s a step: two frames a step.
    for (int k = 1; k <= 4; ++k) {
        steps(1);
        EXPECT_EQ(timeline->currentFrame(), 2 * k);
        EXPECT_FLOAT_EQ(a->position().x, 20.0f * k);
        EXPECT_TRUE(timeline->isPlaying());
    }
    // The fifth step covers frames 8 to 10 and lands exactly on the end, which is what ends the
    // playing.
    steps(1);
    EXPECT_EQ(timeline->currentFrame(), 10);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(a->position(), sol::Vec2(100, 50));
    // Steps after the end must neither move the nodes nor start another round.
    steps(3);
    EXPECT_EQ(timeline->currentFrame(), 10);
    EXPECT_EQ(a->position(), sol::Vec2(100, 50));
}

TEST_F(TimelineTest, LoopedWrapsAndKeepsTheRemainder) {
    auto slow = nodefile::loadTimeline("anim45.csb"); // 1.5 frames a step
    // This timeline shares the tree with the fixture's one, which is not stepped here and so does
    // not write to the same nodes.
    slow->attach(root.get());
    slow->play("go", true);
    steps(1, *slow);
    // The frame is reported as a whole number, rounded down from 1.5, but the position uses the
    // exact 1.5 frames: 1.5 * 10 = 15.
    EXPECT_EQ(slow->currentFrame(), 1);
    EXPECT_FLOAT_EQ(a->position().x, 15);
    steps(6, *slow); // 10.5 frames: half a frame into the second round
    EXPECT_TRUE(slow->isPlaying());
    EXPECT_EQ(slow->currentFrame(), 0);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    // 27 steps of 1.5 frames make 40.5: four full rounds of 10 and the same half frame. Dropping
    // the remainder at a wrap would shift this result.
    steps(20, *slow); // 40.5 frames in all
    EXPECT_EQ(slow->currentFrame(), 0);
    EXPECT_FLOAT_EQ(a->position().x, 5);
    EXPECT_TRUE(slow->isPlaying());
}

TEST_F(TimelineTest, OneLongStepWrapsAsManyRoundsAsItSpans) {
    struct Case {
        double frames; // the step, in frames at 60 a second
        double x;      // where A stands afterwards; < 0 for "anywhere on its way"
    };
    // A million rounds and 2.5 frames; then so many rounds that counting them one by one
    // would keep the game in this step for good.
    const Case cases[] = {{1e7 + 2.5, 25}, {6e13, -1}};
    // Inside this loop c is the case and hides the fixture's node of the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Playing again starts from frame 0, so nothing left over from the previous case enters
        // the sum.
        timeline->play("go", true);
        // step takes seconds, hence the division by the file's rate of 60. For the first case
        // 10000002.5 frames leave 2.5 after the rounds of 10, so A stands at x = 25.
        timeline->step(c.frames / 60);
        EXPECT_TRUE(timeline->isPlaying());
        EXPECT_GE(timeline->currentFrame(), 0);
        EXPECT_LE(timeline->currentFrame(), 10);
        if (c.x >= 0) {
            EXPECT_NEAR(a->position().x, c.x, 1e-3);
        } else {
            EXPECT_GE(a->position().x, 0);
            EXPECT_LE(a->position().x, 100);
        }
    }
}

TEST_F(TimelineTest, StopPausesWhereItStands) {
    timeline->play("go", false);
    steps(2);
    timeline->stop();
    // Two steps reached frame 4, where x is 40; the three steps after the stop must add nothing.
    steps(3);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentFrame(), 4);
    EXPECT_FLOAT_EQ(a->position().x, 40);
}

TEST_F(TimelineTest, PlayReplacesWhatWasPlaying) {
    timeline->play("go", true);
    steps(2);
    timeline->play("late", false);
    EXPECT_EQ(timeline->currentAnimation(), "late");
    // The new animation begins at its own first frame, 10, and not at frame 4, where "go" was
    // interrupted.
    EXPECT_EQ(timeline->currentFrame(), 10);
    // Five steps cover the ten frames from 10 to 20. The timeline then stops, which shows that the
    // looping of "go" was replaced too.
    steps(5);
    EXPECT_EQ(timeline->currentFrame(), 20);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(c->position().y, 200);
}

TEST_F(TimelineTest, GotoFrameAndPauseStopsAPlayingTimeline) {
    timeline->play("go", true);
    steps(1);
    timeline->gotoFrameAndPause(7);
    EXPECT_FALSE(timeline->isPlaying());
    steps(4);
    EXPECT_EQ(timeline->currentFrame(), 7);
    EXPECT_FLOAT_EQ(a->position().x, 70);
}

TEST_F(TimelineTest, PlayingSetsOnlyTheTracksKeyedOverItsRange) {
    // A value that no key of this track holds at frame 0, so any write by the track while "go"
    // plays would show.
    b->setRotation(7);
    timeline->play("go", false);
    steps(5);
    EXPECT_EQ(b->rotation(), 7); // B's rotation is keyed over 30–40 only
    timeline->play("spin", false);
    // One step goes from frame 30 to 32, two tenths of the way from 0 to 100.
    steps(1);
    EXPECT_FLOAT_EQ(b->rotation(), 20);
}

TEST_F(TimelineTest, RestartAtGoesToTheFrameThenPlaysOnce) {
    timeline->play("go", true);
    steps(3);
    timeline->restartAt(35, "mid");
    // Frame 35 was applied to everything; "mid" then moved only what it keys.
    EXPECT_FLOAT_EQ(b->rotation(), 50);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentAnimation(), "mid");
    EXPECT_EQ(timeline->currentFrame(), 5);
    // No step has been made since restartAt, and frame 35 alone would leave x at 100. So the first
    // frame of "mid" is applied at once: 5 * 10 = 50.
    EXPECT_FLOAT_EQ(a->position().x, 50);
    steps(2);
    EXPECT_EQ(timeline->currentFrame(), 9);
    EXPECT_TRUE(timeline->isPlaying());
    // Only one frame is left after frame 9, but a step is worth two. The end is clamped to 10
    // instead of running on to 11.
    steps(1);
    EXPECT_EQ(timeline->currentFrame(), 10);
    EXPECT_FALSE(timeline->isPlaying()); // once, although "go" was looped
    steps(2);
    EXPECT_EQ(timeline->currentFrame(), 10);
}

TEST_F(TimelineTest, UnknownAnimationIsReportedAndChangesNothing) {
    timeline->play("go", false);
    steps(2);
    timeline->play("nope", true);
    timeline->restartAt(0, "nope");
    // One report for each of the two calls, so neither entry point swallows the unknown name.
    ASSERT_EQ(problems().size(), 2u);
    for (const std::string& line : problems()) {
        EXPECT_NE(line.find("node file \"anim.csb\": no animation \"nope\""), std::string::npos)
            << line;
    }
    // The animation in progress survives both calls, and restartAt does not apply its frame 0
    // either: A keeps the x = 40 of frame 4.
    EXPECT_EQ(timeline->currentAnimation(), "go");
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->currentFrame(), 4);
    EXPECT_FLOAT_EQ(a->position().x, 40);
    EXPECT_FALSE(timeline->hasAnimation("nope"));
    EXPECT_TRUE(timeline->hasAnimation("spin"));
}

TEST_F(TimelineTest, TrackOnARemovedNodeIsSkipped) {
    // C leaves the tree along with its parent A, so the tracks for "A" and for "A/C" both lose
    // their node.
    const auto removed = root->detachChild(a);
    ASSERT_NE(removed, nullptr);
    timeline->play("go", false);
    EXPECT_FALSE(b->isVisible());
    steps(5);
    EXPECT_EQ(removed->position(), sol::Vec2(0, 0));
    EXPECT_EQ(removed->getChildByName("C")->position(), sol::Vec2(0, 0));
    EXPECT_TRUE(b->isVisible()); // the rest still moves
    EXPECT_EQ(root->opacity(), 155);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(TimelineTest, AFrameChosenBeforeAttachingIsAppliedOnAttach) {
    auto late = nodefile::loadTimeline("anim.csb");
    // Nothing is attached yet, so the frame is only remembered; the fixture's nodes stay where
    // they are until attach applies it.
    late->gotoFrameAndPause(10);
    EXPECT_EQ(a->position(), sol::Vec2(0, 0));
    late->attach(root.get());
    EXPECT_EQ(a->position(), sol::Vec2(100, 50));
}

// Two timelines of one file run on one node in the running scene, each on its own.
TEST_F(TimelineTest, TwoTimelinesOfOneFileRunIndependently) {
    // The two animations key different nodes over ranges that do not overlap, so neither timeline
    // writes the other's node while playing.
    writeNodeFile("girl.csb", R"({"type": "node", "children": [
        {"type": "node", "name": "Body"}, {"type": "node", "name": "Eyes"}]})",
                  R"({"tracks": [
        {"node": "Body", "property": "rotation", "keys": [[0, 0], [10, 10]]},
        {"node": "Eyes", "property": "opacity", "keys": [[20, 0], [30, 250]]}],
        "animations": {"Breathing": [0, 10], "Blink": [20, 30]}})");
    // The scene has to run before the node is added, since the node goes into the running scene
    // and is stepped from there by the director.
    director_->runWithScene(sol::Scene::create());
    Node* girl = director_->runningScene()->addChild(nodefile::load("girl.csb"));
    Timeline* breathing = girl->runTimeline(nodefile::loadTimeline("girl.csb"));
    Timeline* blink = girl->runTimeline(nodefile::loadTimeline("girl.csb"));
    // Jumping to a frame sets every track, so both nodes start from their first keys, 0 and 0,
    // before the ranges are played.
    breathing->gotoFrameAndPause(0);
    blink->gotoFrameAndPause(0);
    breathing->play("Breathing", true);
    blink->play("Blink", false);

    Node* body = girl->getChildByName("Body");
    Node* eyes = girl->getChildByName("Eyes");
    // Three director steps of two frames each bring the timelines to 0 + 6 and 20 + 6. Opacity
    // gains 25 a frame, hence 150.
    for (int i = 0; i < 3; ++i)
        director_->stepFrame(kStep);
    EXPECT_EQ(breathing->currentFrame(), 6);
    EXPECT_EQ(blink->currentFrame(), 26);
    EXPECT_FLOAT_EQ(body->rotation(), 6);
    EXPECT_EQ(eyes->opacity(), 150);

    breathing->stop();
    for (int i = 0; i < 3; ++i)
        director_->stepFrame(kStep);
    EXPECT_EQ(breathing->currentFrame(), 6);
    EXPECT_FLOAT_EQ(body->rotation(), 6);
    // Six steps would reach frame 32, so the animation played once is held at its last frame, 30,
    // while the stopped one stays at 6.
    EXPECT_EQ(blink->currentFrame(), 30);
    EXPECT_FALSE(blink->isPlaying());
    EXPECT_EQ(eyes->opacity(), 250);
    EXPECT_EQ(problems(), std::vector<std::string>{});
}

} // namespace
} // namespace lagovine::test
