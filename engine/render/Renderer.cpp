#include "engine/render/Renderer.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace sol {
namespace {

// Tinted copies made in one frame before falling back to the two-pass tint, so particles
// whose colour changes every frame do not flood the cache.
constexpr int kNewTintsPerFrame = 64;
// Frames a tinted copy or what we know of a picture may go unused before it is dropped.
constexpr uint64_t kTintKeepFrames = 90;

struct ImageRef {
    pixman_image_t* p = nullptr;
    explicit ImageRef(pixman_image_t* image) : p(image) {}
    ~ImageRef() {
        if (p) pixman_image_unref(p);
    }
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
};

// Double-precision affine map in the same layout as sol::Affine.
struct Map {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Map of(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
    Map operator*(const Map& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] double det() const { return a * d - b * c; }
};

pixman_color_t color16(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto w = [](uint8_t v) { return static_cast<uint16_t>(v * 257); };
    return {w(r), w(g), w(b), w(a)};
}

bool nearInteger(double v) {
    return std::abs(v - std::round(v)) < 1e-4;
}

uint8_t mul255(int a, int b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

} // namespace

Renderer::Renderer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      design_(static_cast<float>(width_), static_cast<float>(height_)),
      framebuffer_(static_cast<size_t>(width_) * height_, 0xff000000) {
    target_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, framebuffer_.data(), width_ * 4);
}

Renderer::~Renderer() {
    if (target_) pixman_image_unref(target_);
}

void Renderer::beginFrame(uint32_t argb) {
    std::fill(framebuffer_.begin(), framebuffer_.end(), argb);
    ++frame_;
    newTintsThisFrame_ = 0;
    std::erase_if(tints_, [this](const auto& entry) {
        return entry.second.lastUsed + kTintKeepFrames < frame_;
    });
    std::erase_if(facts_, [this](const auto& entry) {
        return entry.second.lastUsed + kTintKeepFrames < frame_;
    });
}

void Renderer::drawFrame(const Director& director) {
    beginFrame();
    if (Scene* scene = director.sceneToDraw()) {
        for (Node* node : Director::drawOrder(*scene)) {
            if (!node->isVisibleInTree()) continue;
            node->draw(*this, node->nodeToWorldTransform(), node->displayedOpacity(),
                       node->displayedColor());
        }
    }
    fillBlack(director.fadeBlack());
}

void Renderer::fillBlack(uint8_t alpha) {
    if (alpha == 0 || !target_) return;
    const pixman_color_t black = color16(0, 0, 0, alpha);
    const pixman_rectangle16_t all{0, 0, static_cast<uint16_t>(width_),
                                   static_cast<uint16_t>(height_)};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, target_, &black, 1, &all);
}

const std::vector<uint32_t>* Renderer::tinted(const Image& image, Color3 tint) {
    const uint32_t key = static_cast<uint32_t>(tint.r) << 16 | tint.g << 8 | tint.b;
    auto it = tints_.find({&image, key});
    if (it != tints_.end()) {
        TintedCopy& copy = it->second;
        if (copy.sourceData == image.pixels.data() && copy.width == image.width &&
            copy.height == image.height && copy.name == image.name) {
            copy.lastUsed = frame_;
            return &copy.pixels;
        }
        tints_.erase(it);
    }
    if (newTintsThisFrame_ >= kNewTintsPerFrame) return nullptr;
    ++newTintsThisFrame_;
    TintedCopy copy{image.pixels.data(), image.width, image.height, image.name, {}, frame_};
    copy.pixels.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t px = image.pixels[i];
        copy.pixels[i] = (px & 0xff000000) | uint32_t{mul255(px >> 16 & 0xff, tint.r)} << 16 |
                         uint32_t{mul255(px >> 8 & 0xff, tint.g)} << 8 | mul255(px & 0xff, tint.b);
    }
    return &tints_.insert_or_assign({&image, key}, std::move(copy)).first->second.pixels;
}

void Renderer::drawImage(const Image& image, const Rect& src, const Affine& world, uint8_t opacity,
                         Color3 tint, BlendMode blend) {
    if (!target_ || opacity == 0 || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return;
    // The source rectangle in whole pixels of the picture.
    const int x0 = std::clamp(static_cast<int>(std::lround(src.minX())), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(std::lround(src.maxX())), x0, image.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(src.minY())), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(std::lround(src.maxY())), y0, image.height);
    const int sw = x1 - x0, sh = y1 - y0;
    if (sw == 0 || sh == 0) return;

    // Picture pixels (y down, from the rectangle's corner) -> local units (y up, from the
    // rectangle's bottom left) -> world -> framebuffer pixels (y down).
    const Map toLocal{1, 0, 0, -1, x0 - src.minX(), src.maxY() - y0};
    const double sx = width_ / std::max(1.0, static_cast<double>(design_.width));
    const double sy = height_ / std::max(1.0, static_cast<double>(design_.height));
    const Map toPixels{sx, 0, 0, -sy, 0, static_cast<double>(height_)};
    const Map m = toPixels * Map::of(world) * toLocal;
    const double det = m.det();
    if (std::abs(det) < 1e-12) return;

    double minX = m.tx, maxX = m.tx, minY = m.ty, maxY = m.ty;
    for (const auto& [u, v] : {std::pair{sw, 0}, std::pair{0, sh}, std::pair{sw, sh}}) {
        const double px = m.a * u + m.c * v + m.tx, py = m.b * u + m.d * v + m.ty;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const int dx0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -1.0))) - 1);
    const int dy0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -1.0))) - 1);
    const int dx1 = std::min(width_, static_cast<int>(std::ceil(std::min(maxX, 1e6))) + 1);
    const int dy1 = std::min(height_, static_cast<int>(std::ceil(std::min(maxY, 1e6))) + 1);
    if (dx0 >= dx1 || dy0 >= dy1) return;

    const bool white = tint == Color3{};
    const std::vector<uint32_t>* pixels = white ? &image.pixels : tinted(image, tint);
    // Past the frame's budget of new tinted copies, tint in two exact passes instead.
    const bool twoPass = pixels == nullptr;
    if (twoPass) pixels = &image.pixels;

    const bool plainCopy =
        m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearInteger(m.tx) && nearInteger(m.ty);
    // An opaque picture copied as it is skips blending altogether.
    const bool copyOnly =
        plainCopy && opacity == 255 && !twoPass && blend == BlendMode::Normal && isOpaque(image);
    auto* first =
        const_cast<uint32_t*>(pixels->data()) + static_cast<size_t>(y0) * image.width + x0;
    ImageRef source(pixman_image_create_bits(copyOnly ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, sw, sh,
                                             first, image.width * 4));
    if (!source.p) return;
    int shiftX = 0, shiftY = 0; // source coordinates minus framebuffer coordinates
    if (plainCopy) {
        shiftX = -static_cast<int>(std::lround(m.tx));
        shiftY = -static_cast<int>(std::lround(m.ty));
    } else {
        const double inv = 1.0 / det;
        pixman_f_transform f{};
        f.m[0][0] = m.d * inv;
        f.m[0][1] = -m.c * inv;
        f.m[0][2] = (m.c * m.ty - m.d * m.tx) * inv;
        f.m[1][0] = -m.b * inv;
        f.m[1][1] = m.a * inv;
        f.m[1][2] = (m.b * m.tx - m.a * m.ty) * inv;
        f.m[2][2] = 1;
        pixman_transform t;
        if (!pixman_transform_from_pixman_f_transform(&t, &f)) return;
        pixman_image_set_transform(source.p, &t);
        pixman_image_set_filter(source.p, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }

    // A turned picture fills only part of its bounding box; bands that follow its outline
    // spare pixman the empty corners, which it would otherwise sample one by one.
    boxes_.clear();
    if (m.b == 0 && m.c == 0) {
        boxes_.push_back({dx0, dy0, dx1, dy1});
    } else {
        const double cx[4] = {m.tx, m.a * sw + m.tx, m.a * sw + m.c * sh + m.tx, m.c * sh + m.tx};
        const double cy[4] = {m.ty, m.b * sw + m.ty, m.b * sw + m.d * sh + m.ty, m.d * sh + m.ty};
        constexpr int kBand = 16;
        for (int by = dy0; by < dy1; by += kBand) {
            const double top = by - 1.0, bottom = std::min(by + kBand, dy1) + 1.0;
            double lo = 1e9, hi = -1e9;
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                double ya = cy[i], yb = cy[j], xa = cx[i], xb = cx[j];
                if (ya > yb) {
                    std::swap(ya, yb);
                    std::swap(xa, xb);
                }
                if (yb < top || ya > bottom) continue;
                if (yb - ya < 1e-9) {
                    lo = std::min({lo, xa, xb});
                    hi = std::max({hi, xa, xb});
                    continue;
                }
                for (const double y : {std::max(ya, top), std::min(yb, bottom)}) {
                    const double x = xa + (xb - xa) * (y - ya) / (yb - ya);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            const int bx0 = std::max(dx0, static_cast<int>(std::floor(lo)) - 1);
            const int bx1 = std::min(dx1, static_cast<int>(std::ceil(hi)) + 1);
            if (bx0 < bx1) boxes_.push_back({bx0, by, bx1, std::min(by + kBand, dy1)});
        }
    }
    auto composite = [&](pixman_op_t op, pixman_image_t* from, pixman_image_t* mask) {
        for (const Box& b : boxes_)
            pixman_image_composite32(op, from, mask, target_, b.x0 + shiftX, b.y0 + shiftY, 0, 0,
                                     b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    };

    if (!twoPass) {
        ImageRef mask(nullptr);
        if (opacity < 255) {
            const pixman_color_t alpha = color16(0, 0, 0, opacity);
            mask.p = pixman_image_create_solid_fill(&alpha);
        }
        composite(blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, source.p, mask.p);
        return;
    }
    // dest * (1 - alpha * opacity), then + picture * tint * opacity, channel by channel.
    const pixman_color_t tintColor =
        color16(mul255(tint.r, opacity), mul255(tint.g, opacity), mul255(tint.b, opacity), opacity);
    ImageRef tintMask(pixman_image_create_solid_fill(&tintColor));
    if (!tintMask.p) return;
    pixman_image_set_component_alpha(tintMask.p, 1);
    if (blend == BlendMode::Normal) {
        ImageRef alphaMask(nullptr);
        if (opacity < 255) {
            const pixman_color_t alpha = color16(0, 0, 0, opacity);
            alphaMask.p = pixman_image_create_solid_fill(&alpha);
        }
        composite(PIXMAN_OP_OUT_REVERSE, source.p, alphaMask.p);
    }
    composite(PIXMAN_OP_ADD, source.p, tintMask.p);
}

bool Renderer::isOpaque(const Image& image) {
    auto it = facts_.find(&image);
    if (it != facts_.end() && it->second.sourceData == image.pixels.data() &&
        it->second.width == image.width && it->second.height == image.height &&
        it->second.name == image.name) {
        it->second.lastUsed = frame_;
        return it->second.opaque;
    }
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](uint32_t px) { return px >> 24 == 0xff; });
    facts_.insert_or_assign(&image, PictureFacts{image.pixels.data(), image.width, image.height,
                                                 image.name, opaque, frame_});
    return opaque;
}

bool Renderer::savePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, framebuffer_, error);
}

} // namespace sol
