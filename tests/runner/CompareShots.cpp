// Compares two folders of shots pixel for pixel: every PNG of the first must be in the second
// with the same size and the same pixels, and the second must hold no other. Says for each
// picture that differs how many pixels do, by how much at most, and where the first is.
#include "engine/render/PngCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    sol::Pixels pixels;
};

// On false, why holds the reason to print; out may then be partly filled and must not be used.
bool load(const fs::path& file, Picture& out, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (sol::png::decode(bytes.str(), out.width, out.height, out.pixels, &why) !=
        sol::png::Read::Done) {
        // The decoder may refuse a file without giving a reason, and this supplies one.
        if (why.empty()) why = "is no 8-bit RGB or RGBA PNG";
        return false;
    }
    return true;
}

std::set<std::string> pngsIn(const fs::path& dir) {
    std::set<std::string> names;
    // With an error code the iterator does not throw on a folder that cannot be opened but yields
    // nothing, so such a folder counts as empty. Subfolders are not entered.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            names.insert(entry.path().filename().string());
    return names;
}

// The largest difference of one channel between two premultiplied ARGB pixels.
int channelGap(uint32_t a, uint32_t b) {
    // Each step takes one 8-bit channel. For 0xff102030 and 0xff102833 the gaps are 3, 8, 0 and 0,
    // so the result is 8. The casts to int come before the subtraction, which would otherwise wrap
    // below zero.
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>(a >> shift & 0xff) -
                                     static_cast<int>(b >> shift & 0xff)));
    return gap;
}

} // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 for any difference or nothing to compare, 0 when all
    // pictures match.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXPECTED_DIR FOUND_DIR\n", argv[0]);
        return 2;
    }
    const fs::path expected = argv[1], found = argv[2];
    const std::set<std::string> want = pngsIn(expected), have = pngsIn(found);
    // Without this an empty or mistyped expected folder would count as a full match.
    if (want.empty()) {
        std::fprintf(stderr, "%s: no pictures to compare\n", expected.c_str());
        return 1;
    }
    int bad = 0;
    for (const std::string& name : have)
        if (!want.count(name)) {
            std::printf("%s: only in %s\n", name.c_str(), found.c_str());
            ++bad;
        }
    for (const std::string& name : want) {
        if (!have.count(name)) {
            std::printf("%s: missing from %s\n", name.c_str(), found.c_str());
            ++bad;
            continue;
        }
        Picture a, b;
        std::string why;
        if (!load(expected / name, a, why) || !load(found / name, b, why)) {
            std::printf("%s: %s\n", name.c_str(), why.c_str());
            ++bad;
            continue;
        }
        // Sizes must agree before the pixel loop, which reads both pictures with one index.
        if (a.width != b.width || a.height != b.height) {
            std::printf("%s: %dx%d, expected %dx%d\n", name.c_str(), b.width, b.height, a.width,
                        a.height);
            ++bad;
            continue;
        }
        long differing = 0;
        int worst = 0;
        size_t first = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            if (a.pixels[i] == b.pixels[i]) continue;
            // The old count is tested, so only the first difference sets the index. At width 100,
            // index 250 is reported as 50,2.
            if (differing++ == 0) first = i;
            worst = std::max(worst, channelGap(a.pixels[i], b.pixels[i]));
        }
        if (differing == 0) continue;
        ++bad;
        std::printf("%s: %ld pixels differ, by up to %d levels; the first at %zu,%zu (from the "
                    "top left)\n",
                    name.c_str(), differing, worst, first % static_cast<size_t>(a.width),
                    first / static_cast<size_t>(a.width));
    }
    // bad also counts pictures found only in the second folder, so it can exceed the number
    // compared.
    std::printf("%zu pictures compared, %d differ\n", want.size(), bad);
    return bad ? 1 : 0;
}
