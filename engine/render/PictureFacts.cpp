// What the renderer knows of a picture once it is drawn: its rows' opaque, clear and partly
// clear runs, its drawn box and its opaque interior.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sol {

Renderer::PictureFacts& Renderer::factsOf(const Image& image) {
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
    facts.opaqueRows.resize(static_cast<size_t>(image.height));
    facts.rowRuns.reserve(static_cast<size_t>(image.height) + 1);
    facts.rowFlats.reserve(static_cast<size_t>(image.height) + 1);
    facts.lastUsed = frame_;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        facts.rowRuns.push_back(static_cast<uint32_t>(facts.runs.size()));
        facts.rowFlats.push_back(static_cast<uint32_t>(facts.flats.size()));
        appendRuns(row, image.width, facts.runs, facts.flats);
        const size_t first = facts.rowRuns.back();
        if (first == facts.runs.size()) {
            facts.opaque = false;
            continue;
        }
        const int from = facts.runs[first].from, to = facts.runs.back().to;
        facts.rows[static_cast<size_t>(y)] = {from, to};
        auto& widest = facts.opaqueRows[static_cast<size_t>(y)];
        for (size_t i = first; i < facts.runs.size(); ++i) {
            const PictureFacts::Run& run = facts.runs[i];
            if (!run.opaque) continue;
            if (run.to - run.from > widest.second - widest.first) widest = {run.from, run.to};
        }
        facts.x0 = std::min(facts.x0, from);
        facts.x1 = std::max(facts.x1, to);
        facts.y0 = std::min(facts.y0, y);
        facts.y1 = y + 1;
        facts.opaque = facts.opaque && facts.runs.size() == first + 1 && facts.runs[first].opaque &&
                       from == 0 && to == image.width;
    }
    facts.rowRuns.push_back(static_cast<uint32_t>(facts.runs.size()));
    facts.rowFlats.push_back(static_cast<uint32_t>(facts.flats.size()));
    facts.interior = opaqueInterior(facts);
    return facts_.insert_or_assign(&image, std::move(facts)).first->second;
}

// A row's runs: opaque ones long enough to be copied, clear ones long enough to be jumped;
// whatever is shorter joins the partly clear run beside it, which blends it to the same pixels
// (a clear pixel blends to nothing, an opaque one over anything to itself). And within the
// opaque ones, the stretches of one colour (flats).
void Renderer::appendRuns(const uint32_t* row, int width, std::vector<PictureFacts::Run>& out,
                          std::vector<std::pair<int, int>>& flats) {
    constexpr int kWorthIt = 16;
    const size_t start = out.size();
    int x = 0;
    while (x < width) {
        const uint32_t alpha = row[x] >> 24;
        const bool clear = row[x] == 0, opaque = alpha == 0xff;
        int end = x + 1;
        if (clear) {
            while (end < width && row[end] == 0)
                ++end;
        } else if (opaque) {
            int flat = x; // where the colour last changed
            for (; end < width && row[end] >> 24 == 0xff; ++end) {
                if (row[end] == row[end - 1]) continue;
                if (end - flat >= PictureFacts::kFlat) flats.emplace_back(flat, end);
                flat = end;
            }
            if (end - flat >= PictureFacts::kFlat) flats.emplace_back(flat, end);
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

// A few large rectangles of opaque pixels, from the rows' opaque runs: a draw that paints them
// unchanged hides whatever lies under them. Swept down the rows, keeping each stretch of
// columns opaque on every row since some row above (the widest for each start: a staircase,
// as many as a rounded corner has rows); a stretch that narrows or ends closes a rectangle. Of
// those, the largest, then the few that add most to what is chosen (a rounded card's two
// crossing ones, a hand's palm and fingers).
std::vector<PixelRect> Renderer::opaqueInterior(const PictureFacts& facts) {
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

bool Renderer::savePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, framebuffer_, error);
}

} // namespace sol
