// Occlusion: where a draw paints opaque pixels whatever lies under them, nothing drawn before it
// (nor the clear to black) is composed. Each draw knows the frame rectangles its picture's opaque
// interior surely paints; each rectangle composed cuts every earlier draw around the covers
// over it, and composes only the parts left.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace sol {
namespace {

// A cover smaller than this many frame pixels saves less than it costs to cut around.
constexpr int64_t kLeastCover = 64 * 64;

int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

void Renderer::samplesWithin(int64_t fu, int64_t step, int64_t lo, int64_t hi, int& from, int& to) {
    int64_t first = from, last = to - 1;
    if (step > 0) {
        first = std::max(first, -floorDiv(fu - lo, step));
        last = std::min(last, floorDiv(hi - fu, step));
    } else if (step < 0) {
        first = std::max(first, -floorDiv(hi - fu, -step));
        last = std::min(last, floorDiv(fu - lo, -step));
    } else if (fu < lo || fu > hi) {
        last = first - 1;
    }
    if (first > last) {
        to = from;
        return;
    }
    from = static_cast<int>(first);
    to = static_cast<int>(last + 1);
}

bool Renderer::rowStart(const Draw& d, int y, int64_t& fu, int64_t& fv) {
    constexpr double kOne = 65536;
    const double cy = y + 0.5;
    const double u = d.ia * 0.5 + d.ic * cy + d.itx;
    const double v = d.ib * 0.5 + d.id * cy + d.ity;
    if (std::abs(u) > 1e9 || std::abs(v) > 1e9) return false;
    fu = std::llround(u * kOne);
    fv = std::llround(v * kOne);
    return true;
}

// A draw covers where it paints its picture's opaque interior unchanged: a copy, or an upright
// sampled draw (scaled or mirrored) where a pixel's four taps all lie in the interior, worked
// out from the sample coordinates exactly as its rows step them. At full opacity, untinted and
// blended normally only; found when the draw is prepared, kept while it is reused.
void Renderer::findCoversOf(Draw& d) {
    d.coverCount = 0;
    if (!d.paint.unchanged() || d.paint.additive || !(d.copy || d.upright)) return;
    // The draw's picture, in the picture's own pixels.
    const PixelRect drawn{d.cx0, d.cy0, d.cx0 + d.picture.width, d.cy0 + d.picture.height};
    for (const PixelRect& inside : d.facts->interior) {
        const PixelRect own = inside.intersect(drawn);
        if (own.empty()) continue;
        PixelRect cover;
        if (d.copy) {
            const int dx = d.left - d.cx0, dy = d.top - d.cy0;
            cover = PixelRect{own.x0 + dx, own.y0 + dy, own.x1 + dx, own.y1 + dy}.intersect(d.box);
        } else {
            // In the draw's picture: a pixel's taps are columns u >> 16 and the one after,
            // rows v >> 16 and the one below. An upright row's u does not change with y.
            const int x0 = own.x0 - d.cx0, x1 = own.x1 - d.cx0;
            const int y0 = own.y0 - d.cy0, y1 = own.y1 - d.cy0;
            int64_t fu = 0, fv = 0;
            if (x1 - x0 < 2 || y1 - y0 < 2 || !rowStart(d, d.box.y0, fu, fv)) continue;
            cover = d.box;
            samplesWithin(fu, d.du, int64_t{x0} << 16, (int64_t{x1 - 1} << 16) - 1, cover.x0,
                          cover.x1);
            int top = d.box.y1, bottom = d.box.y0; // rows are monotonic in y: one stretch
            for (int y = d.box.y0; y < d.box.y1; ++y) {
                if (!rowStart(d, y, fu, fv)) continue;
                const int64_t row = fv >> 16;
                if (row < y0 || row + 1 >= y1) continue;
                top = std::min(top, y);
                bottom = y + 1;
            }
            cover.y0 = top;
            cover.y1 = bottom;
        }
        if (cover.area() >= kLeastCover) d.covers[d.coverCount++] = cover;
    }
}

// Every cover of the frame's record, once a frame that composes anything; the plain loops
// look at none.
void Renderer::findCovers() {
    covers_.clear();
    if (loops_ == compose::Loop::Portable || damage_.empty()) return;
    for (size_t i = 0; i < now_.draws.size(); ++i) {
        const Draw& d = now_.draws[i];
        for (size_t k = 0; k < d.coverCount; ++k)
            covers_.push_back({static_cast<uint32_t>(i), d.covers[k].intersect(d.box)});
    }
}

// The covers over clip, cut to it, the largest there first: at most kMostCovers.
size_t Renderer::coversOver(const PixelRect& clip, Covers& out) const {
    size_t count = 0;
    for (const Cover& c : covers_) {
        const PixelRect r = c.rect.intersect(clip);
        if (r.empty()) continue;
        if (count == out.size() && r.area() <= out.back().rect.area()) continue;
        size_t at = std::min(count, out.size() - 1);
        while (at > 0 && out[at - 1].rect.area() < r.area()) {
            out[at] = out[at - 1];
            --at;
        }
        out[at] = {c.draw, r};
        count = std::min(count + 1, out.size());
    }
    return count;
}

// The parts of area that no cover drawn after draw `after` hides (every cover, for after -1),
// as disjoint rectangles. A cut that would leave more than kMostParts is not made: drawing
// what a later cover hides changes no pixel, it only costs.
size_t Renderer::visibleParts(const PixelRect& area, const Cover* covers, size_t count,
                              int64_t after, Parts& out) {
    size_t parts = 0;
    if (area.empty()) return 0;
    out[parts++] = area;
    Parts cut;
    for (size_t c = 0; c < count && parts > 0; ++c) {
        const PixelRect& r = covers[c].rect;
        if (covers[c].draw <= after || !r.overlaps(area)) continue;
        size_t n = 0;
        bool fits = true;
        auto keep = [&](const PixelRect& p) {
            if (p.empty()) return;
            if (n == cut.size())
                fits = false;
            else
                cut[n++] = p;
        };
        for (size_t i = 0; i < parts && fits; ++i) {
            const PixelRect& p = out[i];
            if (!p.overlaps(r)) {
                keep(p);
                continue;
            }
            // Above, below, then left and right of the cover within p.
            const int y0 = std::max(p.y0, r.y0), y1 = std::min(p.y1, r.y1);
            keep({p.x0, p.y0, p.x1, y0});
            keep({p.x0, y1, p.x1, p.y1});
            keep({p.x0, y0, std::min(p.x1, r.x0), y1});
            keep({std::max(p.x0, r.x1), y0, p.x1, y1});
        }
        if (!fits) continue;
        std::copy(cut.begin(), cut.begin() + static_cast<ptrdiff_t>(n), out.begin());
        parts = n;
    }
    return parts;
}

} // namespace sol
