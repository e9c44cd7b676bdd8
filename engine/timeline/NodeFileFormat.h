// What a node file says, read and checked, before any node is built: the shared ground of the
// reader (NodeFileReader.cpp: the text format and its checks) and the builder (NodeFile.cpp:
// the cache, the trees, embedding). Internal to the engine's timeline folder.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/timeline/TimelineData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sol::nodefile::format {

inline constexpr size_t kMaxEmbedding = 16;
// Embedding multiplies nodes: a few kilobytes of files that each embed the next ten times make
// a million. The busiest scene has about 120 nodes; a load that makes more than this is refused.
inline constexpr size_t kMaxNodesPerLoad = 10000;

enum class NodeType { Node, Sprite, Particle, LoadingBar, File };

// One node as written in a file. The common members are optional so that an embedding `file`
// node can lay only the members it names over the embedded root.
struct NodeDesc {
    NodeType type = NodeType::Node;
    std::optional<std::string> name;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation, globalZ;
    std::optional<uint8_t> opacity;
    std::optional<Color3> color;
    std::optional<bool> visible;
    std::optional<int> z, tag;
    std::string picture;   // sprite, loadingbar
    float percent = 0;     // loadingbar
    std::string file;      // particle: the ".plist"; file: the embedded node file
    bool autoStart = true; // particle
    BlendMode blend = BlendMode::Normal;
    bool standIn = false; // sprite: the checkerboard, for an embedded file that cannot be built
    std::vector<NodeDesc> children;
};

struct ParsedFile {
    NodeDesc root;
    std::shared_ptr<const TimelineData> timeline; // never null
};

struct ParseError {
    std::string text;
};

// Reads and checks a whole file; false with the problem, and where in the file it is, in err.
bool parseFile(const std::string& text, ParsedFile& out, ParseError& err);

// Whether path can name a node of the tree. Below an embedding node the tree is in another
// file, so the path is taken on trust from there on.
bool pathMayExist(const NodeDesc& root, const std::vector<std::string>& path);

// "a/b/c" of a node path.
std::string joined(const std::vector<std::string>& path);

// The text in double quotes, for messages.
std::string quoted(std::string_view s);

} // namespace sol::nodefile::format
