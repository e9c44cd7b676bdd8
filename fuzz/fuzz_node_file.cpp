// Bytes as a node file: loading, the timeline and every animation it names, looped and not,
// must give a tree (maybe empty) and go on frame after frame, drawn as well.
#include "engine/scene/Scene.h"
#include "engine/timeline/NodeFile.h"
#include "engine/timeline/Timeline.h"
#include "fuzz/FuzzWorld.h"

#include <jansson.h>

#include <vector>

namespace lagovine::fuzz {
namespace {

constexpr const char* kFile = "fuzz.csb";
constexpr double kStep = 1.0 / 30;
constexpr size_t kMaxAnimations = 8;

// Things a fuzzed file may point at: a picture, particles, and a node file to embed.
void assets(FuzzWorld& fresh) {
    fresh.picture("a.png", 4, 4);
    fresh.picture("fx/dot.png", 2, 2);
    fresh.write("fx/p.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>8</integer>
<key>particleLifespan</key><real>1</real>
<key>speed</key><real>30</real>
<key>startParticleSize</key><real>4</real>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>
)");
    fresh.write("sub.csb",
                R"({"format": "lagovine-nodes", "version": 1, "root":
{"type": "node", "name": "S", "children": [{"type": "sprite", "name": "T", "picture": "a.png"}]}})");
}

// The animation names of the file as plain JSON shows them; the reader must cope with the rest.
std::vector<std::string> animationNames(const std::string& bytes) {
    std::vector<std::string> names;
    json_t* doc = json_loadb(bytes.data(), bytes.size(), 0, nullptr);
    json_t* animations = json_object_get(json_object_get(doc, "timeline"), "animations");
    const char* name = nullptr;
    json_t* range = nullptr;
    json_object_foreach(animations, name, range) {
        if (names.size() == kMaxAnimations) break;
        names.emplace_back(name);
    }
    json_decref(doc);
    names.emplace_back("no such animation");
    return names;
}

} // namespace
} // namespace lagovine::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lagovine::fuzz;
    FuzzWorld& w = world("node-file", assets);
    sol::Director& director = w.director();
    const std::string bytes = text(data, size);
    w.write(kFile, bytes);
    sol::nodefile::clearCache();

    std::unique_ptr<sol::Node> tree = sol::nodefile::load(kFile);
    if (!tree) broken("a node file always gives a tree");
    sol::Node* root = w.scene().addChild(std::move(tree));
    std::unique_ptr<sol::Timeline> loaded = sol::nodefile::loadTimeline(kFile);
    if (!loaded) broken("a node file always gives a timeline");
    sol::Timeline* timeline = root->runTimeline(std::move(loaded));

    bool loop = false;
    for (const std::string& name : animationNames(bytes)) {
        timeline->play(name, loop);
        for (int frame = 0; frame < 3; ++frame)
            director.stepFrame(kStep);
        // A long frame, as after the game comes back from the background.
        director.stepFrame(100.0);
        (void)timeline->currentFrame();
        loop = !loop;
    }
    timeline->gotoFrameAndPause(0);
    w.drawnFrame(kStep);
    // The next input starts from an empty scene; this one's tree goes at the end of the frame.
    root->removeFromParent();
    director.stepFrame(kStep);
    w.takeLogLines();
    return 0;
}
