#include "engine/render/Renderer.h"

#include "engine/render/Compose.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace sol {
namespace {

// Frames what we know of a picture is kept unused before it is dropped.
constexpr uint64_t kKeepFrames = 90;
// What a frame shows where nothing is drawn.
constexpr uint32_t kClearColor = 0xff000000;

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

// Gathers the pictures a frame would draw that still wait to be decoded.
class PendingPictures final : public Canvas {
public:
    void drawImage(const Image& image, const Rect&, const Affine&, uint8_t opacity, Color3,
                   BlendMode) override {
        if (opacity > 0 && image.pending() && (images.empty() || images.back() != &image))
            images.push_back(&image);
    }
    std::vector<const Image*> images;
};

bool nearInteger(double v) {
    return std::abs(v - std::round(v)) < 1e-4;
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
    startFrame();
    std::fill(framebuffer_.begin(), framebuffer_.end(), argb);
    clearPending_ = false;
}

void Renderer::startFrame() {
    ++frame_;
    std::erase_if(
        facts_, [this](const auto& entry) { return entry.second.lastUsed + kKeepFrames < frame_; });
}

void Renderer::clearIfPending() {
    if (!clearPending_) return;
    std::fill(framebuffer_.begin(), framebuffer_.end(), kClearColor);
    clearPending_ = false;
}

void Renderer::drawFrame(const Director& director) {
    Scene* scene = director.sceneToDraw();
    const std::vector<Node*> order = scene ? Director::drawOrder(*scene) : std::vector<Node*>{};
    // A new scene's pictures are decoded together, across cores, before its first frame;
    // pictures that turn up later decode as they are first drawn.
    if (scene != lastScene_) {
        lastScene_ = scene;
        PendingPictures pending;
        for (Node* node : order)
            if (node->isVisibleInTree())
                node->draw(pending, node->nodeToWorldTransform(), node->displayedOpacity(),
                           node->displayedColor());
        decodeAll(pending.images);
    }
    // The clear waits for the first picture drawn: an opaque one over the whole frame (a
    // scene's background) makes it needless.
    startFrame();
    clearPending_ = true;
    for (Node* node : order) {
        if (!node->isVisibleInTree()) continue;
        node->draw(*this, node->nodeToWorldTransform(), node->displayedOpacity(),
                   node->displayedColor());
    }
    clearIfPending();
    fillBlack(director.fadeBlack());
}

void Renderer::fillBlack(uint8_t alpha) {
    if (alpha == 0 || !target_) return;
    clearIfPending();
    const pixman_color_t black = color16(0, 0, 0, alpha);
    const pixman_rectangle16_t all{0, 0, static_cast<uint16_t>(width_),
                                   static_cast<uint16_t>(height_)};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, target_, &black, 1, &all);
}

void Renderer::drawImage(const Image& image, const Rect& src, const Affine& world, uint8_t opacity,
                         Color3 tint, BlendMode blend) {
    if (opacity == 0) return;
    image.decode();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return;
    // The source rectangle in whole pixels of the picture.
    const int x0 = std::clamp(static_cast<int>(std::lround(src.minX())), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(std::lround(src.maxX())), x0, image.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(src.minY())), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(std::lround(src.maxY())), y0, image.height);
    if (x0 == x1 || y0 == y1) return;

    // Picture pixels (y down, from the rectangle's corner) -> local units (y up, from the
    // rectangle's bottom left) -> world -> framebuffer pixels (y down).
    const Map toLocal{1, 0, 0, -1, x0 - src.minX(), src.maxY() - y0};
    const double sx = width_ / std::max(1.0, static_cast<double>(design_.width));
    const double sy = height_ / std::max(1.0, static_cast<double>(design_.height));
    const Map toPixels{sx, 0, 0, -sy, 0, static_cast<double>(height_)};
    const Map m = toPixels * Map::of(world) * toLocal;
    const double det = m.det();
    if (std::abs(det) < 1e-12) return;

    // Transparent margins are never sampled: outside the box every tap is transparent anyway,
    // so drawing the box alone gives the same pixels.
    const PictureFacts& facts = factsOf(image);
    const int cx0 = std::max(x0, facts.x0), cx1 = std::min(x1, facts.x1);
    const int cy0 = std::max(y0, facts.y0), cy1 = std::min(y1, facts.y1);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const compose::Picture picture{image.pixels.data() + static_cast<size_t>(cy0) * image.width +
                                       cx0,
                                   image.width, cx1 - cx0, cy1 - cy0};
    const int offX = cx0 - x0, offY = cy0 - y0; // the box's corner in rectangle pixels
    const compose::Paint paint =
        compose::Paint::of(tint.r, tint.g, tint.b, opacity, blend == BlendMode::Additive);

    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearInteger(m.tx) && nearInteger(m.ty)) {
        const int left = static_cast<int>(std::lround(m.tx)) + offX;
        const int top = static_cast<int>(std::lround(m.ty)) + offY;
        const int fx0 = std::max(0, left), fx1 = std::min(width_, left + picture.width);
        const int fy0 = std::max(0, top), fy1 = std::min(height_, top + picture.height);
        if (fx0 >= fx1 || fy0 >= fy1) return;
        const bool coversAll = fx0 == 0 && fy0 == 0 && fx1 == width_ && fy1 == height_;
        if (coversAll && facts.opaque && paint.unchanged() && !paint.additive)
            clearPending_ = false; // every pixel is overwritten
        else
            clearIfPending();
        // Each row copies only its visible columns: a transparent pixel changes nothing.
        for (int y = fy0; y < fy1; ++y) {
            const auto& [first, last] = facts.rows[static_cast<size_t>(y - top + cy0)];
            const int from = std::max(fx0, left + first - cx0);
            const int to = std::min(fx1, left + last - cx0);
            if (from >= to) continue;
            compose::copyRow(framebuffer_.data() + static_cast<size_t>(y) * width_ + from,
                             picture.pixels + static_cast<size_t>(y - top) * picture.stride +
                                 (from - left),
                             to - from, paint, facts.opaque);
        }
        return;
    }

    // Rows the box can touch; each row then finds its own span from the sample coordinates.
    double minY = 1e9, maxY = -1e9;
    for (const auto& [u, v] : {std::pair{offX, offY}, std::pair{cx1 - x0, offY},
                               std::pair{offX, cy1 - y0}, std::pair{cx1 - x0, cy1 - y0}}) {
        const double py = m.b * u + m.d * v + m.ty;
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const int fy0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -2.0))) - 1);
    const int fy1 = std::min(height_, static_cast<int>(std::ceil(std::min(maxY, 1e6))) + 1);
    clearIfPending();

    // Framebuffer pixel centres -> box pixels, less half a pixel for the bilinear taps.
    const double inv = 1.0 / det;
    const double ia = m.d * inv, ic = -m.c * inv, ib = -m.b * inv, id = m.a * inv;
    const double itx = (m.c * m.ty - m.d * m.tx) * inv - offX - 0.5;
    const double ity = (m.b * m.tx - m.a * m.ty) * inv - offY - 0.5;
    constexpr double kOne = 65536;
    // Steps of eight pixels must fit 32 bits: a picture shrunk below 1/256 is not drawn.
    constexpr double kMaxStep = 256 * kOne;
    if (std::abs(ia) * kOne >= kMaxStep || std::abs(ib) * kOne >= kMaxStep) return;
    const auto du = static_cast<int32_t>(std::lround(ia * kOne));
    const auto dv = static_cast<int32_t>(std::lround(ib * kOne));
    // Unturned, a framebuffer row samples two picture rows throughout, so only their visible
    // columns need sampling.
    const bool upright = dv == 0 && ic == 0;
    for (int y = fy0; y < fy1; ++y) {
        const double cy = y + 0.5;
        const double u = ia * 0.5 + ic * cy + itx, v = ib * 0.5 + id * cy + ity;
        if (std::abs(u) > 1e9 || std::abs(v) > 1e9) continue;
        const int64_t fu = std::llround(u * kOne), fv = std::llround(v * kOne);
        int visibleX0 = 0, visibleX1 = picture.width;
        if (upright) {
            visibleX0 = picture.width;
            visibleX1 = 0;
            for (const int64_t row : {fv >> 16, (fv >> 16) + 1}) {
                if (row < 0 || row >= picture.height) continue;
                const auto& [first, last] = facts.rows[static_cast<size_t>(row + cy0)];
                if (first >= last) continue;
                visibleX0 = std::min(visibleX0, first - cx0);
                visibleX1 = std::max(visibleX1, last - cx0);
            }
        }
        compose::affineRow(framebuffer_.data() + static_cast<size_t>(y) * width_, width_, picture,
                           fu, fv, du, dv, paint, visibleX0, visibleX1);
    }
}

const Renderer::PictureFacts& Renderer::factsOf(const Image& image) {
    auto it = facts_.find(&image);
    if (it != facts_.end() && it->second.sourceData == image.pixels.data() &&
        it->second.width == image.width && it->second.height == image.height &&
        it->second.name == image.name) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    PictureFacts facts;
    facts.sourceData = image.pixels.data();
    facts.width = image.width;
    facts.height = image.height;
    facts.name = image.name;
    facts.opaque = true;
    facts.x0 = image.width;
    facts.y0 = image.height;
    facts.rows.resize(static_cast<size_t>(image.height));
    facts.lastUsed = frame_;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        int first = 0;
        while (first < image.width && row[first] == 0)
            ++first;
        if (first == image.width) {
            facts.opaque = false;
            continue;
        }
        int last = image.width;
        while (row[last - 1] == 0)
            --last;
        facts.rows[static_cast<size_t>(y)] = {first, last};
        facts.x0 = std::min(facts.x0, first);
        facts.x1 = std::max(facts.x1, last);
        facts.y0 = std::min(facts.y0, y);
        facts.y1 = y + 1;
        facts.opaque = facts.opaque && std::all_of(row, row + image.width,
                                                   [](uint32_t px) { return px >> 24 == 0xff; });
    }
    return facts_.insert_or_assign(&image, std::move(facts)).first->second;
}

bool Renderer::savePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, framebuffer_, error);
}

} // namespace sol
