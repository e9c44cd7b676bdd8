#include "engine/render/TextureCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace sol {
namespace {

// Larger than any picture the game ships; a garbage header must not make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

uint8_t unpremultiply(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

} // namespace

std::shared_ptr<Image> decodePng(const std::string& bytes, std::string* error) {
    if (bytes.empty()) {
        setError(error, "empty file");
        return nullptr;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        setError(error, png.message);
        png_image_free(&png);
        return nullptr;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        setError(error, "unreasonable size " + std::to_string(png.width) + "x" +
                            std::to_string(png.height));
        png_image_free(&png);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        setError(error, png.message);
        png_image_free(&png);
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<size_t>(png.width) * png.height);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        image->pixels[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    png_image_free(&png);
    return image;
}

bool readPngSize(const std::string& bytes, int& width, int& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<png_uint_32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    const png_uint_32 w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<Image> makeStandIn(int width, int height) {
    constexpr int kSquare = 8;
    constexpr uint32_t kMagenta = 0xffff00ff, kBlack = 0xff000000;
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->standIn = true;
    image->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->pixels[static_cast<size_t>(y) * width + x] =
                (x / kSquare + y / kSquare) % 2 ? kBlack : kMagenta;
    return image;
}

bool writePng(const std::string& path, int width, int height,
              const std::vector<uint32_t>& premultipliedArgb, std::string* error) {
    if (width <= 0 || height <= 0 ||
        premultipliedArgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        setError(error, "bad picture size");
        return false;
    }
    std::vector<uint8_t> rgba(premultipliedArgb.size() * 4);
    for (size_t i = 0; i < premultipliedArgb.size(); ++i) {
        const uint32_t px = premultipliedArgb[i];
        const uint32_t a = px >> 24;
        rgba[i * 4 + 0] = unpremultiply(px >> 16 & 0xff, a);
        rgba[i * 4 + 1] = unpremultiply(px >> 8 & 0xff, a);
        rgba[i * 4 + 2] = unpremultiply(px & 0xff, a);
        rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        setError(error, png.message);
        return false;
    }
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, rgba.data(), 0, nullptr)) {
        setError(error, png.message);
        return false;
    }
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(encoded.data()),
                  static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            setError(error, "cannot write " + temp);
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        setError(error, "cannot rename to " + path + ": " + ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<const Image> TextureCache::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    std::shared_ptr<Image> image;
    if (const auto bytes = files_.readAsset(name); !bytes) {
        reportAssetProblem("picture \"%s\" not found", name.c_str());
    } else {
        std::string why;
        image = decodePng(*bytes, &why);
        if (!image) {
            int width = kStandInSide, height = kStandInSide;
            readPngSize(*bytes, width, height);
            reportAssetProblem("picture \"%s\" is not a readable PNG: %s; shown as a %dx%d "
                               "stand-in",
                               name.c_str(), why.c_str(), width, height);
            image = makeStandIn(width, height);
        }
        image->name = name;
    }
    // Failures are remembered too, so a broken picture is reported once.
    images_[name] = image;
    return image;
}

void TextureCache::removeAll() {
    std::lock_guard lock(mutex_);
    // Known failures stay, so emptying the cache between scenes does not repeat their lines.
    std::erase_if(images_, [](const auto& entry) {
        return entry.second != nullptr && !entry.second->standIn;
    });
}

size_t TextureCache::size() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [name, image] : images_) {
        if (image && !image->standIn) ++n;
    }
    return n;
}

} // namespace sol
