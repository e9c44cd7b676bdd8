/*
 * Runs numbered tasks on a fixed set of threads together with the thread that calls run, which
 * returns once every task is finished. Tasks are dealt out in turn, so each worker starts on its
 * own share and, when taking_ is set, helps with the fullest one after that. One mutex guards the
 * round's state and is let go while a task runs. Calls to run must not overlap, as there is room
 * for one round.
 */
#include "engine/render/WorkerPool.h"

#include <algorithm>

#include <time.h>

namespace sol {
namespace {

// Processor time of the calling thread.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

WorkerPool::WorkerPool(int threads) {
    // The extra share is worker 0's, the thread inside run.
    const auto shares = static_cast<size_t>(threads) + 1;
    front_.assign(shares, 0);
    back_.assign(shares, 0);
    seconds_.assign(shares, 0.0);
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this, i] { work(i + 1); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a thread about to sleep cannot miss the wake-up.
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
        finished_ = 0;
        const int shares = static_cast<int>(front_.size());
        for (int w = 0; w < shares; ++w) {
            front_[static_cast<size_t>(w)] = 0;
            // Share w holds tasks w, w + shares and so on: 10 tasks over 4 shares count 3, 3, 2,
            // 2.
            back_[static_cast<size_t>(w)] = w < tasks ? (tasks - w + shares - 1) / shares : 0;
        }
        std::fill(seconds_.begin(), seconds_.end(), 0.0);
        ++round_;
    }
    wake_.notify_all();
    drain(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == tasks_ && busy_ == 0; });
    task_ = nullptr;
}

int WorkerPool::take(int worker) {
    const int shares = static_cast<int>(front_.size());
    auto w = static_cast<size_t>(worker);
    if (front_[w] < back_[w]) return worker + front_[w]++ * shares;
    if (!taking_) return -1;
    size_t fullest = w;
    for (size_t other = 0; other < front_.size(); ++other)
        if (back_[other] - front_[other] > back_[fullest] - front_[fullest]) fullest = other;
    if (front_[fullest] == back_[fullest]) return -1;
    // Taken from the back, away from the owner's end: with 4 shares, share 1's back going from 3
    // to 2 gives task 9.
    return static_cast<int>(fullest) + --back_[fullest] * shares;
}

// Takes tasks of the current round until none is left.
void WorkerPool::drain(int worker) {
    std::unique_lock lock(mutex_);
    // A thread waking after run has cleared task_ must not touch the caller's function.
    if (!task_) return;
    const std::function<void(int, int)>& task = *task_;
    ++busy_;
    double start = -1;
    for (int i = take(worker); i >= 0; i = take(worker)) {
        lock.unlock();
        // A worker that gets no task keeps the zero run set.
        if (start < 0) start = threadSeconds();
        task(i, worker);
        lock.lock();
        ++finished_;
    }
    if (start >= 0) seconds_[static_cast<size_t>(worker)] = threadSeconds() - start;
    if (--busy_ == 0 && finished_ == tasks_) done_.notify_one();
}

void WorkerPool::work(int worker) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds catches one begun before this wait.
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        drain(worker);
    }
}

} // namespace sol
