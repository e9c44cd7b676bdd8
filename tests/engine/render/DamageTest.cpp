// A frame composes only what may have changed: every kind of change to what a node draws must
// damage where it was and where it is, proven by comparing with a full redraw of each frame.
#include "engine/render/Damage.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace sol::test {
namespace {

// A ring: opaque edge, half-transparent inside, clear corners, so every blend is exercised.
std::vector<uint32_t> ring(int size, uint32_t edge) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size, 0);
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - c, y - c);
            if (d < c * 0.6f)
                px[static_cast<size_t>(y) * size + x] = argb(200, 60, 30, 128);
            else if (d <= c)
                px[static_cast<size_t>(y) * size + x] = edge;
        }
    return px;
}

// A scene of a background and, on a board, two overlapping pictures, a loading bar and a menu
// item, drawn with the check on (or off, to see the frames a renderer keeps on its own).
struct DamageWorld : World {
    Renderer renderer;
    Scene* scene = nullptr;
    Sprite* background = nullptr;
    Node* board = nullptr;
    Sprite* a = nullptr;
    Sprite* b = nullptr;
    LoadingBar* bar = nullptr;
    MenuItemImage* item = nullptr;
    Node* other = nullptr; // a second board, for moves between parents

    explicit DamageWorld(bool check = true) {
        picture("bg.png", 960, 640, argb(40, 80, 120));
        picture("ring.png", 64, 64, ring(64, argb(250, 250, 40)));
        picture("ring2.png", 64, 64, ring(64, argb(40, 250, 250)));
        picture("bar.png", 200, 20, argb(255, 255, 255));
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
        background = scene->addChild(Sprite::create("bg.png"));
        background->setAnchorPoint({0, 0});
        board = scene->addChild(std::make_unique<Node>());
        board->setPosition(300, 200);
        a = board->addChild(Sprite::create("ring.png"));
        a->setName("a");
        a->setPosition(100, 100);
        b = board->addChild(Sprite::create("ring2.png"));
        b->setName("b");
        b->setPosition(130, 110);
        bar = board->addChild(std::make_unique<LoadingBar>("bar.png"));
        bar->setPosition(100, 300);
        bar->setPercent(40);
        item = board->addChild(std::make_unique<MenuItemImage>("ring.png", "ring2.png", nullptr));
        item->setPosition(300, 60);
        other = scene->addChild(std::make_unique<Node>());
        other->setPosition(600, 100);
        renderer.setCheckDamage(check);
        draw();
    }
    void draw() {
        director->stepFrame(1.0 / 30);
        renderer.drawFrame(*director);
    }
    [[nodiscard]] int64_t damagedPixels() const {
        int64_t n = 0;
        for (const PixelRect& r : renderer.damage())
            n += r.area();
        return n;
    }
    // Whether the damage holds the frame pixel under a design point.
    [[nodiscard]] bool damaged(Vec2 design) const {
        const int x = static_cast<int>(design.x), y = 639 - static_cast<int>(design.y);
        for (const PixelRect& r : renderer.damage())
            if (r.contains(x, y)) return true;
        return false;
    }
    // The frame's pixels where a renderer drawing it whole differs, as "(x, y)", or "".
    [[nodiscard]] std::string differenceFromWhole() const {
        Renderer whole;
        whole.drawFrame(*director);
        if (std::equal(renderer.pixels(), renderer.pixels() + 960 * 640, whole.pixels())) return "";
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x)
                if (renderer.pixel(x, y) != whole.pixel(x, y))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }
};

struct Change {
    const char* what;
    std::function<void(DamageWorld&)> make;
    bool touchesA = true; // a's old place must be damaged
};

TEST(Damage, EveryKindOfChangeIsComposedWhereItWasAndWhereItIs) {
    const Change changes[] = {
        {"position", [](DamageWorld& w) { w.a->setPosition(160, 60); }},
        {"scale", [](DamageWorld& w) { w.a->setScale(1.7f); }},
        {"scale x", [](DamageWorld& w) { w.a->setScaleX(0.4f); }},
        {"scale y", [](DamageWorld& w) { w.a->setScaleY(1.3f); }},
        {"rotation", [](DamageWorld& w) { w.a->setRotation(33); }},
        {"anchor",
         [](DamageWorld& w) {
             w.a->setAnchorPoint({0, 0});
         }},
        {"content size",
         [](DamageWorld& w) {
             w.a->setContentSize({90, 40});
         }},
        {"anchor ignored", [](DamageWorld& w) { w.a->setIgnoreAnchorPointForPosition(true); }},
        {"opacity", [](DamageWorld& w) { w.a->setOpacity(90); }},
        {"colour",
         [](DamageWorld& w) {
             w.a->setColor({255, 120, 10});
         }},
        {"hidden", [](DamageWorld& w) { w.a->setVisible(false); }},
        {"picture", [](DamageWorld& w) { w.a->setPicture("ring2.png"); }},
        {"blend", [](DamageWorld& w) { w.a->setBlendMode(BlendMode::Additive); }},
        {"local z", [](DamageWorld& w) { w.a->setLocalZOrder(5); }},
        {"global z", [](DamageWorld& w) { w.a->setGlobalZOrder(2); }},
        {"added",
         [](DamageWorld& w) {
             auto added = Sprite::create("ring.png");
             added->setPosition(40, 40); // before it joins the scene: only the adding tells
             w.board->addChild(std::move(added));
         },
         false},
        {"removed", [](DamageWorld& w) { w.b->removeFromParent(); }, false},
        {"moved to another parent",
         [](DamageWorld& w) { w.other->addChild(w.board->detachChild(w.b)); }, false},
        {"parent moved", [](DamageWorld& w) { w.board->setPosition(320, 190); }},
        {"parent scaled", [](DamageWorld& w) { w.board->setScale(1.1f); }},
        {"parent turned", [](DamageWorld& w) { w.board->setRotation(4); }},
        {"parent faded", [](DamageWorld& w) { w.board->setOpacity(200); }},
        {"parent tinted",
         [](DamageWorld& w) {
             w.board->setColor({200, 255, 255});
         }},
        {"parent hidden", [](DamageWorld& w) { w.board->setVisible(false); }},
        {"loading bar", [](DamageWorld& w) { w.bar->setPercent(75); }, false},
        {"menu item pressed", [](DamageWorld& w) { w.item->setSelected(true); }, false},
        {"menu item's picture", [](DamageWorld& w) { w.item->setNormalImage("ring2.png"); }, false},
    };
    // With the check, each frame is also recorded and composed whole beside it; without, the
    // renderer decides alone which frames it may keep, so each must equal a whole redraw.
    for (const bool check : {true, false})
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (check ? ", checked" : ", unchecked"));
            DamageWorld w(check);
            const Vec2 before = w.a->convertToWorldSpace({32, 32});
            c.make(w);
            w.draw();
            EXPECT_EQ(w.renderer.damageMiss(), "");
            EXPECT_EQ(w.differenceFromWhole(), "");
            EXPECT_GT(w.damagedPixels(), 0);
            EXPECT_LT(w.damagedPixels(), 960 * 640 / 4) << "a small change redraws a small part";
            if (c.touchesA) {
                EXPECT_TRUE(w.damaged(before));
            }
            w.draw();
            EXPECT_EQ(w.damagedPixels(), 0) << "the frame after is the same";
        }
}

// Particles move and fade every frame their emitter runs, and stay still when it is paused.
TEST(Damage, ARunningEmitterIsDrawnAnewEachFrame) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "checked" : "unchecked");
        DamageWorld w(check);
        w.picture("dot.png", 8, 8, argb(255, 255, 255));
        w.assets.write(
            "fx.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>maxParticles</key><real>12</real>"
            "<key>particleLifespan</key><real>1</real>"
            "<key>duration</key><real>-1</real>"
            "<key>speed</key><real>90</real><key>angleVariance</key><real>180</real>"
            "<key>startParticleSize</key><real>8</real>"
            "<key>finishParticleSize</key><real>2</real>"
            "<key>startColorAlpha</key><real>1</real><key>startColorRed</key><real>1</real>"
            "<key>finishColorAlpha</key><real>0.2</real>"
            "<key>blendFuncSource</key><real>770</real>"
            "<key>blendFuncDestination</key><real>771</real>"
            "<key>textureFileName</key><string>dot.png</string>"
            "</dict></plist>\n");
        auto* emitter = w.board->addChild(ParticleEmitter::create("fx.plist"));
        emitter->setPosition(200, 200);
        for (int frame = 0; frame < 12; ++frame) {
            w.draw();
            SCOPED_TRACE("frame " + std::to_string(frame));
            EXPECT_EQ(w.renderer.damageMiss(), "");
            ASSERT_EQ(w.differenceFromWhole(), "");
            if (frame > 1) {
                EXPECT_GT(w.damagedPixels(), 0);
            }
        }
        EXPECT_GT(emitter->particleCount(), 0u);
        w.director->stopAnimation(); // no frame steps: the particles hold still
        w.renderer.drawFrame(*w.director);
        EXPECT_EQ(w.damagedPixels(), 0);
        EXPECT_EQ(w.differenceFromWhole(), "");
    }
}

// The pixels of a picture drawn may be replaced (a picture let go and decoded again) with no
// node changing: the frame is then not the one kept.
TEST(Damage, APictureWhosePixelsWereReplacedIsDrawnAgain) {
    DamageWorld w(false);
    w.draw();
    ASSERT_EQ(w.damagedPixels(), 0);
    auto& pixels = const_cast<Image*>(w.b->image())->pixels;
    pixels = std::vector<uint32_t>(pixels.size(), argb(255, 0, 255));
    w.draw();
    EXPECT_GT(w.damagedPixels(), 0);
    EXPECT_EQ(w.differenceFromWhole(), "");
}

TEST(Damage, AFrameWithoutChangesComposesNothingAndKeepsItsPixels) {
    DamageWorld w;
    const std::vector<uint32_t> first(w.renderer.pixels(), w.renderer.pixels() + 960 * 640);
    w.draw();
    EXPECT_TRUE(w.renderer.damage().empty());
    EXPECT_EQ(std::vector<uint32_t>(w.renderer.pixels(), w.renderer.pixels() + 960 * 640), first);
    w.renderer.damageAll();
    w.draw();
    ASSERT_EQ(w.renderer.damage().size(), 1u);
    EXPECT_EQ(w.renderer.damage()[0], (PixelRect{0, 0, 960, 640}));
    EXPECT_EQ(w.renderer.damageMiss(), "");
}

TEST(Damage, SceneChangesFadesAndNewDesignSizesRedrawTheWholeFrame) {
    DamageWorld w;
    auto next = Scene::create();
    next->addChild(Sprite::create("ring.png"))->setPosition(480, 320);
    w.director->replaceScene(std::move(next));
    for (int i = 0; i < 20; ++i) {
        w.draw();
        const bool fading = w.director->inTransition() || w.director->fadeBlack() > 0;
        if (fading) {
            EXPECT_EQ(w.damagedPixels(), 960 * 640) << "frame " << i;
        }
    }
    EXPECT_EQ(w.renderer.damageMiss(), "");
    w.draw();
    EXPECT_EQ(w.damagedPixels(), 0);
    w.renderer.setDesignSize({480, 320});
    w.draw();
    EXPECT_EQ(w.damagedPixels(), 960 * 640);
    EXPECT_EQ(w.renderer.damageMiss(), "");
}

// The check itself: a picture changed behind the engine's back is a change no damage sees.
TEST(Damage, TheCheckNamesThePixelAndTheNodeDrawnThereWhenDamageIsMissed) {
    DamageWorld w;
    auto& pixels = const_cast<Image*>(w.b->image())->pixels;
    std::fill(pixels.begin(), pixels.end(), argb(255, 0, 255));
    w.draw();
    EXPECT_NE(w.renderer.damageMiss().find("pixel ("), std::string::npos);
    EXPECT_NE(w.renderer.damageMiss().find("\"/(unnamed)/b\" showing \"ring2.png\""),
              std::string::npos)
        << w.renderer.damageMiss();
}

TEST(DamageGrid, MarksWholeTilesAndJoinsRunsDownwards) {
    constexpr int t = DamageGrid::kTile;
    DamageGrid grid;
    grid.reset(10 * t + 5, 4 * t);
    grid.add({1, 1, 2, 2});                           // one tile
    grid.add({3 * t + 1, t, 5 * t, 3 * t - 1});       // columns 3-4, rows 1-2
    grid.add({9 * t + 3, 3 * t + 2, 20 * t, 10 * t}); // past the frame: clipped
    grid.add({-50, -50, -1, -1});                     // outside: nothing
    const std::vector<PixelRect> rects = grid.rects();
    const std::vector<PixelRect> want = {
        {0, 0, t, t}, {3 * t, t, 5 * t, 3 * t}, {9 * t, 3 * t, 10 * t + 5, 4 * t}};
    EXPECT_EQ(rects, want);
    grid.addAll();
    EXPECT_EQ(grid.rects(), (std::vector<PixelRect>{{0, 0, 10 * t + 5, 4 * t}}));
}

} // namespace
} // namespace sol::test
