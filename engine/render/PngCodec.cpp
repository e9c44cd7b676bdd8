/*
 * Reads and writes 8-bit RGB and RGBA PNGs held in memory, with libdeflate doing the compression
 * and the checksums. Decoding walks the chunks once, inflates the image data in one go, then
 * undoes each row's filter from the top down and packs it into premultiplied ARGB words. Files
 * outside this narrow kind come back as NotHandled with no error text, while Damaged goes with a
 * message. Encoding takes the reverse path but leaves alpha alone: its input bytes are stored as
 * they are, not un-premultiplied. Nothing is shared between calls.
 */
#include "engine/render/PngCodec.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sol::png {
namespace {

// As the general decoder's limits: a garbage header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 8192;
// Besides bounding a chunk, this keeps the 32-bit sum length + 4 in decode from wrapping round.
constexpr size_t kMaxChunk = 1u << 31;
// libdeflate's fast end; its level 1 beats zlib's in both speed and size.
constexpr int kLevel = 1;
// The array has a ninth byte, the terminating zero, so its users pass a length of 8 themselves.
const char kSignature[] = "\x89PNG\r\n\x1a\n";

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

// Undoes one row's filter in place; prior is the row above, already unfiltered (or zeros).
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t n, size_t bpp) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        // Must run left to right, since each byte adds the already restored one a pixel before it.
        // The first pixel has no left neighbour and stays as stored.
        for (size_t i = bpp; i < n; ++i)
            row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < n; ++i)
            row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<uint8_t>(row[i] + prior[i] / 2);
        // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping at 256 first.
        for (size_t i = bpp; i < n; ++i)
            row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] + prior[i]) / 2);
        return true;
    case 4:
        // With nothing to the left, a and c count as zero and the Paeth choice always comes to the
        // byte above, so a plain addition does.
        for (size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        for (size_t i = bpp; i < n; ++i)
            row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
        return true;
    default:
        return false;
    }
}

// Adding 127 rounds to nearest: 255 at alpha 128 gives 32767 / 255 = 128. Alpha 255 leaves a
// channel unchanged and alpha 0 clears it.
uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

} // namespace

// Width and height are set only on success, but pixels may already be resized and partly filled
// when a bad row filter ends the work.
Read decode(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
            std::string* error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // 25 bytes is a whole IHDR chunk: length, type, 13 bytes of body and checksum.
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return Read::NotHandled;
    uint32_t w = 0, h = 0;
    size_t channels = 0;
    std::string joined; // the IDAT chunks' data when there are several
    const unsigned char* idat = nullptr;
    size_t idatSize = 0;
    bool ended = false;
    for (size_t at = 8; at < size && !ended;) {
        if (size - at < 12) {
            setError(error, "truncated chunk");
            return Read::Damaged;
        }
        const uint32_t length = be32(data + at);
        // The subtraction cannot underflow, as at least 12 bytes are known to remain. Passing this
        // test keeps the body and its checksum inside the buffer.
        if (length > kMaxChunk || length > size - at - 12) {
            setError(error, "truncated chunk");
            return Read::Damaged;
        }
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        // The checksum covers the type and the body but not the length field.
        if (libdeflate_crc32(0, type, length + 4) != be32(body + length)) {
            setError(error, "chunk checksum mismatch");
            return Read::Damaged;
        }
        const bool first = at == 8;
        at += 12 + static_cast<size_t>(length);
        // Refuses both a file that starts with another chunk and one with a second IHDR further
        // on.
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) return Read::NotHandled;
        if (first) {
            if (length != 13) return Read::NotHandled;
            w = be32(body);
            h = be32(body + 4);
            const uint8_t depth = body[8], colour = body[9], method = body[10], filter = body[11],
                          interlace = body[12];
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || depth != 8 ||
                (colour != 2 && colour != 6) || method != 0 || filter != 0 || interlace != 0)
                return Read::NotHandled;
            channels = colour == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!idat) {
                idat = body;
                idatSize = length;
            } else {
                // A lone IDAT is inflated straight from the input; only a second one causes a
                // copy, which starts with the first one's data.
                if (joined.empty()) joined.assign(reinterpret_cast<const char*>(idat), idatSize);
                joined.append(reinterpret_cast<const char*>(body), length);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || !(type[0] & 0x20)) {
            // A transparent colour, or a critical chunk we do not know: the general decoder's.
            return Read::NotHandled;
        }
    }
    if (!idat || !ended) {
        setError(error, idat ? "no end chunk: cut short" : "no image data");
        return Read::Damaged;
    }
    if (!joined.empty()) {
        idat = reinterpret_cast<const unsigned char*>(joined.data());
        idatSize = joined.size();
    }
    const size_t stride = static_cast<size_t>(w) * channels;
    // Each row carries one filter byte ahead of its pixels. At the largest size allowed, RGBA
    // needs about 268 million bytes here.
    std::vector<uint8_t> raw((stride + 1) * h);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        inflater(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) {
        setError(error, "out of memory");
        return Read::Damaged;
    }
    size_t produced = 0;
    // Since libdeflate reports success for a stream shorter than the buffer when given somewhere
    // to store the size, the count has to be compared too.
    if (libdeflate_zlib_decompress(inflater.get(), idat, idatSize, raw.data(), raw.size(),
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != raw.size()) {
        setError(error, "damaged image data");
        return Read::Damaged;
    }
    const std::vector<uint8_t> zeros(stride, 0);
    pixels.resize(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = raw.data() + y * (stride + 1) + 1;
        // The row above is read from raw, where it is unfiltered but not premultiplied, as the
        // filters require.
        const uint8_t* prior = y ? row - stride - 1 : zeros.data();
        if (!unfilter(row[-1], row, prior, stride, channels)) {
            setError(error, "unknown row filter");
            return Read::Damaged;
        }
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * w;
        if (channels == 4) {
            for (uint32_t x = 0; x < w; ++x, row += 4)
                out[x] = premultiply(row[0], row[1], row[2], row[3]);
        } else {
            for (uint32_t x = 0; x < w; ++x, row += 3)
                out[x] = 0xff000000u | static_cast<uint32_t>(row[0]) << 16 |
                         static_cast<uint32_t>(row[1]) << 8 | row[2];
        }
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return Read::Done;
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
