// Touch, keyboard, acceleration and contact listeners, and their delivery order.
//
// Touch order: negative fixed priorities (lowest first), then scene-graph listeners from the
// topmost drawn node down, then positive fixed priorities (lowest first). One touch at a time.
// Any listener, or all of them, may be removed at any moment, also from inside a handler:
// a removed listener receives nothing more, not even the rest of the current event.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <memory>
#include <vector>

namespace sol {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;         // design space (world), origin bottom left
    Vec2 locationInView;   // view pixels, origin top left
    Vec2 previousLocation; // design space
    Vec2 startLocation;    // design space
};

struct TouchListener {
    std::function<bool(Touch&)> onBegan; // returns whether the listener claims the touch
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;
    bool swallow = false; // a claimed touch goes no further down the order
};

enum class KeyCode { Unknown, Back, Backspace, Escape, Enter, Space, F11 };

struct KeyboardListener {
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

struct AccelerationListener {
    std::function<void(const Acceleration&)> onAcceleration;
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // The dispatcher owns listeners; the returned pointer stays valid until removal.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> l, Node* node);
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> l, int fixedPriority);
    KeyboardListener* addKeyboardListener(std::unique_ptr<KeyboardListener> l, Node* node);
    KeyboardListener* addKeyboardListener(std::unique_ptr<KeyboardListener> l, int fixedPriority);
    AccelerationListener* addAccelerationListener(std::unique_ptr<AccelerationListener> l,
                                                  Node* node);
    ContactListener* addContactListener(std::unique_ptr<ContactListener> l, Node* node);

    void removeListener(const void* listener);
    void removeListenersFor(const Node* node);
    void removeAllListeners();
    [[nodiscard]] size_t listenerCount() const;

    // Delivery (the director calls these at the start of a frame). `drawOrder` is the
    // running scene's nodes in drawing order, bottom first.
    void touchBegan(Touch& t, const std::vector<Node*>& drawOrder);
    void touchMoved(Touch& t);
    void touchEnded(Touch& t);
    void touchCancelled(Touch& t);
    void keyPressed(KeyCode k, const std::vector<Node*>& drawOrder);
    void keyReleased(KeyCode k, const std::vector<Node*>& drawOrder);
    void acceleration(const Acceleration& a, const std::vector<Node*>& drawOrder);
    [[nodiscard]] bool touchActive() const;

    struct Entry;

private:
    template <class L> L* add(std::unique_ptr<L> l, Node* node, int priority);
    std::vector<std::shared_ptr<Entry>> ordered(int kind,
                                                const std::vector<Node*>& drawOrder) const;
    void endTouch(Touch& t, bool cancelled);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::weak_ptr<Entry>> claimants_;
    int activeTouch_ = -1;
    uint64_t registrations_ = 0; // registration order, for ties
};

} // namespace sol
