// A picture: premultiplied ARGB32 pixels (pixman's a8r8g8b8), rows top to bottom.
#pragma once

#include "engine/core/Geometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sol {

struct Image {
    int width = 0; // in pixels
    int height = 0;
    // Pixels per design point: a picture built for a screen of twice the design's pixels has
    // twice the pixels each way and the same size in points.
    int density = 1;
    // width * height, premultiplied alpha; empty while a picture read lazily waits to be drawn.
    std::vector<uint32_t> pixels;
    std::string name;     // the asset name it was loaded from, for logs and tests
    bool standIn = false; // drawn in place of a picture that could not be decoded

    // In design points: a node showing the whole picture unscaled is this big.
    [[nodiscard]] Size size() const {
        return {static_cast<float>(width) / static_cast<float>(density),
                static_cast<float>(height) / static_cast<float>(density)};
    }
    // The whole picture as a source rectangle, in its points.
    [[nodiscard]] Rect bounds() const {
        const Size points = size();
        return {0, 0, points.width, points.height};
    }

    // A picture known by its header alone: fill decodes it on first need, from any thread.
    void decodeLater(std::function<void(Image&)> fill) {
        later_ = std::make_shared<Later>();
        later_->fill = std::move(fill);
    }
    // True until the pixels of a picture read lazily are there.
    [[nodiscard]] bool pending() const {
        return later_ && !later_->done.load(std::memory_order_acquire);
    }
    // Fills the pixels if they are still to come; once, however many threads ask.
    void decode() const {
        if (!pending()) return;
        Later& later = *later_;
        std::call_once(later.once, [&] {
            // The picture was made writable by whoever made it lazy; only its pixels change.
            later.fill(const_cast<Image&>(*this));
            later.fill = nullptr;
            later.done.store(true, std::memory_order_release);
        });
    }

    // The same picture at a lower density of the pack (1 up to density - 1), for draws that
    // shrink it: nullptr where the pack has none of the same size in points. How it is read
    // is the texture cache's (coarserFrom); each density is asked for once and kept with this
    // picture, so what a draw samples never changes while the picture lives.
    [[nodiscard]] const Image* coarser(int atDensity) const {
        if (!coarser_ || atDensity < 1 || atDensity >= density ||
            atDensity > static_cast<int>(Coarser::kSlots))
            return nullptr;
        Coarser& c = *coarser_;
        std::lock_guard lock(c.mutex);
        const auto slot = static_cast<size_t>(atDensity - 1);
        if (!c.asked[slot]) {
            c.asked[slot] = true;
            c.at[slot] = c.read(atDensity);
        }
        return c.at[slot].get();
    }
    [[nodiscard]] bool hasCoarser() const { return coarser_ != nullptr; }
    void coarserFrom(std::function<std::shared_ptr<const Image>(int atDensity)> read) {
        coarser_ = std::make_shared<Coarser>();
        coarser_->read = std::move(read);
    }

private:
    struct Coarser {
        static constexpr size_t kSlots = 2; // densities 1 and 2 below a picture of 3
        std::mutex mutex;
        std::function<std::shared_ptr<const Image>(int)> read;
        std::array<std::shared_ptr<const Image>, kSlots> at;
        std::array<bool, kSlots> asked{};
    };
    std::shared_ptr<Coarser> coarser_;
    struct Later {
        std::once_flag once;
        std::function<void(Image&)> fill;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Later> later_;
};

} // namespace sol
