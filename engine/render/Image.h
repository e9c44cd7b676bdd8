// A picture: premultiplied ARGB32 pixels (pixman's a8r8g8b8), rows top to bottom.
#pragma once

#include "engine/core/Geometry.h"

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

private:
    struct Later {
        std::once_flag once;
        std::function<void(Image&)> fill;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Later> later_;
};

} // namespace sol
