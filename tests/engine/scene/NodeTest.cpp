// Node geometry, colour cascade, lookups by name, pictures and the loading bar.
#include "tests/support/CoreFixture.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace coretest {
namespace {

using namespace sol;

// Compares the lower left corner and the size with a tolerance, since turned boxes come from sines
// and cosines and are rarely exact.
void expectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.minX(), want.minX(), tol);
    EXPECT_NEAR(got.minY(), want.minY(), tol);
    EXPECT_NEAR(got.size.width, want.size.width, tol);
    EXPECT_NEAR(got.size.height, want.size.height, tol);
}

// box is the expected upright rectangle around the 100 x 50 content, in the parent's coordinates.
struct BoxCase {
    const char* name;
    Vec2 anchor, position;
    float scaleX, scaleY, rotation;
    Rect box;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBox, IsTheContentMappedIntoTheParent) {
    const BoxCase& c = GetParam();
    Node n;
    n.setContentSize({100, 50});
    n.setAnchorPoint(c.anchor);
    n.setPosition(c.position);
    n.setScaleX(c.scaleX);
    n.setScaleY(c.scaleY);
    n.setRotation(c.rotation);
    expectRect(n.boundingBox(), c.box);
}

// Mirrored runs from x 10 back to -90, and its box must still have a positive width. A quarter
// turn sends (x, y) to (y, -x), so the content covers 0..50 by -100..0. For EighthTurn both sides
// measure (100 + 50) * 0.7071 = 106.066, and the lowest corner is the far end of the bottom edge,
// 100 * 0.7071 below the origin.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoundingBox,
    ::testing::Values(
        BoxCase{"Centred", {0.5f, 0.5f}, {200, 100}, 1, 1, 0, {150, 75, 100, 50}},
        BoxCase{"CornerScaled", {0, 0}, {200, 100}, 2, 0.5f, 0, {200, 100, 200, 25}},
        BoxCase{"CentredScaled", {0.5f, 0.5f}, {0, 0}, 2, 2, 0, {-100, -50, 200, 100}},
        BoxCase{"Mirrored", {0, 0}, {10, 10}, -1, 1, 0, {-90, 10, 100, 50}},
        BoxCase{"TopRightAnchor", {1, 1}, {0, 0}, 1, 1, 0, {-100, -50, 100, 50}},
        // Clockwise: the right edge swings down.
        BoxCase{"QuarterTurnAtCorner", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        BoxCase{"QuarterTurnCentred", {0.5f, 0.5f}, {200, 100}, 1, 1, 90, {175, 50, 50, 100}},
        BoxCase{"EighthTurn", {0, 0}, {0, 0}, 1, 1, 45, {0, -70.7107f, 106.066f, 106.066f}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(NodeSpace, RotationIsClockwiseInDegrees) {
    Node n;
    n.setRotation(90);
    // The point on the right swings down to (0, -10); an anticlockwise turn would give (0, 10).
    const Vec2 p = n.convertToWorldSpace({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST(NodeSpace, WorldAndNodeSpaceRoundTripThroughScaleAndRotation) {
    Node root;
    root.setPosition(100, 50);
    root.setScale(2);
    root.setRotation(30);
    auto* mid = root.addChild(std::make_unique<Node>());
    mid->setContentSize({40, 20});
    mid->setAnchorPoint({0.5f, 0.5f});
    mid->setPosition(10, 20);
    // Unequal scales under a turned parent skew the content, so the way back needs the full
    // inverse matrix; undoing one angle and one scale would not do.
    mid->setScaleX(0.5f);
    mid->setScaleY(3);
    mid->setRotation(-45);
    auto* leaf = mid->addChild(std::make_unique<Node>());
    leaf->setPosition(7, -3);
    leaf->setRotation(200);
    for (Vec2 p : {Vec2{0, 0}, Vec2{480, 320}, Vec2{-33.5f, 901}, Vec2{12, -7}}) {
        for (Node* n : {static_cast<Node*>(&root), mid, leaf}) {
            // Goes to node space and back. The tolerance is wider than elsewhere because float
            // errors add up over three levels and coordinates near 900.
            const Vec2 back = n->convertToWorldSpace(n->convertToNodeSpace(p));
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
    }
    // The origin of the middle node: its anchor (20, 10) lands on (10, 20) of the root.
    const Vec2 anchorInWorld = mid->convertToWorldSpace({20, 10});
    const Vec2 expected = root.convertToWorldSpace({10, 20});
    EXPECT_NEAR(anchorInWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorInWorld.y, expected.y, 1e-3);
}

TEST(NodeSpace, ScaledParentScalesItsChildsPlace) {
    Node root;
    root.setPosition(100, 50);
    root.setScale(2);
    auto* child = root.addChild(std::make_unique<Node>());
    child->setPosition(10, 20);
    // The local point (1, 1) is (11, 21) in the root, doubled to (22, 42) and moved by (100, 50)
    // to (122, 92).
    const Vec2 w = child->convertToWorldSpace({1, 1});
    EXPECT_FLOAT_EQ(w.x, 122);
    EXPECT_FLOAT_EQ(w.y, 92);
    const Vec2 l = child->convertToNodeSpace({122, 92});
    EXPECT_FLOAT_EQ(l.x, 1);
    EXPECT_FLOAT_EQ(l.y, 1);
}

// bottom and height describe the expected box; its left edge and width stay 0 and 960 in both
// cases.
struct LayerCase {
    const char* name;
    Vec2 anchor;
    float bottom, height;
};

class LayerBox : public ::testing::TestWithParam<LayerCase> {};

// The layer is 960 x 640 and shrinks to a height of 320. About the corner its bottom stays at 0;
// about the middle, y 320, it moves up to 160. Unlike a plain node, the anchor does not shift
// where the position puts the layer.
TEST_P(LayerBox, PositionIsTheBottomLeftAndTheAnchorCentresTheScale) {
    const LayerCase& c = GetParam();
    Layer layer;
    layer.setPosition(0, 0);
    layer.setAnchorPoint(c.anchor);
    layer.setScaleY(0.5f);
    expectRect(layer.boundingBox(), {0, c.bottom, 960, c.height});
}

INSTANTIATE_TEST_SUITE_P(Anchors, LayerBox,
                         ::testing::Values(LayerCase{"CornerKeepsBottomEdge", {0, 0}, 0, 320},
                                           LayerCase{"CentreKeepsMiddle", {0.5f, 0.5f}, 160, 320}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(NodeColour, OpacityAndColourCascadeFromParents) {
    Node board;
    board.setOpacity(128);
    board.setColor({255, 128, 0});
    auto* piece = board.addChild(std::make_unique<Node>());
    piece->setOpacity(128);
    piece->setColor({128, 255, 255});
    auto* dot = piece->addChild(std::make_unique<Node>());
    EXPECT_EQ(board.displayedOpacity(), 128);
    // Integer division rounds down: 16384 / 255 = 64.25 becomes 64.
    EXPECT_EQ(piece->displayedOpacity(), 128 * 128 / 255);
    EXPECT_EQ(dot->displayedOpacity(), 128 * 128 / 255);
    EXPECT_EQ(piece->displayedColor(), (Color3{128, 128, 0}));
    // dot sets nothing itself, so it shows exactly what its parent shows: red 255 * 128 / 255,
    // green 128 * 255 / 255 and blue 0.
    EXPECT_EQ(dot->displayedColor(), (Color3{128, 128, 0}));
    // Changed after the children were read, so their displayed values must follow; their own
    // opacity stays untouched.
    board.setOpacity(0);
    EXPECT_EQ(dot->displayedOpacity(), 0);
    EXPECT_EQ(dot->opacity(), 255);
}

// Adds a named node and returns a plain pointer to it; the parent owns the node.
Node* named(Node& parent, const std::string& name) {
    auto n = std::make_unique<Node>();
    n->setName(name);
    return parent.addChild(std::move(n));
}

TEST(NodeNames, ChildByNameIsTheFirstDirectChild) {
    Node root;
    Node* first = named(root, "a");
    Node* b = named(root, "b");
    named(root, "a");
    named(*b, "c");
    EXPECT_EQ(root.getChildByName("a"), first);
    EXPECT_EQ(root.getChildByName("b"), b);
    // "c" is a grandchild, and this lookup goes only one level down.
    EXPECT_EQ(root.getChildByName("c"), nullptr);
    EXPECT_EQ(root.getChildByName(""), nullptr);
}

TEST(NodeNames, FindDescendantWalksDepthFirst) {
    Node root;
    // The root bears the wanted name too, but must not be found as its own descendant.
    root.setName("target");
    Node* x = named(root, "x");
    Node* y = named(*x, "y");
    Node* deep = named(*y, "target");
    named(root, "target");
    // The search finishes the branch below x before it looks at the root's second child, so the
    // deeper match wins over the direct one.
    EXPECT_EQ(root.findDescendant("target"), deep);
    EXPECT_EQ(root.findDescendant("y"), y);
    EXPECT_EQ(root.findDescendant("missing"), nullptr);
    // x is the parent of y, and the search never goes upwards.
    EXPECT_EQ(y->findDescendant("x"), nullptr);
}

TEST(NodeTree, RemovalWithoutADirectorDestroysAtOnce) {
    // With a director running, a removed node may live on until the end of the frame, so this test
    // counts only without one.
    ASSERT_EQ(Director::get(), nullptr);
    Node root;
    bool destroyed = false;
    auto* child = root.addChild(std::make_unique<ProbeNode>("c", nullptr, &destroyed));
    child->removeFromParent();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(root.children().empty());
}

TEST(NodeTree, DrawOrderIsGlobalZThenTreeOrder) {
    Node root;
    Node* late = named(root, "late");
    // A negative local z puts a child before its parent, within the same global z.
    Node* under = root.addChild(std::make_unique<Node>(), -1);
    Node* over = named(root, "over");
    over->setGlobalZOrder(1);
    Node* insideOver = named(*over, "inside");
    Node* back = named(*late, "back");
    back->setGlobalZOrder(-2);
    // Sorted by global z -2, 0, 1. insideOver sets none itself and goes with its parent over; with
    // 0 it would come before it. back leaves its parent late because it has its own value.
    EXPECT_EQ(Director::drawOrder(root),
              (std::vector<Node*>{back, under, &root, late, over, insideOver}));
}

// Pictures written to a scratch asset folder for the sprite and bar tests.
class PictureTest : public CoreTest {
protected:
    PictureTest() {
        dir = std::filesystem::temp_directory_path() /
              ("lagovine-core-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        director.files().setAssetRoot(dir.string());
        writePicture("wide.png", 30, 20);
        writePicture("tall.png", 10, 40);
    }
    ~PictureTest() override { std::filesystem::remove_all(dir); }
    void writePicture(const std::string& name, int w, int h) {
        // ASSERT needs a function returning void, which is why this isn't written straight into
        // the constructor.
        ASSERT_TRUE(writePng((dir / name).string(), w, h,
                             std::vector<uint32_t>(static_cast<size_t>(w * h), 0xff336699u)));
    }
    std::filesystem::path dir;
};

TEST_F(PictureTest, SpriteTakesItsPicturesSize) {
    Sprite sprite("wide.png");
    EXPECT_EQ(sprite.contentSize(), (Size{30, 20}));
    sprite.setPicture("tall.png");
    EXPECT_EQ(sprite.contentSize(), (Size{10, 40}));
    EXPECT_EQ(sprite.pictureName(), "tall.png");
    // Stops here on null, before the next line reads through the pointer.
    ASSERT_NE(sprite.image(), nullptr);
    EXPECT_EQ(sprite.image()->height, 40);
}

TEST_F(PictureTest, SpriteWithAMissingPictureIsEmptyAndReported) {
    // The count may already be above zero from earlier work in the same process, so only the
    // increase is checked.
    const int before = assetProblemCount();
    Sprite sprite("wide.png");
    // Starting from a good picture shows that the old size and image are dropped, not kept.
    sprite.setPicture("nowhere.png");
    EXPECT_EQ(sprite.contentSize(), (Size{0, 0}));
    EXPECT_EQ(sprite.image(), nullptr);
    EXPECT_EQ(assetProblemCount(), before + 1);
}

TEST_F(PictureTest, LoadingBarClampsItsPercentage) {
    LoadingBar bar("wide.png");
    EXPECT_EQ(bar.contentSize(), (Size{30, 20}));
    for (auto [asked, kept] : std::vector<std::pair<float, float>>{
             {-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100}}) {
        bar.setPercent(asked);
        EXPECT_FLOAT_EQ(bar.percent(), kept) << asked;
    }
}

TEST(RecordingAudioTest, RecordsWhatWasPlayedAndSkipsMissingFiles) {
    // The function says which files exist, so no sound files are needed; only missing.mp3 is
    // absent.
    RecordingAudio audio([](const std::string& f) { return f != "missing.mp3"; });
    const int before = assetProblemCount();
    audio.playBackgroundMusic("theme.mp3", true);
    // 0 is the answer for an effect that could not be played, so a real one must get another id.
    EXPECT_EQ(audio.playEffect("missing.mp3", false, 1, 0, 1), 0u);
    EXPECT_NE(audio.playEffect("splash.mp3", true, 1, 0, 0.5f), 0u);
    EXPECT_EQ(assetProblemCount(), before + 1);
    EXPECT_EQ(audio.music(), "theme.mp3");
    EXPECT_EQ(audio.loopingEffects(), (std::vector<std::string>{"splash.mp3"}));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());
    ASSERT_EQ(audio.events().size(), 3u);
    // The second event is the splash with its volume of 0.5, right after the music, so the missing
    // effect left no event between them.
    EXPECT_EQ(audio.events()[1].kind, RecordingAudio::Event::Kind::Effect);
    EXPECT_FLOAT_EQ(audio.events()[1].value, 0.5f);
}

} // namespace
} // namespace coretest

namespace coretest {
namespace {

TEST(RectTest, EdgesAreInsideButABoxWithoutAreaIsNeverHit) {
    // Covers x 10..40 and y 20..60, so the two points inside are opposite corners.
    const sol::Rect box{10, 20, 30, 40};
    EXPECT_TRUE(box.containsPoint({10, 20}));
    EXPECT_TRUE(box.containsPoint({40, 60}));
    EXPECT_FALSE(box.containsPoint({40.01f, 60}));
    EXPECT_FALSE((sol::Rect{0, 0, 0, 0}).containsPoint({0, 0}));
    // Zero width alone is enough: (5, 8) lies on the line the box has shrunk to and is still not
    // hit.
    EXPECT_FALSE((sol::Rect{5, 5, 0, 10}).containsPoint({5, 8}));
}

} // namespace
} // namespace coretest
