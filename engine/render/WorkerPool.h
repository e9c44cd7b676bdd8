// A fixed set of threads that share out numbered tasks: the renderer composes the bands of a
// large frame on it. The calling thread works too, so a pool of n runs n + 1 tasks at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sol {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs task(i, worker) for every i in [0, tasks), each once, and returns when all are
    // done; worker is 0 for the caller, 1..n for the pool's threads. Each thread has its share
    // set out beforehand, every (n + 1)th task from its own number on (the bands of a frame
    // spread over all of it, so the shares cost alike however the picture lies); a thread done
    // with its share takes the last task left of the fullest other, so a thread held up
    // elsewhere holds up no one.
    void run(int tasks, const std::function<void(int task, int worker)>& task);
    [[nodiscard]] int threads() const { return static_cast<int>(threads_.size()); }
    // Off, a thread done with its share waits for the others rather than taking from theirs:
    // each thread's processor time is then its share's, however the machine schedules it
    // (benchmarks measure the shares so). On by default.
    void setTaking(bool on) {
        std::lock_guard lock(mutex_);
        taking_ = on;
    }
    // Processor seconds each thread (the caller first) spent on its tasks in the last run;
    // another process's load on the machine does not count.
    [[nodiscard]] const std::vector<double>& seconds() const { return seconds_; }

private:
    void work(int worker);
    void drain(int worker);
    // The next task for worker, or -1 when none is left; under the lock.
    int take(int worker);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* task_ = nullptr;
    int tasks_ = 0, finished_ = 0;
    int busy_ = 0; // threads inside the current run's tasks
    // Each thread's share: task worker + k * (n + 1) for k in [front, back).
    std::vector<int> front_, back_;
    std::vector<double> seconds_;
    uint64_t round_ = 0;
    bool taking_ = true;
    bool stopping_ = false;
};

} // namespace sol
