// What a child's finger must hit is big enough to hit: every tool and item of the cleaning
// boards at least kFinger points on its smaller side whenever it is on screen, the pool's new
// tiles apart from each other, the pool tools inside their tray, and the activity frame's
// buttons as large as their spacing allows without overlapping. Checked on the built pack.
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFile.h"
#include "game/activities/frame/ActivityFrame.h"
#include "game/app/Activities.h"
#include "game/app/settings.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <cmath>

namespace lagovine::test {
namespace {

constexpr float kFinger = 56;    // a small child's fingertip, with room to miss a little
constexpr int kLastFrame = 1000; // past the end of every cleaning timeline
const sol::Rect kScreen(0, 0, 960, 640);

// A board of "Cleaning.csb" loaded on its own with its timeline, so any frame can be set.
// Boards sit at (0, 0) with anchor (0, 0), so their space is the screen's.
struct Board {
    explicit Board(const std::string& file) : root(sol::nodefile::load(file)) {
        timeline = root->runTimeline(sol::nodefile::loadTimeline(file));
    }
    void at(int frame) const { timeline->gotoFrameAndPause(frame); }
    [[nodiscard]] sol::Node* child(const std::string& name) const {
        return root->getChildByName(name);
    }
    [[nodiscard]] static sol::Rect box(const sol::Node* n) {
        return n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
    }
    std::unique_ptr<sol::Node> root;
    sol::Timeline* timeline = nullptr;
};

bool onScreen(const sol::Node* n, const sol::Rect& box) {
    return n->isVisible() && n->opacity() > 0 && box.maxX() > 0 && box.minX() < 960 &&
           box.maxY() > 0 && box.minY() < 640;
}

// Overlap with area: boxes that only touch along an edge do not overlap.
bool overlap(const sol::Rect& a, const sol::Rect& b) {
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > 0.01f &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > 0.01f;
}

bool inside(const sol::Rect& inner, const sol::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

std::string describe(const sol::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") " +
           std::to_string(r.size.width) + " x " + std::to_string(r.size.height);
}

struct Touched {
    const char* file;
    std::vector<std::string> nodes;
    // Frames of animations in which the tool works on its own after the child's touch (the
    // screwdriver turning its screws, flipping through zero width), not waiting for a finger.
    std::vector<std::pair<int, int>> working = {};
};

class TouchTargetsTest : public GameTest, public ::testing::WithParamInterface<Touched> {};

TEST_P(TouchTargetsTest, EveryToolIsAFingerWideWheneverItIsOnScreen) {
    Board board(GetParam().file);
    for (const std::string& name : GetParam().nodes) {
        SCOPED_TRACE(name);
        sol::Node* n = board.child(name);
        ASSERT_NE(n, nullptr);
        int seen = 0;
        for (int f = 0; f <= kLastFrame; ++f) {
            const auto& working = GetParam().working;
            if (std::any_of(working.begin(), working.end(),
                            [f](auto range) { return f >= range.first && f <= range.second; }))
                continue;
            board.at(f);
            const sol::Rect b = Board::box(n);
            if (!onScreen(n, b)) continue;
            ++seen;
            ASSERT_GE(std::min(b.size.width, b.size.height), kFinger - 0.01f)
                << "frame " << f << ": " << describe(b);
        }
        EXPECT_GT(seen, 0) << "never on screen, so never checked";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cleaning, TouchTargetsTest,
    ::testing::Values(
        Touched{"CleaningDirtyItem.csb",
                {"item0", "item1", "item2", "item3", "item4", "item5", "item6", "item7", "item8"}},
        Touched{"CleaningChairRepairing.csb", {"item0", "item1", "item2"}},
        Touched{"CleaningSpeakerRepairing.csb", {"item0", "item1", "item2", "item3"}, {{570, 860}}},
        Touched{"CleaningPoolRepairing.csb", {"Tool0", "Tool1", "tail0", "tail1", "tail2"}}),
    [](const auto& row) {
        std::string n = row.param.file;
        return n.substr(0, n.find('.'));
    });

// The sun-care items in their tray, and the dumbbell once it has come (it grows in from
// nothing before it is live).
INSTANTIATE_TEST_SUITE_P(SunBathing, TouchTargetsTest,
                         ::testing::Values(Touched{"sunbathingWorking.csb",
                                                   {"item0", "item1", "item2", "item3", "item4",
                                                    "item5"}},
                                           Touched{"sunbathing.csb", {"dumerButton"}, {{0, 389}}}),
                         [](const auto& row) {
                             std::string n = row.param.file;
                             return n.substr(0, n.find('.'));
                         });

class CleaningBoardsTest : public GameTest {};

// The main board's own targets: the cutter and the four repair items.
TEST_F(CleaningBoardsTest, TheMainCleaningBoardsTargetsAreAFingerWide) {
    std::unique_ptr<sol::Node> root = sol::nodefile::load("Cleaning.csb");
    for (const char* name :
         {"cutter", "repairitem0", "repairitem1", "repairitem2", "repairitem3"}) {
        SCOPED_TRACE(name);
        sol::Node* n = root->getChildByName(name);
        ASSERT_NE(n, nullptr);
        const sol::Rect b = n->boundingBox();
        EXPECT_GE(std::min(b.size.width, b.size.height), kFinger - 0.01f) << describe(b);
    }
}

// The places the pool tools and the new tiles wait at while the child picks them.
const sol::Vec2 kToolRest[] = {{776.96f, 145.70f}, {831.5f, 122.59f}};
const sol::Vec2 kTileRest[] = {{780.72f, 109.59f}, {827.79f, 107.52f}, {737.68f, 114.54f}};

bool near(sol::Vec2 a, sol::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

TEST_F(CleaningBoardsTest, PoolToolsAndNewTilesWaitInsideTheirTrayAndApart) {
    Board board("CleaningPoolRepairing.csb");
    sol::Node* tray = board.child("tray");
    ASSERT_NE(tray, nullptr);
    const sol::Rect trayBox = Board::box(tray);
    EXPECT_TRUE(inside(trayBox, kScreen));

    struct Waiting {
        sol::Node* node;
        sol::Vec2 rest;
    };
    std::vector<Waiting> waiting;
    for (int i = 0; i < 2; ++i)
        waiting.push_back({board.child("Tool" + std::to_string(i)), kToolRest[i]});
    for (int i = 0; i < 3; ++i)
        waiting.push_back({board.child("tail" + std::to_string(i)), kTileRest[i]});

    std::vector<int> framesAtRest(waiting.size());
    for (int f = 0; f <= kLastFrame; ++f) {
        board.at(f);
        std::vector<sol::Rect> resting;
        for (size_t i = 0; i < waiting.size(); ++i) {
            const Waiting& w = waiting[i];
            if (!near(w.node->position(), w.rest)) continue;
            // a wiggling tool's box grows with its turn; where it waits is what counts
            if (w.node->rotation() != 0) continue;
            const sol::Rect b = Board::box(w.node);
            ++framesAtRest[i];
            EXPECT_TRUE(inside(b, trayBox))
                << w.node->name() << " frame " << f << ": " << describe(b) << " out of the tray "
                << describe(trayBox);
            for (const sol::Rect& other : resting)
                EXPECT_FALSE(overlap(b, other)) << w.node->name() << " frame " << f << ": "
                                                << describe(b) << " over " << describe(other);
            resting.push_back(b);
        }
    }
    for (size_t i = 0; i < waiting.size(); ++i)
        EXPECT_GT(framesAtRest[i], 0) << waiting[i].node->name() << " never waits in the tray";
}

// The frame's home, next and sound buttons of every activity scene, and the dress-up camera
// among them: none overlaps another, and each is as large as the tightest spacing between them
// (60 points) allows. Next is tested before the camera, so any overlap would be next's.
class FrameButtonsTest : public GameTest, public ::testing::WithParamInterface<unsigned> {};

sol::Sprite* ownSprite(const sol::Node* layer, const std::string& picture) {
    for (const auto& c : layer->children())
        if (auto* s = dynamic_cast<sol::Sprite*>(c.get()); s && s->pictureName() == picture)
            return s;
    return nullptr;
}

TEST_P(FrameButtonsTest, ButtonsAreAsLargeAsTheirSpacingAllowsAndApart) {
    settings::set(settings::soundState, true);
    runFirst(activityScene(GetParam())());
    auto* layer = layerOf<ActivityFrame>(director_->runningScene());
    ASSERT_NE(layer, nullptr);
    struct Button {
        const char* name;
        const sol::Node* node;
    };
    std::vector<Button> buttons{{"home", ownSprite(layer, "home.png")}, {"sound", layer->button()}};
    const sol::Node* next = ownSprite(layer, "next.png");
    if (next && next->scaleX() > 0) buttons.push_back({"next", next}); // the last scene has none
    if (GetParam() == activityNumber(Activity::DressUp))
        buttons.push_back({"camera", ownSprite(layer, "camera.png")});
    float tightest = 1e9f;
    for (const Button& b : buttons) {
        ASSERT_NE(b.node, nullptr) << b.name;
        for (const Button& o : buttons) {
            const sol::Vec2 d = b.node->position() - o.node->position();
            if (b.node != o.node)
                tightest = std::min(tightest, std::max(std::abs(d.x), std::abs(d.y)));
        }
    }
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        const sol::Rect box = Board::box(b.node);
        EXPECT_GE(std::min(box.size.width, box.size.height), kFinger - 0.01f) << describe(box);
        EXPECT_GE(std::min(box.size.width, box.size.height), std::min(tightest, 60.0f) - 0.5f)
            << describe(box) << ": smaller than its spacing of " << tightest << " allows";
        for (const Button& o : buttons) {
            if (b.node == o.node) continue;
            EXPECT_FALSE(overlap(box, Board::box(o.node)))
                << describe(box) << " overlaps " << o.name << " " << describe(Board::box(o.node));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Activities, FrameButtonsTest, ::testing::Range(1u, 7u));

} // namespace
} // namespace lagovine::test
