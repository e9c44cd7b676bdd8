#include "engine/timeline/NodeFile.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/NodeFileFormat.h"
#include "engine/timeline/TimelineData.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace sol {
namespace {

using namespace nodefile::format;

// --- the cache of parsed files -----------------------------------------------------------

struct Cache {
    // Guards the map only. The entries are const, so they can be read after the lock is released.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ParsedFile>> files;
};

Cache& cache() {
    static Cache c;
    return c;
}

// The parsed file, or nullptr with the problem in err (the caller reports it).
std::shared_ptr<const ParsedFile> parsed(const std::string& name, std::string& err) {
    {
        std::lock_guard lock(cache().mutex);
        const auto it = cache().files.find(name);
        if (it != cache().files.end()) return it->second;
    }
    const auto text = Director::current().files().readAsset(name);
    if (!text) {
        err = Director::current().files().missing(name);
        return nullptr;
    }
    auto file = std::make_shared<ParsedFile>();
    ParseError perr;
    if (!parseFile(*text, *file, perr)) {
        err = perr.text;
        return nullptr;
    }
    // Tracks on nodes the file does not have are a flaw of the file, reported once here; at
    // play time they are skipped like nodes the game removed.
    for (const TimelineTrack& track : file->timeline->tracks) {
        if (!pathMayExist(file->root, track.path)) {
            reportAssetProblem("node file \"%s\": timeline track on missing node \"%s\"",
                               name.c_str(), joined(track.path).c_str());
        }
    }
    std::lock_guard lock(cache().mutex);
    return cache().files.emplace(name, std::move(file)).first->second;
}

// --- building trees ----------------------------------------------------------------------

// The embedded root with the embedding node's members laid over it.
NodeDesc overlay(const NodeDesc& base, const NodeDesc& over) {
    // A copy, since base lives in the shared cache. It keeps the type, picture and file of base,
    // so when the embedded root is itself a "file" node the result is one too, and build goes on
    // to the next file.
    NodeDesc s = base;
    const auto take = [](auto& to, const auto& from) {
        // An unset member leaves the base value. If base has position [10, 0] and scale 2, and
        // over gives only position [5, 5], the result is at [5, 5] with scale 2.
        if (from) to = from;
    };
    take(s.name, over.name);
    take(s.position, over.position);
    take(s.anchor, over.anchor);
    take(s.scale, over.scale);
    take(s.size, over.size);
    take(s.rotation, over.rotation);
    take(s.globalZ, over.globalZ);
    take(s.opacity, over.opacity);
    take(s.color, over.color);
    take(s.visible, over.visible);
    take(s.z, over.z);
    take(s.tag, over.tag);
    // Added to the embedded root's children, not in place of them, and behind them in the order in
    // which build attaches them.
    s.children.insert(s.children.end(), over.children.begin(), over.children.end());
    return s;
}

// One load's building: the files embedded on the way down, and the nodes made so far.
struct Building {
    std::vector<std::string> chain;
    size_t nodes = 0;
    bool tooMany = false; // the whole load is refused, not just one embedding
};

std::unique_ptr<Node> build(const NodeDesc& desc, Building& b, std::string& err);

std::unique_ptr<Node> buildEmbedded(const NodeDesc& desc, Building& b, std::string& err) {
    std::vector<std::string>& chain = b.chain;
    if (std::find(chain.begin(), chain.end(), desc.file) != chain.end()) {
        std::string cycle;
        for (const std::string& f : chain)
            cycle += quoted(f) + " > ";
        err = "embedding cycle " + cycle + quoted(desc.file);
        return nullptr;
    }
    if (chain.size() > kMaxEmbedding) {
        err = "embedding deeper than " + std::to_string(kMaxEmbedding) + " levels at " +
              quoted(desc.file);
        return nullptr;
    }
    const auto file = parsed(desc.file, err);
    std::unique_ptr<Node> node;
    if (file) {
        chain.push_back(desc.file);
        node = build(overlay(file->root, desc), b, err);
        chain.pop_back();
    }
    if (!node && !b.tooMany) err = "embedded " + quoted(desc.file) + ": " + err;
    return node;
}

// An embedded file that cannot be built costs only its own subtree: one line, and in its place
// the checkerboard of a damaged picture, with the embedding node's name and placement, so that
// a button or a board whose file is missing can still be seen and touched.
std::unique_ptr<Node> standInFor(const NodeDesc& desc, Building& b, std::string& err) {
    reportAssetProblem("node file \"%s\": %s; a stand-in takes its place", b.chain.back().c_str(),
                       err.c_str());
    err.clear();
    NodeDesc standIn = desc;
    standIn.type = NodeType::Sprite;
    standIn.standIn = true;
    standIn.children.clear();
    return build(standIn, b, err);
}

std::unique_ptr<Node> build(const NodeDesc& desc, Building& b, std::string& err) {
    if (desc.type == NodeType::File) {
        if (auto embedded = buildEmbedded(desc, b, err)) return embedded;
        if (b.tooMany) return nullptr;
        return standInFor(desc, b, err);
    }
    if (++b.nodes > kMaxNodesPerLoad) {
        err = "more than " + std::to_string(kMaxNodesPerLoad) +
              " nodes in one load (embedded files multiply them)";
        b.tooMany = true;
        return nullptr;
    }
    std::unique_ptr<Node> node;
    switch (desc.type) {
    case NodeType::File: // built above
        return nullptr;
    case NodeType::Node:
        node = std::make_unique<Node>();
        break;
    case NodeType::Sprite: {
        auto sprite =
            desc.standIn ? Sprite::createStandIn() : std::make_unique<Sprite>(desc.picture);
        sprite->setBlendMode(desc.blend);
        node = std::move(sprite);
        break;
    }
    case NodeType::Particle: {
        auto emitter = ParticleEmitter::create(desc.file);
        // Emitters only simulate while running, so starting now means emitting from entry.
        if (desc.autoStart) {
            emitter->resetSystem();
        } else {
            emitter->stopSystem();
        }
        node = std::move(emitter);
        break;
    }
    case NodeType::LoadingBar: {
        auto bar = std::make_unique<LoadingBar>(desc.picture);
        bar->setPercent(desc.percent);
        node = std::move(bar);
        break;
    }
    }

    const Vec2 defaultAnchor = desc.type == NodeType::Node ? Vec2{0, 0} : Vec2{0.5f, 0.5f};
    node->setAnchorPoint(desc.anchor.value_or(defaultAnchor));
    if (desc.name) node->setName(*desc.name);
    if (desc.position) node->setPosition(*desc.position);
    if (desc.size) node->setContentSize(*desc.size);
    if (desc.scale) {
        node->setScaleX(desc.scale->x);
        node->setScaleY(desc.scale->y);
    }
    if (desc.rotation) node->setRotation(*desc.rotation);
    if (desc.opacity) node->setOpacity(*desc.opacity);
    if (desc.color) node->setColor(*desc.color);
    if (desc.visible) node->setVisible(*desc.visible);
    if (desc.z) node->setLocalZOrder(*desc.z);
    if (desc.globalZ) node->setGlobalZOrder(*desc.globalZ);
    if (desc.tag) node->setTag(*desc.tag);

    for (const NodeDesc& childDesc : desc.children) {
        auto child = build(childDesc, b, err);
        if (!child) return nullptr;
        const int z = child->localZOrder();
        node->addChild(std::move(child), z);
    }
    return node;
}

} // namespace

namespace nodefile {

std::unique_ptr<Node> load(const std::string& name) {
    std::string err;
    const auto file = parsed(name, err);
    std::unique_ptr<Node> node;
    if (file) {
        Building b{{name}};
        node = build(file->root, b, err);
    }
    if (!node) {
        reportAssetProblem("node file \"%s\": %s", name.c_str(), err.c_str());
        return std::make_unique<Node>();
    }
    return node;
}

// Goes through the same cache as load, so asking for both the tree and the timeline of a cached
// file does not parse it twice.
std::unique_ptr<Timeline> loadTimeline(const std::string& name) {
    std::string err;
    const auto file = parsed(name, err);
    if (!file) {
        reportAssetProblem("node file \"%s\": %s", name.c_str(), err.c_str());
        // The caller still gets an object; it has the name but no data.
        return std::make_unique<Timeline>(nullptr, name);
    }
    return std::make_unique<Timeline>(file->timeline, name);
}

// Drops only the cache's own references. A build in progress keeps its parsed file through its
// shared pointer, and the next request for a name reads the asset again.
void clearCache() {
    std::lock_guard lock(cache().mutex);
    cache().files.clear();
}

} // namespace nodefile

Node* lookup(Node* parent, const std::string& name) {
    if (!parent) {
        reportAssetProblem("no node to look up \"%s\" in", name.c_str());
        return nullptr;
    }
    if (Node* child = parent->getChildByName(name)) return child;
    reportAssetProblem("node \"%s\": no child \"%s\"", parent->name().c_str(), name.c_str());
    // A stand-in under the parent lets the game go on, and later lookups find it. It can be
    // seen and touched: a missing button or board still leads on. The stand-ins of one parent
    // stand in rows across its space, each with a box of its own.
    constexpr int kPerRow = 10;
    constexpr float kSpacing = 80;
    int standIns = 0;
    for (const auto& child : parent->children()) {
        const auto* sprite = dynamic_cast<const Sprite*>(child.get());
        standIns += sprite && sprite->image() && sprite->image()->standIn;
    }
    auto standIn = Sprite::createStandIn();
    standIn->setName(name);
    standIn->setPosition(kSpacing * static_cast<float>(standIns % kPerRow + 1),
                         320 - kSpacing * static_cast<float>(standIns / kPerRow));
    return parent->addChild(std::move(standIn));
}

} // namespace sol
