#include "engine/render/Renderer.h"

#include "engine/render/DrawCompare.h"
#include "engine/render/PictureDensity.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorkerPool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include <utility>

namespace sol {
namespace {

// What a frame shows where nothing is drawn.
constexpr uint32_t kClearColor = 0xff000000;
// Damage from this many pixels on is composed in bands across the workers; less is not worth
// waking them.
constexpr int64_t kBandedPixels = 96 * 1024;
// Rows of one band: small enough that the workers share a frame evenly.
constexpr int kBandRows = 2 * DamageGrid::kTile;
// A flat narrower than this in the frame is sampled with what is beside it.
constexpr int kLeastFill = 32;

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

// Gathers the pictures a frame would sample that still wait to be decoded.
class PendingPictures final : public Canvas {
public:
    PendingPictures(double sx, double sy, bool lowerDensities)
        : sx_(sx), sy_(sy), lowerDensities_(lowerDensities) {}
    void drawImage(const Image& drawn, const Rect&, const Affine& world, uint8_t opacity, Color3,
                   BlendMode) override {
        const Image& image = lowerDensities_
                                 ? pictureToSample(drawn, pixelsPerPoint(world, sx_, sy_), false)
                                 : drawn;
        if (opacity > 0 && image.pending() && (images.empty() || images.back() != &image))
            images.push_back(&image);
    }
    std::vector<const Image*> images;

private:
    double sx_, sy_;
    bool lowerDensities_;
};

// Pixels of one colour, sixteen at a time from a block of them: a copy of a constant size
// the compiler makes vector stores of (it does not vectorise a fill loop at -O2).
void fillRow(uint32_t* to, int n, uint32_t color) {
    uint32_t block[16];
    std::fill(std::begin(block), std::end(block), color);
    int i = 0;
    for (; i + 16 <= n; i += 16)
        std::memcpy(to + i, block, sizeof block);
    std::fill(to + i, to + std::max(i, n), color);
}

bool nearInteger(double v) {
    return std::abs(v - std::round(v)) < 1e-4;
}

} // namespace

Renderer::Renderer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      design_(static_cast<float>(width_), static_cast<float>(height_)),
      framebuffer_(static_cast<size_t>(width_) * height_, kClearColor) {
    // One thread of the caller's and up to three more: past four bands the frame's memory,
    // not the loops, sets the pace.
#ifdef __EMSCRIPTEN__
    workers_ = 0; // the browser build has no threads
#else
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    workers_ = std::clamp(cores - 1, 0, 3);
#endif
}

Renderer::~Renderer() = default;

void Renderer::setWorkers(int threads) {
    threads = std::max(0, threads);
    if (threads == workers_) return;
    workers_ = threads;
    pool_.reset();
}

void Renderer::setBandTaking(bool on) {
    bandTaking_ = on;
    if (pool_) pool_->setTaking(on);
}

void Renderer::beginFrame(uint32_t argb) {
    startFrame();
    std::fill(framebuffer_.begin(), framebuffer_.end(), argb);
    damageAll_ = true;
}

void Renderer::startFrame() {
    ++frame_;
}

void Renderer::drawFrame(const Director& director) {
    Scene* scene = director.sceneToDraw();
    // The same scene, no node in it counting a change since it was recorded, the same fade and
    // design size, and every picture as it was: this frame is the one kept. (The check records
    // and compares the frame anyway, to prove it.)
    const bool unchanged = scene && scene == lastScene_ && !damageAll_ && design_ == lastDesign_ &&
                           director.scenesStarted() == recordedScenes_ &&
                           scene->drawVersion() == recordedVersion_ &&
                           director.fadeBlack() == now_.fade && picturesKept();
    if (unchanged && !checkDamage_) {
        damage_.clear();
        ++stats_.frames;
        stats_.fullPixels += static_cast<uint64_t>(width_) * height_;
        return;
    }
    const std::vector<Node*> order = scene ? Director::drawOrder(*scene) : std::vector<Node*>{};
    // A new scene's pictures are decoded together, across cores, before its first frame;
    // pictures that turn up later decode as they are first drawn.
    if (scene != lastScene_) {
        lastScene_ = scene;
        damageAll_ = true;
        PendingPictures pending(frameScaleX(), frameScaleY(), lowerDensities_);
        for (Node* node : order)
            if (node->isVisibleInTree())
                node->draw(pending, node->nodeToWorldTransform(), node->displayedOpacity(),
                           node->displayedColor());
        decodeAll(pending.images);
    }
    if (design_ != lastDesign_) {
        lastDesign_ = design_;
        damageAll_ = true;
    }
    startFrame();
    std::swap(before_, now_);
    recordedScenes_ = director.scenesStarted();
    recordedVersion_ = scene ? scene->drawVersion() : 0;
    record(scene, order);
    now_.fade = director.fadeBlack();

    grid_.reset(width_, height_);
    if (damageAll_ || now_.fade != before_.fade)
        grid_.addAll();
    else
        findDamage();
    damageAll_ = false;
    damage_ = grid_.rects();
    findCovers();
    drawnPixels_.store(0, std::memory_order_relaxed);
    compose(damage_, framebuffer_.data());

    ++stats_.frames;
    stats_.drawnPixels += drawnPixels_.load(std::memory_order_relaxed);
    stats_.fullPixels += static_cast<uint64_t>(width_) * height_;
    for (const PixelRect& r : damage_)
        stats_.composedPixels += static_cast<uint64_t>(r.area());
    if (checkDamage_) {
        if (unchanged && !damage_.empty() && damageMiss_.empty())
            damageMiss_ = "the frame changed though its scene counted no change since the last: " +
                          firstChange();
        check();
    }
}

void Renderer::compose(const std::vector<PixelRect>& rects, uint32_t* target) {
    int64_t pixels = 0;
    for (const PixelRect& r : rects)
        pixels += r.area();
    bandSeconds_.clear();
    if (workers_ == 0 || pixels < kBandedPixels) {
        for (const PixelRect& r : rects)
            composeRect(r, target);
        return;
    }
    if (!pool_) {
        pool_ = std::make_unique<WorkerPool>(workers_);
        pool_->setTaking(bandTaking_);
    }
    // Bands of whole rows that hold damage, top to bottom; each band's pixels are its own. The
    // pool deals them out in turn, so each thread's share lies all over the damage.
    bands_.clear();
    for (int y = 0; y < height_; y += kBandRows) {
        const PixelRect rows{0, y, width_, std::min(height_, y + kBandRows)};
        if (std::any_of(rects.begin(), rects.end(),
                        [&](const PixelRect& r) { return r.overlaps(rows); }))
            bands_.push_back(rows);
    }
    pool_->run(static_cast<int>(bands_.size()), [&](int band, int) {
        for (const PixelRect& r : rects) {
            const PixelRect part = r.intersect(bands_[static_cast<size_t>(band)]);
            if (!part.empty()) composeRect(part, target);
        }
    });
    bandSeconds_ = pool_->seconds();
}

// Draws the frame's record inside clip only: the clear and each draw only where no later
// opaque picture covers them (Covers.cpp).
void Renderer::composeRect(const PixelRect& clip, uint32_t* target) const {
    Covers covers;
    const size_t count = coversOver(clip, covers);
    Parts parts;
    for (size_t k = 0, n = visibleParts(clip, covers.data(), count, -1, parts); k < n; ++k)
        fill(parts[k], target, kClearColor);
    uint64_t drawn = 0;
    for (size_t i = 0; i < now_.draws.size(); ++i) {
        const Draw& draw = now_.draws[i];
        const size_t n = visibleParts(draw.box.intersect(clip), covers.data(), count,
                                      static_cast<int64_t>(i), parts);
        for (size_t k = 0; k < n; ++k) {
            composeDraw(draw, parts[k], target);
            drawn += static_cast<uint64_t>(parts[k].area());
        }
    }
    drawnPixels_.fetch_add(drawn, std::memory_order_relaxed);
    fade(clip, target, now_.fade);
}

void Renderer::fill(const PixelRect& clip, uint32_t* target, uint32_t argb) const {
    for (int y = clip.y0; y < clip.y1; ++y) {
        uint32_t* row = target + static_cast<size_t>(y) * width_;
        fillRow(row + clip.x0, clip.x1 - clip.x0, argb);
    }
}

void Renderer::fade(const PixelRect& clip, uint32_t* target, uint8_t alpha) const {
    if (alpha == 0 || clip.empty()) return;
    // An image of the clip alone: bands composed at once never share one.
    pixman_image_t* part = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, clip.x1 - clip.x0, clip.y1 - clip.y0,
        target + static_cast<size_t>(clip.y0) * width_ + clip.x0, width_ * 4);
    if (!part) return;
    const pixman_color_t black = color16(0, 0, 0, alpha);
    const pixman_rectangle16_t all{0, 0, static_cast<uint16_t>(clip.x1 - clip.x0),
                                   static_cast<uint16_t>(clip.y1 - clip.y0)};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, part, &black, 1, &all);
    pixman_image_unref(part);
}

void Renderer::fillBlack(uint8_t alpha) {
    fade({0, 0, width_, height_}, framebuffer_.data(), alpha);
    damageAll_ = true;
}

void Renderer::drawImage(const Image& image, const Rect& src, const Affine& world, uint8_t opacity,
                         Color3 tint, BlendMode blend) {
    if (opacity == 0) return;
    Draw draw;
    draw.image = &image;
    // The picture itself, or the same at a lower density of the pack when the draw shrinks it.
    draw.sampled =
        lowerDensities_
            ? &pictureToSample(image, pixelsPerPoint(world, frameScaleX(), frameScaleY()), true)
            : &image;
    const Image& sampled = *draw.sampled;
    draw.src = src;
    draw.world = world;
    draw.opacity = opacity;
    draw.tint = tint;
    draw.blend = blend;
    if (recording_ && !beforeFound_) {
        drawnBefore_ = findBefore(recordingNode_, beforeGuess_);
        beforeFound_ = true;
    }
    if (recording_ && drawnBefore_ && drawsTaken_ < drawnBefore_->count) {
        // Asked as the same node's draw at this place last frame: it composes the same way.
        const Draw& old = before_.draws[drawnBefore_->first + drawsTaken_++];
        if (old.image == &image && old.data == sampled.pixels.data() && !sampled.pending() &&
            old.imageWidth == sampled.width && old.imageHeight == sampled.height &&
            sameRect(old.src, src) && sameAffine(old.world, world) && old.opacity == opacity &&
            old.tint == tint && old.blend == blend) {
            now_.draws.push_back(old);
            now_.draws.back().reused = true;
            return;
        }
    }
    if (!prepare(draw)) return;
    if (recording_) {
        now_.draws.push_back(draw);
        return;
    }
    composeDraw(draw, {0, 0, width_, height_}, framebuffer_.data());
    damageAll_ = true;
}

// Works out how a draw composes and the frame pixels it can touch; false when it draws nothing.
bool Renderer::prepare(Draw& draw) {
    const Image& image = *draw.sampled;
    image.decode();
    draw.data = image.pixels.data();
    draw.imageWidth = image.width;
    draw.imageHeight = image.height;
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return false;
    const Rect& src = draw.src;
    // The source rectangle in whole pixels of the picture (src is in its points).
    const double density = std::max(1, image.density);
    const double srcX0 = src.minX() * density, srcX1 = src.maxX() * density;
    const double srcY0 = src.minY() * density, srcY1 = src.maxY() * density;
    const int x0 = std::clamp(static_cast<int>(std::lround(srcX0)), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(std::lround(srcX1)), x0, image.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(srcY0)), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(std::lround(srcY1)), y0, image.height);
    if (x0 == x1 || y0 == y1) return false;

    // Picture pixels (y down, from the rectangle's corner) -> local units (points, y up, from
    // the rectangle's bottom left) -> world -> framebuffer pixels (y down). A picture of the
    // frame's density drawn at scale 1 maps pixel for pixel.
    const double point = 1 / density;
    const Map toLocal{point, 0, 0, -point, (x0 - srcX0) * point, (srcY1 - y0) * point};
    const Map toPixels{frameScaleX(), 0, 0, -frameScaleY(), 0, static_cast<double>(height_)};
    const Map m = toPixels * Map::of(draw.world) * toLocal;
    const double det = m.det();
    if (std::abs(det) < 1e-12) return false;

    // Transparent margins are never sampled: outside the box every tap is transparent anyway,
    // so drawing the box alone gives the same pixels.
    const std::shared_ptr<const PictureFacts>& known = image.facts();
    const PictureFacts& facts = *known;
    const int cx0 = std::max(x0, facts.x0), cx1 = std::min(x1, facts.x1);
    const int cy0 = std::max(y0, facts.y0), cy1 = std::min(y1, facts.y1);
    if (cx0 >= cx1 || cy0 >= cy1) return false;
    draw.facts = known;
    draw.cx0 = cx0;
    draw.cy0 = cy0;
    draw.picture = {image.pixels.data() + static_cast<size_t>(cy0) * image.width + cx0, image.width,
                    cx1 - cx0, cy1 - cy0};
    const int offX = cx0 - x0, offY = cy0 - y0; // the box's corner in rectangle pixels
    draw.paint = compose::Paint::of(draw.tint.r, draw.tint.g, draw.tint.b, draw.opacity,
                                    draw.blend == BlendMode::Additive);
    const PixelRect frame{0, 0, width_, height_};

    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearInteger(m.tx) && nearInteger(m.ty)) {
        draw.copy = true;
        draw.left = static_cast<int>(std::lround(m.tx)) + offX;
        draw.top = static_cast<int>(std::lround(m.ty)) + offY;
        draw.box = PixelRect{draw.left, draw.top, draw.left + draw.picture.width,
                             draw.top + draw.picture.height}
                       .intersect(frame);
        findCoversOf(draw);
        return !draw.box.empty();
    }

    // Rows the box can touch; each row then finds its own span from the sample coordinates.
    // Columns: a sample touches the picture within a picture pixel of its box.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& [u, v] : {std::pair{offX, offY}, std::pair{cx1 - x0, offY},
                               std::pair{offX, cy1 - y0}, std::pair{cx1 - x0, cy1 - y0}}) {
        const double py = m.b * u + m.d * v + m.ty;
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    for (const auto& [u, v] :
         {std::pair{offX - 1, offY - 1}, std::pair{cx1 - x0 + 1, offY - 1},
          std::pair{offX - 1, cy1 - y0 + 1}, std::pair{cx1 - x0 + 1, cy1 - y0 + 1}}) {
        const double px = m.a * u + m.c * v + m.tx;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
    }
    const int fy0 = std::max(0, static_cast<int>(std::floor(std::max(minY, -2.0))) - 1);
    const int fy1 = std::min(height_, static_cast<int>(std::ceil(std::min(maxY, 1e6))) + 1);
    const int fx0 = std::max(0, static_cast<int>(std::floor(std::max(minX, -2.0))) - 1);
    const int fx1 = std::min(width_, static_cast<int>(std::ceil(std::min(maxX, 1e6))) + 1);
    draw.box = {fx0, fy0, fx1, fy1};
    if (draw.box.empty()) return false;

    // Framebuffer pixel centres -> box pixels, less half a pixel for the bilinear taps.
    const double inv = 1.0 / det;
    draw.ia = m.d * inv;
    draw.ic = -m.c * inv;
    draw.ib = -m.b * inv;
    draw.id = m.a * inv;
    draw.itx = (m.c * m.ty - m.d * m.tx) * inv - offX - 0.5;
    draw.ity = (m.b * m.tx - m.a * m.ty) * inv - offY - 0.5;
    constexpr double kOne = 65536;
    // Steps of eight pixels must fit 32 bits: a picture shrunk below 1/256 is not drawn.
    constexpr double kMaxStep = 256 * kOne;
    if (std::abs(draw.ia) * kOne >= kMaxStep || std::abs(draw.ib) * kOne >= kMaxStep) return false;
    draw.du = static_cast<int32_t>(std::lround(draw.ia * kOne));
    draw.dv = static_cast<int32_t>(std::lround(draw.ib * kOne));
    // Unturned, a framebuffer row samples two picture rows throughout, so only their visible
    // columns need sampling.
    draw.upright = draw.dv == 0 && draw.ic == 0;
    // The sampled picture takes in the clear column or row just outside its box on each side
    // where the drawn rectangle has one: taps there read clear pixels, as taps outside the
    // picture count, so no row needs its edges sampled with checked taps (the slow part of
    // small turned pictures such as particles). The box stays as worked out above.
    const int left = cx0 > x0 ? 1 : 0, top = cy0 > y0 ? 1 : 0;
    const int right = cx1 < x1 ? 1 : 0, bottom = cy1 < y1 ? 1 : 0;
    draw.cx0 -= left;
    draw.cy0 -= top;
    draw.picture = {image.pixels.data() + static_cast<size_t>(draw.cy0) * image.width + draw.cx0,
                    image.width, cx1 - cx0 + left + right, cy1 - cy0 + top + bottom};
    draw.itx += left;
    draw.ity += top;
    findCoversOf(draw);
    return true;
}

void Renderer::composeDraw(const Draw& draw, const PixelRect& clip, uint32_t* target) const {
    const PixelRect area = draw.box.intersect(clip);
    if (area.empty()) return;
    const compose::Picture& picture = draw.picture;
    const PictureFacts& facts = *draw.facts;
    const bool plain = loops_ == compose::Loop::Portable;
    if (draw.copy && plain) {
        // The general loop at whole pixels: each sample is the pixel itself.
        for (int y = area.y0; y < area.y1; ++y)
            compose::affineRowUsing(compose::Loop::Portable,
                                    target + static_cast<size_t>(y) * width_ + area.x0,
                                    area.x1 - area.x0, picture, int64_t{area.x0 - draw.left} << 16,
                                    int64_t{y - draw.top} << 16, 1 << 16, 0, draw.paint);
        return;
    }
    const bool fills = draw.paint.unchanged() && !draw.paint.additive;
    if (draw.copy) {
        // Row by row, run by run: opaque runs are copied (when the paint leaves them be),
        // clear ones jumped, the rest blended. (Filling a copy's flats took longer than copying
        // them: a patterned background's rows broke into many short pieces.)
        const int shift = draw.left - draw.cx0; // picture column to frame column
        for (int y = area.y0; y < area.y1; ++y) {
            const auto row = static_cast<size_t>(y - draw.top + draw.cy0);
            uint32_t* to = target + static_cast<size_t>(y) * width_;
            const uint32_t* from =
                picture.pixels + static_cast<size_t>(y - draw.top) * picture.stride;
            for (uint32_t i = facts.rowRuns[row]; i < facts.rowRuns[row + 1]; ++i) {
                const PictureFacts::Run& run = facts.runs[i];
                const int x0 = std::max(area.x0, run.from + shift);
                const int x1 = std::min(area.x1, run.to + shift);
                if (x0 < x1)
                    compose::copyRowUsing(loops_, to + x0, from + (x0 - draw.left), x1 - x0,
                                          draw.paint, run.opaque);
            }
        }
        return;
    }
    for (int y = area.y0; y < area.y1; ++y) {
        if (!draw.upright || plain || !fills) {
            composeSampledRow(draw, y, area.x0, area.x1, target);
            continue;
        }
        // Upright and unchanged: where both picture rows are one colour across, every pixel
        // whose taps lie there is that colour, and is filled with it.
        int64_t fu = 0, fv = 0;
        if (!rowStart(draw, y, fu, fv)) continue;
        const int64_t r = fv >> 16;
        struct Fill {
            int x0, x1;
            uint32_t color;
        };
        std::array<Fill, 16> spans;
        size_t n = 0;
        if (r >= 0 && r + 1 < picture.height) {
            const auto above = static_cast<size_t>(r + draw.cy0), below = above + 1;
            uint32_t i = facts.rowFlats[above], j = facts.rowFlats[below];
            while (i < facts.rowFlats[above + 1] && j < facts.rowFlats[below + 1] &&
                   n < spans.size()) {
                const auto [from0, to0] = facts.flats[i];
                const auto [from1, to1] = facts.flats[j];
                const uint32_t color = draw.data[above * static_cast<size_t>(draw.imageWidth) +
                                                 static_cast<size_t>(from0)];
                // Within the draw's picture: past its edges taps read nothing.
                const int from = std::max({from0, from1, draw.cx0}) - draw.cx0;
                const int to = std::min({to0, to1, draw.cx0 + picture.width}) - draw.cx0;
                if (to - from >= 2 &&
                    color == draw.data[below * static_cast<size_t>(draw.imageWidth) +
                                       static_cast<size_t>(from1)]) {
                    int x0 = area.x0, x1 = area.x1;
                    samplesWithin(fu, draw.du, int64_t{from} << 16, (int64_t{to - 1} << 16) - 1, x0,
                                  x1);
                    if (x1 - x0 >= kLeastFill) spans[n++] = {x0, x1, color};
                }
                (to0 < to1 ? i : j)++;
            }
        }
        if (draw.du < 0) std::reverse(spans.begin(), spans.begin() + static_cast<ptrdiff_t>(n));
        uint32_t* row = target + static_cast<size_t>(y) * width_;
        int x = area.x0;
        for (size_t k = 0; k < n; ++k) {
            composeSampledRow(draw, y, x, spans[k].x0, target);
            fillRow(row + spans[k].x0, spans[k].x1 - spans[k].x0, spans[k].color);
            x = spans[k].x1;
        }
        composeSampledRow(draw, y, x, area.x1, target);
    }
}

// Pixels [x0, x1) of a sampled draw's row y.
void Renderer::composeSampledRow(const Draw& draw, int y, int x0, int x1, uint32_t* target) const {
    if (x0 >= x1) return;
    const compose::Picture& picture = draw.picture;
    const PictureFacts& facts = *draw.facts;
    const bool plain = loops_ == compose::Loop::Portable;
    {
        // The row's samples from its first pixel, stepped on to where the clip starts: the
        // same coordinates, so the same pixels, as a row drawn whole.
        int64_t fu = 0, fv = 0;
        if (!rowStart(draw, y, fu, fv)) return;
        compose::Columns columns{0, picture.width};
        if (!draw.upright && !plain) {
            // Picture row y is row y + cy0 of the image, column x its column x + cx0.
            columns.rows = facts.rows.data() + draw.cy0;
            columns.rowShift = -draw.cx0;
        }
        if (draw.upright && !plain) {
            // Visible where either row is, opaque where both are.
            columns = {picture.width, 0, 0, picture.width};
            for (const int64_t row : {fv >> 16, (fv >> 16) + 1}) {
                if (row < 0 || row >= picture.height) {
                    columns.opaqueX1 = 0;
                    continue;
                }
                const auto at = static_cast<size_t>(row + draw.cy0);
                const auto& [first, last] = facts.rows[at];
                const auto& [opaqueFrom, opaqueTo] = facts.opaqueRows[at];
                columns.opaqueX0 = std::max(columns.opaqueX0, opaqueFrom - draw.cx0);
                columns.opaqueX1 = std::min(columns.opaqueX1, opaqueTo - draw.cx0);
                if (first >= last) continue;
                columns.visibleX0 = std::min(columns.visibleX0, first - draw.cx0);
                columns.visibleX1 = std::max(columns.visibleX1, last - draw.cx0);
            }
        }
        compose::affineRowUsing(loops_, target + static_cast<size_t>(y) * width_ + x0, x1 - x0,
                                picture, fu + int64_t{x0} * draw.du, fv + int64_t{x0} * draw.dv,
                                draw.du, draw.dv, draw.paint, columns);
    }
}

bool Renderer::savePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, framebuffer_, error);
}

} // namespace sol
