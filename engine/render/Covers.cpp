// Which pixels of a frame's large copies later opaque draws write over whole, so the copies
// leave them: worked out once a frame, before its rectangles are composed.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace sol {
namespace {

// A copy's row leaves a stretch that later opaque copies write over only from this many
// pixels on: with a narrower gap the row took longer than whole (measured at 1920 pixels), the
// memory streams of a whole copy being the fastest there are.
constexpr int kWorthLeaving = 512;

} // namespace

// For each large copy of the frame's record, the later draws that copy opaque pixels, unchanged,
// over a large part of it, or sample an opaque picture upright over it (a photo drawn shrunk):
// where they do, what the copy writes is replaced whole (the last such draw over a pixel writes it
// itself), so the copy leaves those pixels be. Worked out once a frame that composes anything,
// before its rectangles (or bands) are; the plain loops look at none.
void Renderer::findCovers() {
    constexpr int64_t kLargeCopy = 32 * 1024, kLargeCover = 16 * 1024;
    constexpr size_t kMostCovers = 8;
    coverFirst_.clear();
    covers_.clear();
    insides_.clear();
    if (loops_ == compose::Loop::Portable || damage_.empty()) return;
    const std::vector<Draw>& draws = now_.draws;
    // Where upright opaque pictures write every pixel whatever lies under them: a draw before
    // one whose part of a rectangle lies all inside it is not composed there.
    for (size_t j = 0; j < draws.size(); ++j) {
        const Draw& d = draws[j];
        if (!scaledCover(d) || !d.paint.unchanged() || d.paint.additive) continue;
        PixelRect inside{0, 0, 0, 0};
        for (int y = d.box.y0; y < d.box.y1; ++y) {
            const auto [x0, x1] = scaledInside(d, y);
            if (x0 >= x1) continue;
            if (inside.empty()) inside = {x0, y, x1, y + 1};
            inside.y1 = y + 1;
        }
        if (inside.area() >= kLargeCover) insides_.emplace_back(static_cast<uint32_t>(j), inside);
    }
    coverFirst_.reserve(draws.size() + 1);
    coverFirst_.push_back(0);
    for (size_t i = 0; i < draws.size(); ++i) {
        const Draw& under = draws[i];
        if (under.copy && under.box.area() >= kLargeCopy) {
            const size_t first = covers_.size();
            for (size_t j = i + 1; j < draws.size() && covers_.size() - first < kMostCovers; ++j) {
                const Draw& d = draws[j];
                const bool opaqueCopy = d.copy && d.facts->widestOpaque >= kWorthLeaving &&
                                        d.facts->opaquePixels >= kLargeCover;
                if ((opaqueCopy || scaledCover(d)) && d.paint.unchanged() && !d.paint.additive &&
                    d.box.intersect(under.box).area() >= kLargeCover)
                    covers_.push_back(static_cast<uint32_t>(j));
            }
        }
        coverFirst_.push_back(static_cast<uint32_t>(covers_.size()));
    }
}

// The covers findCovers found for a draw of this frame's record; none for any other draw.
void Renderer::coversOf(const Draw& draw, std::vector<const Draw*>& out) const {
    out.clear();
    const Draw* begin = now_.draws.data();
    const std::less<const Draw*> before;
    if (coverFirst_.size() != now_.draws.size() + 1 || before(&draw, begin) ||
        !before(&draw, begin + now_.draws.size()))
        return;
    const auto i = static_cast<size_t>(&draw - begin);
    for (uint32_t k = coverFirst_[i]; k < coverFirst_[i + 1]; ++k)
        out.push_back(&now_.draws[covers_[k]]);
}

// An upright sampled draw of a picture opaque throughout (no clear rim taken in): every frame
// pixel whose four taps all lie inside the picture is written opaque whatever was under it.
bool Renderer::scaledCover(const Draw& d) {
    return !d.copy && d.upright && d.facts->opaque && d.picture.width >= 3 && d.picture.height >= 3;
}

// The frame columns [x0, x1) of row y where an upright sampled draw of an opaque picture takes
// all its taps inside the picture, worked out from the sample coordinates as composeDraw steps
// them, and a pixel narrower on each side; empty when the row's taps leave the picture's rows.
std::pair<int, int> Renderer::scaledInside(const Draw& d, int y) {
    constexpr double kOne = 65536;
    const double cy = y + 0.5;
    const double u = d.ia * 0.5 + d.ic * cy + d.itx;
    const double v = d.ib * 0.5 + d.id * cy + d.ity;
    if (std::abs(u) > 1e9 || std::abs(v) > 1e9 || d.du == 0) return {0, 0};
    const int64_t fu = std::llround(u * kOne), fv = std::llround(v * kOne);
    const int64_t row = fv >> 16;
    if (row < 1 || row + 2 >= d.picture.height) return {0, 0};
    // Pixel x samples fu + x * du: its taps are inside while 0 <= that < (width - 1) << 16.
    const double a = static_cast<double>(-fu) / d.du;
    const double b = static_cast<double>((int64_t{d.picture.width - 1} << 16) - fu) / d.du;
    const double from = std::ceil(std::min(a, b)) + 1, to = std::floor(std::max(a, b)) - 1;
    const int x0 = std::max(d.box.x0, static_cast<int>(std::clamp(from, -1e6, 1e6)));
    const int x1 = std::min(d.box.x1, static_cast<int>(std::clamp(to, -1e6, 1e6)));
    return {x0, std::max(x0, x1)};
}

// The frame columns of row y that the covering draws write with opaque pixels, sorted and
// joined.
void Renderer::hiddenColumns(const std::vector<const Draw*>& covers, int y,
                             std::vector<std::pair<int, int>>& out) {
    out.clear();
    for (const Draw* d : covers) {
        if (y < d->box.y0 || y >= d->box.y1) continue;
        if (!d->copy) {
            const auto [x0, x1] = scaledInside(*d, y);
            if (x1 - x0 >= kWorthLeaving) out.emplace_back(x0, x1);
            continue;
        }
        const PictureFacts& facts = *d->facts;
        const auto row = static_cast<size_t>(y - d->top + d->cy0);
        const int shift = d->left - d->cx0;
        for (uint32_t i = facts.rowRuns[row]; i < facts.rowRuns[row + 1]; ++i) {
            const PictureFacts::Run& run = facts.runs[i];
            const int x0 = std::max(d->box.x0, run.from + shift);
            const int x1 = std::min(d->box.x1, run.to + shift);
            if (run.opaque && x1 - x0 >= kWorthLeaving) out.emplace_back(x0, x1);
        }
    }
    if (out.size() < 2) return;
    if (!std::is_sorted(out.begin(), out.end())) std::sort(out.begin(), out.end());
    size_t kept = 0;
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i].first <= out[kept].second)
            out[kept].second = std::max(out[kept].second, out[i].second);
        else
            out[++kept] = out[i];
    }
    out.resize(kept + 1);
}

} // namespace sol
