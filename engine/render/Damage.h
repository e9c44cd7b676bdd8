// Rectangles of frame pixels, and the grid of tiles that gathers what a frame must redraw.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sol {

// Frame pixels [x0, x1) x [y0, y1), origin top left.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    [[nodiscard]] int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    [[nodiscard]] PixelRect intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    [[nodiscard]] PixelRect unite(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    [[nodiscard]] bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    [[nodiscard]] bool contains(const PixelRect& o) const {
        return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1;
    }
    [[nodiscard]] bool contains(int x, int y) const {
        return x >= x0 && x < x1 && y >= y0 && y < y1;
    }
    bool operator==(const PixelRect&) const = default;
};

// The frame cut into square tiles; a damaged rectangle marks every tile it touches, and the
// marks come back as few rectangles of whole tiles (clipped to the frame).
class DamageGrid {
public:
    static constexpr int kTile = 16;

    void reset(int width, int height) {
        width_ = width;
        height_ = height;
        columns_ = (width + kTile - 1) / kTile;
        rows_ = (height + kTile - 1) / kTile;
        marks_.assign(static_cast<size_t>(columns_) * rows_, 0);
        all_ = false;
        any_ = false;
    }
    void add(const PixelRect& r);
    void addAll() { all_ = true; }
    [[nodiscard]] bool all() const { return all_; }
    // Runs of marked tiles along each tile row, joined with the same run of the rows below.
    [[nodiscard]] std::vector<PixelRect> rects() const;

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint8_t> marks_;
    bool all_ = false;
    bool any_ = false; // a tile is marked
};

} // namespace sol
