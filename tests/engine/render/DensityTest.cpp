// Pictures at the screen's density: the density chosen from the screen, the pack's picture of
// that density (or the nearest one it has), and a frame drawn at the density's size in which a
// picture of that density at scale 1 is a copy of its pixels, and its size in points the same
// at every density.
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sol::test {
namespace {

constexpr Size kDesign{960, 640};

TEST(Density, IsTheSmallestWhoseFrameCoversTheScreenElseThree) {
    struct Case {
        Size screen;
        int density;
    };
    const Case cases[] = {
        {{960, 640}, 1},   {{480, 320}, 1},   {{961, 640}, 2},   {{960, 641}, 2},
        {{1920, 1080}, 2}, {{1920, 1280}, 2}, {{1921, 1280}, 3}, {{2400, 1080}, 3},
        {{2880, 1920}, 3}, {{3200, 1440}, 3}, {{640, 960}, 2},   {{4000, 3000}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(densityForScreen(c.screen, kDesign), c.density)
            << c.screen.width << "x" << c.screen.height;
    EXPECT_EQ(framePixels(kDesign, 3).width, 2880);
    EXPECT_EQ(framePixels(kDesign, 3).height, 1920);
}

TEST(Density, OnlyOneTwoOrThreeIsTakenFromTheUser) {
    EXPECT_EQ(parseDensity("1"), 1);
    EXPECT_EQ(parseDensity("2"), 2);
    EXPECT_EQ(parseDensity("3"), 3);
    for (const char* bad : {"0", "4", "", "22", "2.0", "-1", "x", " 2", "2x"})
        EXPECT_EQ(parseDensity(bad), std::nullopt) << '"' << bad << '"';
}

TEST(Density, NamesOfAPictureAtADensity) {
    EXPECT_EQ(densityName("Loading/bg.png", 1), "Loading/bg.png");
    EXPECT_EQ(densityName("Loading/bg.png", 2), "Loading/bg@2x.png");
    EXPECT_EQ(densityName("a.b/c", 3), "a.b/c@3x");
}

TEST(TextureCache, LoadsTheDensityChosenAndElseTheNearestWithOneLine) {
    struct Case {
        int density;
        std::vector<int> inPack;
        int loaded; // the density of the file read
        bool line;  // the one line of a density missing
    };
    const Case cases[] = {
        {1, {1, 2, 3}, 1, false}, {2, {1, 2, 3}, 2, false}, {3, {1, 2, 3}, 3, false},
        {3, {1, 2}, 2, true},     {3, {1}, 1, true},        {1, {2, 3}, 2, true},
        {2, {1, 3}, 3, true}, // as near both ways: the finer one, which loses nothing shrunk
        {2, {1}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("density " + std::to_string(c.density) + ", loaded " +
                     std::to_string(c.loaded));
        Pack pack;
        pack.add("pic.png", c.inPack);
        TextureCache& cache = pack.director->textures();
        cache.setDensity(c.density);
        LogRecorder log;
        const int problems = assetProblemCount();
        const auto image = cache.get("pic.png");
        ASSERT_NE(image, nullptr);
        image->decode();
        EXPECT_EQ(image->density, c.loaded);
        EXPECT_EQ(image->width, 10 * c.loaded);
        EXPECT_EQ(image->pixels.front(), Pack::colourOf(c.loaded));
        EXPECT_FLOAT_EQ(image->size().width, 10);
        EXPECT_FLOAT_EQ(image->size().height, 6);
        cache.get("pic.png");
        EXPECT_EQ(log.count("pic.png"), c.line ? 1u : 0u);
        // The game goes on as well with the picture it has: not a missing asset.
        EXPECT_EQ(assetProblemCount(), problems);
    }
}

TEST(TextureCache, AFileByItsFullPathIsTakenAsItIsAtTheFramesDensity) {
    // The game's own photo, in its writable folder, beside one of each density.
    Pack pack;
    const std::string photo = pack.director->files().writablePath() + "photo.png";
    ASSERT_TRUE(writePng(photo, 10, 6, std::vector<uint32_t>(60, argb(255, 0, 0))));
    ASSERT_TRUE(
        writePng(densityName(photo, 2), 20, 12, std::vector<uint32_t>(240, argb(0, 255, 0))));
    TextureCache& cache = pack.director->textures();
    cache.setDensity(2);
    LogRecorder log;
    const auto image = cache.get(photo);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->density, 2); // a capture of a frame drawn at density 2
    EXPECT_EQ(image->width, 10);
    image->decode();
    EXPECT_EQ(image->pixels.front(), argb(255, 0, 0)); // the file named, not its "@2x" one
    EXPECT_TRUE(log.lines().empty());
}

TEST(TextureCache, AnUnreadablePictureStandsInAtItsSizeInPoints) {
    Pack pack;
    pack.assets.write("broken@2x.png", "not a picture");
    TextureCache& cache = pack.director->textures();
    cache.setDensity(2);
    LogRecorder log;
    const auto image = cache.get("broken.png");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->standIn);
    EXPECT_FLOAT_EQ(image->size().width, kStandInSide);
}

TEST(TextureCache, APictureMayTakeAsMuchMoreMemoryAsItsDensityHoldsPixels) {
    // 2400 x 1800 is 16.5 MB decoded: past what a picture may take at one pixel a point, and
    // a 1200 x 900 point picture at two.
    Pack pack;
    pack.picture("big.png", 2400, 1800, argb(255, 0, 0));
    pack.picture("big@2x.png", 2400, 1800, argb(0, 255, 0));
    TextureCache& cache = pack.director->textures();
    const int problems = assetProblemCount();
    LogRecorder log;
    EXPECT_TRUE(cache.get("big.png")->standIn);
    EXPECT_EQ(assetProblemCount(), problems + 1);
    cache.setDensity(2);
    const auto image = cache.get("big.png");
    EXPECT_FALSE(image->standIn);
    EXPECT_FLOAT_EQ(image->size().width, 1200);
    EXPECT_EQ(assetProblemCount(), problems + 1);
}

// A picture of many colours, so a copy and a resampling differ.
std::vector<uint32_t> noise(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    for (uint32_t& p : px) {
        seed = seed * 1664525 + 1013904223;
        p = 0xff000000 | (seed >> 8);
    }
    return px;
}

TEST(Renderer, APictureOfTheFramesDensityAtScaleOneIsCopiedPixelForPixel) {
    for (const int density : {1, 2, 3}) {
        SCOPED_TRACE("density " + std::to_string(density));
        World world;
        const int w = 40 * density, h = 22 * density;
        const std::vector<uint32_t> pixels = noise(w, h);
        world.picture(densityName("pic.png", density), w, h, pixels);
        world.director->textures().setDensity(density);
        auto scene = Scene::create();
        Sprite* sprite = scene->addChild(Sprite::create("pic.png"));
        sprite->setPosition(300, 200);
        EXPECT_FLOAT_EQ(sprite->contentSize().width, 40);
        world.director->runWithScene(std::move(scene));
        world.director->stepFrame(1.0 / 30);
        const Size frame = framePixels(kDesign, density);
        Renderer renderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
        renderer.setDesignSize(kDesign);
        renderer.drawFrame(*world.director);
        // The picture's top-left corner: its box from (300 - 20, 200 + 11) in points.
        const int left = (300 - 20) * density;
        const int top = static_cast<int>(frame.height) - (200 + 11) * density;
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differing += renderer.pixel(left + x, top + y) != pixels[y * w + x];
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(renderer.pixel(left - 1, top + h / 2), 0xff000000u);
        EXPECT_EQ(renderer.pixel(left + w, top + h / 2), 0xff000000u);
        EXPECT_EQ(renderer.pixel(left + w / 2, top - 1), 0xff000000u);
        EXPECT_EQ(renderer.pixel(left + w / 2, top + h), 0xff000000u);
    }
}

TEST(Renderer, APictureOfAnotherDensityCoversTheSamePointsInTheFrame) {
    // A 3x picture in a density-1 frame and a 1x one in a density-3 frame: same box.
    for (const auto& [pictureDensity, frameDensity] : {std::pair{3, 1}, {1, 3}, {2, 3}}) {
        SCOPED_TRACE(std::to_string(pictureDensity) + "x in " + std::to_string(frameDensity));
        Image picture;
        picture.density = pictureDensity;
        picture.width = 20 * pictureDensity;
        picture.height = 10 * pictureDensity;
        picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, argb(0, 255, 0));
        const Size frame = framePixels(kDesign, frameDensity);
        Renderer r(static_cast<int>(frame.width), static_cast<int>(frame.height));
        r.setDesignSize(kDesign);
        r.beginFrame();
        // Points 100..120 across, 200..210 up.
        r.drawImage(picture, {0, 0, 20, 10}, Affine{1, 0, 0, 1, 100, 200}, 255, {});
        const int k = frameDensity;
        const int rowInside = static_cast<int>(frame.height) - 205 * k;
        // Inside and outside by a point, past the edges' blend of a stretched picture.
        EXPECT_EQ(r.pixel(101 * k, rowInside), argb(0, 255, 0));
        EXPECT_EQ(r.pixel(119 * k - 1, rowInside), argb(0, 255, 0));
        EXPECT_EQ(r.pixel(121 * k, rowInside), 0xff000000u);
        EXPECT_EQ(r.pixel(99 * k - 1, rowInside), 0xff000000u);
        EXPECT_EQ(r.pixel(110 * k, static_cast<int>(frame.height) - 211 * k - 1), 0xff000000u);
        EXPECT_EQ(r.pixel(110 * k, static_cast<int>(frame.height) - 199 * k), 0xff000000u);
    }
}

} // namespace
} // namespace sol::test
