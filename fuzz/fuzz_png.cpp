// Bytes as a picture: decoding gives a whole picture or nothing with a reason; a bands chunk
// believed gives the very pixels the picture has without it.
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzWorld.h"

#include <cstring>

namespace {

// The file without its bands chunks (chunk checksums were checked by the decoding before).
std::string withoutBands(const std::string& file) {
    std::string out = file.substr(0, 8);
    for (size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
        const size_t n = static_cast<size_t>(p[0]) << 24 | static_cast<size_t>(p[1]) << 16 |
                         static_cast<size_t>(p[2]) << 8 | p[3];
        if (n > file.size() - at - 12) break;
        if (std::memcmp(p + 4, sol::png::kBandsChunk, 4) != 0) out.append(file, at, 12 + n);
        at += 12 + n;
    }
    return out;
}

// Decoded by the bands, the same as decoded whole.
void checkBands(const std::string& file) {
    using lagovine::fuzz::broken;
    int w = 0, h = 0;
    sol::Pixels pixels;
    std::string ignored;
    const sol::png::Read read = sol::png::decode(file, w, h, pixels, nullptr, &ignored);
    if (read != sol::png::Read::Done && !pixels.empty())
        broken("a picture that does not decode hands back no pixels");
    if (read != sol::png::Read::Done || !ignored.empty()) return;
    const std::string plain = withoutBands(file);
    if (plain.size() == file.size()) return; // no bands chunk
    int pw = 0, ph = 0;
    sol::Pixels whole;
    if (sol::png::decode(plain, pw, ph, whole, nullptr) != sol::png::Read::Done || pw != w ||
        ph != h || whole != pixels)
        broken("a bands chunk believed gives the pixels the picture has without it");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    std::string why;
    const std::string bytes = text(data, size);
    checkBands(bytes);
    const auto image = sol::decodePng(bytes, &why);
    if (!image) {
        if (why.empty()) broken("a picture that does not decode says why");
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() !=
            static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
        broken("a decoded picture has all its pixels");
    }
    // What drawing is told of the pixels is what they are, whichever way they were decoded.
    if (!image->factsKnown() ||
        *image->facts() != sol::PictureFacts::of(image->pixels.data(), image->width, image->height))
        broken("a decoded picture arrives knowing its runs");
    // Premultiplied: no channel above its alpha (nor left unwritten, which the sanitizer
    // builds mark as no premultiplied pixel can be).
    for (const uint32_t px : image->pixels) {
        const uint32_t a = px >> 24;
        if ((px >> 16 & 0xff) > a || (px >> 8 & 0xff) > a || (px & 0xff) > a) {
            broken("decoded pixels are premultiplied");
        }
    }
    return 0;
}
