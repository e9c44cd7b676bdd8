// What the frame gives an activity for its tools: the click, the pick, the jump-back of a tool
// let go away from its target, the touch's GL point, and the random voice clips. A probe
// activity on the cleaning row drags the first dirty item of the cleaning pack.
#include "engine/timeline/Timeline.h"
#include "game/activities/frame/ActivityFrame.h"
#include "tests/support/GameFixture.h"

#include <cstdlib>
#include <set>
#include <type_traits>
#include <vector>

namespace lagovine::test {
namespace {

// Drives the frame through simulated touches, using a small activity derived from it. The probe
// builds one board with one tool, passes began, moved and ended touches on to the frame's pick,
// follow and jump-back, and records the coordinates it was given. The fixture runs it as the first
// scene and hands the live layer to the tests, which adjust its public tool before they touch it.
// Two flags link the steps: the tool's dragging flag decides whether a release does anything, and
// the frame's busy flag blocks touches until the release delay is over. The clip tests reseed the
// C library's generator, which the whole process shares.
static_assert(std::is_constructible_v<ActivityFrame, const ActivityConfig&>);
// A const reference parameter would by itself accept a temporary as well, and the stored reference
// would dangle once the full expression ended. The refusal therefore has to be explicit in the
// frame, and this line keeps it there.
static_assert(!std::is_constructible_v<ActivityFrame, ActivityConfig>,
              "a frame keeps a reference to its row, so a temporary row is refused");

constexpr sol::Vec2 kHome{150, 200};
constexpr sol::Vec2 kAway{700, 300};

class ProbeActivity : public ActivityFrame {
public:
    // This compiles only while activityRow returns a row that is not a temporary, because of the
    // assertion above.
    ProbeActivity() : ActivityFrame(activityRow(Activity::Cleaning)) {}
    static std::unique_ptr<sol::Scene> createScene() {
        return createActivityScene<ProbeActivity>("ProbeActivity");
    }
    static std::unique_ptr<ProbeActivity> create(sol::PhysicsWorld* world) {
        return createLayer<ProbeActivity>(world);
    }
    using ActivityFrame::click;
    using ActivityFrame::jumpBack;
    using ActivityFrame::pickUp;
    using ActivityFrame::playRandomClip;
    [[nodiscard]] bool isBusy() const { return busy; }

    // Public so that a test can change the release settings after the scene is built and before
    // the first touch.
    Tool tool;
    sol::Timeline* timeline = nullptr;
    // Both lists grow together, so the same index is the same touch seen in two coordinate
    // systems.
    std::vector<sol::Vec2> glAtBegan, pAtBegan;

protected:
    bool buildScene() override {
        sol::Node* board = sol::lookup(mainNode, "DirtyitemBg");
        timeline = runBoardTimeline(board, "CleaningDirtyItem.csb");
        // releaseDelay, homeScale and hideOnRelease are not set here; JumpBackTest fills them in
        // for each case.
        tool = {.node = sol::lookup(board, "item0"),
                .active = true,
                .home = kHome,
                .timeline = timeline,
                .pickFrame = 150,
                .pickAnimation = "Empty",
                .indicator = "itemAni"};
        // The node has to start at the same point as the tool's home, or the first pick would
        // begin somewhere a release never returns to.
        tool.node->setPosition(kHome);
        return true;
    }
    bool touchBegan(sol::Vec2 p) override {
        // Recorded before the pick is tried, so touches that miss the tool are listed too.
        glAtBegan.push_back(touchGL());
        pAtBegan.push_back(p);
        if (tool.canPick(p)) pickUp(tool);
        return true;
    }
    void touchMoved(sol::Vec2 p) override {
        if (tool.dragging) tool.follow(p);
    }
    // Called after every touch, also one that picked nothing: jumpBack returns false and changes
    // nothing unless the tool is being dragged.
    void touchEnded(sol::Vec2) override { jumpBack(tool); }
};

class KitFrameTest : public GameTest {
protected:
    // The result can be null when the running scene holds no such layer, so each test asserts it
    // before use.
    ProbeActivity* start() {
        runFirst(ProbeActivity::createScene());
        return layerOf<ProbeActivity>(director_->runningScene());
    }
    // The centre of the tool's box, in design space.
    static sol::Vec2 onTool(const ProbeActivity* probe) { return worldCentre(probe->tool.node); }
};

TEST_F(KitFrameTest, APickClicksAndRestartsTheBoardAtThePickFrame) {
    ProbeActivity* probe = start();
    ASSERT_NE(probe, nullptr);
    // Counting from here leaves out clicks played while the scene was starting.
    const int clicks = effectCount("sounds/selection.mp3");
    down(onTool(probe));
    EXPECT_EQ(effectCount("sounds/selection.mp3"), clicks + 1);
    EXPECT_TRUE(probe->tool.dragging);
    EXPECT_EQ(probe->timeline->currentAnimation(), "Empty");
    move({400, 400});
    EXPECT_EQ(probe->tool.node->position(), sol::Vec2(400, 400)) << "the tool follows the finger";
    up({400, 400});
}

struct Release {
    const char* name;
    double delay;
    // Empty means that a release leaves the tool's scale alone.
    std::optional<float> homeScale;
    bool hide;
};

class JumpBackTest : public KitFrameTest, public ::testing::WithParamInterface<Release> {};

TEST_P(JumpBackTest, ALetGoToolIsHomeAtOnceAndLiveAgainAfterTheDelay) {
    const Release& r = GetParam();
    ProbeActivity* probe = start();
    ASSERT_NE(probe, nullptr);
    probe->tool.releaseDelay = r.delay;
    probe->tool.homeScale = r.homeScale;
    probe->tool.hideOnRelease = r.hide;
    probe->timeline->play("RemoveDustBin", false); // any other animation than the indicator
    // Read before the pick, as the expected scale for the case without a homeScale.
    const float scaleBefore = probe->tool.node->scaleX();

    drag(onTool(probe), kAway);
    EXPECT_TRUE(probe->isBusy());
    EXPECT_FALSE(probe->tool.dragging);
    EXPECT_TRUE(probe->tool.active) << "a release leaves the tool live";
    EXPECT_EQ(probe->tool.node->position(), kHome);
    EXPECT_FLOAT_EQ(probe->tool.node->scaleX(), r.homeScale.value_or(scaleBefore));
    EXPECT_EQ(probe->tool.node->isVisible(), !r.hide);
    EXPECT_EQ(probe->timeline->currentAnimation(), "Empty");

    tap(activityRow(Activity::Cleaning).homePosition);
    EXPECT_FALSE(director_->inTransition()) << "while busy no touch is claimed, home neither";
    // For a delay of 0.3 s this waits 0.3 s less four frames, then three frames more. The two
    // waits add up to one frame less than the delay; the remainder passes during the home tap
    // above. Extra touches between the release and this line would shift the check.
    wait(r.delay - 4 * kDt);
    EXPECT_TRUE(probe->isBusy()) << "still settling";
    EXPECT_EQ(probe->timeline->currentAnimation(), "Empty");
    wait(3 * kDt);
    EXPECT_FALSE(probe->isBusy());
    EXPECT_EQ(probe->timeline->currentAnimation(), "itemAni");
    EXPECT_TRUE(probe->timeline->isPlaying());

    down(onTool(probe));
    EXPECT_TRUE(probe->tool.dragging) << "picked again once settled";
    up(onTool(probe));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Releases, JumpBackTest,
                         ::testing::Values(Release{"Plain", 0.3, std::nullopt, false},
                                           Release{"ScaledAndHidden", 0.5, 0.68f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KitFrameTest, AToolNotBeingDraggedDoesNotJumpBack) {
    ProbeActivity* probe = start();
    ASSERT_NE(probe, nullptr);
    // Moved directly, without a touch, so dragging stays false as it does for a tool that has
    // landed.
    probe->tool.node->setPosition(kAway);
    EXPECT_FALSE(probe->jumpBack(probe->tool));
    EXPECT_FALSE(probe->isBusy());
    EXPECT_EQ(probe->tool.node->position(), kAway) << "a landed tool stays where it landed";
}

TEST_F(KitFrameTest, TheHooksSeeTheTouchInTheLayerAndInGlCoordinates) {
    ProbeActivity* probe = start();
    ASSERT_NE(probe, nullptr);
    tap({123, 456});
    ASSERT_EQ(probe->glAtBegan.size(), 1u);
    EXPECT_NEAR(probe->glAtBegan[0].x, 123, 1e-3);
    EXPECT_NEAR(probe->glAtBegan[0].y, 456, 1e-3);
    // Compared exactly, unlike the values above: p must come from this very conversion of the GL
    // point, while 123 and 456 went through float conversions.
    EXPECT_EQ(probe->pAtBegan[0], probe->convertToNodeSpace(probe->glAtBegan[0]));
}

TEST_F(KitFrameTest, TheClickAndTheRandomClipArePlayedOnce) {
    ProbeActivity* probe = start();
    ASSERT_NE(probe, nullptr);
    probe->click();
    EXPECT_EQ(audio_->events().back().file, "sounds/selection.mp3");
    EXPECT_FALSE(audio_->events().back().loop);

    std::srand(11);
    const std::string expected = "sounds/NailSalonExp/" + std::to_string(std::rand() % 7) + ".mp3";
    // Seeding again with 11 rewinds the generator, so the clip gets the number used for the
    // expected name. That works only if playRandomClip draws it first, before any other use of
    // rand.
    std::srand(11);
    probe->playRandomClip("sounds/NailSalonExp/", 7);
    EXPECT_EQ(audio_->events().back().file, expected);
    EXPECT_FALSE(audio_->events().back().loop);
}

// A test runs alone under ctest and after others in a whole run: the voices it hears must not
// depend on that, so each test starts the generator where the C library starts a process.
TEST_F(KitFrameTest, EachTestStartsTheRandomVoicesWhereAFreshProcessStartsThem) {
    std::vector<int> fresh(4);
    // The C standard makes an unseeded generator behave as if seeded with 1.
    std::srand(1); // a fresh process
    for (int& n : fresh)
        n = std::rand();
    std::srand(99); // the voices of the tests before
    // Run by hand to stand in for the change to the next test. SetUp has to follow, because the
    // framework calls TearDown once more after the body and needs a built fixture.
    TearDown();
    SetUp();
    for (const int n : fresh)
        EXPECT_EQ(std::rand(), n);
}

// Every folder and modulo the activities use: a clip n.mp3 in the folder, n = rand() % m, so
// every n from 0 to m - 1 turns up and no other.
TEST(RandomClip, FolderPlusTheGeneratorsNumberModuloM) {
    struct Case {
        const char* folder;
        int modulo;
    };
    for (const Case& c :
         {Case{"sounds/NailSalonExp/", 7}, Case{"sounds/NailSalonExp/", 8},
          Case{"sounds/NailSalon/", 5}, Case{"sounds/DressUp/", 5}, Case{"sounds/DressUpexp/", 5},
          Case{"sounds/itempicksound/", 5}, Case{"sounds/pickingitemexp/", 6}}) {
        SCOPED_TRACE(c.folder + std::to_string(c.modulo));
        std::srand(3);
        const int first = std::rand() % c.modulo;
        std::srand(3);
        EXPECT_EQ(randomClip(c.folder, c.modulo), c.folder + std::to_string(first) + ".mp3");
        std::set<std::string> seen;
        // With an even spread over 8 clips, the chance that 400 draws miss a given one is
        // (7/8)^400, far below one in a billion. The seed is fixed too, so a given C library gives
        // the same result on each run.
        for (int i = 0; i < 400; ++i)
            seen.insert(randomClip(c.folder, c.modulo));
        std::set<std::string> all;
        for (int n = 0; n < c.modulo; ++n)
            all.insert(c.folder + std::to_string(n) + ".mp3");
        // Equality of the sets catches both a clip that never turns up and one outside the range,
        // such as 7.mp3 for modulo 7.
        EXPECT_EQ(seen, all);
    }
}

} // namespace
} // namespace lagovine::test
