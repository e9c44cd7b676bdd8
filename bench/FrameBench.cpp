// lagovine-frame-bench: what drawing one frame costs at the main menu and at the selection board,
// drawn at 960 x 640 on every step as the page draws them. The same program is built natively
// and for the browser, whose build runs under node with and without wasm SIMD, so
// `./lagovine bench` sets the three side by side in one run.
// A frame's cost is told apart from the way there: a scene reached and then held for kHeld
// seconds, drawn and undrawn, less the same without the hold.
// Usage: lagovine-frame-bench [--assets DIR] [--runs N]; the figures go to standard error,
// as the runner's event lines on standard output are not what is measured.
#include "hosts/headless/Runner.h"
#include "hosts/headless/Script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kHeld = 5.0; // seconds of game time held at the scene

struct Scene {
    const char* name;
    const char* reach; // the script's lines to get there
};

const Scene kScenes[] = {
    {"main menu", "until scene MainMenu\n"},
    {"selection board", "until scene MainMenu\ntap @playBtn\nuntil scene GamePlaySceneSelection\n"},
};

lagovine::runner::Script parse(const std::string& text) {
    lagovine::runner::Script script;
    lagovine::runner::ParseError error;
    if (!lagovine::runner::parseScript("frame-bench", text, script, error)) {
        std::fprintf(stderr, "frame-bench:%d: %s\n", error.line, error.message.c_str());
        std::exit(1);
    }
    return script;
}

// Wall seconds of one run of the script.
double seconds(const lagovine::runner::Script& script, lagovine::runner::Options options,
               bool drawn) {
    options.drawEveryFrame = drawn;
    const auto start = std::chrono::steady_clock::now();
    const lagovine::runner::Outcome outcome = lagovine::runner::runScript(script, options);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!outcome.passed) {
        std::fprintf(stderr, "frame-bench: a run failed (run its script with lagovine-run)\n");
        std::exit(1);
    }
    return wall.count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int usage() {
    std::fprintf(stderr, "usage: lagovine-frame-bench [--assets DIR] [--runs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    lagovine::runner::Options options;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--runs" && hasValue) {
            runs = std::atoi(argv[++i]);
            if (runs < 1 || runs > 99) return usage();
        } else {
            return usage();
        }
    }
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::fprintf(stderr, "frame-bench: cannot silence the runner's event lines\n");
        return 1;
    }
    const double frames = kHeld * 30;
    for (const Scene& scene : kScenes) {
        const lagovine::runner::Script there = parse(scene.reach);
        const lagovine::runner::Script held =
            parse(std::string(scene.reach) + "wait " + std::to_string(kHeld) + "\n");
        std::vector<double> perFrame;
        for (int r = 0; r < runs; ++r) {
            // Interleaved, so a busy moment of the machine falls on all four alike.
            const double drawnHeld = seconds(held, options, true);
            const double drawnThere = seconds(there, options, true);
            const double undrawnHeld = seconds(held, options, false);
            const double undrawnThere = seconds(there, options, false);
            perFrame.push_back(((drawnHeld - drawnThere) - (undrawnHeld - undrawnThere)) / frames);
        }
        std::fprintf(stderr, "frame-bench: %s: %.2f ms a frame drawn (median of %d runs)\n",
                     scene.name, median(perFrame) * 1000, runs);
    }
    return 0;
}
