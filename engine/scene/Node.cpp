/*
 * Keeps a tree of owned nodes and carries their lifecycle, transforms and animations. Entering
 * runs from a node down to its children, leaving runs from the children up, and both walk a
 * snapshot because hooks may change the tree. Transforms and displayed colours are combined along
 * the parent chain on request, with nothing cached. Actions added during a step wait in
 * newActions_, so the list being stepped does not grow under the loop.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sol {

Node::Node() = default;

Node::~Node() {
    // Children go first, so their own teardown still sees a valid parent chain.
    children_.clear();
    if (Director* d = Director::get()) {
        d->dispatcher().removeListenersFor(this);
        d->scheduler().unscheduleAll(this);
    }
}

Node* Node::addChild(std::unique_ptr<Node> child, int localZ) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZ_ = localZ;
    children_.push_back(std::move(child));
    drawChanged();
    // Entering comes last, once the parent link and the list are in place, because the child's
    // onEnter() may already look up its ancestors.
    if (running_) raw->enterTree(settled_);
    return raw;
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    drawChanged();
    // The child is out of the list by now but parent_ still stands, so onExit() can reach the
    // parent; a menu item relies on this to clear its press.
    if (owned->running_) owned->exitTree();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeFromParent() {
    if (!parent_) return;
    std::unique_ptr<Node> self = parent_->detachChild(this);
    // A node may remove itself from inside its own action, so the director takes it over rather
    // than letting it be destroyed under the running call.
    if (Director* d = Director::get()) d->retire(std::move(self));
    // Without a director there is no frame to wait for; `self` is destroyed here.
}

Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->findDescendant(name)) return n;
    }
    return nullptr;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::displayedOpacity() const {
    const unsigned parent = parent_ ? parent_->displayedOpacity() : 255u;
    // Whole-number division rounds down: 128 under a parent displayed at 128 gives 16384 / 255 =
    // 64.
    return static_cast<uint8_t>(opacity_ * parent / 255u);
}

Color3 Node::displayedColor() const {
    if (!parent_) return color_;
    const Color3 p = parent_->displayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

Affine Node::nodeToParentTransform() const {
    const Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f; // clockwise positive
    const float cs = std::cos(rad), sn = std::sin(rad);
    // T(pos [+ ap]) * R * S * T(-ap)
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    Vec2 origin = position_;
    if (ignoreAnchor_) origin = origin + ap;
    // Makes the anchor land on origin. With size 100 by 50, anchor (0.5, 0.5), scale 2, no
    // rotation and position (10, 20), tx is 10 - 100 = -90 and ty is 20 - 50 = -30, so the local
    // centre (50, 25) maps to (10, 20).
    m.tx = origin.x - (m.a * ap.x + m.c * ap.y);
    m.ty = origin.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Ancestors multiply from the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverted().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::onEnter() {}
void Node::onEnterTransitionDidFinish() {}
void Node::onExit() {}

void Node::enterTree(bool settled) {
    running_ = true;
    onEnter();
    // A child added inside onEnter() has already entered through addChild(), and the running_ test
    // keeps it from entering twice. Children get false because the settled notice goes out in one
    // pass below, after the whole branch has entered.
    for (Node* c : childSnapshot())
        if (c->parent_ == this && !c->running_) c->enterTree(false);
    if (settled) finishTransitionTree();
}

void Node::finishTransitionTree() {
    if (!running_ || settled_) return;
    // Set before the hook, so a child added inside it is told at once by addChild() and then
    // skipped by the walk below.
    settled_ = true;
    onEnterTransitionDidFinish();
    for (Node* c : childSnapshot())
        if (c->parent_ == this) c->finishTransitionTree();
}

void Node::exitTree() {
    for (Node* c : childSnapshot())
        if (c->parent_ == this && c->running_) c->exitTree();
    // running_ is still true here, so the hook sees a running node whose children have already
    // left.
    onExit();
    running_ = false;
    settled_ = false;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // Actions added while the frame's actions step, by this node or any other, wait for the
    // next frame: this frame's time is spent, whichever node's turn came first.
    const Director* d = Director::get();
    if (steppingActions_ || (d && d->isSteppingActions()))
        newActions_.push_back({d ? d->frameCount() : 0, std::move(action)});
    else
        actions_.push_back(std::move(action));
    return raw;
}

// Moves waiting actions into the stepped list. With false, one added in frame 7 stays behind for
// the rest of frame 7 and joins in frame 8; with true the stamp is ignored.
void Node::adoptNewActions(bool addedThisFrameToo) {
    const Director* d = Director::get();
    const uint64_t now = d ? d->frameCount() : 0;
    auto joins = [&](const NewAction& n) { return addedThisFrameToo || n.frame < now; };
    for (NewAction& n : newActions_)
        if (joins(n) && !n.action->cancelled()) actions_.push_back(std::move(n.action));
    // A moved entry is left with a null action, so this drops both the moved and the cancelled
    // ones that were due.
    std::erase_if(newActions_, [&](const NewAction& n) { return !n.action || joins(n); });
}

void Node::stopAllActions() {
    ++actionStops_;
    for (auto& a : actions_)
        a->cancel();
    for (auto& n : newActions_)
        n.action->cancel();
    // During a step the loop in stepAnimations() is still using the list, so the actions are just
    // marked cancelled here and swept out when the loop ends.
    if (!steppingActions_) {
        actions_.clear();
        newActions_.clear();
    }
}

size_t Node::numberOfRunningActions() const {
    size_t n = 0;
    for (const auto& a : actions_)
        n += a->cancelled() ? 0 : 1;
    for (const auto& a : newActions_)
        n += a.action->cancelled() ? 0 : 1;
    return n;
}

Timeline* Node::runTimeline(std::unique_ptr<Timeline> timeline) {
    if (!timeline) return nullptr;
    timeline->attach(this);
    timelines_.push_back(std::move(timeline));
    return timelines_.back().get();
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::current().scheduler().schedule(this, key, interval, std::move(callback));
}

void Node::unschedule(const std::string& key) {
    Director::current().scheduler().unschedule(this, key);
}

void Node::setPhysicsBody(std::unique_ptr<PhysicsBody> body) {
    physicsBody_ = std::move(body);
}

void Node::stepAnimations(double dt) {
    // Added in an earlier frame after this node's turn had passed: they count from now.
    adoptNewActions(false);
    steppingActions_ = true;
    // Index loop: a callback may append to newActions_, never to actions_ while stepping.
    for (size_t i = 0; i < actions_.size(); ++i) {
        Action* a = actions_[i].get();
        if (a->cancelled()) continue;
        // Started at its first step rather than in runAction(), so it begins from the node's state
        // at that moment.
        if (!a->target()) a->start(*this);
        double left = dt;
        if (a->step(left)) a->cancel();
        if (!running_) break; // removed by its own callback: nothing more this frame
    }
    steppingActions_ = false;
    std::erase_if(actions_, [](const std::unique_ptr<Action>& a) { return a->cancelled(); });
    // The loop is over, so actions added this frame can join too without getting any of its time.
    adoptNewActions(true);
    if (!running_) return;
    // Goes by index because a runTimeline() call during a step would append to the vector and
    // invalidate iterators.
    for (size_t i = 0; i < timelines_.size(); ++i)
        timelines_[i]->step(dt);
}

std::vector<Node*> Node::childSnapshot() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        out.push_back(c.get());
    return out;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out = childSnapshot();
    std::stable_sort(out.begin(), out.end(),
                     [](const Node* a, const Node* b) { return a->localZ_ < b->localZ_; });
    return out;
}

} // namespace sol
