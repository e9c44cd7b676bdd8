// What drawing needs to know of a picture's pixels: its rows' opaque, clear and partly clear
// runs, its drawn box and its widest opaque stretch. Worked out where the pixels are made, row
// by row while each row is still in the cache (PngCodec.cpp as it unfilters, a band per
// decoding thread, joined in order), and kept with the pixels by their Image. Pixels set some
// other way are worked out when first drawn (Image::facts).
#pragma once

#include "engine/render/Damage.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sol {

struct PictureFacts {
    int width = 0;    // in pixels
    int firstRow = 0; // the row of the picture the first row seen is
    int height = 0;   // rows seen
    // Every row seen is one opaque run across the whole width.
    bool opaque = true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // the smallest box holding every visible pixel
    std::vector<std::pair<int, int>> rows; // each row's visible columns [first, last)
    // Each row's columns that are not clear, in runs of opaque pixels and of the rest (partly
    // clear, or clear stretches too short to be worth a jump): row y's runs are
    // runs[rowRuns[y]] up to runs[rowRuns[y + 1]].
    struct Run {
        int from = 0, to = 0;
        bool opaque = false;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns{0};
    std::vector<std::pair<int, int>> opaqueRows; // each row's widest opaque run [from, to)
    // Each row's stretches of one opaque colour, at least kFlat wide: drawn unchanged, a fill
    // of that colour, nothing of the picture read. Row y's are flats[rowFlats[y]] up to
    // flats[rowFlats[y + 1]].
    static constexpr int kFlat = 64;
    std::vector<std::pair<int, int>> flats;
    std::vector<uint32_t> rowFlats{0};
    // A few large rectangles of opaque pixels, the largest first (finish).
    static constexpr size_t kInteriorRects = 4;
    std::vector<PixelRect> interior;

    // Nothing seen yet of a picture width pixels wide, from row firstRow on; rows is how many
    // are to come, when known.
    PictureFacts(int width = 0, int firstRow = 0, int rows = 0);
    // The whole of a width x height picture, rows top to bottom.
    static PictureFacts of(const uint32_t* pixels, int width, int height);

    // The next row.
    void addRow(const uint32_t* row);
    // The rows right below those seen, seen by another (another band of the same picture).
    void append(const PictureFacts& below);
    // Once every row is in: what is known of the whole picture only (its opaque interior).
    void finish();

    [[nodiscard]] bool visible() const { return x0 < x1; }

    // A row's runs: opaque ones long enough to be copied, clear ones long enough to be jumped;
    // whatever is shorter joins the partly clear run beside it. And within the opaque ones,
    // the stretches of one colour (flats).
    static void appendRuns(const uint32_t* row, int width, std::vector<Run>& out,
                           std::vector<std::pair<int, int>>& flats);

    friend bool operator==(const PictureFacts&, const PictureFacts&) = default;
};

} // namespace sol
