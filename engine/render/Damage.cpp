/*
 * Keeps damage as one byte per tile and turns the marks back into rectangles in one top-to-bottom
 * sweep. The grid must be sized by reset() before add(); rects() only reads, so marks last until
 * the next reset().
 */
#include "engine/render/Damage.h"

namespace sol {

void DamageGrid::add(const PixelRect& r) {
    const PixelRect in = r.intersect({0, 0, width_, height_});
    if (in.empty() || all_) return;
    any_ = true;
    // x1 is exclusive, hence the - 1: a rectangle ending at x1 = 32 stops in tile 1, where 32 / 16
    // would mark tile 2 too.
    const int c0 = in.x0 / kTile, c1 = (in.x1 - 1) / kTile;
    const int r0 = in.y0 / kTile, r1 = (in.y1 - 1) / kTile;
    for (int row = r0; row <= r1; ++row)
        std::fill_n(marks_.begin() + static_cast<std::ptrdiff_t>(row) * columns_ + c0, c1 - c0 + 1,
                    uint8_t{1});
}

std::vector<PixelRect> DamageGrid::rects() const {
    if (all_) return {{0, 0, width_, height_}};
    if (!any_) return {};
    std::vector<PixelRect> out;
    // Rectangles still open at the row above: they grow down while the same run goes on.
    std::vector<size_t> open, stillOpen;
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* marks = marks_.data() + static_cast<size_t>(row) * columns_;
        const int y0 = row * kTile, y1 = std::min(height_, y0 + kTile);
        stillOpen.clear();
        for (int c = 0; c < columns_;) {
            if (!marks[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && marks[end])
                ++end;
            // The last tile may overhang the frame: at width 40 the third ends at 48, cut to 40.
            const int x0 = c * kTile, x1 = std::min(width_, end * kTile);
            auto grows = std::find_if(open.begin(), open.end(), [&](size_t i) {
                return out[i].x0 == x0 && out[i].x1 == x1 && out[i].y1 == y0;
            });
            if (grows != open.end()) {
                out[*grows].y1 = y1;
                stillOpen.push_back(*grows);
            } else {
                out.push_back({x0, y0, x1, y1});
                // Kept as an index because a later push_back may move out's elements.
                stillOpen.push_back(out.size() - 1);
            }
            c = end;
        }
        open.swap(stillOpen);
    }
    return out;
}

} // namespace sol
