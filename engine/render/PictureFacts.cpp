// What is known of a picture's pixels, row by row; see PictureFacts.h.
#include "engine/render/PictureFacts.h"

#include "engine/render/Image.h"

#include <algorithm>

namespace sol {
namespace {

// Most of a picture's row is one long stretch of clear pixels or of one colour, so each is
// scanned eight pixels a step while it lasts.
// Whether the eight pixels at p are all of colour c.
bool allEight(const uint32_t* p, uint32_t c) {
    return ((p[0] ^ c) | (p[1] ^ c) | (p[2] ^ c) | (p[3] ^ c) | (p[4] ^ c) | (p[5] ^ c) |
            (p[6] ^ c) | (p[7] ^ c)) == 0;
}

// Where the stretch of opaque pixels from x on ends, the stretches of one colour in it at least
// kFlat wide added to flats; eight pixels a step while they are all the colour before them.
int opaqueEnd(const uint32_t* row, int x, int width, std::vector<std::pair<int, int>>& flats) {
    int flat = x; // where the colour last changed
    int end = x + 1;
    while (end < width) {
        if (end + 8 <= width && allEight(row + end, row[end - 1])) {
            end += 8;
            continue;
        }
        if (row[end] >> 24 != 0xff) break;
        if (row[end] != row[end - 1]) {
            if (end - flat >= PictureFacts::kFlat) flats.emplace_back(flat, end);
            flat = end;
        }
        ++end;
    }
    if (end - flat >= PictureFacts::kFlat) flats.emplace_back(flat, end);
    return end;
}

int clearEnd(const uint32_t* row, int x, int width) {
    for (; x + 8 <= width; x += 8) {
        const uint32_t* p = row + x;
        if ((p[0] | p[1] | p[2] | p[3] | p[4] | p[5] | p[6] | p[7]) != 0) break;
    }
    while (x < width && row[x] == 0)
        ++x;
    return x;
}

// A few large rectangles of opaque pixels, from the rows' opaque runs: a draw that paints them
// unchanged hides whatever lies under them. Swept down the rows, keeping each stretch of
// columns opaque on every row since some row above (the widest for each start: a staircase,
// as many as a rounded corner has rows); a stretch that narrows or ends closes a rectangle. Of
// those, the largest, then the few that add most to what is chosen (a rounded card's two
// crossing ones, a hand's palm and fingers).
std::vector<PixelRect> opaqueInterior(const PictureFacts& facts) {
    constexpr int kShortest = 16;       // a side shorter is not worth covering with
    constexpr int64_t kLeast = 32 * 32; // nor a rectangle smaller
    constexpr size_t kMostOpen = 64;    // a staircase longer is thinned
    constexpr size_t kMostClosed = 256; // closed ones kept to choose from, the largest
    struct Open {
        int x0, x1, y0;
    };
    std::vector<Open> open, next;
    std::vector<PixelRect> closed;
    auto largestFirst = [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); };
    auto close = [&](const Open& o, int y) {
        if (y - o.y0 < kShortest || int64_t{o.x1 - o.x0} * (y - o.y0) < kLeast) return;
        closed.push_back({o.x0, o.y0, o.x1, y});
        if (closed.size() < 2 * kMostClosed) return;
        std::nth_element(closed.begin(), closed.begin() + kMostClosed, closed.end(), largestFirst);
        closed.resize(kMostClosed);
    };
    const int height = static_cast<int>(facts.rowRuns.size()) - 1;
    for (int y = 0; y <= height; ++y) {
        const uint32_t first = y < height ? facts.rowRuns[static_cast<size_t>(y)] : 0;
        const uint32_t last = y < height ? facts.rowRuns[static_cast<size_t>(y) + 1] : 0;
        next.clear();
        for (const Open& o : open) {
            bool whole = false;
            for (uint32_t i = first; i < last; ++i) {
                const PictureFacts::Run& run = facts.runs[i];
                if (!run.opaque || run.to <= o.x0 || run.from >= o.x1) continue;
                const int x0 = std::max(o.x0, run.from), x1 = std::min(o.x1, run.to);
                whole = whole || (x0 == o.x0 && x1 == o.x1);
                if (x1 - x0 >= kShortest) next.push_back({x0, x1, o.y0});
            }
            if (!whole) close(o, y);
        }
        for (uint32_t i = first; i < last; ++i) {
            const PictureFacts::Run& run = facts.runs[i];
            if (run.opaque && run.to - run.from >= kShortest) next.push_back({run.from, run.to, y});
        }
        // Keep only stretches no other holds: none as wide or wider that started as early.
        std::sort(next.begin(), next.end(), [](const Open& a, const Open& b) {
            return a.x0 != b.x0 ? a.x0 < b.x0 : a.x1 != b.x1 ? a.x1 > b.x1 : a.y0 < b.y0;
        });
        open.clear();
        for (const Open& o : next)
            if (std::none_of(open.begin(), open.end(), [&](const Open& k) {
                    return k.x0 <= o.x0 && k.x1 >= o.x1 && k.y0 <= o.y0;
                }))
                open.push_back(o);
        if (open.size() > kMostOpen) {
            // The least promising go: the smallest rectangle each could still grow to.
            const auto promise = [&](const Open& o) {
                return int64_t{o.x1 - o.x0} * (height - o.y0);
            };
            std::nth_element(open.begin(), open.begin() + kMostOpen, open.end(),
                             [&](const Open& a, const Open& b) { return promise(a) > promise(b); });
            for (size_t i = kMostOpen; i < open.size(); ++i)
                close(open[i], y + 1);
            open.resize(kMostOpen);
        }
    }
    std::sort(closed.begin(), closed.end(), largestFirst);
    std::vector<PixelRect> chosen;
    for (size_t n = 0; n < PictureFacts::kInteriorRects && !closed.empty(); ++n) {
        // What each adds, at least: its area less its overlaps with those chosen.
        auto adds = [&](const PixelRect& r) {
            int64_t area = r.area();
            for (const PixelRect& c : chosen)
                area -= r.intersect(c).area();
            return area;
        };
        auto best = closed.begin();
        for (auto it = closed.begin(); it != closed.end() && it->area() > adds(*best); ++it)
            if (adds(*it) > adds(*best)) best = it;
        if (adds(*best) < std::max(kLeast, chosen.empty() ? 0 : chosen[0].area() / 16)) break;
        chosen.push_back(*best);
        closed.erase(best);
    }
    return chosen;
}

} // namespace

PictureFacts::PictureFacts(int width, int firstRow, int rows)
    : width(width), firstRow(firstRow), x0(width) {
    const auto n = static_cast<size_t>(std::max(0, rows));
    this->rows.reserve(n);
    opaqueRows.reserve(n);
    rowRuns.reserve(n + 1);
    rowFlats.reserve(n + 1);
}

PictureFacts PictureFacts::of(const uint32_t* pixels, int width, int height) {
    PictureFacts facts(width, 0, height);
    for (int y = 0; y < height; ++y)
        facts.addRow(pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
    facts.finish();
    return facts;
}

void PictureFacts::addRow(const uint32_t* row) {
    const int y = firstRow + height++;
    const size_t first = runs.size();
    appendRuns(row, width, runs, flats);
    rowRuns.push_back(static_cast<uint32_t>(runs.size()));
    rowFlats.push_back(static_cast<uint32_t>(flats.size()));
    auto& visibleColumns = rows.emplace_back();
    auto& widest = opaqueRows.emplace_back();
    if (first == runs.size()) {
        opaque = false;
        return;
    }
    const int from = runs[first].from, to = runs.back().to;
    visibleColumns = {from, to};
    for (size_t i = first; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!run.opaque) continue;
        if (run.to - run.from > widest.second - widest.first) widest = {run.from, run.to};
    }
    if (!visible()) y0 = y;
    x0 = std::min(x0, from);
    x1 = std::max(x1, to);
    y1 = y + 1;
    opaque = opaque && runs.size() == first + 1 && runs[first].opaque && from == 0 && to == width;
}

void PictureFacts::append(const PictureFacts& below) {
    const auto offset = static_cast<uint32_t>(runs.size());
    runs.insert(runs.end(), below.runs.begin(), below.runs.end());
    for (size_t i = 1; i < below.rowRuns.size(); ++i)
        rowRuns.push_back(below.rowRuns[i] + offset);
    const auto flatOffset = static_cast<uint32_t>(flats.size());
    flats.insert(flats.end(), below.flats.begin(), below.flats.end());
    for (size_t i = 1; i < below.rowFlats.size(); ++i)
        rowFlats.push_back(below.rowFlats[i] + flatOffset);
    rows.insert(rows.end(), below.rows.begin(), below.rows.end());
    opaqueRows.insert(opaqueRows.end(), below.opaqueRows.begin(), below.opaqueRows.end());
    height += below.height;
    opaque = opaque && below.opaque;
    if (below.visible()) {
        if (!visible()) y0 = below.y0;
        x0 = std::min(x0, below.x0);
        x1 = std::max(x1, below.x1);
        y1 = below.y1;
    }
}

void PictureFacts::finish() {
    interior = opaqueInterior(*this);
}

// A clear pixel blends to nothing and an opaque one over anything to itself, so a short run of
// either blended with the partly clear run beside it gives the same pixels.
void PictureFacts::appendRuns(const uint32_t* row, int width, std::vector<Run>& out,
                              std::vector<std::pair<int, int>>& flats) {
    constexpr int kWorthIt = 16;
    const size_t start = out.size();
    int x = 0;
    while (x < width) {
        const uint32_t alpha = row[x] >> 24;
        const bool clear = row[x] == 0, opaque = alpha == 0xff;
        int end = x + 1;
        if (clear) {
            end = clearEnd(row, end, width);
        } else if (opaque) {
            end = opaqueEnd(row, x, width, flats);
        } else {
            while (end < width && row[end] != 0 && row[end] >> 24 != 0xff)
                ++end;
        }
        const bool edge = x == 0 || end == width;
        if (clear && (edge || end - x >= kWorthIt)) {
            x = end; // jumped
            continue;
        }
        const bool keepOpaque = opaque && end - x >= kWorthIt;
        if (!keepOpaque && out.size() > start && !out.back().opaque && out.back().to == x)
            out.back().to = end; // joins the partly clear run before it
        else
            out.push_back({x, end, keepOpaque});
        x = end;
    }
}

} // namespace sol
