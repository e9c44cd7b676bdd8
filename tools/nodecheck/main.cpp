// The asset check's way to the engine's own node-file loader: every file named is built into a
// tree and given its timeline, as a scene does, over the pack's pictures and particle files.
// One line "<file>: <problem>" for every problem the engine reports; exits 1 if there was any.
//
//   lagovine-check-nodes --assets DIR [--search FOLDER]... FILE...
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/timeline/NodeFile.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {
// How the engine's log marks an asset problem; the check's lines say it by their place.
constexpr std::string_view kProblem = "asset: ";
} // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::vector<std::string> search, files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--assets" || a == "--search") && i + 1 < argc)
            (a == "--assets" ? assets : search.emplace_back()) = argv[++i];
        else
            files.push_back(a);
    }
    if (assets.empty() || files.empty()) {
        std::fprintf(stderr,
                     "usage: lagovine-check-nodes --assets DIR [--search FOLDER]... FILE...\n");
        return 2;
    }

    std::string current;        // the file being checked, for the lines its check gives
    std::set<std::string> said; // its lines so far: the tree and the timeline read it twice
    int problems = 0;
    int counted = sol::assetProblemCount();
    sol::setLogSink([&](const sol::LogLine& line) {
        // The count rises before the line is written: a rise marks this line as a problem.
        const int now = sol::assetProblemCount();
        if (now == counted) return;
        counted = now;
        std::string_view text = line.text;
        if (text.starts_with(kProblem)) text.remove_prefix(kProblem.size());
        if (!said.emplace(text).second) return;
        ++problems;
        std::printf("%s: %.*s\n", current.c_str(), static_cast<int>(text.size()), text.data());
    });
    {
        sol::Director director(std::make_unique<sol::RecordingAudio>(),
                               std::make_unique<sol::QuietPlatform>());
        director.files().setAssetRoot(assets);
        for (const std::string& folder : search)
            director.files().addSearchPath(folder);
        for (const std::string& file : files) {
            current = file;
            said.clear();
            std::unique_ptr<sol::Node> tree = sol::nodefile::load(file);
            tree->runTimeline(sol::nodefile::loadTimeline(file));
        }
    }
    sol::setLogSink(nullptr);
    std::fflush(stdout);
    return problems ? 1 : 0;
}
