#include "engine/render/PngCodec.h"

#include <libdeflate.h>

#include "engine/platform/Threads.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace sol::png {
namespace {

// As the general decoder's limits: a garbage header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 8192;
constexpr size_t kMaxChunk = 1u << 31;
// libdeflate's fast end; its level 1 beats zlib's in both speed and size.
constexpr int kLevel = 1;
const char kSignature[] = "\x89PNG\r\n\x1a\n";
// A picture's bands are worth a thread each up to about this many.
constexpr size_t kMaxBandThreads = 8;

uint32_t be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void putBe32(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

void setError(std::string* error, const char* text) {
    if (error) *error = text;
}

// Picks whichever of left (a), above (b) and above-left (c) is nearest to a + b - c; ties go to a,
// then b, an order the format fixes. For a = 50, b = 60, c = 40 the estimate is 70, the distances
// are 20, 10 and 30, and the result is 60.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; prior is the row above, already unfiltered (or zeros). The
// pixel to the left and the one above it stay in registers, one per channel, so each pixel
// waits only on the one before, not on a store and a load of it.
template <size_t Bpp>
bool unfilterPixels(uint8_t filter, uint8_t* __restrict row, const uint8_t* __restrict prior,
                    size_t n) {
    uint8_t left[Bpp] = {}, corner[Bpp] = {};
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = 0; i < n; i += Bpp)
            for (size_t c = 0; c < Bpp; ++c)
                row[i + c] = left[c] = static_cast<uint8_t>(row[i + c] + left[c]);
        return true;
    case 2: {
        // Eight bytes at a time, each sum kept from carrying into the next byte.
        constexpr uint64_t kHigh = 0x8080808080808080u;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, row + i, 8);
            std::memcpy(&b, prior + i, 8);
            const uint64_t sum = ((a & ~kHigh) + (b & ~kHigh)) ^ ((a ^ b) & kHigh);
            std::memcpy(row + i, &sum, 8);
        }
        for (; i < n; ++i)
            row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        return true;
    }
    case 3:
        for (size_t i = 0; i < n; i += Bpp)
            for (size_t c = 0; c < Bpp; ++c)
                row[i + c] = left[c] =
                    static_cast<uint8_t>(row[i + c] + ((left[c] + prior[i + c]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < n; i += Bpp)
            for (size_t c = 0; c < Bpp; ++c) {
                const uint8_t up = prior[i + c];
                row[i + c] = left[c] =
                    static_cast<uint8_t>(row[i + c] + paeth(left[c], up, corner[c]));
                corner[c] = up;
            }
        return true;
    default:
        return false;
    }
}

bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t n, size_t bpp) {
    return bpp == 4 ? unfilterPixels<4>(filter, row, prior, n)
                    : unfilterPixels<3>(filter, row, prior, n);
}

// One straight RGBA pixel, premultiplied.
uint32_t premultiplied(const uint8_t* p) {
    const uint32_t a = p[3];
    // Most of a picture is opaque or clear, where premultiplying changes nothing.
    if (a == 255)
        return 0xff000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
               p[2];
    if (a == 0) return 0;
    return a << 24 | (p[0] * a + 127) / 255 << 16 | (p[1] * a + 127) / 255 << 8 |
           (p[2] * a + 127) / 255;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// A row of straight RGBA as premultiplied ARGB. Eight pixels a step where all eight are opaque
// (only red and blue change places) or all clear, as most of a picture's row is.
void rgbaPixels(const uint8_t* row, uint32_t* out, size_t width) {
    size_t x = 0;
    if constexpr (kLittleEndian) {
        for (; x + 8 <= width; x += 8) {
            uint32_t v[8]; // a << 24 | b << 16 | g << 8 | r
            std::memcpy(v, row + 4 * x, sizeof v);
            uint32_t all = ~0u, any = 0;
            for (const uint32_t p : v) {
                all &= p;
                any |= p;
            }
            if (all >> 24 == 0xff) {
                for (size_t k = 0; k < 8; ++k)
                    out[x + k] = (v[k] & 0xff00ff00u) | (v[k] >> 16 & 0xffu) | (v[k] & 0xffu) << 16;
            } else if (any >> 24 == 0) {
                std::fill_n(out + x, 8, 0u);
            } else {
                for (size_t k = 0; k < 8; ++k)
                    out[x + k] = premultiplied(row + 4 * (x + k));
            }
        }
    }
    for (; x < width; ++x)
        out[x] = premultiplied(row + 4 * x);
}

// A row of RGB as opaque ARGB: four pixels from three words a step.
void rgbPixels(const uint8_t* row, uint32_t* out, size_t width) {
    size_t x = 0;
    if constexpr (kLittleEndian) {
        for (; x + 4 <= width; x += 4, row += 12) {
            uint32_t w[3]; // r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3, the first byte lowest
            std::memcpy(w, row, sizeof w);
            out[x] = 0xff000000u | (w[0] & 0xffu) << 16 | (w[0] & 0xff00u) | (w[0] >> 16 & 0xffu);
            out[x + 1] =
                0xff000000u | (w[0] >> 24) << 16 | (w[1] & 0xffu) << 8 | (w[1] >> 8 & 0xffu);
            out[x + 2] = 0xff000000u | (w[1] & 0xff0000u) | (w[1] >> 16 & 0xff00u) | (w[2] & 0xffu);
            out[x + 3] = 0xff000000u | (w[2] & 0xff00u) << 8 | (w[2] >> 8 & 0xff00u) | w[2] >> 24;
        }
    }
    for (; x < width; ++x, row += 3)
        out[x] = 0xff000000u | static_cast<uint32_t>(row[0]) << 16 |
                 static_cast<uint32_t>(row[1]) << 8 | row[2];
}

// Undoes the filters of count rows of raw (each a filter byte and stride bytes) and writes
// their pixels, each row then told to facts (if any) while it is still in the cache; prior is
// the unfiltered row above the first (zeros at the top). False on an unknown filter.
bool unfilterRows(uint8_t* raw, size_t count, size_t stride, size_t channels, const uint8_t* prior,
                  uint32_t* out, size_t width, PictureFacts* facts) {
    for (size_t y = 0; y < count; ++y, out += width) {
        uint8_t* row = raw + y * (stride + 1) + 1;
        if (!unfilter(row[-1], row, prior, stride, channels)) return false;
        prior = row;
        if (channels == 4)
            rgbaPixels(row, out, width);
        else
            rgbPixels(row, out, width);
        if (facts) facts->addRow(out);
    }
    return true;
}

// The inflated rows: every byte written (the size produced is checked) before any is read.
struct RawRows {
    explicit RawRows(size_t n) : bytes(makeForOverwrite<uint8_t>(n)), size(n) {}
    [[nodiscard]] uint8_t* data() const { return bytes.get(); }
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
};

using Inflater = std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>;

Inflater newInflater() {
    return {libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
}

// Adler-32 of two runs of bytes from that of each (the second len2 bytes long).
uint32_t adlerJoined(uint32_t first, uint32_t second, size_t len2) {
    constexpr uint64_t kMod = 65521;
    const uint64_t a1 = first & 0xffff, b1 = first >> 16, a2 = second & 0xffff, b2 = second >> 16;
    const uint64_t a = (a1 + a2 + kMod - 1) % kMod;
    const uint64_t b = (b1 + b2 + (len2 % kMod) * ((a1 + kMod - 1) % kMod)) % kMod;
    return static_cast<uint32_t>(b << 16 | a);
}

// What the chunks say: the picture's kind and its zlib stream (the IDAT chunks' data).
struct Layout {
    uint32_t width = 0, height = 0;
    size_t channels = 0;
    const unsigned char* stream = nullptr;
    size_t streamSize = 0;
    const unsigned char* bands = nullptr; // the bands chunk's body, if there is one
    size_t bandsSize = 0;
    std::string joined; // the IDAT chunks' data when there are several
};

// One band: rows [firstRow, firstRow + rows), its deflate data at [begin, end) of the stream.
struct Band {
    size_t begin = 0, end = 0;
    uint32_t firstRow = 0, rows = 0;
};

// The bands the chunk names, once they are seen to fit the stream; empty with why otherwise.
std::vector<Band> bandsOf(const Layout& png, std::string& why) {
    const unsigned char* s = png.stream;
    // A plain zlib header (deflate, no preset dictionary): the first band starts after it.
    if (png.streamSize < 6 || (s[0] & 0x0f) != 8 || (s[0] >> 4) > 7 || (s[1] & 0x20) ||
        (s[0] << 8 | s[1]) % 31 != 0) {
        why = "the image data is not one plain zlib stream";
        return {};
    }
    if (png.bandsSize < 4) {
        why = "the chunk is too short";
        return {};
    }
    const uint32_t rows = be32(png.bands);
    if (rows == 0 || rows >= png.height) {
        why = "it names bands of " + std::to_string(rows) + " rows in a picture of " +
              std::to_string(png.height);
        return {};
    }
    const size_t count = (png.height + rows - 1) / rows;
    if (png.bandsSize != 4 * count) {
        why = "it should hold " + std::to_string(count - 1) + " offsets, it has " +
              std::to_string(png.bandsSize / 4 - 1);
        return {};
    }
    std::vector<Band> bands(count);
    size_t at = 2;
    const size_t last = png.streamSize - 4; // the Adler-32 trails the deflate data
    for (size_t i = 0; i < count; ++i) {
        const size_t end = i + 1 < count ? be32(png.bands + 4 * (i + 1)) : last;
        if (end <= at || end > last) {
            why = "band " + std::to_string(i) + "'s data does not lie within the stream";
            return {};
        }
        bands[i] = {at, end, static_cast<uint32_t>(i * rows),
                    static_cast<uint32_t>(std::min<size_t>(rows, png.height - i * rows))};
        at = end;
    }
    return bands;
}

// Runs work(0 .. count-1) on up to kMaxBandThreads threads, the caller's among them.
template <typename Work> void inParallel(size_t count, const Work& work) {
    const size_t threads =
        kThreads ? std::min<size_t>(
                       {count, std::max(1u, std::thread::hardware_concurrency()), kMaxBandThreads})
                 : 1;
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
#if SOL_THREADS
    std::vector<std::jthread> helpers;
    for (size_t i = 1; i < threads; ++i)
        helpers.emplace_back(run);
#endif
    run();
}

// Each band inflated and unfiltered on its own, the bands at once, each thread working out
// what is known of its own band's rows; joined in order once all are done. False (why in *why)
// when the bands do not fit what the stream holds; pixels are then to be decoded whole.
bool decodeBands(const Layout& png, Pixels& pixels, PictureFacts* facts, std::string& why) {
    const std::vector<Band> bands = bandsOf(png, why);
    if (bands.empty()) return false;
    const size_t stride = static_cast<size_t>(png.width) * png.channels;
    const std::vector<uint8_t> zeros(stride, 0);
    std::vector<uint32_t> adlers(bands.size(), 0);
    std::vector<std::string> failures(bands.size());
    std::vector<PictureFacts> bandFacts(facts ? bands.size() : 0);
    pixels = Pixels::forOverwrite(static_cast<size_t>(png.width) * png.height);
    inParallel(bands.size(), [&](size_t i) {
        const Band& band = bands[i];
        const bool last = i + 1 == bands.size();
        // Every band but the last ends at a full flush, byte-aligned and not final: an empty
        // final block after it makes it a whole deflate stream of its own.
        std::vector<uint8_t> in(png.stream + band.begin, png.stream + band.end);
        if (!last) in.insert(in.end(), {0x03, 0x00});
        const RawRows raw((stride + 1) * band.rows);
        const Inflater inflater = newInflater();
        size_t used = 0, produced = 0;
        if (!inflater ||
            libdeflate_deflate_decompress_ex(inflater.get(), in.data(), in.size(), raw.data(),
                                             raw.size, &used, &produced) != LIBDEFLATE_SUCCESS ||
            used != in.size() || produced != raw.size) {
            failures[i] = "band " + std::to_string(i) + " does not inflate on its own to its rows";
            return;
        }
        // Its first row must not look at the row above, which is in another band.
        if (raw.data()[0] > 1) {
            failures[i] =
                "band " + std::to_string(i) + "'s first row is filtered with the row above";
            return;
        }
        adlers[i] = libdeflate_adler32(1, raw.data(), raw.size);
        PictureFacts* seen = nullptr;
        if (facts) {
            bandFacts[i] =
                PictureFacts(static_cast<int>(png.width), static_cast<int>(band.firstRow),
                             static_cast<int>(band.rows));
            seen = &bandFacts[i];
        }
        if (!unfilterRows(raw.data(), band.rows, stride, png.channels, zeros.data(),
                          pixels.data() + static_cast<size_t>(band.firstRow) * png.width, png.width,
                          seen))
            failures[i] = "band " + std::to_string(i) + " has an unknown row filter";
    });
    for (const std::string& failure : failures) {
        if (!failure.empty()) {
            why = failure;
            return false;
        }
    }
    uint32_t adler = adlers[0];
    for (size_t i = 1; i < bands.size(); ++i)
        adler = adlerJoined(adler, adlers[i], (stride + 1) * bands[i].rows);
    if (adler != be32(png.stream + png.streamSize - 4)) {
        why = "the bands' rows are not the stream's (checksum mismatch)";
        return false;
    }
    if (facts) {
        *facts = std::move(bandFacts[0]);
        for (size_t i = 1; i < bands.size(); ++i)
            facts->append(bandFacts[i]);
    }
    return true;
}

} // namespace

namespace {

Read decodeInto(const std::string& bytes, int& width, int& height, Pixels& pixels,
                std::string* error, std::string* bandsIgnored, PictureFacts* facts) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return Read::NotHandled;
    Layout png;
    const unsigned char* idat = nullptr;
    size_t idatSize = 0;
    bool ended = false;
    for (size_t at = 8; at < size && !ended;) {
        if (size - at < 12) {
            setError(error, "truncated chunk");
            return Read::Damaged;
        }
        const uint32_t length = be32(data + at);
        if (length > kMaxChunk || length > size - at - 12) {
            setError(error, "truncated chunk");
            return Read::Damaged;
        }
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != be32(body + length)) {
            setError(error, "chunk checksum mismatch");
            return Read::Damaged;
        }
        const bool first = at == 8;
        at += 12 + static_cast<size_t>(length);
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) return Read::NotHandled;
        if (first) {
            if (length != 13) return Read::NotHandled;
            png.width = be32(body);
            png.height = be32(body + 4);
            const uint8_t depth = body[8], colour = body[9], method = body[10], filter = body[11],
                          interlace = body[12];
            if (png.width == 0 || png.height == 0 || png.width > kMaxSide ||
                png.height > kMaxSide || depth != 8 || (colour != 2 && colour != 6) ||
                method != 0 || filter != 0 || interlace != 0)
                return Read::NotHandled;
            png.channels = colour == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!idat) {
                idat = body;
                idatSize = length;
            } else {
                if (png.joined.empty())
                    png.joined.assign(reinterpret_cast<const char*>(idat), idatSize);
                png.joined.append(reinterpret_cast<const char*>(body), length);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, kBandsChunk, 4) == 0) {
            png.bands = body;
            png.bandsSize = length;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || !(type[0] & 0x20)) {
            // A transparent colour, or a critical chunk we do not know: the general decoder's.
            return Read::NotHandled;
        }
    }
    if (!idat || !ended) {
        setError(error, idat ? "no end chunk: cut short" : "no image data");
        return Read::Damaged;
    }
    png.stream =
        png.joined.empty() ? idat : reinterpret_cast<const unsigned char*>(png.joined.data());
    png.streamSize = png.joined.empty() ? idatSize : png.joined.size();
    const auto done = [&] {
        width = static_cast<int>(png.width);
        height = static_cast<int>(png.height);
        return Read::Done;
    };
    if (png.bands) {
        std::string why;
        if (decodeBands(png, pixels, facts, why)) return done();
        if (bandsIgnored) *bandsIgnored = why;
    }
    const size_t stride = static_cast<size_t>(png.width) * png.channels;
    const RawRows raw((stride + 1) * png.height);
    const Inflater inflater = newInflater();
    if (!inflater) {
        setError(error, "out of memory");
        return Read::Damaged;
    }
    size_t produced = 0;
    if (libdeflate_zlib_decompress(inflater.get(), png.stream, png.streamSize, raw.data(), raw.size,
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != raw.size) {
        setError(error, "damaged image data");
        return Read::Damaged;
    }
    const std::vector<uint8_t> zeros(stride, 0);
    pixels = Pixels::forOverwrite(static_cast<size_t>(png.width) * png.height);
    if (facts) *facts = PictureFacts(static_cast<int>(png.width), 0, static_cast<int>(png.height));
    if (!unfilterRows(raw.data(), png.height, stride, png.channels, zeros.data(), pixels.data(),
                      png.width, facts)) {
        setError(error, "unknown row filter");
        return Read::Damaged;
    }
    return done();
}

} // namespace

Read decode(const std::string& bytes, int& width, int& height, Pixels& pixels, std::string* error,
            std::string* bandsIgnored, PictureFacts* facts) {
    const Read read = decodeInto(bytes, width, height, pixels, error, bandsIgnored, facts);
    if (read == Read::Done && facts) facts->finish();
    // Rows a damaged stream never reached were not written: no one may see them.
    if (read != Read::Done) {
        pixels.clear();
        if (facts) *facts = PictureFacts();
    }
    return read;
}

std::string encode(const uint8_t* rows, int width, int height, int channels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Each row with the sub filter: flat game art becomes runs of zeros.
    std::vector<uint8_t> filtered((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows + static_cast<size_t>(y) * stride;
        uint8_t* out = filtered.data() + static_cast<size_t>(y) * (stride + 1);
        out[0] = 1;
        std::memcpy(out + 1, in, static_cast<size_t>(channels));
        // Differences wrap modulo 256, which decoding reverses: 5 after 250 is stored as 11, and
        // 250 + 11 wraps back to 5.
        for (size_t i = static_cast<size_t>(channels); i < stride; ++i)
            out[1 + i] = static_cast<uint8_t>(in[i] - in[i - static_cast<size_t>(channels)]);
    }
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> deflater(
        libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
    if (!deflater) return {};
    std::string compressed(libdeflate_zlib_compress_bound(deflater.get(), filtered.size()), '\0');
    const size_t n = libdeflate_zlib_compress(deflater.get(), filtered.data(), filtered.size(),
                                              compressed.data(), compressed.size());
    if (n == 0) return {};
    compressed.resize(n);

    std::string file(kSignature, 8);
    auto chunk = [&file](const char* type, const std::string& body) {
        putBe32(file, static_cast<uint32_t>(body.size()));
        // Marks where the type begins, so the checksum leaves out the length just written.
        const size_t start = file.size();
        file.append(type, 4);
        file += body;
        putBe32(file, libdeflate_crc32(0, file.data() + start, body.size() + 4));
    };
    std::string header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    header += static_cast<char>(8);                     // bits a channel
    header += static_cast<char>(channels == 4 ? 6 : 2); // RGBA or RGB
    header.append(3, '\0');                             // deflate, adaptive filters, no interlace
    chunk("IHDR", header);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return file;
}

} // namespace sol::png
