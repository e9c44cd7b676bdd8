// lagovine-playthrough-bench: the bundled playthrough (the whole game, start-up to the last
// reward popup) run by the script runner as fast as it goes: without its shots (nothing drawn),
// undrawn but for its shots, and drawing every frame as a device would (from each frame's
// damage) at densities 1 and 2 (x2: a 1920 x 1280 frame), and for comparison every frame
// composed whole. Prints the game time
// it covers, the wall time it takes, how many times faster than real time that is, and the
// peak memory of the run.
// Usage: lagovine-playthrough-bench [--assets DIR] [--script FILE] [--runs N]
// Each run is a child process of its own, so its peak memory is its own; runs of the three
// kinds alternate, so a busy machine slows them alike.
#include "engine/core/FileUtils.h"
#include "hosts/headless/Runner.h"
#include "hosts/headless/Script.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Measure {
    bool passed = false;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0; // processor time of every thread of the run
    double peakMegabytes = 0;
};

// One run in a child process: the child reports its times through a pipe, the parent reads
// the child's peak resident size from wait4.
Measure measure(const lagovine::runner::Script& script, lagovine::runner::Options options) {
    Measure m;
    int fds[2];
    if (pipe(fds) != 0) return m;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return m;
    }
    if (pid == 0) {
        close(fds[0]);
        // The runner's event lines are not what is measured.
        if (!std::freopen("/dev/null", "w", stdout)) _exit(2);
        const auto start = std::chrono::steady_clock::now();
        const lagovine::runner::Outcome outcome = lagovine::runner::runScript(script, options);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const double report[3] = {outcome.passed ? 1.0 : 0.0, outcome.gameSeconds, wall.count()};
        const bool written = write(fds[1], report, sizeof report) == sizeof report;
        close(fds[1]);
        _exit(written ? 0 : 2);
    }
    close(fds[1]);
    double report[3] = {};
    const bool read_ok = read(fds[0], report, sizeof report) == sizeof report;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !read_ok || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return m;
    m.passed = report[0] == 1.0;
    m.gameSeconds = report[1];
    m.wallSeconds = report[2];
    m.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    m.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return m;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int usage() {
    std::fprintf(stderr,
                 "usage: lagovine-playthrough-bench [--assets DIR] [--script FILE] [--runs N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    lagovine::runner::Options options;
    std::string file = "tests/scripts/playthrough.run";
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--script" && hasValue) {
            file = argv[++i];
        } else if (arg == "--runs" && hasValue) {
            runs = std::atoi(argv[++i]);
            if (runs < 1 || runs > 99) return usage();
        } else {
            return usage();
        }
    }
    const std::optional<std::string> text = sol::readWholeFile(file);
    lagovine::runner::Script script;
    lagovine::runner::ParseError error;
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the script\n", file.c_str());
        return 1;
    }
    if (!lagovine::runner::parseScript(file, *text, script, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), error.line, error.message.c_str());
        return 1;
    }

    // The same script without its shots: the frame loop alone, nothing drawn or decoded.
    lagovine::runner::Script shotless = script;
    std::erase_if(shotless.commands, [](const lagovine::runner::Command& c) {
        return c.op == lagovine::runner::Op::Shot;
    });

    struct Kind {
        const char* name;
        bool drawn;
        const lagovine::runner::Script* script;
        int density = 1;
        bool whole = false; // every frame composed whole, not from its damage
        std::vector<Measure> runs;
    };
    Kind kinds[] = {
        {"no shots", false, &shotless, 1, false, {}}, {"undrawn", false, &script, 1, false, {}},
        {"drawn", true, &script, 1, false, {}},       {"drawn x2", true, &script, 2, false, {}},
        {"whole", true, &script, 1, true, {}},        {"whole x2", true, &script, 2, true, {}}};
    for (int r = 0; r < runs; ++r) {
        for (Kind& k : kinds) {
            options.drawEveryFrame = k.drawn;
            options.composeWhole = k.whole;
            options.frame = {960.0f * static_cast<float>(k.density),
                             640.0f * static_cast<float>(k.density)};
            // The screen's size alone no longer sets the frame drawn: the pictures and the
            // frame follow the density.
            options.density = k.density;
            const Measure m = measure(*k.script, options);
            if (!m.passed) {
                std::fprintf(stderr,
                             "%s: the %s run failed (run it with lagovine-run to see why)\n",
                             file.c_str(), k.name);
                return 1;
            }
            k.runs.push_back(m);
        }
    }

    std::printf("%s, %d runs of each kind, medians:\n", file.c_str(), runs);
    std::printf("%-8s %10s %10s %16s %14s %12s %10s\n", "frames", "game time", "wall time",
                "x real time", "ms / game s", "processor", "peak RSS");
    for (const Kind& k : kinds) {
        std::vector<double> wall, ratio, cpu, peak;
        for (const Measure& m : k.runs) {
            wall.push_back(m.wallSeconds);
            ratio.push_back(m.gameSeconds / m.wallSeconds);
            cpu.push_back(m.cpuSeconds);
            peak.push_back(m.peakMegabytes);
        }
        const double game = k.runs.front().gameSeconds;
        const double w = median(wall);
        std::printf("%-8s %9.1fs %9.2fs %15.0fx %14.2f %11.2fs %8.1f MB\n", k.name, game, w,
                    median(ratio), 1000.0 * w / game, median(cpu), median(peak));
    }
    return 0;
}
