// lagovine-picture-bench: what pictures cost at a scene change and at a shot.
//   decoders: every PNG of the asset pack decoded by libpng, by libspng and by the game's own
//             reader on libdeflate, one core, to keep the fastest;
//   scenes:   every built scene of the asset pack built cold (texture cache emptied, as each
//             scene's start does), then its first frame drawn (its pictures decoded across
//             the cores) against the 33 ms a frame may take;
//   shots:    one frame of the busiest scene written as a PNG, as the runner's `shot` does.
// Usage: lagovine-picture-bench --assets DIR [--runs N] [--density K]. Medians of N runs
// (default 7); --density: only the scenes at that density. The scenes' processor time is of all
// the threads, and of the calling thread alone: on a busy machine the wall time waits for cores,
// the processor times do not, and the calling thread's is what no other core can take off it.
#include "bench/SceneFrames.h"
#include "engine/audio/Audio.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/render/Density.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/NodeFile.h"

#include <png.h>
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values (the third
// smallest of four), and an empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// libpng's simplified reader into premultiplied ARGB, as the game decoded before libspng.
bool decodeWithLibpng(const std::string& bytes, std::vector<uint32_t>& pixels) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    // The simplified API needs a zeroed struct with its version set before the first call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so the format has to be set first; RGBA makes it four
    // bytes a pixel.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, which the i * 4 indexing below relies on.
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    pixels.resize(static_cast<size_t>(png.width) * png.height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Adding 127 rounds the division to the nearest value: c = 200 with a = 128 gives 25727 /
        // 255 = 100.
        auto mul = [a = p[3]](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
        pixels[i] =
            static_cast<uint32_t>(p[3]) << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
    }
    png_image_free(&png);
    return true;
}

// libspng into premultiplied ARGB, as the game decoded before its own libdeflate reader.
bool decodeWithLibspng(const std::string& bytes, std::vector<uint32_t>& pixels) {
    // Owned by a unique_ptr, so the early returns below free the context too.
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    // The context reads from the caller's bytes, which must stay alive until the decoding is done.
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return false;
    pixels.resize(size / 4);
    // Decodes straight into the result's own memory as R, G, B, A bytes. The TRNS flag applies a
    // PNG's transparency chunk, so such pictures get their alpha as well.
    if (spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return false;
    auto* rgba = reinterpret_cast<const uint8_t*>(pixels.data());
    // Converts in place: the four bytes of a pixel are read before its word is written, and no
    // later pixel overlaps it, so no second buffer is needed.
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        auto mul = [a = p[3]](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
        pixels[i] =
            static_cast<uint32_t>(p[3]) << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
    }
    return true;
}

// The pack's pictures at one pixel a point (the finer ones are the same pictures, larger).
std::vector<std::string> packPictures(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || name.find('@') != std::string::npos) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files.push_back(bytes.str());
    }
    return files;
}

// Each round times one pass over all files per decoder, and the medians are taken over the rounds.
// The results are thrown away; only the time counts.
void benchDecoders(const std::string& root, int runs) {
    const std::vector<std::string> files = packPictures(root);
    std::vector<double> libpng, libspng, ours;
    for (int r = 0; r < runs; ++r) {
        // Alternating, so a busy machine slows each alike.
        std::vector<uint32_t> pixels;
        auto start = Clock::now();
        for (const std::string& f : files)
            decodeWithLibpng(f, pixels);
        libpng.push_back(msSince(start));
        start = Clock::now();
        for (const std::string& f : files)
            decodeWithLibspng(f, pixels);
        libspng.push_back(msSince(start));
        start = Clock::now();
        for (const std::string& f : files)
            sol::decodePng(f);
        ours.push_back(msSince(start));
    }
    // The ratios are against libpng, so 0.50 means half of its time.
    const double a = median(libpng), b = median(libspng), c = median(ours);
    std::printf("decoding the pack's %zu pictures, one core:\n", files.size());
    std::printf("  libpng               %8.1f ms\n", a);
    std::printf("  libspng              %8.1f ms   %.2f of libpng\n", b, b / a);
    std::printf("  libdeflate (the game) %7.1f ms   %.2f of libpng\n\n", c, c / a);
}

struct SceneTimes {
    double build = 0, firstFrame = 0;
    double processor = 0; // of every thread, the build and the first frame
    double caller = 0;    // of the calling thread alone: what no other core can take off it
};

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One cold build at a density: the cache emptied, the node files loaded, the first frame
// drawn (at k*960 x k*640, the pictures of that density).
SceneTimes buildCold(const bench::SceneSpec& entry, const std::string& root, int density) {
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    bench::addGameSearchPaths(director, root);
    director.textures().setDensity(density);
    const sol::Size size = sol::framePixels(director.designSize(), density);
    sol::Renderer renderer(static_cast<int>(size.width), static_cast<int>(size.height));
    renderer.setDesignSize(director.designSize());
    SceneTimes t;
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double own = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    director.textures().removeAll();
    director.runWithScene(bench::busiestScene(entry));
    t.build = msSince(start);
    renderer.drawFrame(director);
    t.firstFrame = msSince(start);
    t.processor = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000;
    t.caller = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - own) * 1000;
    return t;
}

void benchScenes(const std::string& root, int runs, int density) {
    std::printf("scenes built cold, then their first frame at density %d (%dx%d; pictures "
                "decoded on %u cores):\n",
                density, 960 * density, 640 * density,
                std::max(1u, std::thread::hardware_concurrency()));
    std::printf("  %-18s %10s %16s %15s %15s\n", "scene", "build (ms)", "+ 1st frame (ms)",
                "processor (ms)", "its thread (ms)");
    double heaviest = 0;
    std::string heaviestName;
    sol::Director probe(std::make_unique<sol::RecordingAudio>(),
                        std::make_unique<sol::QuietPlatform>());
    bench::addGameSearchPaths(probe, root);
    for (const bench::SceneSpec& entry : bench::sceneSpecs()) {
        if (!bench::inPack(entry, probe)) continue;
        std::vector<double> build, first, processor, caller;
        for (int r = 0; r < runs; ++r) {
            const SceneTimes t = buildCold(entry, root, density);
            build.push_back(t.build);
            first.push_back(t.firstFrame);
            processor.push_back(t.processor);
            caller.push_back(t.caller);
        }
        const double b = median(build), f = median(first);
        std::printf("  %-18s %10.2f %16.2f %15.2f %15.2f\n", entry.name.c_str(), b, f,
                    median(processor), median(caller));
        if (f > heaviest) {
            heaviest = f;
            heaviestName = entry.name;
        }
    }
    std::printf("  heaviest: %s, %.2f ms = %.2f of a 33 ms frame\n\n", heaviestName.c_str(),
                heaviest, heaviest / (1000.0 / 30));
}

void benchShots(const std::string& root, int runs) {
    const auto& specs = bench::sceneSpecs();
    auto busiest = std::find_if(specs.begin(), specs.end(),
                                [](const bench::SceneSpec& s) { return s.name == "cleaning"; });
    if (busiest == specs.end()) return;
    sol::Director director(std::make_unique<sol::RecordingAudio>(),
                           std::make_unique<sol::QuietPlatform>());
    bench::addGameSearchPaths(director, root);
    auto scene = sol::Scene::create();
    for (const std::string& file : busiest->nodeFiles)
        scene->addChild(sol::nodefile::load(file));
    director.runWithScene(std::move(scene));
    sol::Renderer renderer(960, 640);
    renderer.drawFrame(director);
    const std::string path =
        (std::filesystem::temp_directory_path() / "lagovine-picture-bench-shot.png").string();
    std::vector<double> writes, draws;
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        renderer.damageAll(); // a whole frame, as a shot after a busy moment
        renderer.drawFrame(director);
        draws.push_back(msSince(start));
        start = Clock::now();
        renderer.savePng(path);
        writes.push_back(msSince(start));
    }
    const auto size = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    std::printf("a shot of the %s scene (960 x 640, %ju KB):\n", busiest->name.c_str(),
                static_cast<uintmax_t>(size / 1024));
    std::printf("  written %.2f ms = %.1f frames drawn\n", median(writes),
                median(writes) / median(draws));
}

} // namespace

int main(int argc, char** argv) {
    std::string root;
    int runs = 7;
    int only = 0; // a density, to look at its scenes alone (a profile)
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--density") == 0 && i + 1 < argc &&
                   sol::parseDensity(argv[i + 1])) {
            only = *sol::parseDensity(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: lagovine-picture-bench --assets DIR [--runs N] [--density K]\n");
            return 2;
        }
    }
    if (root.empty() || !std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "lagovine-picture-bench: no asset pack (--assets DIR)\n");
        return 2;
    }
    if (only) {
        benchScenes(root, runs, only);
        return 0;
    }
    benchDecoders(root, runs);
    for (const int density : {1, 2, 3})
        benchScenes(root, runs, density);
    benchShots(root, runs);
    return 0;
}
