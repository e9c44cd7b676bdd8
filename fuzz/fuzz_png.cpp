// Bytes as a picture: decoding gives a whole picture or nothing with a reason.
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    std::string why;
    const auto image = sol::decodePng(text(data, size), &why);
    if (!image) {
        if (why.empty()) broken("a picture that does not decode says why");
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() !=
            static_cast<size_t>(image->width) * static_cast<size_t>(image->height)) {
        broken("a decoded picture has all its pixels");
    }
    // Premultiplied: no channel above its alpha.
    for (const uint32_t px : image->pixels) {
        const uint32_t a = px >> 24;
        if ((px >> 16 & 0xff) > a || (px >> 8 & 0xff) > a || (px & 0xff) > a) {
            broken("decoded pixels are premultiplied");
        }
    }
    return 0;
}
