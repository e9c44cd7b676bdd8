#include "engine/render/Renderer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Capture.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace sol::test {
namespace {

constexpr uint32_t kBlack = 0xff000000;
// Height of the default framebuffer, needed to turn y up into rows counted down.
constexpr int kH = 640;

struct Expect {
    float x, y; // design coordinates
    uint32_t color;
};

// The framebuffer pixel under a design point (y up from the bottom).
uint32_t at(const Renderer& r, float x, float y) {
    // Design y 100 lies in row 639 - 100 = 539. Floor picks the pixel that contains the point, so
    // x 300.9 still reads column 300. This holds only while one design unit is one pixel.
    return r.pixel(static_cast<int>(std::floor(x)), kH - 1 - static_cast<int>(std::floor(y)));
}

// Compares channel by channel, because a difference of one in a high channel would be huge in the
// packed number.
void expectColor(uint32_t got, uint32_t want, int tolerance = 0) {
    EXPECT_NEAR(alpha(got), alpha(want), tolerance) << std::hex << got << " vs " << want;
    EXPECT_NEAR(red(got), red(want), tolerance) << std::hex << got << " vs " << want;
    EXPECT_NEAR(green(got), green(want), tolerance) << std::hex << got << " vs " << want;
    EXPECT_NEAR(blue(got), blue(want), tolerance) << std::hex << got << " vs " << want;
}

// 40 x 40: red top left, green top right, blue bottom left, white bottom right.
std::vector<uint32_t> quadrants() {
    std::vector<uint32_t> px(40 * 40);
    // Row 0 is the top of the picture, so y < 20 is the upper half here, although design y grows
    // upwards.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            px[y * 40 + x] = y < 20 ? (x < 20 ? argb(255, 0, 0) : argb(0, 255, 0))
                                    : (x < 20 ? argb(0, 0, 255) : argb(255, 255, 255));
    return px;
}

// The director owns the scene, and the raw pointer is taken before the move. It is good only while
// that scene stays alive, so a test that replaces the scene should not go on using it.
struct RenderWorld : World {
    Renderer renderer;
    Scene* scene = nullptr;
    RenderWorld() {
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
        director->stepFrame(1.0 / 30);
    }
    void draw() { renderer.drawFrame(*director); }
};

TEST(Renderer, SpritePlacedScaledAndRotatedShowsEachCornerWhereGeometrySaysSo) {
    RenderWorld w;
    w.picture("quad.png", 40, 40, quadrants());
    // Centre (300, 200), twice the size: it covers 260..340 x 160..240. Turned a quarter
    // clockwise, the top-left (red) corner goes to the top right, and so on round.
    Sprite* s = w.scene->addChild(Sprite::create("quad.png"));
    s->setPosition(300, 200);
    // Half the side is now 40, so each quadrant is 40 x 40 on screen.
    s->setScale(2);
    s->setRotation(90);
    w.draw();
    // The first four probes hit the middle of each quadrant, the next two lie just inside opposite
    // corners, and the black ones lie 5 units beyond an edge. Red at (320, 220) and green at (320,
    // 180) together rule out a turn the other way, which would put green at the top left.
    const Expect cases[] = {
        {320, 220, argb(255, 0, 0)}, {320, 180, argb(0, 255, 0)},
        {280, 220, argb(0, 0, 255)}, {280, 180, argb(255, 255, 255)},
        {338, 238, argb(255, 0, 0)}, {262, 162, argb(255, 255, 255)},
        {255, 200, kBlack},          {300, 245, kBlack},
        {345, 170, kBlack},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        expectColor(at(w.renderer, e.x, e.y), e.color, 1);
    }
}

TEST(Renderer, TurnedPictureKeepsItsTipsAndLeavesItsCornersEmpty) {
    RenderWorld w;
    w.picture("white.png", 40, 40, argb(255, 255, 255));
    Sprite* s = w.scene->addChild(Sprite::create("white.png"));
    s->setPosition(500, 300);
    s->setRotation(45); // a diamond reaching 20 * sqrt(2) = 28.3 along each axis
    w.draw();
    // A point is inside while |dx| + |dy| is below 28.3, so 18 + 18 = 36 is outside, though the
    // unturned square would cover it. The offsets look uneven because at() reads whole pixels: 526
    // and 473 have their centres at 526.5 and 473.5, both 26.5 from the middle.
    const Expect cases[] = {
        {500 + 26, 300, argb(255, 255, 255)},
        {500 - 27, 300, argb(255, 255, 255)},
        {500, 300 + 26, argb(255, 255, 255)},
        {500, 300 - 27, argb(255, 255, 255)},
        {500 + 18, 300 + 18, kBlack},
        {500 - 19, 300 - 19, kBlack},
        {500 + 31, 300, kBlack},
        {500, 300 - 31, kBlack},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        expectColor(at(w.renderer, e.x, e.y), e.color, 1);
    }
}

TEST(Renderer, OpacityAndTintCascadeFromTheParent) {
    RenderWorld w;
    w.picture("quad.png", 40, 40, quadrants());
    // The parent has no picture of its own; its opacity and colour can show only through the
    // child.
    Node* board = w.scene->addChild(std::make_unique<Node>());
    board->setOpacity(128);
    board->setColor({255, 128, 0});
    Sprite* s = board->addChild(Sprite::create("quad.png"));
    // With the anchor in the corner the picture covers 100..140 on both axes, so the probes at 110
    // and 130 fall in the middle of the quadrants.
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    s->setOpacity(255);
    w.draw();
    // Over black: channel * tint / 255 * opacity / 255.
    auto over = [](int c, int tint) {
        // For example over(255, 128) is 128 * 128 / 255 = 64.25, rounded to 64. The probes allow 2
        // either way for a renderer that rounds after each step.
        return static_cast<uint8_t>(std::lround(c * tint / 255.0 * 128 / 255.0));
    };
    const Expect cases[] = {
        {130, 110, argb(over(255, 255), over(255, 128), 0)}, // white bottom right
        {110, 130, argb(over(255, 255), 0, 0)},              // red top left
        {130, 130, argb(0, over(255, 128), 0)},              // green top right
        {110, 110, argb(0, 0, 0)},                           // blue: tint has no blue
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        expectColor(at(w.renderer, e.x, e.y), e.color, 2);
    }
}

// Copies, scaled and turned pictures take different loops; tint and opacity must look the same.
TEST(Renderer, TintAndOpacityAreTheSameWhateverTheTransform) {
    Image picture;
    picture.width = picture.height = 20;
    // One flat opaque colour, so the result at the centre doesn't depend on which source pixel a
    // transform picks.
    picture.pixels.assign(400, argb(200, 100, 50, 255));
    const uint32_t background = argb(20, 40, 60);
    const struct {
        const char* name;
        float scale, degrees;
        BlendMode blend;
    } cases[] = {
        {"copy", 1, 0, BlendMode::Normal},    {"scaled", 1.7f, 0, BlendMode::Normal},
        {"turned", 1, 33, BlendMode::Normal}, {"shrunk and turned", 0.6f, 200, BlendMode::Normal},
        {"added", 1, 0, BlendMode::Additive}, {"added turned", 1.3f, 70, BlendMode::Additive},
    };
    const Color3 tint{255, 128, 40};
    const uint8_t opacity = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer r;
        r.beginFrame(background);
        // Degrees count clockwise, but with y up a positive mathematical angle turns the other
        // way, hence the minus.
        const double rad = -c.degrees * 3.14159265358979 / 180;
        // The translation below subtracts where the matrix sends the picture's middle (10, 10), so
        // that point lands on (300, 300). Unscaled and unturned it comes to 290, 290.
        const float ca = static_cast<float>(std::cos(rad)) * c.scale;
        const float sa = static_cast<float>(std::sin(rad)) * c.scale;
        // Centre of the picture at design (300, 300).
        const Affine world{ca, sa, -sa, ca, 300 - (ca * 10 - sa * 10), 300 - (sa * 10 + ca * 10)};
        r.drawImage(picture, {0, 0, 20, 20}, world, opacity, tint, c.blend);
        const double o = opacity / 255.0;
        // Works out red as 200 * 150 / 255 = 117.6 of source. Normal blending adds 20 * (1 -
        // 0.588) = 8.2 of background and gives 126; additive keeps all 20 and gives 138.
        auto ch = [&](int s, int t, int d) {
            const double src = s * t / 255.0 * o;
            const double out = c.blend == BlendMode::Additive ? d + src : src + d * (1 - o);
            return static_cast<uint8_t>(std::min(255L, std::lround(out)));
        };
        expectColor(at(r, 300, 300),
                    argb(ch(200, tint.r, 20), ch(100, tint.g, 40), ch(50, tint.b, 60)), 2);
        // The farthest corner is 14.1 * scale from the centre, so 20 * scale above it is bare
        // background at any angle.
        expectColor(at(r, 300, 300 + 20 * c.scale), background);
    }
}

// Many different tints in one frame: each must look right, however the renderer tints it.
TEST(Renderer, EveryTintBlendsLikeOverOnAColouredBackground) {
    Image picture;
    picture.width = picture.height = 4;
    // Every pixel but the first is opaque, which lets one picture test both kinds of source alpha.
    picture.pixels.assign(16, argb(200, 100, 50, 255));
    picture.pixels[0] = argb(200, 100, 50, 128); // one half-transparent pixel
    Renderer r;
    const uint32_t background = argb(20, 40, 60);
    r.beginFrame(background);
    struct Case {
        Color3 tint;
        uint8_t opacity;
        float x;
    };
    std::vector<Case> cases;
    // No two tints are equal. Odd cases are fully opaque and even ones run from 100 to 248.
    // Pictures 4 wide stand 6 apart, so they never overlap, and the last ends at 903, inside the
    // 960 wide screen.
    for (int i = 0; i < 150; ++i) {
        cases.push_back({{static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 77},
                         static_cast<uint8_t>(i % 2 ? 255 : 100 + i),
                         5.0f + 6 * i});
    }
    // All are drawn before the first is checked, so a tint that spoiled an earlier picture's
    // pixels would be noticed.
    for (const Case& c : cases) {
        r.drawImage(picture, {0, 0, 4, 4}, Affine{1, 0, 0, 1, c.x, 10}, c.opacity, c.tint);
    }
    auto blend = [](double src, double srcAlpha, double dst) { return src + dst * (1 - srcAlpha); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        for (const int px : {0, 1}) { // pixel 0 is the half-transparent one (top left)
            // Source alpha and opacity multiply: for pixel 0 of the first case 128 / 255 * 100 /
            // 255 = 0.197.
            const double a = (px == 0 ? 128 : 255) / 255.0 * c.opacity / 255.0;
            // The stored channels are already multiplied by the pixel's alpha, so ch() applies
            // only tint and opacity to them. Pixel 0 holds red 100; in the first case that gives
            // 39.2 + 20 * 0.803 = 55.3, so 55 is expected.
            const uint32_t src = picture.pixels[px];
            auto ch = [&](uint8_t s, uint8_t t, uint8_t d) {
                return static_cast<uint8_t>(
                    std::lround(blend(s * t / 255.0 * c.opacity / 255.0, a, d)));
            };
            const uint32_t want = 0xff000000 |
                                  uint32_t{ch(red(src), c.tint.r, red(background))} << 16 |
                                  uint32_t{ch(green(src), c.tint.g, green(background))} << 8 |
                                  ch(blue(src), c.tint.b, blue(background));
            // Top row of the picture is the top row of its 4 x 4 square on screen.
            expectColor(r.pixel(static_cast<int>(c.x) + px, kH - 14), want, 3);
        }
    }
}

TEST(Renderer, AdditiveBlendAddsAndSaturates) {
    Image picture;
    picture.width = picture.height = 2;
    picture.pixels.assign(4, argb(200, 100, 0));
    Renderer r;
    // Red goes to 200 + 100 = 300 and must stop at 255 rather than wrap into its neighbour; green
    // reaches 200 and blue stays 100.
    r.beginFrame(argb(100, 100, 100));
    r.drawImage(picture, {0, 0, 2, 2}, Affine{1, 0, 0, 1, 10, 10}, 255, {}, BlendMode::Additive);
    expectColor(r.pixel(10, kH - 11), argb(255, 200, 100));
    // Drawn at x 20, clear of the first picture. The tint removes green, so only the background's
    // 100 is left there.
    r.drawImage(picture, {0, 0, 2, 2}, Affine{1, 0, 0, 1, 20, 10}, 255, {255, 0, 255},
                BlendMode::Additive);
    expectColor(r.pixel(20, kH - 11), argb(255, 100, 100));
}

TEST(Renderer, DrawsByGlobalZThenTreeOrderWithNegativeLocalZFirst) {
    RenderWorld w;
    for (const auto& [name, color] : {std::pair{"red.png", argb(255, 0, 0)},
                                      {"green.png", argb(0, 255, 0)},
                                      {"blue.png", argb(0, 0, 255)},
                                      {"white.png", argb(255, 255, 255)},
                                      {"yellow.png", argb(255, 255, 0)}})
        w.picture(name, 40, 40, color);
    // Added first but on a higher global z: on top of everything.
    Sprite* top = w.scene->addChild(Sprite::create("white.png"));
    top->setPosition(100, 100);
    top->setScale(0.25f); // 95..105
    // Without this it would be the first of the three direct children with local z 0 or more, and
    // red would cover it.
    top->setGlobalZOrder(1);
    Sprite* a = w.scene->addChild(Sprite::create("red.png")); // 80..120
    a->setPosition(100, 100);
    Sprite* below = a->addChild(Sprite::create("green.png"), -1); // 90..130, under its parent
    // Child positions count from the parent's bottom left corner, here (80, 80), so the centre is
    // at (110, 100).
    below->setPosition(30, 20);
    Sprite* above = a->addChild(Sprite::create("blue.png"), 1); // 70..110, over its parent
    above->setPosition(10, 20);
    // Added last with a negative local z: before the red sprite and everything on it.
    Sprite* early = w.scene->addChild(Sprite::create("yellow.png"), -5); // 40..80
    early->setPosition(60, 100);
    w.draw();
    // Each probe tells one pair apart: at x 75 blue beats yellow, at (100, 110) blue beats red and
    // green just above the small white square, at 115 red beats green, and at 125 only green is
    // left.
    const Expect cases[] = {
        {50, 100, argb(255, 255, 0)},    {75, 100, argb(0, 0, 255)},  {100, 110, argb(0, 0, 255)},
        {100, 100, argb(255, 255, 255)}, {115, 100, argb(255, 0, 0)}, {125, 100, argb(0, 255, 0)},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        expectColor(at(w.renderer, e.x, e.y), e.color);
    }
}

TEST(Renderer, HiddenNodesAndTheirChildrenAreNotDrawn) {
    RenderWorld w;
    w.picture("red.png", 20, 20, argb(255, 0, 0));
    Sprite* parent = w.scene->addChild(Sprite::create("red.png"));
    parent->setPosition(100, 100);
    Sprite* child = parent->addChild(Sprite::create("red.png"));
    child->setPosition(50, 10); // world 140, 100
    // Only the parent is hidden; the child's own flag stays as it was, and the child must vanish
    // all the same.
    parent->setVisible(false);
    w.draw();
    expectColor(at(w.renderer, 100, 100), kBlack);
    expectColor(at(w.renderer, 140, 100), kBlack);
    parent->setVisible(true);
    // The same renderer draws again with no step between, so visibility is read afresh for each
    // frame.
    w.draw();
    expectColor(at(w.renderer, 140, 100), argb(255, 0, 0));
}

// Only what is drawn is decoded: a hidden or invisible picture keeps waiting, and one that
// turns up later in the same scene decodes when first drawn.
TEST(Renderer, DecodesAPictureWhenItIsFirstDrawn) {
    RenderWorld w;
    w.picture("shown.png", 20, 20, argb(255, 0, 0));
    w.picture("hidden.png", 20, 20, argb(0, 255, 0));
    w.picture("clear.png", 20, 20, argb(0, 0, 255));
    w.picture("later.png", 20, 20, argb(255, 255, 0));
    Sprite* shown = w.scene->addChild(Sprite::create("shown.png"));
    shown->setPosition(100, 100);
    Sprite* hidden = w.scene->addChild(Sprite::create("hidden.png"));
    hidden->setVisible(false);
    Sprite* clear = w.scene->addChild(Sprite::create("clear.png"));
    // Still visible, but fully transparent, so there is nothing to draw and no reason to decode.
    clear->setOpacity(0);
    w.draw();
    EXPECT_FALSE(shown->image()->pending());
    EXPECT_TRUE(hidden->image()->pending());
    EXPECT_TRUE(clear->image()->pending());
    expectColor(at(w.renderer, 100, 100), argb(255, 0, 0));
    Sprite* later = w.scene->addChild(Sprite::create("later.png"));
    later->setPosition(200, 100);
    // The scene has already been drawn once, and adding the sprite alone must not decode its
    // picture.
    EXPECT_TRUE(later->image()->pending());
    w.draw();
    EXPECT_FALSE(later->image()->pending());
    expectColor(at(w.renderer, 200, 100), argb(255, 255, 0));
}

TEST(Renderer, FadeThroughBlackIsBlackAtItsMiddle) {
    RenderWorld w;
    w.picture("white.png", 960, 640, argb(255, 255, 255));
    w.scene->addChild(Sprite::create("white.png"))->setPosition(480, 320);
    // Both scenes show the same white picture over the whole screen, so the grey level depends on
    // the fade alone and not on which scene is being drawn.
    auto next = Scene::create();
    next->addChild(Sprite::create("white.png"))->setPosition(480, 320);
    w.director->replaceScene(std::move(next));
    // Eighth-second steps land exactly on the quarter and the half of the fade.
    bool sawGrey = false;
    while (w.director->transitionElapsed() < Director::kFadeSeconds / 2) {
        w.director->stepFrame(Director::kFadeSeconds / 4);
        // Stops the test if the transition never advances, which would otherwise loop for ever.
        ASSERT_LT(w.director->frameCount(), 100u);
        w.draw();
        const int f = w.director->fadeBlack();
        if (f > 0 && f < 255) sawGrey = true;
        // Black laid over white at strength f leaves 255 - f in every channel.
        expectColor(at(w.renderer, 480, 320), argb(255 - f, 255 - f, 255 - f), 1);
    }
    EXPECT_TRUE(sawGrey);
    ASSERT_TRUE(w.director->inTransition());
    EXPECT_EQ(w.director->fadeBlack(), 255);
    // The loop above looks at one point only; at full black the whole framebuffer has to match,
    // edges included.
    for (int i = 0; i < w.renderer.width() * w.renderer.height(); ++i)
        ASSERT_EQ(w.renderer.pixels()[i], kBlack) << "pixel " << i;
}

TEST(Renderer, LoadingBarRevealsItsPictureFromTheLeft) {
    RenderWorld w;
    w.picture("bar.png", 200, 20, argb(255, 255, 255));
    auto bar = std::make_unique<LoadingBar>("bar.png");
    LoadingBar* b = w.scene->addChild(std::move(bar));
    b->setPosition(480, 320); // 380..580
    // The edge is 380 + 200 * percent / 100, so 25 gives 430, and 250 is held at 100, giving 580.
    // The values go up and down on one bar, so a shrinking bar must also give back what it showed
    // before.
    const struct {
        float percent;
        float edge; // x where the shown part ends
    } cases[] = {{50, 480}, {0, 380}, {25, 430}, {100, 580}, {250, 580}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        b->setPercent(c.percent);
        w.draw();
        // At 0 percent nothing is shown, so there is no last white column to look for.
        if (c.edge > 380) expectColor(at(w.renderer, c.edge - 1, 320), argb(255, 255, 255));
        expectColor(at(w.renderer, 381, 320), c.edge > 381 ? argb(255, 255, 255) : kBlack);
        expectColor(at(w.renderer, c.edge + 1, 320), kBlack);
        expectColor(at(w.renderer, 579, 320), c.edge >= 580 ? argb(255, 255, 255) : kBlack);
    }
}

TEST(Renderer, MenuItemShowsItsSelectedPictureWhileSelected) {
    RenderWorld w;
    w.picture("normal.png", 30, 30, argb(0, 0, 255));
    w.picture("pressed.png", 30, 30, argb(255, 0, 0));
    auto menu = std::make_unique<Menu>();
    Menu* m = w.scene->addChild(std::move(menu));
    // No callback is needed, since the item is selected by hand and never pressed.
    auto item = std::make_unique<MenuItemImage>("normal.png", "pressed.png", nullptr);
    MenuItemImage* it = m->addItem(std::move(item));
    it->setPosition(200, 200);
    w.draw();
    // The middle of the 30 x 30 item, asked of the item itself so that the probe follows wherever
    // the menu puts it.
    const Vec2 centre = it->convertToWorldSpace({15, 15});
    expectColor(at(w.renderer, centre.x, centre.y), argb(0, 0, 255));
    it->setSelected(true);
    w.draw();
    expectColor(at(w.renderer, centre.x, centre.y), argb(255, 0, 0));
}

TEST(Renderer, StretchesTheDesignAreaOntoItsFramebuffer) {
    Image picture;
    picture.width = picture.height = 10;
    picture.pixels.assign(100, argb(0, 255, 0));
    // Half the design size on both axes, so each framebuffer pixel covers 2 x 2 design units.
    Renderer r(480, 320);
    r.setDesignSize({960, 640});
    r.beginFrame();
    r.drawImage(picture, {0, 0, 10, 10}, Affine{1, 0, 0, 1, 100, 100}, 255, {});
    // Design 100..110 is pixels 50..55, counted from the bottom.
    expectColor(r.pixel(52, 320 - 53), argb(0, 255, 0), 2);
    expectColor(r.pixel(57, 320 - 53), kBlack);
}

TEST(Capture, WritesWhatTheScreenShows) {
    RenderWorld w;
    w.picture("quad.png", 40, 40, quadrants());
    w.scene->addChild(Sprite::create("quad.png"))->setPosition(480, 320);
    const std::string path = w.director->files().writablePath() + "shot.png";
    // There is no draw() before this call, so the capture itself has to render the frame.
    ASSERT_TRUE(captureToPng(*w.director, w.renderer, path));
    const auto bytes = readWholeFile(path);
    ASSERT_TRUE(bytes);
    const auto image = decodePng(*bytes);
    ASSERT_TRUE(image);
    // The sizes must agree first: std::equal reads as many renderer pixels as the decoded image
    // has.
    ASSERT_EQ(image->width, w.renderer.width());
    ASSERT_EQ(image->height, w.renderer.height());
    EXPECT_TRUE(std::equal(image->pixels.begin(), image->pixels.end(), w.renderer.pixels()));
    expectColor(at(w.renderer, 470, 330), argb(255, 0, 0));

    // Made only after the good capture, so it hears just the failing one, which must report the
    // file once.
    LogRecorder log;
    EXPECT_FALSE(captureToPng(*w.director, w.renderer, w.assets.path() + "/missing/dir/x.png"));
    EXPECT_EQ(log.count("x.png"), 1u);
}

} // namespace
} // namespace sol::test

namespace sol::test {
namespace {

// A picture whose rows have every kind of run: long opaque stretches, a wide clear gap, short
// clear gaps inside opaque, partly clear edges, and rows clear throughout.
std::vector<uint32_t> holey(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        if (y % 9 == 4) continue; // a clear row
        for (int x = 0; x < w; ++x) {
            const bool gap = x >= 30 && x < 55;     // wide: jumped
            const bool nick = x % 20 == 7 && y % 2; // short: blended through
            if (gap || nick) continue;
            const auto edge = static_cast<uint8_t>(std::min(255, 40 + 70 * std::min(x, w - 1 - x)));
            px[static_cast<size_t>(y) * w + x] =
                argb(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(200 - y * 2), 90, edge);
        }
    }
    return px;
}

// pixman's OVER or ADD of the picture (tinted by hand), scaled by s with its top-left corner at
// frame pixel (ox, oy), IN opacity.
std::vector<uint32_t> pixmanDraw(std::vector<uint32_t> frame, Pixels picture, int w, int h,
                                 double s, double ox, double oy, uint8_t opacity, Color3 tint,
                                 bool additive) {
    for (uint32_t& p : picture) {
        auto m = [](uint32_t x, uint32_t f) {
            const uint32_t t = x * f + 0x80;
            return (t + (t >> 8)) >> 8;
        };
        p = (p & 0xff000000) | m(p >> 16 & 0xff, tint.r) << 16 | m(p >> 8 & 0xff, tint.g) << 8 |
            m(p & 0xff, tint.b);
    }
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, 960, 640, frame.data(), 960 * 4);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, picture.data(), w * 4);
    pixman_f_transform f{};
    f.m[0][0] = f.m[1][1] = 1 / s;
    f.m[0][2] = -ox / s;
    f.m[1][2] = -oy / s;
    f.m[2][2] = 1;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(opacity * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
    pixman_image_composite32(additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0,
                             0, 0, 960, 640);
    pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return frame;
}

// Copying opaque runs, jumping clear ones and blending the rest (unscaled), and sampling only
// the stretches that are not clear (scaled upright), give what one blend of everything gives.
TEST(Renderer, RunsOfOpaqueAndClearPixelsDrawAsOneBlendOfTheWholePicture) {
    constexpr int w = 90, h = 40;
    Image picture;
    picture.width = w;
    picture.height = h;
    picture.pixels = holey(w, h);
    const uint32_t background = argb(20, 40, 60);
    const struct {
        const char* name;
        float scale;
        float x, y; // design position of the picture's bottom-left corner
        uint8_t opacity;
        Color3 tint;
        BlendMode blend;
    } cases[] = {
        {"copied", 1, 100, 200, 255, {}, BlendMode::Normal},
        {"copied, faded and tinted", 1, 101, 203, 150, {255, 128, 40}, BlendMode::Normal},
        {"copied, added", 1, 100, 200, 200, {}, BlendMode::Additive},
        {"copied, cut by the frame's edge", 1, -35, 620, 255, {}, BlendMode::Normal},
        {"grown", 1.5f, 100, 200, 255, {}, BlendMode::Normal},
        {"grown a lot, faded", 3.25f, 40, 100, 180, {90, 255, 255}, BlendMode::Normal},
        {"shrunk", 0.7f, 100, 200, 255, {}, BlendMode::Normal},
        {"shrunk, added", 0.55f, 300, 30, 220, {}, BlendMode::Additive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer r;
        r.beginFrame(background);
        r.drawImage(picture, {0, 0, w, h}, {c.scale, 0, 0, c.scale, c.x, c.y}, c.opacity, c.tint,
                    c.blend);
        const std::vector<uint32_t> want = pixmanDraw(
            std::vector<uint32_t>(960 * 640, background), picture.pixels, w, h, c.scale, c.x,
            640 - c.y - c.scale * h, c.opacity, c.tint, c.blend == BlendMode::Additive);
        int worst = 0, at = -1;
        for (size_t i = 0; i < want.size(); ++i) {
            const uint32_t a = r.pixels()[i], b = want[i];
            for (int shift = 0; shift < 32; shift += 8) {
                const int gap = std::abs(static_cast<int>(a >> shift & 0xff) -
                                         static_cast<int>(b >> shift & 0xff));
                if (gap > worst) {
                    worst = gap;
                    at = static_cast<int>(i);
                }
            }
        }
        // pixman tints before sampling, which rounds once more.
        EXPECT_LE(worst, 3) << "at (" << at % 960 << ", " << at / 960 << ")";
    }
}

} // namespace
} // namespace sol::test

namespace sol::test {
namespace {

// A rounded picture as a scene's are: an opaque body of noisy colour, antialiased edges and
// clear corners, with a clear hole through its middle.
std::vector<uint32_t> bodyWithEdges(int w, int h) {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double r = std::sqrt(dx * dx * dx * dx + dy * dy * dy * dy);
            const double hole = std::hypot(dx, dy);
            const double cover =
                std::clamp((1 - r) * 12, 0.0, 1.0) * std::clamp((hole - 0.12) * 30, 0.0, 1.0);
            const auto a = static_cast<uint8_t>(std::lround(cover * 255));
            px[static_cast<size_t>(y) * w + x] =
                argb(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                     static_cast<uint8_t>(byte(rng)), a);
        }
    return px;
}

// The same shape in flat colours, as the game's pictures are drawn: bands of one colour a few
// rows high, split across by a line of another, so its rows have stretches of one colour.
std::vector<uint32_t> flatBodyWithEdges(int w, int h) {
    std::vector<uint32_t> px = bodyWithEdges(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = px[static_cast<size_t>(y) * w + x];
            const auto a = static_cast<uint8_t>(p >> 24);
            const auto band = static_cast<uint8_t>(y / 7 * 40);
            p = x == w * 2 / 3 ? argb(250, 250, 250, a) : argb(band, 90, 255 - band, a);
        }
    return px;
}

// Every fast path (copied runs, flats filled, opaque columns stored unblended, the column
// pass, turned rows) gives exactly the pixels of the general loop in plain C++, for the
// transforms scenes use: breathing (one axis exactly 1), shrunk, grown, turned a few degrees or
// much, mirrored, at fractional positions, faded, tinted, added, and cut by the frame's edges;
// with a picture of noise and one of flat colours.
TEST(Renderer, FastPathsGiveTheGeneralLoopsPixels) {
    constexpr int w = 150, h = 96;
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat colours" : "noise");
        Image picture;
        picture.width = w;
        picture.height = h;
        picture.pixels = flat ? flatBodyWithEdges(w, h) : bodyWithEdges(w, h);
        const struct {
            const char* name;
            float sx, sy, turn;
            float x, y;
            uint8_t opacity;
            Color3 tint;
            BlendMode blend;
        } cases[] = {
            {"copied", 1, 1, 0, 100, 200, 255, {}, BlendMode::Normal},
            {"copied, faded", 1, 1, 0, 100, 200, 140, {}, BlendMode::Normal},
            {"breathing upwards", 1, 1.02f, 0, 300, 100, 255, {}, BlendMode::Normal},
            {"breathing upwards, tinted",
             1,
             1.035f,
             0,
             300.25f,
             100,
             255,
             {250, 200, 90},
             BlendMode::Normal},
            {"breathing sideways", 1.02f, 1, 0, 200, 300, 255, {}, BlendMode::Normal},
            {"breathing both ways", 1.02f, 1.035f, 0, 120.5f, 80.25f, 255, {}, BlendMode::Normal},
            {"drawn at 0.85", 0.85f, 0.85f, 0, 400, 300, 255, {}, BlendMode::Normal},
            {"drawn at 0.85, faded", 0.85f, 0.85f, 0, 400.5f, 301, 100, {}, BlendMode::Normal},
            {"shrunk past twofold", 0.3f, 0.3f, 0, 50, 50, 255, {}, BlendMode::Normal},
            {"shrunk, added", 0.6f, 0.6f, 0, 700, 400, 200, {255, 128, 40}, BlendMode::Additive},
            {"grown", 2.5f, 2.5f, 0, 500, 100, 255, {}, BlendMode::Normal},
            {"grown, faded and tinted",
             1.5f,
             1.5f,
             0,
             520.3f,
             90.7f,
             170,
             {90, 255, 255},
             BlendMode::Normal},
            {"mirrored", -1, 1, 0, 700, 300, 255, {}, BlendMode::Normal},
            {"mirrored and shrunk", -0.7f, 0.8f, 0, 700, 300, 230, {}, BlendMode::Normal},
            {"head turned a few degrees", 1, 1, 4, 300, 300, 255, {}, BlendMode::Normal},
            {"turned much, faded", 0.9f, 0.9f, 200, 300, 300, 120, {}, BlendMode::Normal},
            {"turned, added", 1.2f, 1.2f, 33, 300, 300, 255, {}, BlendMode::Additive},
            {"turned an eighth, its clear corners across rows",
             0.7f,
             0.7f,
             45,
             300,
             300,
             255,
             {},
             BlendMode::Normal},
            {"turned steeply and mirrored",
             -1.1f,
             0.9f,
             97,
             420.5f,
             310,
             210,
             {},
             BlendMode::Normal},
            {"cut by the left and bottom edges",
             1.3f,
             1.3f,
             0,
             -60,
             -30,
             255,
             {},
             BlendMode::Normal},
            {"cut by the right and top edges", 0.85f, 1, 0, 900, 600, 200, {}, BlendMode::Normal},
            {"turned and cut", 1, 1, 15, 930, 620, 255, {}, BlendMode::Normal},
        };
        const uint32_t background = argb(20, 140, 60);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const double rad = c.turn * 3.14159265358979 / 180;
            const auto cs = static_cast<float>(std::cos(rad)),
                       sn = static_cast<float>(std::sin(rad));
            const Affine world{cs * c.sx, -sn * c.sx, sn * c.sy, cs * c.sy, c.x, c.y};
            std::vector<uint32_t> frames[2];
            for (const compose::Loop loops : {compose::Loop::Best, compose::Loop::Portable}) {
                Renderer r;
                r.setLoops(loops);
                r.beginFrame(background);
                r.drawImage(picture, {0, 0, w, h}, world, c.opacity, c.tint, c.blend);
                // A second draw over the first, so blends meet what the first left.
                r.drawImage(picture, {0, 0, w, h}, world * Affine{1, 0, 0, 1, 7.5f, -3}, c.opacity,
                            c.tint, c.blend);
                frames[loops == compose::Loop::Best ? 0 : 1].assign(r.pixels(),
                                                                    r.pixels() + 960 * 640);
            }
            size_t differ = 0, first = 0;
            for (size_t i = 0; i < frames[0].size(); ++i)
                if (frames[0][i] != frames[1][i] && differ++ == 0) first = i;
            EXPECT_EQ(differ, 0u) << "first at (" << first % 960 << ", " << first / 960 << ")";
            EXPECT_NE(frames[0], std::vector<uint32_t>(960 * 640, background)); // it drew
        }
    }
}

} // namespace
} // namespace sol::test

namespace sol::test {
namespace {

// A sprite sheet: a rounded sprite with clear margins at (kAt, kAt) amid opaque noise, the
// sheet's other pictures; and the same sprite alone.
constexpr int kSheet = 120, kAt = 30, kSprite = 44;
// Around the sprite: noise, or with flat one colour (the flats then run on past the sprite).
std::vector<uint32_t> sheetWith(const std::vector<uint32_t>& sprite, int margin,
                                uint32_t flat = 0) {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint32_t> px(static_cast<size_t>(kSheet) * kSheet);
    for (uint32_t& p : px)
        p = flat ? flat
                 : argb(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), 200);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const bool inside =
                x >= margin && y >= margin && x < kSprite - margin && y < kSprite - margin;
            px[static_cast<size_t>(y + kAt) * kSheet + x + kAt] =
                inside ? sprite[static_cast<size_t>(y) * kSprite + x] : 0;
        }
    return px;
}

// A sprite drawn from its sheet gives exactly the pixels it gives alone, however it is turned,
// scaled, faded or added, and whether its visible pixels keep clear margins inside its
// rectangle (which its samples may read) or reach the rectangle's edges (where the sheet's
// other pictures must not bleed in, nor its flats of the sprite's colour run on).
TEST(Renderer, ASpriteFromItsSheetDrawsAsItDoesAlone) {
    for (const uint32_t flat : {uint32_t{0}, argb(200, 60, 90)}) {
        SCOPED_TRACE(flat ? "flat" : "noise");
        const std::vector<uint32_t> body =
            flat ? std::vector<uint32_t>(kSprite * kSprite, flat) : bodyWithEdges(kSprite, kSprite);
        const struct {
            const char* name;
            float scale, turn;
            uint8_t opacity;
            BlendMode blend;
        } cases[] = {
            {"turned a little", 1, 4, 255, BlendMode::Normal},
            {"turned, shrunk, faded", 0.4f, 130, 180, BlendMode::Normal},
            {"turned, grown, added", 2.7f, 290, 230, BlendMode::Additive},
            {"shrunk upright", 0.6f, 0, 255, BlendMode::Normal},
            {"grown upright", 1.9f, 0, 255, BlendMode::Normal},
        };
        for (const int margin : {0, 1, 3}) {
            Image alone, sheet;
            alone.width = alone.height = kSprite;
            alone.pixels = sheetWith(body, margin, flat); // only its sprite's part is used...
            std::vector<uint32_t> own(static_cast<size_t>(kSprite) * kSprite);
            for (int y = 0; y < kSprite; ++y)
                for (int x = 0; x < kSprite; ++x)
                    own[static_cast<size_t>(y) * kSprite + x] =
                        alone.pixels[static_cast<size_t>(y + kAt) * kSheet + x + kAt];
            alone.pixels = own; // ...copied out as a picture of its own
            sheet.width = sheet.height = kSheet;
            sheet.pixels = sheetWith(body, margin, flat);
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", margin " << margin);
                const double rad = c.turn * 3.14159265358979 / 180;
                const auto cs = static_cast<float>(std::cos(rad) * c.scale);
                const auto sn = static_cast<float>(std::sin(rad) * c.scale);
                const Affine world{cs, -sn, sn, cs, 300.3f, 200.6f};
                Renderer fromSheet, fromItself;
                fromSheet.beginFrame(argb(30, 60, 90));
                fromItself.beginFrame(argb(30, 60, 90));
                fromSheet.drawImage(sheet, {kAt, kAt, kSprite, kSprite}, world, c.opacity, {},
                                    c.blend);
                fromItself.drawImage(alone, {0, 0, kSprite, kSprite}, world, c.opacity, {},
                                     c.blend);
                const std::vector<uint32_t> a(fromSheet.pixels(), fromSheet.pixels() + 960 * 640);
                const std::vector<uint32_t> b(fromItself.pixels(), fromItself.pixels() + 960 * 640);
                EXPECT_TRUE(a == b);
            }
        }
    }
}

} // namespace
} // namespace sol::test

namespace sol::test {
namespace {

// Draws the world's next frame (with the damage check on) and the same frame whole with the
// plain loops; empty when they are the same, else where they first differ or what the check saw.
std::string frameAgainstPlain(RenderWorld& w, Renderer& plain) {
    w.draw();
    plain.damageAll();
    plain.drawFrame(*w.director);
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < size_t{960} * 640; ++i)
        if (w.renderer.pixels()[i] != plain.pixels()[i] && differ++ == 0) first = i;
    if (differ > 0)
        return std::to_string(differ) + " pixels differ, the first at (" +
               std::to_string(first % 960) + ", " + std::to_string(first / 960) + ")";
    return w.renderer.damageMiss();
}

// What later opaque copies cover is left: a background under panels with opaque bodies, soft
// edges and a clear hole, with sprites between and above (faded, tinted, scaled, turned, added)
// and panels that do not cover (faded, added). Every frame, whole and from its damage, equals
// the plain loops' full drawing pixel for pixel.
TEST(Renderer, WhatLaterOpaqueCopiesCoverIsLeftAndTheFrameIsTheSame) {
    RenderWorld w;
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint32_t> noise(960 * 640);
    for (uint32_t& p : noise)
        p = argb(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), 77);
    w.picture("back.png", 960, 640, noise);
    w.picture("panel.png", 940, 300, bodyWithEdges(940, 300));
    w.picture("small.png", 150, 96, bodyWithEdges(150, 96));
    w.scene->addChild(Sprite::create("back.png"))->setPosition(480, 320);
    Sprite* faded = w.scene->addChild(Sprite::create("small.png"));
    faded->setPosition(300, 300);
    faded->setOpacity(140);
    Sprite* turned = w.scene->addChild(Sprite::create("small.png"));
    turned->setPosition(330, 280);
    turned->setRotation(25);
    Sprite* lower = w.scene->addChild(Sprite::create("panel.png"));
    lower->setPosition(480, 300);
    Sprite* upper = w.scene->addChild(Sprite::create("panel.png"));
    upper->setPosition(470, 340);
    Sprite* tinted = w.scene->addChild(Sprite::create("small.png"));
    tinted->setPosition(400, 330);
    tinted->setColor({255, 120, 40});
    tinted->setScale(1.3f);
    Sprite* see = w.scene->addChild(Sprite::create("panel.png"));
    see->setPosition(500, 420);
    see->setOpacity(200); // faded: covers nothing
    Sprite* added = w.scene->addChild(Sprite::create("panel.png"));
    added->setPosition(460, 200);
    added->setBlendMode(BlendMode::Additive); // added: covers nothing
    Sprite* top = w.scene->addChild(Sprite::create("small.png"));
    top->setPosition(450, 360);

    Renderer plain;
    plain.setLoops(compose::Loop::Portable);
    w.renderer.setCheckDamage(true);
    auto same = [&] { EXPECT_EQ(frameAgainstPlain(w, plain), ""); };
    same();
    // Something under the panels moves, then a panel, then the one on top.
    faded->setPosition(310, 290);
    same();
    upper->setPosition(483, 329);
    same();
    top->setPosition(200, 500);
    lower->setVisible(false);
    same();
}

// A photo opaque throughout drawn upright and scaled (shrunk, stretched, mirrored, grown, at
// fractional places) over the background and sprites covers them where all its taps lie
// inside; along its edges the taps take in what is under it, so that must still be there.
TEST(Renderer, WhatALaterUprightOpaquePictureCoversIsLeftAndTheFrameIsTheSame) {
    RenderWorld w;
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> byte(0, 255);
    auto noisy = [&](int width, int height, uint8_t blue) {
        std::vector<uint32_t> px(static_cast<size_t>(width) * height);
        for (uint32_t& p : px)
            p = argb(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), blue);
        return px;
    };
    w.picture("back.png", 960, 640, noisy(960, 640, 77));
    w.picture("photo.png", 960, 640, noisy(960, 640, 200));
    w.picture("small.png", 150, 96, bodyWithEdges(150, 96));
    w.scene->addChild(Sprite::create("back.png"))->setPosition(480, 320);
    Sprite* under = w.scene->addChild(Sprite::create("small.png"));
    under->setPosition(300, 300);
    // Across the photo's edge: drawn where the photo's inside does not hold it.
    w.scene->addChild(Sprite::create("small.png"))->setPosition(200, 330);
    Sprite* photo = w.scene->addChild(Sprite::create("photo.png"));
    Sprite* top = w.scene->addChild(Sprite::create("small.png"));
    top->setPosition(450, 360);

    Renderer plain;
    plain.setLoops(compose::Loop::Portable);
    w.renderer.setCheckDamage(true);
    const struct {
        float x, y, sx, sy, turn;
        uint8_t opacity;
    } cases[] = {
        {480, 320, 0.6f, 0.6f, 0, 255},          // the dress-up shot
        {480.3f, 319.7f, 0.6f, 0.6f, 0, 255},    // between pixels
        {470.45f, 300.2f, 0.73f, 0.55f, 0, 255}, // stretched
        {490.5f, 330.5f, -0.61f, 0.6f, 0, 255},  // mirrored across
        {480.2f, 320.6f, 0.8f, -0.7f, 0, 255},   // mirrored up and down
        {480, 320, 1.02f, 1.0f, 0, 255},         // breathing: one picture pixel a step across
        {520.7f, 340.1f, 1.3f, 1.2f, 0, 255},    // grown past the frame's edges
        {480, 320, 0.6f, 0.6f, 0, 254},          // faded: covers nothing
        {480, 320, 0.6f, 0.6f, 7, 255},          // turned: covers nothing
    };
    for (const auto& c : cases) {
        photo->setPosition(c.x, c.y);
        photo->setScaleX(c.sx);
        photo->setScaleY(c.sy);
        photo->setRotation(c.turn);
        photo->setOpacity(c.opacity);
        // Something under the photo moves too, and one over it.
        under->setPosition(under->position().x + 7, 300);
        top->setPosition(450, top->position().y - 5);
        EXPECT_EQ(frameAgainstPlain(w, plain), "")
            << "at " << c.x << ", " << c.y << " x " << c.sx << ", " << c.sy;
    }
}

// A card of noise with rounded corners and a soft rim: its interior is opaque, its corners and
// its edge's last pixel are not.
std::vector<uint32_t> roundedCard(int w, int h, int radius, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance inside the rounded outline, in pixels.
            const double cx = std::clamp(x + 0.5, radius + 0.0, w - radius + 0.0);
            const double cy = std::clamp(y + 0.5, radius + 0.0, h - radius + 0.0);
            const double inside = radius - std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const auto a = static_cast<uint8_t>(
                std::lround(std::clamp(inside, 0.0, 1.0) * 200 + (inside >= 2 ? 55 : 0)));
            px[static_cast<size_t>(y) * w + x] =
                argb(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                     static_cast<uint8_t>(byte(rng)), a);
        }
    return px;
}

// A draw that a later opaque picture hides is not composed at all, and the frame is the same:
// a rounded card drawn copied, between pixels, scaled, mirrored either way, over a sprite inside
// its interior (composed nowhere) and sprites across its edges and corners (composed where the
// card's taps take in what is under it); and no cover where the card does not paint its
// interior unchanged (faded by one level, tinted, added, turned) or is drawn before the sprite.
// Every frame is composed whole and set against the plain loops' pixel for pixel.
TEST(Renderer, ADrawALaterOpaquePictureHidesIsNotComposedAndTheFrameIsTheSame) {
    RenderWorld w;
    w.picture("back.png", 960, 640, roundedCard(960, 640, 1, 3));
    w.picture("card.png", 400, 300, roundedCard(400, 300, 40, 4));
    w.picture("small.png", 60, 40, roundedCard(60, 40, 8, 5));
    w.scene->addChild(Sprite::create("back.png"))->setPosition(480, 320);
    Sprite* hidden = w.scene->addChild(Sprite::create("small.png"));
    hidden->setPosition(481.5f, 318.25f);
    hidden->setScale(1.4f);
    hidden->setRotation(12);
    // Across the card's edges and in its corners.
    for (const Vec2 at : {Vec2{290, 320}, Vec2{670, 330}, Vec2{480, 180}, Vec2{470, 460},
                          Vec2{300, 190}, Vec2{660, 455}})
        w.scene->addChild(Sprite::create("small.png"))->setPosition(at.x, at.y);
    Sprite* card = w.scene->addChild(Sprite::create("card.png"), 1);
    // Over the card, inside its interior: a cover must leave what comes after it.
    w.scene->addChild(Sprite::create("small.png"), 2)->setPosition(470, 300);

    Renderer plain;
    plain.setLoops(compose::Loop::Portable);
    const struct {
        const char* name;
        float x, y, sx, sy, turn;
        uint8_t opacity;
        Color3 tint;
        BlendMode blend;
        int z; // the card's place in the order: 1 after the sprite, -1 before it
        bool hides;
    } cases[] = {
        {"copied", 480, 320, 1, 1, 0, 255, {}, BlendMode::Normal, 1, true},
        {"between pixels", 480.3f, 319.6f, 1, 1, 0, 255, {}, BlendMode::Normal, 1, true},
        {"grown", 470.7f, 322.2f, 1.13f, 1.07f, 0, 255, {}, BlendMode::Normal, 1, true},
        {"shrunk", 480.5f, 320.5f, 0.8f, 0.74f, 0, 255, {}, BlendMode::Normal, 1, true},
        {"mirrored", 479.6f, 320.3f, -1.02f, 1, 0, 255, {}, BlendMode::Normal, 1, true},
        {"upside down", 480.2f, 321.1f, 0.95f, -1.1f, 0, 255, {}, BlendMode::Normal, 1, true},
        {"faded by a level", 480, 320, 1, 1, 0, 254, {}, BlendMode::Normal, 1, false},
        {"tinted", 480, 320, 1, 1, 0, 255, {255, 254, 255}, BlendMode::Normal, 1, false},
        {"added", 480, 320, 1, 1, 0, 255, {}, BlendMode::Additive, 1, false},
        {"turned", 480, 320, 1, 1, 1, 255, {}, BlendMode::Normal, 1, false},
        {"before it", 480, 320, 1, 1, 0, 255, {}, BlendMode::Normal, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card->setPosition(c.x, c.y);
        card->setScaleX(c.sx);
        card->setScaleY(c.sy);
        card->setRotation(c.turn);
        card->setOpacity(c.opacity);
        card->setColor(c.tint);
        card->setBlendMode(c.blend);
        card->setLocalZOrder(c.z);
        // The pixels of pictures the frame composes, with the sprite under the card and without.
        uint64_t drawn[2] = {};
        for (const bool shown : {true, false}) {
            hidden->setVisible(shown);
            const uint64_t before = w.renderer.stats().drawnPixels;
            w.renderer.damageAll();
            EXPECT_EQ(frameAgainstPlain(w, plain), "");
            drawn[shown] = w.renderer.stats().drawnPixels - before;
        }
        if (c.hides)
            EXPECT_EQ(drawn[true], drawn[false]) << "the sprite under the card was composed";
        else
            EXPECT_GT(drawn[true], drawn[false]) << "the sprite under the card was not composed";
    }
}

} // namespace
} // namespace sol::test
