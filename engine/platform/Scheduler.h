// Callbacks every n seconds under a string key, per target node. A target's callbacks run
// only while it is running and are dropped when it is destroyed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sol {

class Node;

class Scheduler {
public:
    void schedule(Node* target, const std::string& key, float interval,
                  std::function<void(float)> fn);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(const Node* target);
    [[nodiscard]] bool isScheduled(const Node* target, const std::string& key) const;
    void update(double dt);

private:
    struct Entry {
        Node* target;
        std::string key;
        double interval;
        double elapsed = 0;
        std::function<void(float)> fn;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
};

} // namespace sol
