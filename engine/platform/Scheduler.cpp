#include "engine/platform/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace sol {

void Scheduler::schedule(Node* target, const std::string& key, float interval,
                         std::function<void(float)> fn) {
    for (Entry& e : entries_) {
        if (e.target == target && e.key == key && !e.removed) {
            // Rescheduling keeps one entry per key, with the new interval.
            e.interval = interval;
            e.fn = std::move(fn);
            return;
        }
    }
    entries_.push_back({target, key, interval, 0.0, std::move(fn)});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : entries_)
        if (e.target == target && e.key == key) e.removed = true;
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void Scheduler::unscheduleAll(const Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.removed = true;
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.target == target && e.key == key && !e.removed;
    });
}

void Scheduler::update(double dt) {
    updating_ = true;
    // Index loop: callbacks may schedule (append) or unschedule (mark) entries.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].elapsed >= entries_[i].interval - kTimeEpsilon) {
            const double elapsed = entries_[i].elapsed;
            // The remainder carries, so intervals don't drift; a schedule faster than the
            // frame fires once per frame and keeps no backlog (an interval of 0 included).
            entries_[i].elapsed -= entries_[i].interval;
            if (entries_[i].elapsed < 0 || entries_[i].elapsed >= entries_[i].interval)
                entries_[i].elapsed = 0;
            auto fn = entries_[i].fn; // copy: the callback may reschedule its own key
            fn(static_cast<float>(elapsed));
        }
    }
    updating_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

} // namespace sol
