// The software renderer: draws scenes into an a8r8g8b8 framebuffer with its own span loops. Design
// coordinates (origin bottom left, y up) are stretched onto the framebuffer (origin top left).
#pragma once

#include "engine/platform/Director.h"
#include "engine/render/Canvas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// pixman's image type, kept out of this header.
using pixman_image_t = union pixman_image;

namespace sol {

class Renderer final : public Canvas, public FrameRenderer {
public:
    // A framebuffer of width x height pixels showing a design area of the same size.
    explicit Renderer(int width = 960, int height = 640);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears, then draws what the director shows now: the scene to draw in drawing order
    // (visible nodes only), then the black of a running fade.
    void drawFrame(const Director& director) override;

    // The design area mapped onto the framebuffer (exact fit).
    void setDesignSize(Size design) { design_ = design; }
    [[nodiscard]] Size designSize() const { return design_; }

    // Starts a new frame: fills the framebuffer with opaque argb and forgets pictures unused
    // for a while.
    void beginFrame(uint32_t argb = 0xff000000);
    void drawImage(const Image& image, const Rect& src, const Affine& world, uint8_t opacity,
                   Color3 tint, BlendMode blend = BlendMode::Normal) override;
    // Black over the whole picture with the given alpha (the fade between scenes).
    void fillBlack(uint8_t alpha);

    // Premultiplied native-endian 0xAARRGGBB, rows top to bottom.
    [[nodiscard]] const uint32_t* pixels() const { return framebuffer_.data(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] uint32_t pixel(int x, int y) const {
        return framebuffer_[static_cast<size_t>(y) * width_ + x];
    }
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    // What drawing needs to know of a picture, worked out once while it is in use.
    struct PictureFacts {
        const uint32_t* sourceData = nullptr; // to notice a different picture at a reused address
        int width = 0, height = 0;
        std::string name;
        bool opaque = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // the smallest box holding every visible pixel
        std::vector<std::pair<int, int>> rows; // each row's visible columns [first, last)
        uint64_t lastUsed = 0;
    };
    const PictureFacts& factsOf(const Image& image);
    void startFrame();
    void clearIfPending();

    int width_, height_;
    Size design_;
    std::vector<uint32_t> framebuffer_;
    pixman_image_t* target_ = nullptr;
    std::map<const Image*, PictureFacts> facts_;
    const Scene* lastScene_ = nullptr; // the scene last drawn, to notice a new one
    bool clearPending_ = false;        // drawFrame's clear, not done yet
    uint64_t frame_ = 0;
};

} // namespace sol
