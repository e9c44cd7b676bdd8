// What a frame draws, recorded, and what changed since the last one: the damage, and the check
// of it against a full redraw.
#include "engine/render/DrawCompare.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace sol {
namespace {

// The node's names from the scene down, for messages.
std::string pathOf(const Node* node) {
    std::string path;
    for (const Node* n = node; n && n->parent(); n = n->parent())
        path = "/" + (n->name().empty() ? std::string("(unnamed)") : n->name()) + path;
    return path.empty() ? "/" : path;
}

} // namespace

// What differs between two draws of a node, or nullptr when they are asked alike.
const char* Renderer::howDiffer(const Draw& a, const Draw& b) {
    return a.image != b.image || a.data != b.data || a.imageWidth != b.imageWidth ||
                   a.imageHeight != b.imageHeight
               ? "picture"
           : !sameRect(a.src, b.src)       ? "part of its picture"
           : !sameAffine(a.world, b.world) ? "place (position, scale, turn, anchor or a parent's)"
           : a.opacity != b.opacity        ? "opacity"
           : a.tint != b.tint              ? "colour"
           : a.blend != b.blend            ? "blend"
                                           : nullptr;
}

bool Renderer::picturesKept() const {
    // The picture each draw samples (its node's, or that at a lower density).
    for (const Draw& d : now_.draws)
        if (d.sampled->pixels.data() != d.data || d.sampled->width != d.imageWidth ||
            d.sampled->height != d.imageHeight || d.sampled->pending())
            return false;
    return true;
}

// The node's entry in the last frame's record: usually the one after the last found.
const Renderer::Drawn* Renderer::findBefore(const Node* node, size_t& guess) {
    if (guess < before_.nodes.size() && before_.nodes[guess].node == node)
        return &before_.nodes[guess++];
    if (beforeIndex_.empty())
        for (uint32_t i = 0; i < before_.nodes.size(); ++i)
            beforeIndex_.emplace(before_.nodes[i].node, i);
    const auto it = beforeIndex_.find(node);
    if (it == beforeIndex_.end()) return nullptr;
    guess = it->second + 1;
    return &before_.nodes[it->second];
}

// The same values as Node::nodeToWorldTransform, displayedOpacity and displayedColor, each
// node's from its parent's rather than from the root again.
void Renderer::cascade(const Node* node, const Cascade* parent) {
    if (!node->isVisible()) return;
    Cascade c;
    const Affine local = node->nodeToParentTransform();
    if (parent) {
        c.world = parent->world * local;
        c.opacity = static_cast<uint8_t>(node->opacity() * unsigned{parent->opacity} / 255u);
        const Color3 own = node->color(), p = parent->color;
        c.color = {static_cast<uint8_t>(own.r * p.r / 255), static_cast<uint8_t>(own.g * p.g / 255),
                   static_cast<uint8_t>(own.b * p.b / 255)};
    } else {
        c.world = local;
        c.opacity = node->opacity();
        c.color = node->color();
    }
    c.frame = frame_;
    ++shownNodes_;
    Cascade& kept = cascades_[node];
    kept = c;
    for (const auto& child : node->children())
        cascade(child.get(), &kept);
}

void Renderer::record(const Node* root, const std::vector<Node*>& order) {
    now_.clear();
    beforeIndex_.clear();
    if (cascades_.size() > 2 * shownNodes_ + 64) cascades_.clear();
    shownNodes_ = 0;
    if (root) cascade(root, nullptr);
    recording_ = true;
    beforeGuess_ = 0;
    for (Node* node : order) {
        const auto shown = cascades_.find(node);
        // Hidden, or below a hidden node.
        if (shown == cascades_.end() || shown->second.frame != frame_) continue;
        // Looked up at its first draw: most nodes draw nothing.
        recordingNode_ = node;
        drawnBefore_ = nullptr;
        beforeFound_ = false;
        drawsTaken_ = 0;
        const auto first = static_cast<uint32_t>(now_.draws.size());
        const Cascade& c = shown->second;
        node->draw(*this, c.world, c.opacity, c.color);
        const auto count = static_cast<uint32_t>(now_.draws.size()) - first;
        if (count == 0) continue;
        Drawn drawn{node, first, count, {}, true, {}};
        for (uint32_t i = first; i < first + count; ++i) {
            drawn.box = drawn.box.unite(now_.draws[i].box);
            drawn.reused = drawn.reused && now_.draws[i].reused;
        }
        if (checkDamage_) {
            drawn.label = "\"" + pathOf(node) + "\"";
            const Image* image = now_.draws[first].image;
            if (!image->name.empty()) drawn.label += " showing \"" + image->name + "\"";
        }
        now_.nodes.push_back(std::move(drawn));
    }
    recording_ = false;
    recordingNode_ = nullptr;
    drawnBefore_ = nullptr;
}

bool Renderer::sameDrawing(const Drawn& before, const Record& was, const Drawn& now) const {
    if (before.count != now.count || before.box != now.box) return false;
    if (now.reused) return true; // each draw was found alike when it was recorded
    for (uint32_t i = 0; i < now.count; ++i)
        if (howDiffer(was.draws[before.first + i], now_.draws[now.first + i])) return false;
    return true;
}

// A node damages its pictures' boxes before and after when what it draws changed (each box on
// its own: an emitter's particles are sparse in the box of them all); one that came or went,
// the boxes it has or had. Nodes that kept their drawing order need nothing more; of those that
// moved in it, each is damaged where it is and was, which covers every overlap whose order
// changed.
void Renderer::findDamage() {
    beforeIndex_.clear();
    std::vector<bool> matched(before_.nodes.size(), false);
    size_t guess = 0;
    int64_t lastInOrder = -1;
    for (const Drawn& now : now_.nodes) {
        int64_t j = -1;
        if (guess < before_.nodes.size() && before_.nodes[guess].node == now.node) {
            j = static_cast<int64_t>(guess);
        } else {
            if (beforeIndex_.empty())
                for (uint32_t i = 0; i < before_.nodes.size(); ++i)
                    beforeIndex_.emplace(before_.nodes[i].node, i);
            const auto it = beforeIndex_.find(now.node);
            if (it != beforeIndex_.end() && !matched[it->second]) j = it->second;
        }
        if (j < 0) {
            addBoxes(now_, now);
            continue;
        }
        const Drawn& before = before_.nodes[static_cast<size_t>(j)];
        matched[static_cast<size_t>(j)] = true;
        guess = static_cast<size_t>(j) + 1;
        const bool moved = j < lastInOrder;
        if (!moved) lastInOrder = j;
        if (moved || !sameDrawing(before, before_, now)) {
            addBoxes(before_, before);
            addBoxes(now_, now);
        }
    }
    for (size_t j = 0; j < before_.nodes.size(); ++j)
        if (!matched[j]) addBoxes(before_, before_.nodes[j]);
}

void Renderer::addBoxes(const Record& record, const Drawn& drawn) {
    for (uint32_t i = drawn.first; i < drawn.first + drawn.count; ++i)
        grid_.add(record.draws[i].box);
}

void Renderer::check() {
    redrawn_.resize(framebuffer_.size());
    compose({{0, 0, width_, height_}}, redrawn_.data());
    if (!damageMiss_.empty() || redrawn_ == framebuffer_) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t i = static_cast<size_t>(y) * width_ + x;
            if (framebuffer_[i] == redrawn_[i]) continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "pixel (%d, %d) is 0x%08x where a full redraw gives 0x%08x: ", x, y,
                          framebuffer_[i], redrawn_[i]);
            damageMiss_ = text + culpritAt(x, y);
            return;
        }
}

// The topmost node drawn at (x, y), now or last frame, whose drawing changed; else the
// topmost drawn there. Damaged tiles are always composed whole, so a missed pixel lies outside
// every box that was damaged: a picture's own box, not its node's, says who drew there.
std::string Renderer::culpritAt(int x, int y) const {
    auto covers = [x, y](const Record& record, const Drawn& drawn) {
        for (uint32_t i = drawn.first; i < drawn.first + drawn.count; ++i)
            if (record.draws[i].box.contains(x, y)) return true;
        return false;
    };
    auto find = [](const Record& record, const Node* node) -> const Drawn* {
        for (const Drawn& d : record.nodes)
            if (d.node == node) return &d;
        return nullptr;
    };
    for (auto it = now_.nodes.rbegin(); it != now_.nodes.rend(); ++it) {
        if (!covers(now_, *it)) continue;
        const Drawn* before = find(before_, it->node);
        if (!before) return "node " + it->label + " appeared there";
        if (before->count != it->count) return "node " + it->label + " drew more or fewer pictures";
        for (uint32_t i = 0; i < it->count; ++i)
            if (const char* what =
                    howDiffer(before_.draws[before->first + i], now_.draws[it->first + i]))
                return "node " + it->label + " changed its " + what;
    }
    for (auto it = before_.nodes.rbegin(); it != before_.nodes.rend(); ++it)
        if (covers(before_, *it) && !find(now_, it->node))
            return "node " + it->label + " went away from there";
    for (auto it = now_.nodes.rbegin(); it != now_.nodes.rend(); ++it)
        if (covers(now_, *it))
            return "node " + it->label + " is drawn there (its place in the drawing order?)";
    return "no node is drawn there";
}

// Nodes in drawing order, then those gone; the first that drew otherwise than last frame.
std::string Renderer::firstChange() const {
    size_t next = 0; // where the node is expected among the last frame's while the order holds
    for (const Drawn& now : now_.nodes) {
        size_t j = next;
        while (j < before_.nodes.size() && before_.nodes[j].node != now.node)
            ++j;
        if (j == before_.nodes.size()) {
            const bool drawnBefore =
                std::any_of(before_.nodes.begin(), before_.nodes.end(),
                            [&](const Drawn& d) { return d.node == now.node; });
            return "node " + now.label +
                   (drawnBefore ? " moved in the drawing order" : " appeared");
        }
        const Drawn& before = before_.nodes[j];
        next = j + 1;
        if (before.count != now.count) return "node " + now.label + " drew more or fewer pictures";
        for (uint32_t i = 0; i < now.count; ++i)
            if (const char* what =
                    howDiffer(before_.draws[before.first + i], now_.draws[now.first + i]))
                return "node " + now.label + " changed its " + what;
    }
    for (const Drawn& before : before_.nodes)
        if (std::none_of(now_.nodes.begin(), now_.nodes.end(),
                         [&](const Drawn& d) { return d.node == before.node; }))
            return "node " + before.label + " went away";
    return "no node";
}

} // namespace sol
