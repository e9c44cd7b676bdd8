// What is known of a picture's pixels: a row's runs as drawing uses them, and the facts of a
// picture seen in bands by several threads joined into those of the whole.
#include "engine/render/PictureFacts.h"

#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sol::test {
namespace {

using PictureRun = PictureFacts::Run;

// A row from a pattern, one letter a pixel: '.' clear, '#' and '@' opaque of two colours, '+'
// partly clear.
std::vector<uint32_t> rowOf(const std::string& pattern) {
    std::vector<uint32_t> row;
    // A letter other than '.', '#' and '@' falls through to the partly clear pixel of alpha 100;
    // '+' is simply the one the patterns use.
    for (const char c : pattern)
        row.push_back(c == '.'   ? 0
                      : c == '#' ? argb(10, 20, 30)
                      : c == '@' ? argb(90, 20, 30)
                                 : argb(5, 5, 5, 100));
    return row;
}

std::string repeat(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

// Runs and flats are half-open column ranges, and the cases sit on both sides of each limit.
// Between partly clear pixels, 15 clear or opaque ones are absorbed into the surrounding run,
// while 16 stand apart. Clear pixels at a row's edges are dropped however few they are. A flat
// needs 64 equal opaque pixels: 70 of '#' after one '+' give {1, 71}, but the 63 of '@' that
// follow give none, though both colours share the one opaque run {1, 134}.
TEST(PictureFacts, ARowsRunsAreOpaqueToCopyAndClearToJumpWhereWorthIt) {
    using Flats = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        std::string row;
        std::vector<PictureRun> runs;
        Flats flats;
    } cases[] = {
        {"clear", repeat('.', 40), {}, {}},
        {"opaque", repeat('#', 40), {{0, 40, true}}, {}},
        {"short clear at the edges is jumped", "..." + repeat('#', 20) + "..", {{3, 23, true}}, {}},
        {"short clear inside joins the partly clear run",
         "+" + repeat('.', 15) + "+" + repeat('#', 16),
         {{0, 17, false}, {17, 33, true}},
         {}},
        {"long clear inside is jumped",
         "+" + repeat('.', 16) + "+",
         {{0, 1, false}, {17, 18, false}},
         {}},
        {"short opaque joins the partly clear runs beside it",
         "++" + repeat('#', 15) + "++",
         {{0, 19, false}},
         {}},
        {"long opaque between partly clear",
         "+" + repeat('#', 16) + "+",
         {{0, 1, false}, {1, 17, true}, {17, 18, false}},
         {}},
        {"one colour long enough is a flat",
         "+" + repeat('#', 70) + repeat('@', 63),
         {{0, 1, false}, {1, 134, true}},
         {{1, 71}}},
        {"flats of two colours side by side",
         repeat('@', 3) + repeat('#', 64) + repeat('@', 67),
         {{0, 134, true}},
         {{3, 67}, {67, 134}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> row = rowOf(c.row);
        std::vector<PictureRun> runs;
        Flats flats;
        // The results are added to the vectors passed in, so each case starts with empty ones;
        // leftovers from an earlier row would break the comparison.
        PictureFacts::appendRuns(row.data(), static_cast<int>(row.size()), runs, flats);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(flats, c.flats);
    }
}

// Bands of rows seen apart and joined in order know what the whole picture seen at once does,
// wherever the picture is cut, bands wholly clear among them.
TEST(PictureFacts, BandsSeenApartJoinIntoThePicture) {
    // Rows shorter than 80 are padded with clear pixels below. The clear rows at the top, in the
    // middle and near the end make some bands wholly clear, for example each of rows 0, 1, 5 and 7
    // when a band is one row.
    const std::vector<std::string> rows = {
        repeat('.', 40),
        repeat('.', 40),
        "...+" + repeat('#', 20) + repeat('.', 16),
        repeat('#', 40),
        "+" + repeat('#', 30) + repeat('.', 9),
        repeat('.', 40),
        repeat('#', 40),
        repeat('.', 40),
        repeat('#', 70) + repeat('@', 10),
    };
    std::vector<uint32_t> pixels;
    constexpr int kWidth = 80;
    for (const std::string& r : rows) {
        const std::vector<uint32_t> row =
            rowOf(r + repeat('.', kWidth - static_cast<int>(r.size())));
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    const int h = static_cast<int>(rows.size());
    const PictureFacts whole = PictureFacts::of(pixels.data(), kWidth, h);
    // Rows 0 and 1 are clear, so the bounds start at row 2; the last row has pixels, so the
    // exclusive end is 9. Only that row has 64 equal pixels side by side, hence the single flat.
    EXPECT_EQ(whole.y0, 2);
    EXPECT_EQ(whole.y1, 9);
    EXPECT_EQ(whole.x0, 0);
    EXPECT_EQ(whole.x1, kWidth);
    EXPECT_EQ(whole.flats, (std::vector<std::pair<int, int>>{{0, 70}}));
    EXPECT_FALSE(whole.opaque);
    for (const int bandRows : {1, 2, 3, 5, 7}) {
        SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows");
        // The joined facts cover the full height from row 0, while each band is given its own
        // first row and row count. Bands are appended from top to bottom, and finish() comes once,
        // after the last of them.
        PictureFacts joined(kWidth, 0, h);
        for (int y = 0; y < h; y += bandRows) {
            // The last band may be shorter: nine rows in bands of 7 leave one of 2.
            const int n = std::min(bandRows, h - y);
            PictureFacts band(kWidth, y, n);
            for (int r = 0; r < n; ++r)
                band.addRow(pixels.data() + static_cast<size_t>(y + r) * kWidth);
            joined.append(band);
        }
        joined.finish();
        EXPECT_EQ(joined, whole);
    }
    // The picture above has clear pixels, so the opaque flag needs a picture of its own to be seen
    // true.
    const std::vector<uint32_t> opaque(40 * 3, argb(1, 2, 3));
    EXPECT_TRUE(PictureFacts::of(opaque.data(), 40, 3).opaque);
}

} // namespace
} // namespace sol::test
