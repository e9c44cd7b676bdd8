#include "engine/render/WorkerPool.h"

namespace sol {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this, i] { work(i + 1); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::run(int tasks, const std::function<void(int, int)>& task) {
    if (tasks <= 0) return;
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        tasks_ = tasks;
        next_ = 0;
        finished_ = 0;
        ++round_;
    }
    wake_.notify_all();
    drain(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == tasks_; });
    task_ = nullptr;
}

// Takes tasks of the current round until none is left.
void WorkerPool::drain(int worker) {
    std::unique_lock lock(mutex_);
    while (task_ && next_ < tasks_) {
        const int i = next_++;
        const std::function<void(int, int)>& task = *task_;
        lock.unlock();
        task(i, worker);
        lock.lock();
        if (++finished_ == tasks_) done_.notify_one();
    }
}

void WorkerPool::work(int worker) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        drain(worker);
    }
}

} // namespace sol
