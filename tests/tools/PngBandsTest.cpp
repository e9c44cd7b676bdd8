// Banded PNGs: what the asset build writes reads back the same through libspng and through the
// game's reader, which takes the bands at once; a bands chunk that lies about the image data is
// passed over with a reason and the picture decoded whole, never read out of bounds.
#include "tools/pngbands/PngBands.h"

#include "engine/core/FileUtils.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using sol::png::Read;

// Straight rows with flat runs, gradients, noise and clear stretches, so every filter and every
// kind of pixel is met.
std::vector<uint8_t> rowsOf(uint32_t w, uint32_t h, int channels) {
    std::mt19937 rng(11);
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * channels);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                uint8_t v = x < w / 4   ? static_cast<uint8_t>(30 * c + y / 8)
                            : x < w / 2 ? static_cast<uint8_t>(x * 3 + y * c)
                                        : static_cast<uint8_t>(rng());
                if (c == 3) v = x % 7 == 0 ? 0 : x < w / 3 ? 255 : v;
                rows[(static_cast<size_t>(y) * w + x) * channels + c] = v;
            }
    return rows;
}

std::vector<uint8_t> spngRows(const std::string& file) {
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(ctx.get(), file.data(), file.size());
    size_t size = 0;
    spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size);
    std::vector<uint8_t> rows(size);
    EXPECT_EQ(spng_decode_image(ctx.get(), rows.data(), size, SPNG_FMT_PNG, 0), 0);
    return rows;
}

struct Chunk {
    std::string type, body;
};

std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
        const size_t n = static_cast<size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, n)});
        at += 12 + n;
    }
    return chunks;
}

void putBe32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out += static_cast<char>(v >> s);
}

uint32_t be32(const std::string& s, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

std::string fileOf(const std::vector<Chunk>& chunks) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& c : chunks) {
        putBe32(file, static_cast<uint32_t>(c.body.size()));
        const std::string typed = c.type + c.body;
        file += typed;
        putBe32(file, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
    }
    return file;
}

// The file with its bands chunk's body made over by change (the checksums kept right).
std::string withBands(const std::string& file, const std::function<void(std::string&)>& change) {
    std::vector<Chunk> chunks = chunksOf(file);
    for (Chunk& c : chunks)
        if (c.type == sol::png::kBandsChunk) change(c.body);
    return fileOf(chunks);
}

struct Decoded {
    Read read = Read::Damaged;
    sol::Pixels pixels;
    std::string ignored;
};

Decoded decode(const std::string& file) {
    Decoded d;
    int w = 0, h = 0;
    std::string error;
    d.read = sol::png::decode(file, w, h, d.pixels, &error, &d.ignored);
    return d;
}

TEST(PngBands, WrittenInBandsReadsBackTheSameEverywhere) {
    struct Case {
        uint32_t width, height;
        int channels;
        uint32_t bandRows;
        size_t bands; // 1: no bands chunk
    } cases[] = {
        {97, 64, 4, 16, 4},   {97, 65, 4, 16, 5}, // the last band shorter
        {50, 40, 3, 7, 6},    {33, 9, 4, 1, 9},   // a band a row
        {64, 30, 4, 0, 1},    {64, 30, 3, 30, 1}, // one band: a plain PNG
        {640, 300, 4, 37, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in bands of " +
                     std::to_string(c.bandRows));
        const std::vector<uint8_t> rows = rowsOf(c.width, c.height, c.channels);
        const std::string banded =
            pngbands::writeBanded(rows.data(), c.width, c.height, c.channels, c.bandRows);
        const std::string whole =
            pngbands::writeBanded(rows.data(), c.width, c.height, c.channels, 0);
        ASSERT_FALSE(banded.empty());
        EXPECT_EQ(spngRows(banded), rows);

        const std::vector<Chunk> chunks = chunksOf(banded);
        const auto bands = std::find_if(chunks.begin(), chunks.end(), [](const Chunk& k) {
            return k.type == sol::png::kBandsChunk;
        });
        EXPECT_EQ(bands != chunks.end(), c.bands > 1);
        if (bands != chunks.end()) {
            EXPECT_EQ(bands->body.size(), 4 * c.bands);
        }

        const Decoded fast = decode(banded), plain = decode(whole);
        ASSERT_EQ(fast.read, Read::Done);
        ASSERT_EQ(plain.read, Read::Done);
        EXPECT_EQ(fast.ignored, "");
        EXPECT_EQ(fast.pixels, plain.pixels);
    }
}

TEST(PngBands, RewritingAPictureKeepsItsPixels) {
    const std::vector<uint8_t> rows = rowsOf(120, 90, 4);
    const std::string plain = pngbands::writeBanded(rows.data(), 120, 90, 4, 0);
    std::string why;
    const std::string banded = pngbands::rewriteBanded(plain, 20, why);
    ASSERT_FALSE(banded.empty()) << why;
    EXPECT_EQ(decode(banded).pixels, decode(plain).pixels);
    EXPECT_EQ(chunksOf(banded).size(), chunksOf(plain).size() + 1);
    // Kinds it does not write are refused, not guessed at.
    EXPECT_TRUE(pngbands::rewriteBanded("not a picture", 20, why).empty());
    EXPECT_FALSE(why.empty());
}

TEST(PngBands, AChunkThatLiesIsPassedOverAndThePictureDecodedWhole) {
    const std::vector<uint8_t> rows = rowsOf(160, 96, 4);
    const std::string banded = pngbands::writeBanded(rows.data(), 160, 96, 4, 16); // 6 bands
    const sol::Pixels truth = decode(banded).pixels;
    ASSERT_EQ(decode(banded).ignored, "");
    const auto offset = [](std::string& body, size_t i, int64_t by) {
        const uint32_t v = be32(body, 4 * i);
        std::string put;
        putBe32(put, static_cast<uint32_t>(v + by));
        body.replace(4 * i, 4, put);
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> lie;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(6); }},
        {"no rows", [](std::string& b) { b.replace(0, 4, std::string(4, '\0')); }},
        {"one band of all rows",
         [](std::string& b) { b.replace(0, 4, std::string("\0\0\0\x60", 4)); }},
        {"more rows a band than offsets say", [](std::string& b) { b[3] = 32; }},
        {"fewer rows a band than offsets say", [](std::string& b) { b[3] = 8; }},
        {"an offset one byte late", [&](std::string& b) { offset(b, 2, 1); }},
        {"an offset one byte early", [&](std::string& b) { offset(b, 3, -1); }},
        {"an offset past the stream", [&](std::string& b) { offset(b, 5, 1 << 20); }},
        {"an offset far before the stream",
         [&](std::string& b) { offset(b, 1, -(int64_t{1} << 31)); }},
        {"offsets out of order",
         [](std::string& b) {
             const std::string second = b.substr(8, 4);
             b.replace(8, 4, b.substr(12, 4));
             b.replace(12, 4, second);
         }},
        {"an offset repeated", [](std::string& b) { b.replace(12, 4, b.substr(8, 4)); }},
        {"an extra offset", [](std::string& b) { b += b.substr(b.size() - 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = decode(withBands(banded, c.lie));
        ASSERT_EQ(d.read, Read::Done);
        EXPECT_NE(d.ignored, "");
        EXPECT_EQ(d.pixels, truth);
        EXPECT_EQ(spngRows(withBands(banded, c.lie)), rows); // any other reader sees a plain PNG
    }
}

// RGBA rows compressed with a full flush every bandRows rows, each row with the filter byte
// filterOf(y) gives: 2 (up: the row above, 0 at the top) or anything else, the row left as it
// is under that byte (0 is right, 5 no filter at all).
std::string flushedInBands(const std::vector<uint8_t>& rows, uint32_t w, uint32_t h,
                           uint32_t bandRows, const std::function<uint8_t(uint32_t)>& filterOf) {
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> filtered;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t filter = filterOf(y);
        const bool up = filter == 2 && y > 0;
        filtered.push_back(filter);
        for (size_t i = 0; i < stride; ++i)
            filtered.push_back(
                static_cast<uint8_t>(rows[y * stride + i] - (up ? rows[(y - 1) * stride + i] : 0)));
    }
    z_stream z{};
    deflateInit(&z, 6);
    std::string stream(compressBound(static_cast<uLong>(filtered.size())) + 64 * h, '\0');
    z.next_out = reinterpret_cast<Bytef*>(stream.data());
    z.avail_out = static_cast<uInt>(stream.size());
    std::string bands;
    putBe32(bands, bandRows);
    for (uint32_t y = 0; y < h; y += bandRows) {
        if (y) putBe32(bands, static_cast<uint32_t>(z.total_out));
        const uint32_t n = std::min(bandRows, h - y);
        z.next_in = filtered.data() + y * (stride + 1);
        z.avail_in = static_cast<uInt>(n * (stride + 1));
        deflate(&z, y + n == h ? Z_FINISH : Z_FULL_FLUSH);
    }
    stream.resize(z.total_out);
    deflateEnd(&z);
    std::string header;
    putBe32(header, w);
    putBe32(header, h);
    header += std::string("\x08\x06\0\0\0", 5);
    return fileOf(
        {{"IHDR", header}, {sol::png::kBandsChunk, bands}, {"IDAT", stream}, {"IEND", ""}});
}

// Filtered with the row above throughout, as a writer unaware of the bands might: right for
// any plain reader, wrong for bands decoded apart, so the chunk must be refused.
std::string flushedButFilteredUp(const std::vector<uint8_t>& rows, uint32_t w, uint32_t h,
                                 uint32_t bandRows) {
    return flushedInBands(rows, w, h, bandRows, [](uint32_t) { return uint8_t{2}; });
}

TEST(PngBands, ThePictureCacheSaysOnceThatItPassedTheBandsOver) {
    const std::vector<uint8_t> rows = rowsOf(64, 48, 4);
    const std::string banded = pngbands::writeBanded(rows.data(), 64, 48, 4, 16);
    const std::string lying = withBands(banded, [](std::string& b) { b[3] = 8; });
    sol::test::TempDir dir;
    dir.write("banded.png", banded);
    dir.write("lying.png", lying);
    sol::FileUtils files;
    files.setAssetRoot(dir.path());
    sol::TextureCache cache(files);
    sol::test::LogRecorder log;
    const auto good = cache.get("banded.png"), bad = cache.get("lying.png");
    sol::decodeAll({good.get(), bad.get()});
    EXPECT_EQ(log.count("bands chunk"), 1u);
    EXPECT_EQ(log.count("\"lying.png\" has a bands chunk that does not fit its image data"), 1u);
    EXPECT_FALSE(bad->standIn);
    EXPECT_EQ(bad->pixels, good->pixels);
}

TEST(PngBands, ABandWhoseFirstRowLooksAboveIsRefused) {
    const std::vector<uint8_t> rows = rowsOf(80, 48, 4);
    const std::string file = flushedButFilteredUp(rows, 80, 48, 16);
    ASSERT_EQ(spngRows(file), rows);
    const Decoded d = decode(file);
    ASSERT_EQ(d.read, Read::Done);
    EXPECT_NE(d.ignored.find("first row"), std::string::npos) << d.ignored;
    EXPECT_EQ(d.pixels, decode(pngbands::writeBanded(rows.data(), 80, 48, 4, 0)).pixels);
}

TEST(PngBands, DamagedImageDataIsDamageWithOrWithoutBands) {
    const std::vector<uint8_t> rows = rowsOf(64, 64, 3);
    std::vector<Chunk> chunks = chunksOf(pngbands::writeBanded(rows.data(), 64, 64, 3, 16));
    for (Chunk& c : chunks)
        if (c.type == "IDAT") c.body[c.body.size() - 1] ^= 1; // the stream's checksum
    EXPECT_EQ(decode(fileOf(chunks)).read, Read::Damaged);
}

// Straight RGBA rows of sprites as the game's pictures are: clear rows above and below (the
// first band wholly clear), a soft edge, long and short clear gaps, short opaque stretches, a
// block of rows opaque across, and junk colour under clear pixels.
constexpr uint32_t kSpritesW = 300, kSpritesH = 200;
std::vector<uint8_t> spriteRows() {
    std::vector<uint8_t> rows(static_cast<size_t>(kSpritesW) * kSpritesH * 4);
    for (uint32_t y = 0; y < kSpritesH; ++y)
        for (uint32_t x = 0; x < kSpritesW; ++x) {
            uint8_t a = 0;
            if (y >= 100 && y < 116)
                a = 255;
            else if (y >= 20 && y < kSpritesH - 10)
                a = x < 30    ? 0
                    : x < 34  ? static_cast<uint8_t>(60 * (x - 29))
                    : x < 150 ? 255
                    : x < 170 ? 0
                    : x < 173 ? 99
                    : x < 178 ? 0
                    : x < 186 ? 255
                    : x < 190 ? 7
                    : x < 260 ? 255
                              : 0;
            uint8_t* p = &rows[(static_cast<size_t>(y) * kSpritesW + x) * 4];
            p[0] = static_cast<uint8_t>(x * 5 + y);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = a;
        }
    return rows;
}

// The same rows as a 16-bit PNG, which the game's reader leaves to libspng.
std::string sixteenBitFile(const std::vector<uint8_t>& rows, uint32_t w, uint32_t h) {
    std::vector<uint8_t> wide;
    for (const uint8_t v : rows)
        wide.insert(wide.end(), {v, v}); // v * 257, big-endian
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                                  spng_ctx_free);
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = 16;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    EXPECT_EQ(
        spng_encode_image(ctx.get(), wide.data(), wide.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        0);
    size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    std::string file(static_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

using PictureRun = sol::PictureFacts::Run;

// Whichever way a picture is decoded (its bands on several threads, whole, by libspng, or
// read lazily by the picture cache), it arrives knowing its runs, and they are those of its
// pixels. A stand-in's are those of its checkerboard.
TEST(DecodedPictures, ArriveWithTheirRunsWhicheverPathDecodedThem) {
    const std::vector<uint8_t> rows = spriteRows();
    const std::string banded = pngbands::writeBanded(rows.data(), kSpritesW, kSpritesH, 4, 16);
    const std::string whole = pngbands::writeBanded(rows.data(), kSpritesW, kSpritesH, 4, 0);
    const std::string wide = sixteenBitFile(rows, kSpritesW, kSpritesH);
    int w = 0, h = 0;
    sol::Pixels plain;
    ASSERT_EQ(sol::png::decode(wide, w, h, plain, nullptr), Read::NotHandled);
    ASSERT_EQ(sol::png::decode(banded, w, h, plain, nullptr), Read::Done);

    // What drawing must know of these rows, worked out from the pixels on one thread.
    const sol::PictureFacts truth = sol::PictureFacts::of(plain.data(), w, h);
    EXPECT_EQ(truth.y0, 20);
    EXPECT_EQ(truth.y1, static_cast<int>(kSpritesH) - 10);
    EXPECT_EQ(truth.x0, 0); // the opaque block
    EXPECT_EQ(truth.x1, static_cast<int>(kSpritesW));
    EXPECT_FALSE(truth.opaque);
    ASSERT_FALSE(truth.interior.empty());
    EXPECT_EQ(truth.interior[0], (sol::PixelRect{34, 20, 150, static_cast<int>(kSpritesH) - 10}));
    const auto runsOfRow = [&](const sol::PictureFacts& f, size_t y) {
        return std::vector<PictureRun>(f.runs.begin() + f.rowRuns[y],
                                       f.runs.begin() + f.rowRuns[y + 1]);
    };
    EXPECT_TRUE(runsOfRow(truth, 5).empty());
    EXPECT_EQ(runsOfRow(truth, 50),
              (std::vector<PictureRun>{
                  {30, 34, false}, {34, 150, true}, {170, 190, false}, {190, 260, true}}));
    EXPECT_EQ(runsOfRow(truth, 100), (std::vector<PictureRun>{{0, 300, true}}));
    EXPECT_EQ(truth.opaqueRows[50], (std::pair{34, 150}));
    EXPECT_EQ(truth.rows[50], (std::pair{30, 260}));

    sol::test::TempDir dir;
    dir.write("banded.png", banded);
    sol::FileUtils files;
    files.setAssetRoot(dir.path());
    sol::TextureCache cache(files);
    const auto lazy = cache.get("banded.png");
    ASSERT_TRUE(lazy);
    sol::decodeAll({lazy.get()});
    const struct {
        const char* name;
        std::shared_ptr<const sol::Image> image;
    } paths[] = {{"in bands, on threads", sol::decodePng(banded)},
                 {"whole", sol::decodePng(whole)},
                 {"by libspng", sol::decodePng(wide)},
                 {"by the picture cache, when first needed", lazy}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        ASSERT_TRUE(path.image);
        EXPECT_EQ(path.image->pixels, plain);
        EXPECT_TRUE(path.image->factsKnown()); // not left to the thread that draws
        EXPECT_EQ(*path.image->facts(), truth);
    }

    const auto standIn = sol::makeStandIn(kSpritesW, kSpritesH);
    EXPECT_TRUE(standIn->factsKnown());
    const sol::PictureFacts& checkered = *standIn->facts();
    EXPECT_EQ(checkered, sol::PictureFacts::of(standIn->pixels.data(), kSpritesW, kSpritesH));
    EXPECT_TRUE(checkered.opaque);
    EXPECT_EQ(runsOfRow(checkered, 7), (std::vector<PictureRun>{{0, 300, true}}));
}

// A picture that does not decode all the way shows no pixel it never wrote: the reader hands
// back no pixels at all, and the picture cache a stand-in whose every pixel is its checkerboard.
// (The sanitizer builds mark storage made for overwriting, so a pixel left unwritten is seen.)
TEST(DecodedPictures, NoPathShowsAPixelItNeverWrote) {
    if (sol::kMarksUnwrittenPixels) {
        const sol::Pixels fresh = sol::Pixels::forOverwrite(64);
        EXPECT_TRUE(std::all_of(fresh.begin(), fresh.end(),
                                [](uint32_t p) { return p == sol::kUnwrittenPixel; }));
    }
    const std::vector<uint8_t> rows = spriteRows();
    const std::string good = pngbands::writeBanded(rows.data(), kSpritesW, kSpritesH, 4, 16);
    // Every row right but the next to last, which no filter can undo: in its band, and whole.
    const std::string badFilter = flushedInBands(rows, kSpritesW, kSpritesH, 16, [](uint32_t y) {
        return y == kSpritesH - 2 ? uint8_t{5} : uint8_t{0};
    });
    std::vector<Chunk> chunks = chunksOf(good);
    for (Chunk& c : chunks)
        if (c.type == "IDAT") c.body.resize(c.body.size() * 3 / 4); // its end lost
    const std::string cutShort = fileOf(chunks);
    const struct {
        const char* name;
        std::string file;
    } cases[] = {{"a row with no filter", badFilter}, {"image data cut short", cutShort}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        sol::Pixels pixels;
        sol::PictureFacts facts;
        std::string why;
        EXPECT_EQ(sol::png::decode(c.file, w, h, pixels, &why, nullptr, &facts), Read::Damaged);
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(pixels.empty());
        EXPECT_EQ(facts.height, 0);

        sol::test::TempDir dir;
        dir.write("broken.png", c.file);
        sol::FileUtils files;
        files.setAssetRoot(dir.path());
        sol::TextureCache cache(files);
        sol::test::LogRecorder log;
        const auto image = cache.get("broken.png");
        ASSERT_TRUE(image);
        image->decode();
        EXPECT_EQ(log.count("\"broken.png\" is not a readable PNG"), 1u);
        ASSERT_TRUE(image->standIn);
        ASSERT_EQ(image->pixels.size(), static_cast<size_t>(kSpritesW) * kSpritesH);
        size_t wrong = 0;
        for (uint32_t y = 0; y < kSpritesH; ++y)
            for (uint32_t x = 0; x < kSpritesW; ++x)
                wrong += image->pixels[static_cast<size_t>(y) * kSpritesW + x] !=
                         ((x / 8 + y / 8) % 2 ? 0xff000000u : 0xffff00ffu);
        EXPECT_EQ(wrong, 0u);
        EXPECT_TRUE(image->factsKnown());
        EXPECT_TRUE(image->facts()->opaque);
    }
}

} // namespace
