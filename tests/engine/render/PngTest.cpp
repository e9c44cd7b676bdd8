/*
 * Checks PNG writing and reading, then the texture cache that decodes files from disk. Each test
 * has its own temporary folder, and the cache tests make it the asset root of a new FileUtils and
 * cache, so pictures cached in one test cannot reach another. Failures are judged by both the null
 * result and the recorded log lines, since a bad picture must be reported once and then stay
 * quiet.
 */
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace sol::test {
namespace {

TEST(Png, RoundTripKeepsColourAndAlpha) {
    TempDir dir;
    // Opaque, half and almost transparent pixels, and a fully transparent one.
    const std::vector<uint32_t> pixels = {argb(255, 0, 0),      argb(10, 200, 30),
                                          argb(0, 0, 255, 128), argb(250, 250, 0, 3),
                                          argb(40, 80, 120, 0), argb(255, 255, 255)};
    // argb premultiplies, so the fully transparent pixel is already 0 here and its 40, 80, 120
    // never reach the file.
    const std::string path = dir.path() + "/round.png";
    std::string error;
    ASSERT_TRUE(writePng(path, 3, 2, pixels, &error)) << error;
    const auto bytes = readWholeFile(path);
    ASSERT_TRUE(bytes);
    const auto image = decodePng(*bytes, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    ASSERT_EQ(image->pixels.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        const uint32_t want = pixels[i], got = image->pixels[i];
        // Alpha takes no part in the premultiplying, so it has to come back exactly.
        EXPECT_EQ(alpha(got), alpha(want));
        // Un-premultiplying and premultiplying again may move a channel by one step.
        EXPECT_NEAR(red(got), red(want), 1);
        EXPECT_NEAR(green(got), green(want), 1);
        EXPECT_NEAR(blue(got), blue(want), 1);
    }
}

TEST(Png, WriteRejectsPixelsThatDoNotFitTheSize) {
    TempDir dir;
    std::string error;
    // Three pixels are given where 4 x 4 needs sixteen.
    EXPECT_FALSE(writePng(dir.path() + "/bad.png", 4, 4, std::vector<uint32_t>(3), &error));
    EXPECT_FALSE(error.empty());
    // The one pixel fits 1 x 1 here, so the refusal comes from the folder that does not exist.
    EXPECT_FALSE(writePng(dir.path() + "/no/such/folder/x.png", 1, 1, {argb(1, 2, 3)}, &error));
}

std::string validPng(const TempDir& dir) {
    const std::string path = dir.path() + "/valid.png";
    std::vector<uint32_t> pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = argb(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 99);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a string.
    EXPECT_TRUE(writePng(path, 16, 16, pixels));
    return *readWholeFile(path);
}

TEST(TextureCache, DamagedPicturesGiveNullAndOneLineEach) {
    TempDir dir;
    const std::string good = validPng(dir);
    std::string badCrc = good;
    badCrc[good.size() / 2] ^= 0x5a; // inside the compressed data
    // The first 8 bytes of a PNG are its signature, so header-only.png looks like a PNG but has no
    // chunk after it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"garbage.png", "this is not a picture at all, only words"},
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"header-only.png", good.substr(0, 8)},
        {"corrupt.png", badCrc},
    };
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        // Made anew for each case, so the count of one line below belongs to this picture alone.
        LogRecorder log;
        EXPECT_EQ(cache.get(c.name), nullptr);
        EXPECT_EQ(cache.get(c.name), nullptr); // asked again: remembered, not logged again
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(cache.size(), 0u);
}

TEST(TextureCache, MissingPictureIsReportedOnceByName) {
    TempDir dir;
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    LogRecorder log;
    // The count outlives a single cache, so the test compares with its value beforehand and not
    // with zero.
    const int problems = assetProblemCount();
    EXPECT_EQ(cache.get("nowhere/ghost.png"), nullptr);
    EXPECT_EQ(cache.get("nowhere/ghost.png"), nullptr);
    // Emptying the cache must not bring the report back: the third request still gives null
    // without a second line.
    cache.removeAll();
    EXPECT_EQ(cache.get("nowhere/ghost.png"), nullptr);
    EXPECT_EQ(log.count("nowhere/ghost.png"), 1u);
    EXPECT_EQ(assetProblemCount(), problems + 1);
}

TEST(TextureCache, DecodesOnceAndKeepsPicturesInUseAfterRemoveAll) {
    TempDir dir;
    dir.write("a.png", validPng(dir));
    dir.write("b.png", validPng(dir));
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    const auto a = cache.get("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "a.png");
    EXPECT_EQ(cache.get("a.png"), a);
    ASSERT_TRUE(cache.get("b.png"));
    EXPECT_EQ(cache.size(), 2u);
    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(a->width, 16); // still alive for whoever holds it
    const auto again = cache.get("a.png");
    ASSERT_TRUE(again);
    // The first picture is still held through a, so the new one cannot have been given its address
    // by chance.
    EXPECT_NE(again, a); // decoded anew
    EXPECT_EQ(again->pixels, a->pixels);
}

} // namespace
} // namespace sol::test
