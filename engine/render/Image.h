// A picture: premultiplied ARGB32 pixels (pixman's a8r8g8b8), rows top to bottom.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/PictureFacts.h"
#include "engine/render/Pixels.h"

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
    Pixels pixels;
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

    // Pixels together with what is known of them (PictureFacts.h), as a decoder makes them.
    void setPixels(Pixels decoded, PictureFacts facts) {
        pixels = std::move(decoded);
        setFacts(std::move(facts));
    }
    // The pixels of another picture of the same size, and what is known of them.
    void takePixels(Image& from) {
        pixels = std::move(from.pixels);
        facts_ = std::move(from.facts_);
        factsOf_ = from.factsOf_;
    }
    // What drawing needs to know of the pixels: given with them by whoever decoded them (on
    // the decoding thread, before the picture is published), or worked out here when first
    // asked for pixels set any other way or replaced since. Asked by the thread that draws,
    // after decode(); the pointer stays valid for as long as whoever holds it.
    [[nodiscard]] const std::shared_ptr<const PictureFacts>& facts() const {
        // Pixels short of the size (none yet) are known as no rows at all.
        const bool whole =
            width > 0 && height > 0 &&
            pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height);
        const int rows = whole ? height : 0;
        if (!facts_ || factsOf_ != pixels.data() || facts_->width != width ||
            facts_->height != rows)
            setFacts(PictureFacts::of(pixels.data(), width, rows));
        return facts_;
    }

    // Whether what is known of the pixels is there already, as a decoded picture's is.
    [[nodiscard]] bool factsKnown() const {
        return facts_ && factsOf_ == pixels.data() && facts_->width == width &&
               facts_->height == height;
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
    void setFacts(PictureFacts facts) const {
        facts_ = std::make_shared<const PictureFacts>(std::move(facts));
        factsOf_ = pixels.data();
    }
    mutable std::shared_ptr<const PictureFacts> facts_;
    mutable const uint32_t* factsOf_ = nullptr; // the storage facts_ was worked out for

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
