/*
 * Steps timed actions on a node, handing down one time budget, dt, by reference. Interval actions
 * turn elapsed time into progress and pass it to update, which blends from a value captured in
 * start to the target value. Sequence and Spawn share dt among their children and check after a
 * child finishes or steps whether its callback stopped the node's actions or took the node out of
 * the scene. start must therefore run before step, since the target and the starting values come
 * from it.
 */
#include "engine/actions/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sol {

// With a duration of 0.5, 0.4 elapsed and dt 0.25, the action ends and leaves 0.15 in dt for
// whatever follows.
bool IntervalAction::step(double& dt) {
    if (first_) {
        first_ = false;
        if (duration_ <= kTimeEpsilon) {
            update(1.0f);
            return true;
        }
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        // The tolerance can end the action just short of its duration, so the clamp keeps the
        // leftover from going negative.
        dt = std::max(0.0, elapsed_ - duration_);
        update(1.0f);
        return true;
    }
    dt = 0;
    update(static_cast<float>(elapsed_ / duration_));
    return false;
}

// Leaves dt untouched, so a sequence goes on to its next action within the same step.
bool Call::step(double&) {
    if (fn_) {
        // Move out first: the call may stop this very action (and free captured state).
        auto fn = std::move(fn_);
        fn_ = nullptr;
        fn();
    }
    return true;
}

namespace {
// After a child's step inside a composite: a call may have stopped every action of the node
// (nested composites included), which ends the composite, or taken the node out of the scene,
// which ends delivery and holds the composite, using no time, until the node comes back. The
// composite's step returns the value given; nothing given, it goes on.
std::optional<bool> interrupted(const Action& composite, const Node& target, uint64_t stopsBefore,
                                double& dt) {
    if (composite.cancelled() || target.actionStops() != stopsBefore) return true;
    if (!target.isRunning()) {
        dt = 0;
        return false;
    }
    return std::nullopt;
}
} // namespace

bool Sequence::step(double& dt) {
    const uint64_t stops = target_->actionStops();
    while (current_ < actions_.size()) {
        if (cancelled()) return true;
        Action& a = *actions_[current_];
        // Started only when reached, so a MoveTo captures the position its predecessors left.
        if (!a.target()) a.start(*target_);
        if (!a.step(dt)) return false;
        // Advance before the check: a sequence held here resumes with the next action instead of
        // repeating this one.
        ++current_;
        if (const auto stop = interrupted(*this, *target_, stops, dt)) return *stop;
    }
    return true;
}

Spawn::Spawn(std::vector<ActionPtr> actions)
    : actions_(std::move(actions)), done_(actions_.size(), false) {}

void Spawn::start(Node& target) {
    Action::start(target);
    for (auto& a : actions_)
        a->start(target);
}

// Each unfinished child gets the full dt. If two finish leaving 0.2 and 0.3, the slower one
// decides and 0.2 remains.
bool Spawn::step(double& dt) {
    const uint64_t stops = target_->actionStops();
    double least = dt;
    bool all = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (done_[i]) continue;
        double left = dt;
        done_[i] = actions_[i]->step(left);
        if (const auto stop = interrupted(*this, *target_, stops, dt)) return *stop;
        all = all && done_[i];
        least = std::min(least, left);
    }
    dt = all ? least : 0;
    return all;
}

void MoveTo::start(Node& target) {
    IntervalAction::start(target);
    from_ = target.position();
}

void MoveTo::update(float t) {
    target_->setPosition(from_ + (to_ - from_) * t);
}

void ScaleTo::start(Node& target) {
    IntervalAction::start(target);
    fromX_ = target.scaleX();
    fromY_ = target.scaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

void TintTo::start(Node& target) {
    IntervalAction::start(target);
    from_ = target.color();
}

void TintTo::update(float t) {
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

void FadeTo::start(Node& target) {
    IntervalAction::start(target);
    from_ = target.opacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(
        static_cast<uint8_t>(std::lround(from_ + (static_cast<float>(to_) - from_) * t)));
}

// The base reads the duration before inner is moved from.
EaseCubicInOut::EaseCubicInOut(std::unique_ptr<IntervalAction> inner)
    : IntervalAction(inner->duration()), inner_(std::move(inner)) {}

void EaseCubicInOut::start(Node& target) {
    IntervalAction::start(target);
    inner_->start(target);
}

// Only the inner update is driven, never its step. Progress 0.25 becomes 0.0625 and 0.75 becomes
// 0.9375.
void EaseCubicInOut::update(float t) {
    float e;
    if (t < 0.5f) {
        e = 4 * t * t * t;
    } else {
        const float f = 2 * t - 2;
        e = 0.5f * f * f * f + 1;
    }
    inner_->update(e);
}

ActionPtr delay(double seconds) {
    return std::make_unique<Delay>(seconds);
}
ActionPtr call(std::function<void()> fn) {
    return std::make_unique<Call>(std::move(fn));
}

} // namespace sol
