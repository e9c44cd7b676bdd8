/*
 * Keeps all listeners in one list of shared entries and delivers input to them in a computed
 * order. A touch's beginning, a key or an acceleration asks ordered for a fresh snapshot, so
 * handlers may add or remove listeners while it is walked. Touches have state as well: touchBegan
 * records the claimants, and moves and the end go to those alone, without sorting again. The
 * active touch id ties these calls together, and a touch must end or be cancelled before another
 * can begin.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace sol {

enum Kind { kTouch, kKeyboard, kAccel, kContact };

// One registration. Only the pointer that matches kind is set, which lets delivery use it without
// a null check.
struct EventDispatcher::Entry {
    int kind = kTouch;
    Node* node = nullptr; // scene-graph priority when set
    int priority = 0;     // fixed priority otherwise
    uint64_t order = 0;   // registration order, for ties
    bool removed = false;
    std::unique_ptr<TouchListener> touch;
    std::unique_ptr<KeyboardListener> keyboard;
    std::unique_ptr<AccelerationListener> accel;
    std::unique_ptr<ContactListener> contact;
    // This is the address that add returned to the caller, so removeListener can find the entry by
    // comparing pointers of any listener type.
    const void* key() const {
        if (touch) return touch.get();
        if (keyboard) return keyboard.get();
        if (accel) return accel.get();
        return contact.get();
    }
};

namespace {
template <class L> void put(EventDispatcher::Entry& e, std::unique_ptr<L> l);
template <> void put(EventDispatcher::Entry& e, std::unique_ptr<TouchListener> l) {
    e.kind = kTouch;
    e.touch = std::move(l);
}
template <> void put(EventDispatcher::Entry& e, std::unique_ptr<KeyboardListener> l) {
    e.kind = kKeyboard;
    e.keyboard = std::move(l);
}
template <> void put(EventDispatcher::Entry& e, std::unique_ptr<AccelerationListener> l) {
    e.kind = kAccel;
    e.accel = std::move(l);
}
template <> void put(EventDispatcher::Entry& e, std::unique_ptr<ContactListener> l) {
    e.kind = kContact;
    e.contact = std::move(l);
}
} // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

template <class L> L* EventDispatcher::add(std::unique_ptr<L> l, Node* node, int priority) {
    if (!l) return nullptr;
    auto e = std::make_shared<Entry>();
    // Taken before the move, since l is empty once put has run.
    L* raw = l.get();
    put(*e, std::move(l));
    e->node = node;
    e->priority = priority;
    e->order = ++registrations_;
    entries_.push_back(std::move(e));
    return raw;
}

TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> l, Node* node) {
    return add(std::move(l), node, 0);
}
TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> l, int p) {
    return add(std::move(l), nullptr, p);
}
KeyboardListener* EventDispatcher::addKeyboardListener(std::unique_ptr<KeyboardListener> l,
                                                       Node* node) {
    return add(std::move(l), node, 0);
}
KeyboardListener* EventDispatcher::addKeyboardListener(std::unique_ptr<KeyboardListener> l, int p) {
    return add(std::move(l), nullptr, p);
}
AccelerationListener*
EventDispatcher::addAccelerationListener(std::unique_ptr<AccelerationListener> l, Node* node) {
    return add(std::move(l), node, 0);
}
ContactListener* EventDispatcher::addContactListener(std::unique_ptr<ContactListener> l,
                                                     Node* node) {
    return add(std::move(l), node, 0);
}

// Removal only marks; entries in flight are kept alive by the shared pointers of the delivery.
void EventDispatcher::removeListener(const void* listener) {
    for (auto& e : entries_)
        if (e->key() == listener) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

// The node is compared by address and not read. Fixed-priority entries have a null node, so a null
// argument matches them.
void EventDispatcher::removeListenersFor(const Node* node) {
    for (auto& e : entries_)
        if (e->node == node) e->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeAllListeners() {
    // Snapshots and claims in flight share these entries, and the mark is how their loops learn of
    // the removal once the list is empty.
    for (auto& e : entries_)
        e->removed = true;
    entries_.clear();
    // activeTouch_ is kept: the finger is still down, and its end must arrive before a new touch
    // is taken.
    claimants_.clear();
}

size_t EventDispatcher::listenerCount() const {
    return entries_.size();
}

// Sorts the listeners of one kind into three groups and joins them. Fixed priorities 3, -1, 0 and
// -5 plus one node listener come out as -5, -1, the node, 0, 3; a fixed priority of 0 therefore
// comes after the scene graph.
std::vector<std::shared_ptr<EventDispatcher::Entry>>
EventDispatcher::ordered(int kind, const std::vector<Node*>& drawOrder) const {
    std::vector<std::shared_ptr<Entry>> negative, graph, positive;
    std::unordered_map<const Node*, size_t> rank; // higher = drawn later = on top
    for (size_t i = 0; i < drawOrder.size(); ++i)
        rank[drawOrder[i]] = i;
    for (const auto& e : entries_) {
        if (e->kind != kind || e->removed) continue;
        if (e->node) {
            // A scene-graph listener hears nothing while its node is not running.
            if (e->node->isRunning() && rank.count(e->node)) graph.push_back(e);
        } else if (e->priority < 0) {
            negative.push_back(e);
        } else {
            positive.push_back(e);
        }
    }
    auto byPriority = [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // rank.at cannot fail here, because only nodes found in rank were put in graph.
    std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
        const size_t ra = rank.at(a->node), rb = rank.at(b->node);
        // Topmost first; several listeners on one node in registration order.
        return ra != rb ? ra > rb : a->order < b->order;
    });
    negative.insert(negative.end(), graph.begin(), graph.end());
    negative.insert(negative.end(), positive.begin(), positive.end());
    return negative;
}

namespace {
// A claimant still hears the touch: not removed, and its node (if any) still in the scene.
bool listening(const std::shared_ptr<EventDispatcher::Entry>& e) {
    // A null entry means that the weak pointer outlived its listener.
    return e && !e->removed && (!e->node || e->node->isRunning());
}
} // namespace

bool EventDispatcher::touchActive() const {
    // -1 stands for no touch, so touch ids have to be zero or more.
    return activeTouch_ >= 0;
}

void EventDispatcher::touchBegan(Touch& t, const std::vector<Node*>& drawOrder) {
    if (activeTouch_ >= 0) return; // one touch at a time
    activeTouch_ = t.id;
    claimants_.clear();
    for (auto& e : ordered(kTouch, drawOrder)) {
        // Checked again although ordered has filtered: an earlier handler in this loop may have
        // removed the entry.
        if (e->removed || !e->touch->onBegan) continue;
        if (e->touch->onBegan(t)) {
            // A handler may remove its own listener and still return true. It then gets no moves
            // or end, but its swallow flag still stops the touch; the snapshot keeps the entry
            // alive for that read.
            if (!e->removed) claimants_.push_back(e);
            if (e->touch->swallow) break;
        }
    }
}

void EventDispatcher::touchMoved(Touch& t) {
    if (t.id != activeTouch_) return;
    // Works on a copy, since a handler that calls removeAllListeners clears claimants_ during the
    // loop.
    auto claimants = claimants_;
    for (auto& w : claimants) {
        auto e = w.lock();
        if (listening(e) && e->touch->onMoved) e->touch->onMoved(t);
    }
}

void EventDispatcher::endTouch(Touch& t, bool cancelled) {
    if (t.id != activeTouch_) return;
    // The claimants are taken out and the touch closed before any handler runs. A handler thus
    // sees touchActive as false, and a touch it begins records claimants that this loop leaves
    // alone.
    auto claimants = std::move(claimants_);
    claimants_.clear();
    activeTouch_ = -1;
    for (auto& w : claimants) {
        auto e = w.lock();
        if (!listening(e)) continue;
        auto& fn = cancelled ? e->touch->onCancelled : e->touch->onEnded;
        if (fn) fn(t);
    }
}

void EventDispatcher::touchEnded(Touch& t) {
    endTouch(t, false);
}
void EventDispatcher::touchCancelled(Touch& t) {
    endTouch(t, true);
}

// Keys are not claimed: each listener in the order hears them unless a handler before it removed
// it.
void EventDispatcher::keyPressed(KeyCode k, const std::vector<Node*>& drawOrder) {
    for (auto& e : ordered(kKeyboard, drawOrder))
        if (!e->removed && e->keyboard->onKeyPressed) e->keyboard->onKeyPressed(k);
}

void EventDispatcher::keyReleased(KeyCode k, const std::vector<Node*>& drawOrder) {
    for (auto& e : ordered(kKeyboard, drawOrder))
        if (!e->removed && e->keyboard->onKeyReleased) e->keyboard->onKeyReleased(k);
}

void EventDispatcher::acceleration(const Acceleration& a, const std::vector<Node*>& drawOrder) {
    for (auto& e : ordered(kAccel, drawOrder))
        if (!e->removed && e->accel->onAcceleration) e->accel->onAcceleration(a);
}

} // namespace sol
