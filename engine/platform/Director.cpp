#include "engine/platform/Director.h"

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace sol {
namespace {
std::atomic<Director*> running{nullptr};

void collect(Node* n, float inheritedZ, std::vector<std::pair<Node*, float>>& out) {
    // A node without a global z of its own draws in its parent's layer of the picture.
    const float z = n->globalZOrder() != 0 ? n->globalZOrder() : inheritedZ;
    const auto& children = n->children();
    const bool inOrder =
        std::is_sorted(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return a->localZOrder() < b->localZOrder();
        });
    if (inOrder) { // the usual case, walked as it stands, without a sorted copy
        size_t i = 0;
        for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
            collect(children[i].get(), z, out);
        out.emplace_back(n, z);
        for (; i < children.size(); ++i)
            collect(children[i].get(), z, out);
        return;
    }
    const std::vector<Node*> kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i)
        collect(kids[i], z, out);
    out.emplace_back(n, z);
    for (; i < kids.size(); ++i)
        collect(kids[i], z, out);
}

void stepTree(Node& root, double dt) {
    // Snapshot: steps may add, remove or reparent nodes. Removed nodes stay alive until the
    // end of the frame, and stop running, so the snapshot never dangles.
    std::vector<std::pair<Node*, float>> nodes;
    collect(&root, 0, nodes);
    for (auto& [n, z] : nodes)
        if (n->isRunning()) n->stepAnimations(dt);
    for (auto& [n, z] : nodes)
        if (n->isRunning()) n->update(static_cast<float>(dt));
}
} // namespace

Director::Director(std::unique_ptr<Audio> audio, std::unique_ptr<Platform> platform)
    : audio_(std::move(audio)), platform_(std::move(platform)) {
    running.store(this);
}

Director::~Director() {
    // Scenes go first: their nodes unregister from the dispatcher and scheduler in their
    // destructors, which must still find this director.
    // Every node of both scenes leaves: their exit handlers run while services are still up.
    if (outgoing_ && outgoing_->isRunning()) outgoing_->exitTree();
    if (running_ && running_->isRunning()) running_->exitTree();
    pending_.reset();
    outgoing_.reset();
    running_.reset();
    graveyard_.clear();
    Director* self = this;
    running.compare_exchange_strong(self, nullptr);
}

Director* Director::get() {
    return running.load();
}

Director& Director::current() {
    Director* d = get();
    assert(d && "no director is running");
    return *d;
}

Vec2 Director::viewToDesign(Vec2 px) const {
    return {px.x / scaleX(), (frameSize_.height - px.y) / scaleY()};
}

std::vector<Node*> Director::drawOrder(Node& root) {
    std::vector<std::pair<Node*, float>> nodes;
    collect(&root, 0, nodes);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<Node*> out;
    out.reserve(nodes.size());
    for (auto& [n, z] : nodes)
        out.push_back(n);
    return out;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("director: no first scene to run");
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    ++scenesStarted_;
    running_->enterTree(true);
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("director: scene change without a scene ignored");
        return;
    }
    if (!running_) {
        runWithScene(std::move(scene));
        return;
    }
    pending_ = std::move(scene);
    if (!outgoing_) startPendingChange();
}

void Director::startPendingChange() {
    outgoing_ = std::move(running_);
    running_ = std::move(pending_);
    ++scenesStarted_;
    transitionElapsed_ = 0;
    switchedAt_ = -1;
    // The fade's clock starts with the next frame: a frame that asks before its own fade step
    // adds no time to it. Asked for between frames or at the end of a fade, the next frame counts.
    transitionJustStarted_ = beforeTransitionStep_;
    running_->enterTree(false);
}

void Director::advanceTransition(double dt) {
    if (!outgoing_) return;
    if (transitionJustStarted_) {
        transitionJustStarted_ = false;
        return;
    }
    transitionElapsed_ += dt;
    if (switchedAt_ < 0 && transitionElapsed_ >= kFadeSeconds / 2 - kTimeEpsilon)
        switchedAt_ = transitionElapsed_;
    if (transitionElapsed_ < kFadeSeconds - kTimeEpsilon) return;
    std::unique_ptr<Scene> old = std::move(outgoing_);
    old->exitTree();
    graveyard_.push_back(std::move(old));
    running_->finishTransitionTree();
    if (pending_) startPendingChange();
}

uint8_t Director::fadeBlack() const {
    if (!outgoing_) return 0;
    // Frames rarely land on the half, so the frame that switches pictures is fully black and
    // the fade out of black runs from there to the end; the cut is never seen.
    const double t = switchedAt_ < 0
                         ? transitionElapsed_ / (kFadeSeconds / 2)
                         : (kFadeSeconds - transitionElapsed_) / (kFadeSeconds - switchedAt_);
    return static_cast<uint8_t>(std::clamp(t, 0.0, 1.0) * 255.0 + 0.5);
}

Scene* Director::sceneToDraw() const {
    if (outgoing_ && switchedAt_ < 0) return outgoing_.get();
    return running_.get();
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node) graveyard_.push_back(std::move(node));
}

Touch Director::makeTouch(int id, Vec2 pixels) {
    Touch t = touch_;
    t.id = id;
    t.previousLocation = touchDown_ ? touch_.location : viewToDesign(pixels);
    t.locationInView = pixels;
    t.location = viewToDesign(pixels);
    return t;
}

void Director::queueTouchDown(int id, Vec2 px) {
    queueTouch(InputEvent::Kind::Down, id, px);
}
void Director::queueTouchMove(int id, Vec2 px) {
    queueTouch(InputEvent::Kind::Move, id, px);
}
void Director::queueTouchUp(int id, Vec2 px) {
    queueTouch(InputEvent::Kind::Up, id, px);
}
void Director::queueTouchCancel(int id) {
    queueTouch(InputEvent::Kind::Cancel, id, {});
}

void Director::queueTouch(InputEvent::Kind kind, int id, Vec2 px) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.pixels = px;
    input_.push_back(e);
}

void Director::queueKeyReleased(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    input_.push_back(e);
}
void Director::queueAcceleration(const Acceleration& a) {
    InputEvent e;
    e.kind = InputEvent::Kind::Accel;
    e.accel = a;
    input_.push_back(e);
}

void Director::cancelTouch() {
    if (!touchDown_) return;
    touchDown_ = false;
    dispatcher_.touchCancelled(touch_);
}

void Director::deliverInput() {
    std::deque<InputEvent> events;
    events.swap(input_);
    // No input reaches a scene while a fade runs; a touch in progress is cancelled as it starts.
    if (outgoing_) cancelTouch();
    for (const InputEvent& ev : events) {
        if (!running_ || outgoing_) {
            cancelTouch();
            continue;
        }
        // Only the events that pick their listeners need the order; moves and ends of a drag
        // go to the claimants, and must not walk the tree every frame.
        switch (ev.kind) {
        case InputEvent::Kind::Down:
            if (touchDown_) break; // a second finger is ignored
            touch_ = makeTouch(ev.id, ev.pixels);
            touch_.startLocation = touch_.location;
            touchDown_ = true;
            dispatcher_.touchBegan(touch_, drawOrder(*running_));
            break;
        case InputEvent::Kind::Move:
            if (!touchDown_ || ev.id != touch_.id) break;
            touch_ = makeTouch(ev.id, ev.pixels);
            dispatcher_.touchMoved(touch_);
            break;
        case InputEvent::Kind::Up:
            if (!touchDown_ || ev.id != touch_.id) break;
            touch_ = makeTouch(ev.id, ev.pixels);
            touchDown_ = false;
            dispatcher_.touchEnded(touch_);
            break;
        case InputEvent::Kind::Cancel:
            if (ev.id == touch_.id) cancelTouch();
            break;
        case InputEvent::Kind::Key:
            dispatcher_.keyReleased(ev.key, drawOrder(*running_));
            break;
        case InputEvent::Kind::Accel:
            if (accelerometer_) dispatcher_.acceleration(ev.accel, drawOrder(*running_));
            break;
        }
    }
}

void Director::stepFrame(double dt) {
    if (stopped_) {
        input_.clear();
        return;
    }
    ++frames_;
    time_ += dt;
    beforeTransitionStep_ = true;
    deliverInput();
    scheduler_.update(dt);
    steppingActions_ = true;
    if (outgoing_) stepTree(*outgoing_, dt);
    if (running_) stepTree(*running_, dt);
    steppingActions_ = false;
    beforeTransitionStep_ = false;
    advanceTransition(dt);
    std::vector<std::unique_ptr<Node>> dead;
    dead.swap(graveyard_);
    dead.clear();
    if (renderer_) renderer_->drawFrame(*this);
}

} // namespace sol
