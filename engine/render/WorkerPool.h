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
    // done. Tasks are taken in order as threads come free; worker is 0 for the caller, 1..n
    // for the pool's threads.
    void run(int tasks, const std::function<void(int task, int worker)>& task);
    [[nodiscard]] int threads() const { return static_cast<int>(threads_.size()); }

private:
    void work(int worker);
    void drain(int worker);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* task_ = nullptr;
    int tasks_ = 0, next_ = 0, finished_ = 0;
    uint64_t round_ = 0;
    bool stopping_ = false;
};

} // namespace sol
