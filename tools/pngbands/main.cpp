// lagovine-png-bands ROWS: the PNG on standard input written again to standard output with its
// image data in bands of ROWS rows (the asset build's big pictures; tools/build_assets.py).
#include "tools/pngbands/PngBands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    const long rows = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (rows <= 0) {
        std::fprintf(stderr, "usage: lagovine-png-bands ROWS < in.png > out.png\n");
        return 2;
    }
    std::ios::sync_with_stdio(false);
    const std::string png{std::istreambuf_iterator<char>(std::cin), {}};
    std::string why;
    const std::string banded = pngbands::rewriteBanded(png, static_cast<uint32_t>(rows), why);
    if (banded.empty()) {
        std::fprintf(stderr, "lagovine-png-bands: %s\n", why.c_str());
        return 1;
    }
    std::fwrite(banded.data(), 1, banded.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
