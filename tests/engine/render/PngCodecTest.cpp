// The fast reader and writer against libspng: the same pixels for every row filter and both
// colour kinds, other kinds left to libspng, damage refused; files written round trip, whole.
#include "engine/render/PngCodec.h"

#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace sol::test {
namespace {

// Straight rows of a w x h picture with flat runs, gradients and noise, so every filter
// has work to do; with alpha, the flat third's rows in turn opaque, clear and partly clear.
std::vector<uint8_t> rowsOf(int w, int h, int channels) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::vector<uint8_t> rows(static_cast<size_t>(w * h * channels));
    // Columns choose the kind of content. At width 37 columns 0 to 11 are flat, 12 to 23 a
    // gradient and 24 to 36 noise. The cast keeps the low 8 bits, so gradients wrap round past
    // 255. The alpha pattern applies only where a fourth byte exists and only in the flat third;
    // elsewhere alpha is gradient or noise like the other bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                rows[static_cast<size_t>((y * w + x) * channels + c)] =
                    static_cast<uint8_t>(x < w / 3 && c == 3 ? (y % 3 == 0   ? 255
                                                                : y % 3 == 1 ? 0
                                                                             : 120)
                                         : x < w / 3         ? 40 * c + 7
                                         : x < 2 * w / 3     ? x * 3 + y * c
                                                             : rng());
    return rows;
}

// A PNG written by libspng with the given kind and filter choice.
std::string spngFile(const std::vector<uint8_t>& rows, int w, int h, uint8_t colour, uint8_t depth,
                     int filters, uint8_t interlace = 0) {
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                                  spng_ctx_free);
    // Without this option the encoder has no internal buffer for spng_get_png_buffer to hand over
    // at the end.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // A single choice forces that filter on the rows; the ALL choice leaves the encoder to pick
    // one for each row.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, filters);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(w);
    ihdr.height = static_cast<uint32_t>(h);
    ihdr.bit_depth = depth;
    ihdr.color_type = colour;
    ihdr.interlace_method = interlace;
    spng_set_ihdr(ctx.get(), &ihdr);
    // An indexed PNG must carry a palette before its image data. All 256 entries are filled
    // because the rows hold arbitrary bytes, each of which then is a valid index.
    if (colour == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte plte{};
        plte.n_entries = 256;
        for (uint32_t i = 0; i < 256; ++i)
            plte.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 255};
        spng_set_plte(ctx.get(), &plte);
    }
    // SPNG_FMT_PNG means the rows are already laid out in the file's own colour type and depth, so
    // their total size must match what the header set above implies. Finalizing writes the end
    // chunk too.
    EXPECT_EQ(
        spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        0);
    size_t size = 0;
    int error = 0;
    // The buffer now belongs to the caller and came from malloc, so it is copied into the string
    // and then released with free.
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    std::string file(static_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

// libspng's own reading, premultiplied as the game's pictures are.
std::vector<uint32_t> spngPixels(const std::string& file) {
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(ctx.get(), file.data(), file.size());
    size_t size = 0;
    // The size is asked for in RGBA8, four bytes a pixel whatever the file's own kind, so the rest
    // of the function needs no case for grey, palette or 16-bit files.
    spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> rgba(size);
    EXPECT_EQ(spng_decode_image(ctx.get(), rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), 0);
    std::vector<uint32_t> pixels(size / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t a = rgba[i * 4 + 3];
        // Adding 127 rounds to the nearest value instead of down: a channel of 87 at alpha 120
        // gives (10440 + 127) / 255 = 41, where plain division would give 40. The tests compare
        // for exact equality, so the reader under test has to round the same way.
        auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        pixels[i] =
            a << 24 | mul(rgba[i * 4]) << 16 | mul(rgba[i * 4 + 1]) << 8 | mul(rgba[i * 4 + 2]);
    }
    return pixels;
}

// One picture is written once for each filter choice, in both channel counts. Read::Done is
// demanded, not just correct pixels, so a file the fast reader hands on to libspng counts as a
// failure here.
TEST(PngCodec, ReadsEveryRowFilterOfRgbAndRgbaAsLibspngDoes) {
    const int w = 37, h = 23;
    const struct {
        const char* name;
        int filters;
    } filters[] = {{"none", SPNG_FILTER_CHOICE_NONE},   {"sub", SPNG_FILTER_CHOICE_SUB},
                   {"up", SPNG_FILTER_CHOICE_UP},       {"average", SPNG_FILTER_CHOICE_AVG},
                   {"paeth", SPNG_FILTER_CHOICE_PAETH}, {"mixed", SPNG_FILTER_CHOICE_ALL}};
    for (const int channels : {3, 4}) {
        const std::vector<uint8_t> rows = rowsOf(w, h, channels);
        for (const auto& f : filters) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << channels << " channels");
            const std::string file = spngFile(rows, w, h,
                                              channels == 4 ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA
                                                            : SPNG_COLOR_TYPE_TRUECOLOR,
                                              8, f.filters);
            int gotW = 0, gotH = 0;
            Pixels pixels;
            std::string why;
            ASSERT_EQ(png::decode(file, gotW, gotH, pixels, &why), png::Read::Done) << why;
            EXPECT_EQ(gotW, w);
            EXPECT_EQ(gotH, h);
            EXPECT_EQ(pixels, spngPixels(file));
        }
    }
}

// The roles are reversed here: the writer under test makes the file and libspng reads it, so a
// mistake shared by our own reader and writer cannot cancel out.
TEST(PngCodec, WritesFilesLibspngReadsBack) {
    const int w = 41, h = 9;
    for (const int channels : {3, 4}) {
        SCOPED_TRACE(channels);
        const std::vector<uint8_t> rows = rowsOf(w, h, channels);
        const std::string file = png::encode(rows.data(), w, h, channels);
        ASSERT_FALSE(file.empty());
        const std::vector<uint32_t> want = spngPixels(file);
        // Checked before the loop, which uses the index of each decoded pixel to find its bytes in
        // the source rows.
        ASSERT_EQ(want.size(), static_cast<size_t>(w * h));
        // Straight rows in, premultiplied pixels out: compare through the straight bytes.
        for (size_t i = 0; i < want.size(); ++i) {
            const uint8_t* px = &rows[i * static_cast<size_t>(channels)];
            // Rows of three channels have no fourth byte to read, so they count as opaque; at
            // alpha 255 the rounding below returns each channel unchanged.
            const uint32_t a = channels == 4 ? px[3] : 255;
            auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
            ASSERT_EQ(want[i], a << 24 | mul(px[0]) << 16 | mul(px[1]) << 8 | mul(px[2])) << i;
        }
    }
    // Zero width and a channel count of 2 are both refused with an empty string, even though no
    // pixels are given.
    EXPECT_TRUE(png::encode(nullptr, 0, 4, 4).empty());
    EXPECT_TRUE(png::encode(nullptr, 4, 4, 2).empty());
}

// Other kinds of PNG are libspng's to read, and the game still shows them.
TEST(PngCodec, LeavesOtherKindsToLibspng) {
    const int w = 16, h = 8;
    const struct {
        const char* name;
        uint8_t colour, depth, interlace;
        // Really the bytes in a pixel, since it sizes the rows: four 16-bit samples take 8, and a
        // palette index takes 1.
        int channels;
    } kinds[] = {{"grey", SPNG_COLOR_TYPE_GRAYSCALE, 8, 0, 1},
                 {"grey and alpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, 0, 2},
                 {"palette", SPNG_COLOR_TYPE_INDEXED, 8, 0, 1},
                 {"16 bits", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, 0, 8},
                 {"interlaced", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, 1, 4}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string file = spngFile(rowsOf(w, h, k.channels), w, h, k.colour, k.depth,
                                          SPNG_FILTER_CHOICE_ALL, k.interlace);
        int gotW = 0, gotH = 0;
        Pixels pixels;
        // NotHandled differs from Damaged: the file is sound but not of a kind the fast reader
        // takes. The reason pointer may be null.
        EXPECT_EQ(png::decode(file, gotW, gotH, pixels, nullptr), png::Read::NotHandled);
        // The same bytes through decodePng must still yield a picture, which shows that it goes on
        // to libspng after the fast reader declines.
        const auto image = decodePng(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, spngPixels(file));
    }
}

TEST(PngCodec, RefusesDamage) {
    const int w = 20, h = 20;
    const std::string good = png::encode(rowsOf(w, h, 4).data(), w, h, 4);
    std::string flipped = good;
    // The exclusive or with a nonzero value is certain to change the byte. PNG chunks carry a
    // checksum, so even a change that still unpacks can be noticed.
    flipped[good.size() / 2] ^= 0x11;
    // The end chunk is exactly 12 bytes: length, type and checksum, with no data. All the image
    // data is therefore still there, and the file must be refused all the same.
    std::string noEnd = good.substr(0, good.size() - 12);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"a flipped byte", flipped},
                 {"cut short", good.substr(0, good.size() * 2 / 3)},
                 {"no end chunk", noEnd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int gotW = 0, gotH = 0;
        Pixels pixels;
        std::string why;
        EXPECT_EQ(png::decode(c.bytes, gotW, gotH, pixels, &why), png::Read::Damaged);
        EXPECT_FALSE(why.empty());
        // Cleared because it still holds the text from png::decode; otherwise the last check would
        // pass even if decodePng gave no reason.
        why.clear();
        EXPECT_EQ(decodePng(c.bytes, &why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

TEST(Png, RoundTripKeepsColourAndAlpha) {
    TempDir dir;
    // Opaque, half and almost transparent pixels, and a fully transparent one.
    const std::vector<uint32_t> pixels = {argb(255, 0, 0),      argb(10, 200, 30),
                                          argb(0, 0, 255, 128), argb(250, 250, 0, 3),
                                          argb(40, 80, 120, 0), argb(255, 255, 255)};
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
        // Alpha must match exactly, because premultiplying changes only the colour channels.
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
    // Three pixels are given where 4 x 4 needs 16.
    EXPECT_FALSE(writePng(dir.path() + "/bad.png", 4, 4, std::vector<uint32_t>(3), &error));
    EXPECT_FALSE(error.empty());
    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(
        writePng(dir.path() + "/no/such/folder/x.png", 1, 1, std::vector{argb(1, 2, 3)}, &error));
}

// The game's own photo goes through a temporary name: a link put there (by anyone who can
// write the folder) is removed, never written through, and a stale one of a killed run goes.
TEST(Png, WritingNeverFollowsALinkAtTheTemporaryName) {
    TempDir dir;
    const std::string photo = dir.path() + "/GalleryImageName.png";
    const std::string outside = dir.path() + "/outside.txt";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the link to it is used.
    std::ofstream(outside) << "not the game's";
    // Opaque pixels are left as they are by premultiplying, so the picture read back can be
    // compared exactly.
    const std::vector<uint32_t> pixels(4, 0xff20a040u);
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link at the temporary name" : "a stale temporary file");
        // Clears what a failed earlier pass may have left: create_symlink throws if the name
        // exists, and opening a leftover link as a stream would write into the outside file.
        // Removing a link leaves its target alone, and removing a name that does not exist is no
        // error.
        std::filesystem::remove(photo + ".part");
        if (link)
            std::filesystem::create_symlink(outside, photo + ".part");
        else
            std::ofstream(photo + ".part") << "half a photo of a run killed while it wrote";
        ASSERT_TRUE(writePng(photo, 2, 2, pixels));
        EXPECT_EQ(*readWholeFile(outside), "not the game's");
        // symlink_status looks at the name itself instead of following it, so a link left behind
        // would be seen as a link.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(photo + ".part")));
        // Had the link itself been renamed into place, the photo would now be a link to the
        // outside file.
        EXPECT_FALSE(std::filesystem::is_symlink(photo));
        const auto image = decodePng(*readWholeFile(photo));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixels, pixels);
    }
}

} // namespace
} // namespace sol::test
