// lagovine-stretch-bench: the finished frame of each density onto a window of a phone's size
// (2400 x 1080 by default), by every way the desktop host could: SDL's nearest and linear
// software stretches, SDL's scaled blit and the host's own nearest-pixel loop, against a memcpy
// of the window. Rounds interleave the ways, so a busy machine slows them alike; processor
// time of this thread, medians over the rounds.
#include "hosts/desktop/Stretch.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int windowWidth = 2400, windowHeight = 1080;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &windowWidth, &windowHeight) != 2) {
        std::fprintf(stderr, "usage: lagovine-stretch-bench [WxH]\n");
        return 2;
    }
    constexpr int kRounds = 41;
    std::mt19937 rng(7);
    SDL_Surface* window =
        SDL_CreateRGBSurfaceWithFormat(0, windowWidth, windowHeight, 32, SDL_PIXELFORMAT_RGB888);
    std::vector<uint32_t> copy(static_cast<size_t>(windowWidth) * windowHeight);
    std::printf("the frame onto a %dx%d window, medians of %d rounds (processor time):\n",
                windowWidth, windowHeight, kRounds);
    for (const int density : {1, 2, 3}) {
        const int fw = 960 * density, fh = 640 * density;
        std::vector<uint32_t> pixels(static_cast<size_t>(fw) * fh);
        for (uint32_t& p : pixels)
            p = 0xff000000 | (rng() & 0xffffff);
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), fw, fh, 32, fw * 4,
                                                                SDL_PIXELFORMAT_RGB888);
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        lagovine::desktop::FrameStretch stretch;
        const std::vector<std::pair<std::string, std::function<void()>>> ways = {
            {"memcpy of the window",
             [&] { std::memcpy(window->pixels, copy.data(), copy.size() * 4); }},
            {"SDL_SoftStretch (nearest)",
             [&] { SDL_SoftStretch(frame, nullptr, window, nullptr); }},
            {"SDL_SoftStretchLinear",
             [&] { SDL_SoftStretchLinear(frame, nullptr, window, nullptr); }},
            {"SDL_BlitScaled", [&] { SDL_BlitScaled(frame, nullptr, window, nullptr); }},
            {"our nearest loop",
             [&] {
                 stretch({pixels.data(), fw, fh, fw},
                         {static_cast<uint32_t*>(window->pixels), windowWidth, windowHeight,
                          window->pitch / 4});
             }},
        };
        std::vector<std::vector<double>> times(ways.size());
        for (int round = 0; round < kRounds; ++round)
            for (size_t i = 0; i < ways.size(); ++i) {
                const double start = threadSeconds();
                ways[i].second();
                times[i].push_back(threadSeconds() - start);
            }
        const double base = median(times[0]);
        std::printf("  density %d (%dx%d):\n", density, fw, fh);
        for (size_t i = 0; i < ways.size(); ++i) {
            const double m = median(times[i]);
            std::printf("    %-28s %7.3f ms  %5.2f x the memcpy\n", ways[i].first.c_str(), m * 1000,
                        m / base);
        }
        SDL_FreeSurface(frame);
    }
    SDL_FreeSurface(window);
    return 0;
}
