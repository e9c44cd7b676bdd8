// A draw that shrinks a picture samples the pack's lower density, as mipmapping would: which
// density a draw takes, which pictures may be drawn so, and that the frame shows the same
// picture as before (only fewer picture pixels read).
#include "engine/render/PictureDensity.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <vector>

namespace sol::test {
namespace {

constexpr Size kDesign{960, 640};

Affine turned(double degrees, double sx, double sy) {
    const double r = degrees * std::numbers::pi / 180;
    const auto c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    const auto x = static_cast<float>(sx), y = static_cast<float>(sy);
    return {c * x, s * x, -s * y, c * y, 100, 100};
}

TEST(PictureDensity, AShrunkDrawTakesTheCoarsestDensityStillAsFineAsTheFrame) {
    struct Case {
        int k;              // the frame's density, and the picture's
        Affine world;       // points to design units
        std::set<int> pack; // the lower densities the pack has
        int sampled;
    };
    const std::set<int> all{1, 2};
    const Case cases[] = {
        {1, turned(0, 0.3, 0.3), all, 1},                // nothing below 1
        {2, turned(0, 1, 1), all, 2},                    // unscaled
        {2, turned(0, 0.98, 1.02), all, 2},              // breathing
        {2, turned(0, 0.98, 0.98), all, 2},              // breathing in: still finer than 1x
        {2, turned(0, 0.5, 0.5), all, 1},                // half of 2x is 1x pixel for pixel
        {2, turned(0, 0.5001, 0.5), all, 2},             // 1x would be stretched
        {2, turned(0, 0.33, 0.33), all, 1},              // dress-up's items
        {2, turned(0, 0.45, 0.45), all, 1},              // an item flying
        {3, turned(0, 0.45, 0.45), all, 2},              // 1.35 frame pixels a point
        {3, turned(0, 0.3, 0.3), all, 1},                // 0.9
        {3, turned(0, 0.6, 0.6), all, 2},                // 1.8
        {3, turned(0, 0.7, 0.7), all, 3},                // 2.1
        {3, turned(0, 0.3, 0.3), {2}, 2},                // 1x missing: the next that qualifies
        {3, turned(0, 0.6, 0.6), {1}, 3},                // 2x missing, 1x too coarse
        {2, turned(0, 0.3, 0.3), {}, 2},                 // none
        {2, turned(0, 0.3, 0.8), all, 2},                // the larger axis decides
        {2, turned(0, 0.8, 0.3), all, 2},                // either way
        {2, turned(0, -0.4, 0.4), all, 1},               // mirrored
        {2, turned(0, -0.4, -0.4), all, 1},              // flipped both ways
        {2, turned(180, 0.4, 0.4), all, 1},              // turned upside down
        {2, turned(37, 0.4, 0.4), all, 1},               // turned
        {2, turned(37, 0.6, 0.45), all, 2},              // turned, larger axis over half
        {3, turned(90, 0.2, -0.6), all, 2},              // turned and mirrored: 1.8
        {2, Affine{0.3f, 0, 0.3f, 0.3f, 0, 0}, all, 1},  // skewed: its axes 0.3 and 0.42
        {2, Affine{0.3f, 0, 0.45f, 0.3f, 0, 0}, all, 2}, // skewed past half
        {2, turned(0, 0, 0), all, 1},                    // nothing left (and never drawn)
    };
    for (const Case& c : cases) {
        const double p = pixelsPerPoint(c.world, c.k, c.k);
        SCOPED_TRACE("k " + std::to_string(c.k) + ", " + std::to_string(p) + " pixels a point");
        EXPECT_EQ(densityToSample(c.k, p, [&](int d) { return c.pack.contains(d); }), c.sampled);
    }
    // A frame not at the picture's density (a tool's 960 x 640 frame of 2x pictures).
    EXPECT_EQ(densityToSample(2, pixelsPerPoint(turned(0, 1, 1), 1, 1), [](int) { return true; }),
              1);
    EXPECT_EQ(densityToSample(2, std::nan(""), [](int) { return true; }), 2);
}

TEST(PictureDensity, OnlyThePacksOwnLowerDensitiesOfTheSameSizeAreTaken) {
    Pack pack;
    pack.add("all.png", {1, 2, 3});
    pack.add("no1x.png", {2, 3});
    pack.add("fallback.png", {1, 2});                  // at 3 its 2x stands in
    pack.picture("odd.png", 11, 6, Pack::colourOf(1)); // not the same size in points
    pack.picture("odd@3x.png", 30, 18, Pack::colourOf(3));
    pack.assets.write("broken.png", "not a picture at all");
    pack.add("broken.png", {3});
    const std::string photo = pack.director->files().writablePath() + "photo.png";
    ASSERT_TRUE(writePng(photo, 30, 18, std::vector<uint32_t>(540, argb(9, 9, 9))));
    ASSERT_TRUE(writePng(densityName(photo, 1), 10, 6, std::vector<uint32_t>(60, argb(9, 9, 9))));
    TextureCache& cache = pack.director->textures();
    cache.setDensity(3);
    LogRecorder log;

    const auto all = cache.get("all.png");
    for (const int d : {1, 2}) {
        const Image* lower = all->coarser(d);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(lower->density, d);
        EXPECT_FLOAT_EQ(lower->size().width, 10);
        lower->decode();
        EXPECT_EQ(lower->pixels.front(), Pack::colourOf(d));
        EXPECT_EQ(all->coarser(d), lower); // read once, kept with the picture
    }
    EXPECT_EQ(all->coarser(3), nullptr); // not below itself
    EXPECT_EQ(&pictureToSample(*all, 0.9, true), all->coarser(1));
    EXPECT_EQ(&pictureToSample(*all, 1.8, true), all->coarser(2));
    EXPECT_EQ(&pictureToSample(*all, 2.1, true), all.get());

    const auto no1x = cache.get("no1x.png");
    EXPECT_EQ(no1x->coarser(1), nullptr);
    EXPECT_EQ(pictureToSample(*no1x, 0.5, true).density, 2);
    for (const char* name : {"fallback.png", "odd.png"})
        EXPECT_EQ(&pictureToSample(*cache.get(name), 0.5, true), cache.get(name).get()) << name;
    const auto taken = cache.get(photo); // a capture at the frame's density: nothing below it
    EXPECT_FALSE(taken->hasCoarser());
    EXPECT_EQ(&pictureToSample(*taken, 0.5, true), taken.get());
    EXPECT_EQ(log.count("has no"), 1u); // the fallback's own line, nothing more

    // A lower density that does not decode: one line, and the picture's own density drawn,
    // also once the cache was emptied for the next scene.
    for (int scene = 0; scene < 2; ++scene) {
        const auto broken = cache.get("broken.png");
        const Image& sampled = pictureToSample(*broken, 0.5, true);
        EXPECT_EQ(&sampled, broken.get());
        sampled.decode();
        EXPECT_FALSE(sampled.standIn);
        cache.removeAll();
    }
    EXPECT_EQ(log.count("\"broken.png\" at 1x is not a readable PNG"), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
}

// Smooth, so that 1x and 2x of it are the same picture at two resolutions.
uint32_t smooth(double x, double y) {
    const auto c = [](double v) {
        return static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::sin(v)));
    };
    return argb(c(x * 0.21), c(y * 0.17 + 1), c((x + y) * 0.11 + 2));
}

struct Frame : World {
    Sprite* sprite = nullptr;
    std::unique_ptr<Renderer> renderer;
    explicit Frame(int k) {
        for (const int d : {1, 2, 3}) {
            std::vector<uint32_t> px(static_cast<size_t>(200 * d) * 120 * d);
            for (int y = 0; y < 120 * d; ++y)
                for (int x = 0; x < 200 * d; ++x)
                    px[static_cast<size_t>(y) * 200 * d + x] = smooth((x + 0.5) / d, (y + 0.5) / d);
            picture(densityName("pic.png", d), 200 * d, 120 * d, px);
        }
        director->textures().setDensity(k);
        auto scene = Scene::create();
        sprite = scene->addChild(Sprite::create("pic.png"));
        sprite->setPosition(480, 320);
        director->runWithScene(std::move(scene));
        director->stepFrame(1.0 / 30);
        const Size size = framePixels(kDesign, k);
        renderer =
            std::make_unique<Renderer>(static_cast<int>(size.width), static_cast<int>(size.height));
        renderer->setDesignSize(kDesign);
    }
    std::vector<uint32_t> draw(bool lower) {
        renderer->setLowerDensities(lower);
        renderer->damageAll();
        renderer->drawFrame(*director);
        return {renderer->pixels(), renderer->pixels() + renderer->width() * renderer->height()};
    }
};

// How far two frames are apart where either shows the picture: the channels' mean difference,
// and the share of pixels off by more than a few levels (mostly the picture's outline, which
// a coarser source softens a little).
struct Apart {
    double mean = 0, far = 0;
};
Apart apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double sum = 0;
    size_t far = 0, shown = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == 0xff000000 && b[i] == 0xff000000) continue;
        ++shown;
        int most = 0;
        for (const int shift : {0, 8, 16, 24}) {
            const int d = std::abs(static_cast<int>(a[i] >> shift & 0xff) -
                                   static_cast<int>(b[i] >> shift & 0xff));
            sum += d;
            most = std::max(most, d);
        }
        far += most > 8;
    }
    if (shown == 0) return {};
    return {sum / (4.0 * static_cast<double>(shown)),
            static_cast<double>(far) / static_cast<double>(shown)};
}

TEST(PictureDensity, AShrunkDrawShowsTheSamePictureFromTheLowerDensity) {
    struct Case {
        int k;
        float scale, degrees;
        bool lowerTaken;
    };
    const Case cases[] = {
        {2, 0.4f, 0, true},   {2, 0.5f, 0, true},   {3, 0.45f, 0, true}, {3, 0.3f, 0, true},
        {2, -0.4f, 20, true}, {2, 0.98f, 0, false}, {3, 0.7f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("k " + std::to_string(c.k) + ", scale " + std::to_string(c.scale));
        Frame frame(c.k);
        frame.sprite->setScale(c.scale);
        frame.sprite->setRotation(c.degrees);
        frame.director->stepFrame(1.0 / 30);
        const auto lower = frame.draw(true);
        // The picture of the frame's density is not even decoded when a lower one serves.
        EXPECT_EQ(frame.sprite->image()->pending(), c.lowerTaken);
        const auto own = frame.draw(false);
        const Apart d = apart(lower, own);
        EXPECT_LE(d.mean, 1.0);
        EXPECT_LE(d.far, 0.03);
        if (!c.lowerTaken) {
            EXPECT_EQ(lower, own);
        }
    }
}

TEST(PictureDensity, ADrawWhoseScaleCrossesAThresholdIsDamaged) {
    // Breathing across half of 2x: 2x, 1x, 2x, 1x... each frame composed from its damage and
    // checked against a whole redraw.
    Frame frame(2);
    frame.renderer->setCheckDamage(true);
    for (const float scale : {0.52f, 0.5f, 0.51f, 0.45f, 0.55f, 1.0f, 0.3f}) {
        frame.sprite->setScale(scale);
        frame.director->stepFrame(1.0 / 30);
        frame.renderer->drawFrame(*frame.director);
        EXPECT_EQ(frame.renderer->damageMiss(), "") << scale;
        EXPECT_FALSE(frame.renderer->damage().empty());
    }
}

} // namespace
} // namespace sol::test
