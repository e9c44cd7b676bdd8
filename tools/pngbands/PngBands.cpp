/*
 * Turns pixel rows into a PNG whose one zlib stream is built from pieces compressed in parallel.
 * rewriteBanded decodes a source PNG to plain rows, hands them to writeBanded and compares the
 * result with the source through two readers before returning it. In writeBanded each worker
 * filters its rows, checksums them and deflates them into its own slot. Once all have joined, the
 * pieces are strung together in row order, since both the offsets and the combined checksum depend
 * on that order.
 */
#include "tools/pngbands/PngBands.h"

#include "engine/render/PngCodec.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace pngbands {
namespace {

void putBe32(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

// The length field counts the body alone, while the CRC covers the type and the body. So start is
// taken after the length is written, and the CRC runs over body.size() + 4 bytes.
void chunk(std::string& file, const char* type, const std::string& body) {
    putBe32(file, static_cast<uint32_t>(body.size()));
    const size_t start = file.size();
    file.append(type, 4);
    file += body;
    putBe32(file,
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data() + start),
                                        static_cast<uInt>(body.size() + 4))));
}

// One row filtered (filter byte first) with the filter of the smallest signed sum; prior is
// the row above, or null at the top of a band. Only none, sub and up: on the game's flat art
// average and paeth leave files no smaller (within 1 %) and take twice as long to undo.
void filterRow(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out) {
    // out must hold n + 1 bytes. Filter 0 beats the starting best, so out is filled on the first
    // pass; later filters must be strictly cheaper, so a tie keeps the lower number.
    std::vector<uint8_t> trial(n);
    uint64_t best = UINT64_MAX;
    const int last = prior ? 2 : 1;
    for (int f = 0; f <= last; ++f) {
        uint64_t cost = 0;
        for (size_t i = 0; i < n; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = prior ? prior[i] : 0;
            const int predicted = f == 0 ? 0 : f == 1 ? left : up;
            // Differences wrap modulo 256, which the reader undoes by adding. With row 3 and left
            // 5, sub stores 254, which as a signed byte is -2 and costs 2.
            trial[i] = static_cast<uint8_t>(row[i] - predicted);
            cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(trial[i])));
        }
        if (cost < best) {
            best = cost;
            out[0] = static_cast<uint8_t>(f);
            std::memcpy(out + 1, trial.data(), n);
        }
    }
}

// A band's filtered rows as raw deflate data; all but the last band end at a full flush
// (byte-aligned, no block marked final), so the bands joined are one deflate stream.
bool deflateBand(const std::vector<uint8_t>& filtered, bool last, std::string& out) {
    z_stream z{};
    // Negative window bits give raw deflate, with no zlib header or trailer per band; writeBanded
    // puts one of each around the joined stream.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(filtered.size())) + 16);
    z.next_in = const_cast<Bytef*>(filtered.data());
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    // A full flush may still have output pending when it fills the buffer exactly, so spare room
    // at the end is part of success.
    const bool ok =
        (last ? done == Z_STREAM_END : done == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok;
}

} // namespace

std::string writeBanded(const uint8_t* rows, uint32_t width, uint32_t height, int channels,
                        uint32_t bandRows) {
    if (width == 0 || height == 0 || (channels != 3 && channels != 4)) return {};
    if (bandRows == 0 || bandRows >= height) bandRows = height;
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Rounds up: 1000 rows in bands of 256 make 4 bands, the last of 232 rows.
    const size_t count = (height + bandRows - 1) / bandRows;
    std::vector<std::string> deflated(count);
    std::vector<uint32_t> adlers(count);
    // Chars, not bools: vector<bool> packs its flags into shared words, and workers writing
    // neighbouring flags would race.
    std::vector<char> failed(count, 0);
    auto band = [&](size_t b) {
        const uint32_t first = static_cast<uint32_t>(b * bandRows);
        const uint32_t n = std::min(bandRows, height - first);
        std::vector<uint8_t> filtered((stride + 1) * n);
        for (uint32_t y = 0; y < n; ++y) {
            const uint8_t* row = rows + (first + y) * stride;
            // A null prior on the band's first row keeps its filter from needing a row of the band
            // before, so the band can be unfiltered on its own.
            filterRow(row, y ? row - stride : nullptr, stride, static_cast<size_t>(channels),
                      filtered.data() + y * (stride + 1));
        }
        adlers[b] =
            static_cast<uint32_t>(adler32(1, filtered.data(), static_cast<uInt>(filtered.size())));
        failed[b] = !deflateBand(filtered, b + 1 == count, deflated[b]);
    };
    {
        // The jthreads join when this scope closes, so the results below are read after every
        // worker has finished.
        std::vector<std::jthread> workers;
        for (size_t b = 0; b < count; ++b)
            workers.emplace_back(band, b);
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return {};

    std::string stream("\x78\xda", 2); // deflate, 32 KB window, best compression
    std::string offsets;
    putBe32(offsets, bandRows);
    uint32_t adler = adlers[0];
    for (size_t b = 0; b < count; ++b) {
        if (b) {
            // Offsets count from the start of the zlib stream, its 2 header bytes included: if
            // band 0 deflates to 500 bytes, band 1 starts at 502. Band 0 gets no entry.
            putBe32(offsets, static_cast<uint32_t>(stream.size()));
            const uint32_t n = std::min(bandRows, height - static_cast<uint32_t>(b * bandRows));
            // Joins two checksums without rereading the data; it needs the length of the second
            // part before compression, filter bytes included.
            adler = static_cast<uint32_t>(
                adler32_combine(adler, adlers[b], static_cast<z_off_t>((stride + 1) * n)));
        }
        stream += deflated[b];
    }
    putBe32(stream, adler);

    std::string file("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBe32(header, width);
    putBe32(header, height);
    header += static_cast<char>(8);                     // bits a channel
    header += static_cast<char>(channels == 4 ? 6 : 2); // RGBA or RGB
    header.append(3, '\0');                             // deflate, adaptive filters, no interlace
    chunk(file, "IHDR", header);
    if (count > 1) chunk(file, sol::png::kBandsChunk, offsets);
    // Chunks of at most 1 MB, as other writers cut them.
    constexpr size_t kChunk = 1u << 20;
    // These cuts ignore band edges, which does no harm as readers join the IDAT bodies and the
    // offsets refer to the joined stream.
    for (size_t at = 0; at < stream.size(); at += kChunk)
        chunk(file, "IDAT", stream.substr(at, kChunk));
    chunk(file, "IEND", {});
    return file;
}

std::string rewriteBanded(const std::string& png, uint32_t bandRows, std::string& why) {
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(ctx.get(), png.data(), png.size());
    spng_ihdr ihdr{};
    if (const int e = spng_get_ihdr(ctx.get(), &ihdr)) {
        why = spng_strerror(e);
        return {};
    }
    // SPNG_FMT_PNG below keeps the file's own layout, so this test is what ensures the 3 or 4
    // bytes a pixel that writeBanded expects.
    if (ihdr.bit_depth != 8 || ihdr.interlace_method != 0 ||
        (ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR &&
         ihdr.color_type != SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)) {
        why = "not a PNG of 8-bit RGB or RGBA rows, not interlaced";
        return {};
    }
    size_t size = 0;
    spng_decoded_image_size(ctx.get(), SPNG_FMT_PNG, &size);
    std::vector<uint8_t> rows(size);
    if (const int e = spng_decode_image(ctx.get(), rows.data(), size, SPNG_FMT_PNG, 0)) {
        why = spng_strerror(e);
        return {};
    }
    const int channels = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4 : 3;
    std::string banded = writeBanded(rows.data(), ihdr.width, ihdr.height, channels, bandRows);
    if (banded.empty()) {
        why = "cannot compress the rows";
        return {};
    }

    // Read back as any reader would, and as the game does.
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> back(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(back.get(), banded.data(), banded.size());
    std::vector<uint8_t> again(size);
    if (spng_decode_image(back.get(), again.data(), size, SPNG_FMT_PNG, 0) != 0 || again != rows) {
        why = "libspng reads other rows from the banded file";
        return {};
    }
    int w = 0, h = 0, w2 = 0, h2 = 0;
    sol::Pixels before, after;
    std::string ignored;
    // The pixels are compared last, once both decodes are done. Any text left in ignored fails the
    // rewrite even if the pixels agree, and is passed on in why.
    if (sol::png::decode(png, w, h, before, nullptr) != sol::png::Read::Done ||
        sol::png::decode(banded, w2, h2, after, nullptr, &ignored) != sol::png::Read::Done ||
        !ignored.empty() || w != w2 || h != h2 || before != after) {
        why = "the game's reader gives other pixels from the banded file" +
              (ignored.empty() ? std::string() : " (" + ignored + ")");
        return {};
    }
    return banded;
}

} // namespace pngbands
