// Node files (".csb"): our own text format, documented in docs/node-files.md. Parsed files are
// cached; every load builds a fresh tree.
#pragma once

#include "engine/scene/Node.h"
#include "engine/timeline/Timeline.h"

#include <memory>
#include <string>

namespace sol {

class FileUtils;

namespace nodefile {

// A new tree of the file. A missing or broken file, or one that would make more than 10000
// nodes through what it embeds, gives one log line and an empty node.
std::unique_ptr<Node> load(const std::string& name);
// A new timeline of the file (one with no animations if the file has none or is broken).
std::unique_ptr<Timeline> loadTimeline(const std::string& name);
// Drops the parsed-file cache (files are cached by name, whatever the asset root).
void clearCache();

} // namespace nodefile

// The direct child so named; if there is none, one log line naming the parent and the child,
// and a stand-in added under the parent so the game goes on: a damaged picture's checkerboard,
// seen and touchable, placed clear of the parent's other stand-ins. A null parent is logged
// too and gives nullptr, as there is nothing to keep a stand-in alive.
Node* lookup(Node* parent, const std::string& name);

} // namespace sol
