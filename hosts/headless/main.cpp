// lagovine-run: runs scripts against the whole game, headless and deterministic.
// Usage: lagovine-run [--assets DIR] [--store FILE] [--shots DIR] [--frame WxH]
//                     [--draw-every-frame] [--check-damage] [--stats FILE] SCRIPT...
#include "engine/core/FileUtils.h"
#include "hosts/headless/Runner.h"
#include "hosts/headless/Script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: lagovine-run [--assets DIR] [--store FILE] [--shots DIR] [--frame WxH] "
                 "[--draw-every-frame] [--check-damage] [--stats FILE] SCRIPT...\n");
    return 2;
}

bool parseFrame(const std::string& text, sol::Size& out) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    lagovine::runner::Options options;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--store" && hasValue) {
            options.store = argv[++i];
        } else if (arg == "--shots" && hasValue) {
            options.shots = argv[++i];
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
    for (const lagovine::runner::Script& script : parsed) {
        const lagovine::runner::Outcome outcome = lagovine::runner::runScript(script, options);
        if (!outcome.passed) return 1;
        // The game ended its process; a real device would not run anything after that.
        if (outcome.processStatus && *outcome.processStatus != 0) return *outcome.processStatus;
        std::printf("passed %s\n", script.file.c_str());
    }
    return 0;
}
