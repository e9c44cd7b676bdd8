#include "engine/render/TextureCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Threads.h"
#include "engine/render/PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace sol {
namespace {

// Larger than any picture the game ships; a garbage header must not make us allocate gigabytes.
constexpr uint32_t kMaxSide = 8192;
// Any one chunk (text, profiles) past this is damage, not art.
constexpr size_t kMaxChunk = 16 << 20;
// What a phone can give the pictures: one may take 16 MB decoded (2048 x 2048; the game's
// largest is the 2.4 MB of a 960 x 640 screen), all those the cache holds 128 MB (the whole
// pack takes 90 MB, one scene far less). A 261 KB file can say 8192 x 8192 and cost 550 MB.
// Both at one pixel a point: a picture of density k holds k * k times its pixels, and so may
// take k * k times as much.
constexpr size_t kMaxPictureBytes = 16u << 20;
constexpr size_t kMaxCacheBytes = 128u << 20;
constexpr size_t kMB = 1u << 20;
// Enough to keep a scene's pictures moving without crowding a shared machine.
constexpr size_t kMaxDecodeThreads = 8;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves a channel
// as it is and alpha 0 makes the whole pixel 0.
uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return static_cast<uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

void reportStandIn(const std::string& name, const std::string& why, int width, int height) {
    reportAssetProblem("picture \"%s\" is not a readable PNG: %s; shown as a %dx%d stand-in",
                       name.c_str(), why.c_str(), width, height);
}

// Undoes premultiply up to rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, though the
// source may have been 200. The clamp catches channels larger than their alpha.
uint8_t unpremultiply(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

} // namespace

std::shared_ptr<Image> decodePng(const std::string& bytes, std::string* error,
                                 std::string* bandsIgnored) {
    if (bytes.empty()) {
        setError(error, "empty file");
        return nullptr;
    }
    // The kinds the game ships (8-bit RGB and RGBA) through libdeflate; the rest by libspng.
    // Either way what is known of the pixels comes with them, worked out on this thread (and
    // the bands' own) as the rows are written.
    auto image = std::make_shared<Image>();
    Pixels pixels;
    PictureFacts facts;
    switch (png::decode(bytes, image->width, image->height, pixels, error, bandsIgnored, &facts)) {
    case png::Read::Done:
        image->setPixels(std::move(pixels), std::move(facts));
        return image;
    case png::Read::Damaged:
        return nullptr;
    case png::Read::NotHandled:
        break;
    }
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        setError(error, "out of memory");
        return nullptr;
    }
    spng_ctx* png = ctx.get();
    // A garbage header or chunk must not make us allocate gigabytes.
    spng_set_image_limits(png, kMaxSide, kMaxSide);
    spng_set_chunk_limits(png, kMaxChunk, kMaxChunk);
    spng_set_png_buffer(png, bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (const int e = spng_get_ihdr(png, &ihdr)) {
        setError(error, spng_strerror(e));
        return nullptr;
    }
    if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > kMaxSide || ihdr.height > kMaxSide) {
        setError(error, "unreasonable size " + std::to_string(ihdr.width) + "x" +
                            std::to_string(ihdr.height));
        return nullptr;
    }
    const int width = static_cast<int>(ihdr.width), height = static_cast<int>(ihdr.height);
    // RGBA bytes straight into the pixels (all of them, or an error), then premultiplied in
    // place, row by row.
    pixels = Pixels::forOverwrite(static_cast<size_t>(ihdr.width) * ihdr.height);
    if (const int e = spng_decode_image(png, pixels.data(), pixels.size() * 4, SPNG_FMT_RGBA8,
                                        SPNG_DECODE_TRNS)) {
        setError(error, spng_strerror(e));
        return nullptr;
    }
    facts = PictureFacts(width, 0, height);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels.data() + static_cast<size_t>(y) * ihdr.width;
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(row + x);
            row[x] = premultiply(p[0], p[1], p[2], p[3]);
        }
        facts.addRow(row);
    }
    facts.finish();
    image->width = width;
    image->height = height;
    image->setPixels(std::move(pixels), std::move(facts));
    return image;
}

// Width and height are written only on success, so a caller can preset fallbacks. The 24 bytes are
// the 8-byte signature, the chunk's length and type (4 each), then width at 16 and height at 20.
bool readPngSize(const std::string& bytes, int& width, int& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    const uint32_t w = be32(16), h = be32(20);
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
    Pixels pixels = Pixels::forOverwrite(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                (x / kSquare + y / kSquare) % 2 ? kBlack : kMagenta;
    PictureFacts facts = PictureFacts::of(pixels.data(), width, height);
    image->setPixels(std::move(pixels), std::move(facts));
    return image;
}

bool writePng(const std::string& path, int width, int height,
              std::span<const uint32_t> premultipliedArgb, std::string* error) {
    if (width <= 0 || height <= 0 ||
        premultipliedArgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        setError(error, "bad picture size");
        return false;
    }
    const bool opaque = std::all_of(premultipliedArgb.begin(), premultipliedArgb.end(),
                                    [](uint32_t px) { return px >> 24 == 0xff; });
    const size_t channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes(premultipliedArgb.size() * channels);
    uint8_t* to = bytes.data();
    if (opaque) {
        for (const uint32_t px : premultipliedArgb) {
            to[0] = static_cast<uint8_t>(px >> 16);
            to[1] = static_cast<uint8_t>(px >> 8);
            to[2] = static_cast<uint8_t>(px);
            to += 3;
        }
    } else {
        for (const uint32_t px : premultipliedArgb) {
            const uint32_t a = px >> 24;
            to[0] = unpremultiply(px >> 16 & 0xff, a);
            to[1] = unpremultiply(px >> 8 & 0xff, a);
            to[2] = unpremultiply(px & 0xff, a);
            to[3] = static_cast<uint8_t>(a);
            to += 4;
        }
    }
    const std::string encoded =
        png::encode(bytes.data(), width, height, static_cast<int>(channels));
    if (encoded.empty()) {
        setError(error, "cannot encode the picture");
        return false;
    }
    // Written aside, synced and renamed, so no reader, and no run after a kill, sees half a file.
    std::string why;
    if (!writeFileWhole(path, encoded, temporaryNameOf(path), true, &why)) {
        setError(error, why);
        return false;
    }
    return true;
}

std::string densityName(const std::string& name, int density) {
    if (density == 1) return name;
    const size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = name.size();
    return name.substr(0, dot) + "@" + std::to_string(density) + "x" + name.substr(dot);
}

TextureCache::TextureCache(const FileUtils& files) : files_(files) {
    alive_->cache = this;
}

TextureCache::~TextureCache() {
    std::lock_guard lock(alive_->mutex);
    alive_->cache = nullptr;
}

void TextureCache::setDensity(int density) {
    std::lock_guard lock(mutex_);
    density_ = std::clamp(density, 1, kMaxDensity);
    images_.clear();
}

int TextureCache::density() const {
    std::lock_guard lock(mutex_);
    return density_;
}

std::optional<std::string> TextureCache::readAtDensity(const std::string& name,
                                                       int& density) const {
    // A file the game wrote (its photo) is a capture of a frame drawn at our density.
    density = density_;
    if (std::filesystem::path(name).is_absolute()) return files_.readAsset(name);
    // Nearest first; between two as near, the finer one, which loses nothing when shrunk.
    std::vector<int> order;
    for (int d = kMaxDensity; d >= 1; --d)
        order.push_back(d);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return std::abs(a - density_) < std::abs(b - density_);
    });
    for (const int d : order) {
        auto bytes = files_.readAsset(densityName(name, d));
        if (!bytes) continue;
        if (d != density_)
            log("asset: picture \"%s\" has no %dx version; drawn from its %dx one", name.c_str(),
                density_, d);
        density = d;
        return bytes;
    }
    return std::nullopt;
}

std::shared_ptr<const Image> TextureCache::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    std::shared_ptr<Image> image;
    int density = 1;
    // Lower densities stand in only for a picture that is what was asked: neither a fallback
    // from another density nor a file named by its path (the photo, at the frame's density).
    bool fromPack = false;
    if (auto bytes = readAtDensity(name, density); !bytes) {
        reportAssetProblem("picture \"%s\" %s", name.c_str(), files_.missing(name).c_str());
    } else if (int width = kStandInSide * density, height = kStandInSide * density;
               !readPngSize(*bytes, width, height)) {
        std::string why;
        decodePng(*bytes, &why);
        if (why.empty()) why = "no size in its header";
        reportStandIn(name, why, width, height);
        image = makeStandIn(width, height);
    } else if (const auto failed = failures_->failedSize(name)) {
        // Reported when it first failed, maybe before the cache was last emptied.
        image = makeStandIn(failed->first, failed->second);
    } else if (const size_t decodedSize =
                   static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
               decodedSize > kMaxPictureBytes * density * density) {
        reportAssetProblem(
            "picture \"%s\" is %dx%d, %zu MB decoded, more than the %zu MB a picture "
            "may take; shown as a %dx%d stand-in",
            name.c_str(), width, height, decodedSize / kMB,
            kMaxPictureBytes * density * density / kMB, kStandInSide, kStandInSide);
        image = makeStandIn(kStandInSide, kStandInSide);
    } else if (heldBytes_ + decodedSize > kMaxCacheBytes * density_ * density_) {
        // Not remembered: once the cache is emptied for the next scene, there is room again.
        reportAssetProblem("picture \"%s\" (%dx%d) would take the pictures held past %zu MB; shown "
                           "as a %dx%d stand-in",
                           name.c_str(), width, height, kMaxCacheBytes * density_ * density_ / kMB,
                           kStandInSide, kStandInSide);
        return makeStandIn(kStandInSide, kStandInSide);
    } else {
        fromPack = density == density_ && !std::filesystem::path(name).is_absolute();
        heldBytes_ += decodedSize;
        image = std::make_shared<Image>();
        image->width = width;
        image->height = height;
        image->decodeLater([encoded = std::make_shared<const std::string>(std::move(*bytes)),
                            failures = failures_](Image& picture) {
            std::string why, bandsIgnored;
            auto decoded = decodePng(*encoded, &why, &bandsIgnored);
            if (!bandsIgnored.empty())
                log("asset: picture \"%s\" has a bands chunk that does not fit its image data "
                    "(%s); decoded whole",
                    picture.name.c_str(), bandsIgnored.c_str());
            if (decoded && decoded->width == picture.width && decoded->height == picture.height) {
                picture.takePixels(*decoded);
                return;
            }
            if (why.empty()) why = "its header and its pixels disagree on its size";
            reportStandIn(picture.name, why, picture.width, picture.height);
            failures->remember(picture.name, picture.width, picture.height);
            picture.takePixels(*makeStandIn(picture.width, picture.height));
            picture.standIn = true;
        });
    }
    if (image) {
        image->name = name;
        // A stand-in keeps the size in points of the picture it stands for.
        image->density = density;
        if (fromPack && density > 1)
            image->coarserFrom([alive = alive_, name, width = image->width, height = image->height,
                                density](int d) -> std::shared_ptr<const Image> {
                std::lock_guard guard(alive->mutex);
                if (!alive->cache) return nullptr;
                return alive->cache->readCoarser(name, d, width, height, density);
            });
    }
    // Failures are remembered too, so a broken picture is reported once.
    images_[name] = image;
    return image;
}

std::shared_ptr<const Image> TextureCache::readCoarser(const std::string& name, int d, int width,
                                                       int height, int ofDensity) {
    std::lock_guard lock(mutex_);
    const std::string key = std::to_string(d) + "x " + name;
    {
        std::lock_guard failed(failures_->mutex);
        if (failures_->coarser.contains(key)) return nullptr;
    }
    auto bytes = files_.readAsset(densityName(name, d));
    int w = 0, h = 0;
    // Only the same picture: a size in points that differs would move what is drawn.
    if (!bytes) return nullptr;
    if (!readPngSize(*bytes, w, h)) {
        log("asset: picture \"%s\" at %dx is not a readable PNG: no size in its header; drawn "
            "from its %dx one",
            name.c_str(), d, ofDensity);
        std::lock_guard failed(failures_->mutex);
        failures_->coarser.insert(key);
        return nullptr;
    }
    if (w * ofDensity != width * d || h * ofDensity != height * d) return nullptr;
    const size_t decodedSize = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // Past the cache's share the picture is drawn from its own density, as it always could be.
    if (heldBytes_ + decodedSize > kMaxCacheBytes * density_ * density_) return nullptr;
    heldBytes_ += decodedSize;
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->density = d;
    image->name = name;
    image->decodeLater([encoded = std::make_shared<const std::string>(std::move(*bytes)),
                        failures = failures_, key, d, ofDensity](Image& picture) {
        std::string why;
        auto decoded = decodePng(*encoded, &why);
        if (decoded && decoded->width == picture.width && decoded->height == picture.height) {
            picture.takePixels(*decoded);
            return;
        }
        if (why.empty()) why = "its header and its pixels disagree on its size";
        log("asset: picture \"%s\" at %dx is not a readable PNG: %s; drawn from its %dx one",
            picture.name.c_str(), d, why.c_str(), ofDensity);
        {
            std::lock_guard failed(failures->mutex);
            failures->coarser.insert(key);
        }
        // Never sampled (PictureDensity.cpp passes stand-ins over); its pixels keep it whole.
        picture.takePixels(*makeStandIn(picture.width, picture.height));
        picture.standIn = true;
    });
    return image;
}

void TextureCache::removeAll() {
    std::lock_guard lock(mutex_);
    // Known failures stay, so emptying the cache between scenes does not repeat their lines.
    std::erase_if(images_, [](const auto& entry) {
        return entry.second != nullptr && !(!entry.second->pending() && entry.second->standIn);
    });
    heldBytes_ = 0; // what stays is stand-ins and names not found
}

size_t TextureCache::size() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [name, image] : images_) {
        if (image && (image->pending() || !image->standIn)) ++n;
    }
    return n;
}

std::optional<std::pair<int, int>> TextureCache::Failures::failedSize(const std::string& name) {
    std::lock_guard lock(mutex);
    if (auto it = sizes.find(name); it != sizes.end()) return it->second;
    return std::nullopt;
}

void TextureCache::Failures::remember(const std::string& name, int width, int height) {
    std::lock_guard lock(mutex);
    sizes.emplace(name, std::pair{width, height});
}

void decodeAll(const std::vector<const Image*>& images) {
    std::vector<const Image*> pending;
    for (const Image* image : images)
        if (image && image->pending()) pending.push_back(image);
    const size_t threads =
        kThreads
            ? std::min<size_t>({pending.size(), std::max(1u, std::thread::hardware_concurrency()),
                                kMaxDecodeThreads})
            : 1;
    if (threads <= 1) {
        for (const Image* image : pending)
            image->decode();
        return;
    }
    // The largest first, so one big picture does not finish last on its own.
    std::sort(pending.begin(), pending.end(), [](const Image* a, const Image* b) {
        return static_cast<int64_t>(a->width) * a->height >
               static_cast<int64_t>(b->width) * b->height;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < pending.size(); i = next++)
            pending[i]->decode();
    };
#if SOL_THREADS
    std::vector<std::jthread> helpers;
    for (size_t i = 1; i < threads; ++i)
        helpers.emplace_back(work);
#endif
    work();
}

} // namespace sol
