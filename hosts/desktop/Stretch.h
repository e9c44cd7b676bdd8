// The finished frame onto the window: exact fit (each axis on its own), the nearest frame
// pixel for each window pixel. The frame is drawn at the density nearest above the window's
// size, so the stretch only shrinks it a little or enlarges it a little; the nearest pixel
// then costs one load and one store a pixel, a window row repeating a frame row is one copy.
#pragma once

#include <cstdint>
#include <vector>

namespace lagovine::desktop {

// Rows of 32-bit pixels; pitch is the pixels from one row to the next.
template <class Pixel> struct Rows {
    Pixel* pixels;
    int width, height, pitch;
};

class FrameStretch {
public:
    void operator()(const Rows<const uint32_t>& frame, const Rows<uint32_t>& window);

private:
    // Which frame pixel each window pixel of one axis shows, kept for the sizes last seen.
    struct Axis {
        std::vector<int> source;
        int frame = 0, window = 0;
        const std::vector<int>& fit(int frameSize, int windowSize);
    };
    Axis columns_, rows_;
};

// Frame pixel i of n shown at window pixel j of m: the one under the window pixel's centre.
inline int nearestSource(int j, int m, int n) {
    return static_cast<int>((2 * static_cast<int64_t>(j) + 1) * n / (2 * static_cast<int64_t>(m)));
}

} // namespace lagovine::desktop
