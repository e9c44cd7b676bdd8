// lagovine-run: runs scripts against the whole game, headless and deterministic.
// Usage: lagovine-run [--assets DIR] [--store FILE] [--shots DIR] [--frame WxH] [--density K]
//                     [--events FILE] [--draw-every-frame] [--check-damage] [--stats FILE]
//                     SCRIPT...
// The events go to standard output, or to the events file, so that standard output keeps one
// line for each script that passed.
#include "engine/core/FileUtils.h"
#include "engine/render/Density.h"
#include "hosts/headless/Runner.h"
#include "hosts/headless/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: lagovine-run [--assets DIR] [--store FILE] [--shots DIR] [--frame WxH] "
        "[--density 1|2|3] [--events FILE] [--draw-every-frame] [--check-damage] [--stats FILE] "
        "SCRIPT...\n");
    return 2;
}

// Accepts text such as "960x640" and writes out only once both numbers have passed every check, so
// a rejected text leaves it as it was.
bool parseFrame(const std::string& text, sol::Size& out) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The last %c is there to catch leftovers: "960x640" converts three items and passes,
    // "960x640p" converts four and "960x" only two, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// "passed FILE: 535.0 s of game time, 68 shots, 6 activities (A, B, …)".
std::string summary(const lagovine::runner::Script& script,
                    const lagovine::runner::Outcome& outcome) {
    char head[64];
    std::snprintf(head, sizeof head, ": %.1f s of game time, %d shot%s", outcome.gameSeconds,
                  outcome.shots, outcome.shots == 1 ? "" : "s");
    std::string line = "passed " + script.file + head;
    if (!outcome.activities.empty()) {
        const size_t n = outcome.activities.size();
        line += ", " + std::to_string(n) + (n == 1 ? " activity (" : " activities (");
        for (size_t i = 0; i < n; ++i)
            line += (i ? ", " : "") + outcome.activities[i];
        line += ")";
    }
    return line;
}

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

int main(int argc, char** argv) {
    lagovine::runner::Options options;
    std::vector<std::string> scripts;
    std::string eventsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--store" && hasValue) {
            options.store = argv[++i];
        } else if (arg == "--shots" && hasValue) {
            options.shots = argv[++i];
        } else if (arg == "--events" && hasValue) {
            eventsPath = argv[++i];
        } else if (arg == "--draw-every-frame") {
            options.drawEveryFrame = true;
        } else if (arg == "--check-damage") {
            options.checkDamage = true;
        } else if (arg == "--stats" && hasValue) {
            options.stats = argv[++i];
        } else if (arg == "--frame" && hasValue) {
            if (!parseFrame(argv[++i], options.frame)) {
                std::fprintf(stderr, "lagovine-run: --frame wants WxH in pixels, got \"%s\"\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--density" && hasValue) {
            const std::optional<int> density = sol::parseDensity(argv[++i]);
            if (!density) {
                std::fprintf(stderr,
                             "lagovine-run: --density wants 1, 2 or 3 (pixels per design point), "
                             "got \"%s\"\n",
                             argv[i]);
                return 2;
            }
            options.density = *density;
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            scripts.push_back(arg);
        }
    }
    if (scripts.empty()) return usage();

    // Every script is read and checked first: a typo fails before a long run starts.
    std::vector<lagovine::runner::Script> parsed(scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        const std::optional<std::string> text = sol::readWholeFile(scripts[i]);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read the script\n", scripts[i].c_str());
            return 1;
        }
        lagovine::runner::ParseError error;
        if (!lagovine::runner::parseScript(scripts[i], *text, parsed[i], error)) {
            std::fprintf(stderr, "%s:%d: %s\n", scripts[i].c_str(), error.line,
                         error.message.c_str());
            return 1;
        }
    }
    std::unique_ptr<std::FILE, CloseFile> events;
    if (!eventsPath.empty()) {
        events.reset(std::fopen(eventsPath.c_str(), "w"));
        if (!events) {
            std::fprintf(stderr, "lagovine-run: cannot write the events to %s (%s)\n",
                         eventsPath.c_str(), std::strerror(errno));
            return 1;
        }
        options.events = events.get();
    }
    for (const lagovine::runner::Script& script : parsed) {
        const lagovine::runner::Outcome outcome = lagovine::runner::runScript(script, options);
        if (!outcome.passed) {
            if (events) std::fprintf(stderr, "(the events up to there: %s)\n", eventsPath.c_str());
            return 1;
        }
        // The game ended its process; a real device would not run anything after that.
        if (outcome.processStatus && *outcome.processStatus != 0) return *outcome.processStatus;
        std::printf("%s\n", summary(script, outcome).c_str());
    }
    return 0;
}
