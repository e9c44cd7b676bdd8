// The picture cache: pictures read to their header and decoded when first needed, decoded
// once and kept while in use, and damaged or missing ones reported once with a stand-in.
#include "engine/render/TextureCache.h"
#include "engine/core/FileUtils.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sol::test {
namespace {

std::string validPng(const TempDir& dir) {
    const std::string path = dir.path() + "/valid.png";
    std::vector<uint32_t> pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = argb(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), 99);
    EXPECT_TRUE(writePng(path, 16, 16, pixels));
    return *readWholeFile(path);
}

TEST(TextureCache, DamagedPicturesGiveAStandInOfTheirSizeAndOneLineEach) {
    TempDir dir;
    const std::string good = validPng(dir); // 16 x 16
    std::string badCrc = good;
    badCrc[good.size() / 2] ^= 0x5a; // inside the compressed data
    std::string huge = good;
    huge.replace(16, 4, std::string("\x00\x01\x00\x00", 4)); // 65536 wide: not believed
    const struct {
        const char* name;
        std::string bytes;
        int width, height;
    } cases[] = {
        {"empty.png", "", kStandInSide, kStandInSide},
        {"garbage.png", "this is not a picture at all, only words", kStandInSide, kStandInSide},
        {"truncated.png", good.substr(0, good.size() / 2), 16, 16},
        {"header-only.png", good.substr(0, 8), kStandInSide, kStandInSide},
        {"up-to-size.png", good.substr(0, 24), 16, 16},
        {"corrupt.png", badCrc, 16, 16},
        {"huge.png", huge, kStandInSide, kStandInSide},
    };
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        LogRecorder log;
        const auto image = cache.get(c.name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->name, c.name);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        image->decode(); // as its first drawing would
        EXPECT_FALSE(image->pending());
        EXPECT_TRUE(image->standIn);
        ASSERT_EQ(image->pixels.size(), static_cast<size_t>(c.width * c.height));
        // Seen, not a hole: every pixel opaque, and not all of one colour.
        for (const uint32_t px : image->pixels)
            ASSERT_EQ(alpha(px), 255u);
        EXPECT_NE(image->pixels.front(), image->pixels[8]);
        // Asked again, and after the cache is emptied between scenes: no second line.
        EXPECT_EQ(cache.get(c.name), image);
        cache.removeAll();
        EXPECT_EQ(cache.get(c.name), image);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("stand-in"), std::string::npos) << log.lines()[0];
    }
    EXPECT_EQ(cache.size(), 0u); // stand-ins are no decoded pictures
}

// A PNG of a few hundred bytes may say it is 4096 x 4096 (64 MB decoded, and as much again
// while it decodes): beyond what a phone can give one picture, or all that the cache holds,
// it is refused with a line and a small stand-in, and never decoded.
TEST(TextureCache, PicturesTooLargeForAPhoneAreRefusedWithAStandIn) {
    TempDir dir;
    const std::string good = validPng(dir); // 16 x 16
    const auto sized = [&](uint32_t w, uint32_t h) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    dir.write("huge.png", sized(4096, 4096)); // 64 MB
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    LogRecorder log;
    const auto huge = cache.get("huge.png");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(huge->standIn);
    EXPECT_FALSE(huge->pending()) << "refused before any decoding";
    EXPECT_EQ(huge->width, kStandInSide);
    ASSERT_EQ(log.count("huge.png"), 1u);
    EXPECT_NE(
        log.lines()[0].find("4096x4096, 64 MB decoded, more than the 16 MB a picture may take"),
        std::string::npos)
        << log.lines()[0];
    cache.removeAll();
    EXPECT_EQ(cache.get("huge.png"), huge) << "refused once, not again at every scene";
    EXPECT_EQ(log.count("huge.png"), 1u);

    // Eight of the largest a picture may be fill what the cache may hold; the ninth is refused.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "large" + std::to_string(i) + ".png";
        dir.write(name, sized(2048, 2048));
        const auto image = cache.get(name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->standIn, i == 8) << name;
        EXPECT_EQ(image->pending(), i < 8) << name;
    }
    EXPECT_EQ(log.count("large8.png"), 1u);
    EXPECT_NE(log.lines().back().find("would take the pictures held past 128 MB"),
              std::string::npos)
        << log.lines().back();
    // The next scene empties the cache: there is room for it then.
    cache.removeAll();
    const auto later = cache.get("large8.png");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->standIn);
    EXPECT_EQ(later->width, 2048);
}

TEST(TextureCache, ADamagedPictureDecodedAfterTheCacheWasEmptiedIsStillReportedOnce) {
    TempDir dir;
    const std::string good = validPng(dir);
    dir.write("torn.png", good.substr(0, good.size() - 20));
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    LogRecorder log;
    const auto held = cache.get("torn.png");
    ASSERT_TRUE(held);
    cache.removeAll(); // not decoded yet, so not known to be broken: dropped
    held->decode();    // a sprite of the last scene draws it
    EXPECT_TRUE(held->standIn);
    const auto again = cache.get("torn.png");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->standIn);
    EXPECT_FALSE(again->pending());
    EXPECT_EQ(again->width, 16);
    EXPECT_EQ(log.count("torn.png"), 1u);
}

TEST(TextureCache, PicturesAreDecodedOnlyWhenFirstNeeded) {
    TempDir dir;
    const std::string bytes = validPng(dir);
    const auto eager = decodePng(bytes);
    ASSERT_TRUE(eager);
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    std::vector<std::shared_ptr<const Image>> held;
    std::vector<const Image*> all;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        dir.write(name, bytes);
        held.push_back(cache.get(name));
        ASSERT_TRUE(held.back());
        all.push_back(held.back().get());
        // Its size from the header alone.
        EXPECT_TRUE(held.back()->pending());
        EXPECT_TRUE(held.back()->pixels.empty());
        EXPECT_EQ(held.back()->width, 16);
        EXPECT_EQ(held.back()->height, 16);
    }
    held[0]->decode();
    EXPECT_FALSE(held[0]->pending());
    EXPECT_TRUE(held[1]->pending());
    decodeAll(all); // the rest together, across cores
    for (const auto& image : held) {
        EXPECT_FALSE(image->pending());
        EXPECT_FALSE(image->standIn);
        EXPECT_EQ(image->pixels, eager->pixels) << image->name;
    }
}

TEST(TextureCache, MissingPictureIsReportedOnceByName) {
    TempDir dir;
    FileUtils files;
    files.setAssetRoot(dir.path());
    TextureCache cache(files);
    LogRecorder log;
    const int problems = assetProblemCount();
    EXPECT_EQ(cache.get("nowhere/ghost.png"), nullptr);
    EXPECT_EQ(cache.get("nowhere/ghost.png"), nullptr);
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
    EXPECT_NE(again, a); // decoded anew
    again->decode();
    a->decode();
    EXPECT_EQ(again->pixels, a->pixels);
}

} // namespace
} // namespace sol::test
