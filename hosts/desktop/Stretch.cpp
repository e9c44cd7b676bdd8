/*
 * Scales a frame to a window's size through two tables, one per axis, that give the frame index
 * for each window index. Each window row is then copied from the window row above, copied whole
 * from the frame, or gathered pixel by pixel through the column table. On x86-64 the gathering
 * uses streamed stores, which are weakly ordered, so the call ends with a fence.
 */
#include "hosts/desktop/Stretch.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lagovine::desktop {
namespace {

#if defined(__x86_64__)
// Four pixels at a time, streamed past the caches: the window system, not this processor,
// reads the window next, and a streamed store does not first read what it overwrites.
void gatherRow(uint32_t* to, const uint32_t* from, const int* columns, int n) {
    int x = 0;
    // A streamed store faults unless its address is a multiple of 16, so up to three pixels go
    // singly first: two when the address ends in 8.
    for (; x < n && (reinterpret_cast<uintptr_t>(to + x) & 15) != 0; ++x)
        to[x] = from[columns[x]];
    for (; x + 4 <= n; x += 4) {
        const __m128i px = _mm_setr_epi32(
            static_cast<int>(from[columns[x]]), static_cast<int>(from[columns[x + 1]]),
            static_cast<int>(from[columns[x + 2]]), static_cast<int>(from[columns[x + 3]]));
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + x), px);
    }
    for (; x < n; ++x)
        to[x] = from[columns[x]];
}
#else
void gatherRow(uint32_t* to, const uint32_t* from, const int* columns, int n) {
    for (int x = 0; x < n; ++x)
        to[x] = from[columns[x]];
}
#endif

} // namespace

const std::vector<int>& FrameStretch::Axis::fit(int frameSize, int windowSize) {
    // Two frame pixels over three window pixels give 0, 1, 1. The returned reference stays good
    // until the next fit on this axis.
    if (frameSize != frame || windowSize != window) {
        frame = frameSize;
        window = windowSize;
        source.resize(static_cast<size_t>(windowSize));
        for (int j = 0; j < windowSize; ++j)
            source[static_cast<size_t>(j)] = nearestSource(j, windowSize, frameSize);
    }
    return source;
}

void FrameStretch::operator()(const Rows<const uint32_t>& frame, const Rows<uint32_t>& window) {
    // Without this, a negative window size would reach resize as a huge unsigned count.
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return;
    const int* columns = columns_.fit(frame.width, window.width).data();
    const std::vector<int>& rows = rows_.fit(frame.height, window.height);
    const size_t rowBytes = static_cast<size_t>(window.width) * sizeof(uint32_t);
    for (int y = 0; y < window.height; ++y) {
        uint32_t* to = window.pixels + static_cast<size_t>(y) * window.pitch;
        // The table never decreases, so window rows showing the same frame row are neighbours.
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(to, to - window.pitch, rowBytes);
            continue;
        }
        const uint32_t* from = frame.pixels + static_cast<size_t>(rows[y]) * frame.pitch;
        if (frame.width == window.width) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        gatherRow(to, from, columns, window.width);
    }
#if defined(__x86_64__)
    _mm_sfence(); // the streamed rows are out before the window system is told of them
#endif
}

} // namespace lagovine::desktop
