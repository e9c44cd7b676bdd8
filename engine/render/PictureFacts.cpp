// What the renderer knows of a picture once it is drawn: its rows' opaque, clear and partly
// clear runs, its drawn box and its widest opaque stretch.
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
    facts.lastUsed = frame_;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
        facts.rowRuns.push_back(static_cast<uint32_t>(facts.runs.size()));
        appendRuns(row, image.width, facts.runs);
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
            facts.opaquePixels += run.to - run.from;
            facts.widestOpaque = std::max(facts.widestOpaque, run.to - run.from);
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
    return facts_.insert_or_assign(&image, std::move(facts)).first->second;
}

// A row's runs: opaque ones long enough to be copied, clear ones long enough to be jumped;
// whatever is shorter joins the partly clear run beside it, which blends it to the same pixels
// (a clear pixel blends to nothing, an opaque one over anything to itself).
void Renderer::appendRuns(const uint32_t* row, int width, std::vector<PictureFacts::Run>& out) {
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
            while (end < width && row[end] >> 24 == 0xff)
                ++end;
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

bool Renderer::savePng(const std::string& path, std::string* error) const {
    return writePng(path, width_, height_, framebuffer_, error);
}

} // namespace sol
