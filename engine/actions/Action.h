// Timed actions: small objects that consume time and compose. An action is owned by the
// node it runs on. Time is in seconds; a step consumes what it needs from dt and leaves
// the rest in dt, so sequences carry excess time to the next action and never drift.
#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace sol {

class Node;

// Tolerance of "elapsed >= duration": float frame intervals must not cost a frame.
inline constexpr double kTimeEpsilon = 1e-6;

class Action {
public:
    virtual ~Action() = default;
    // Binds the action to its node; called once, just before the first step.
    virtual void start(Node& target) { target_ = &target; }
    // Consumes time from dt; returns true once the action has finished.
    virtual bool step(double& dt) = 0;
    [[nodiscard]] Node* target() const { return target_; }

    // Set by Node::stopAllActions; a stopped action is never stepped again.
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }

protected:
    Node* target_ = nullptr;

private:
    bool cancelled_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// An action that runs for a fixed duration and maps progress t in [0, 1] onto its target.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}
    bool step(double& dt) override;
    [[nodiscard]] double duration() const { return duration_; }
    // Progress 0..1; called at every step and once with 1 at the end.
    virtual void update(float /*t*/) {}

private:
    double duration_;
    double elapsed_ = 0;
    bool first_ = true;
};

class Delay final : public IntervalAction {
public:
    explicit Delay(double seconds) : IntervalAction(seconds) {}
};

class Call final : public Action {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool step(double&) override;

private:
    std::function<void()> fn_;
};

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
    bool step(double& dt) override;

private:
    std::vector<ActionPtr> actions_;
    size_t current_ = 0;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions);
    void start(Node& target) override;
    bool step(double& dt) override;

private:
    std::vector<ActionPtr> actions_;
    std::vector<bool> done_;
};

class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node& target) override;
    void update(float t) override;

private:
    Vec2 from_, to_;
};

class ScaleTo final : public IntervalAction {
public:
    ScaleTo(double d, float s) : IntervalAction(d), toX_(s), toY_(s) {}
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node& target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class TintTo final : public IntervalAction {
public:
    TintTo(double d, Color3 to) : IntervalAction(d), to_(to) {}
    void start(Node& target) override;
    void update(float t) override;

private:
    Color3 from_, to_;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node& target) override;
    void update(float t) override;

private:
    uint8_t from_ = 255, to_;
};

class FadeIn final : public FadeTo {
public:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut final : public FadeTo {
public:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

// Cubic ease in-out around an interval action.
class EaseCubicInOut final : public IntervalAction {
public:
    explicit EaseCubicInOut(std::unique_ptr<IntervalAction> inner);
    void start(Node& target) override;
    void update(float t) override;

private:
    std::unique_ptr<IntervalAction> inner_;
};

// Builders, so timed chains read as the steps they are.
ActionPtr delay(double seconds);
ActionPtr call(std::function<void()> fn);
template <class... A> ActionPtr sequence(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return std::make_unique<Sequence>(std::move(v));
}
template <class... A> ActionPtr spawn(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return std::make_unique<Spawn>(std::move(v));
}

} // namespace sol
