/*
 * Runs jobs one at a time on a thread started on demand, with lock_ guarding the job slot and both
 * flags. TryRun fills the slot and Loop empties it, running the job and its follow-up unlocked so
 * that TryRun can answer meanwhile.
 */
#include "hub/web/HttpWorker.h"

#include <utility>

namespace ZyrSc {

HttpWorker::~HttpWorker() {
    Stop();
}

bool HttpWorker::TryRun(std::function<void()> job, std::function<void()> then) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (busy_ || stopping_) {
            return false;
        }
        busy_ = true;
        job_ = std::move(job);
        then_ = std::move(then);
        // Also true after Restart, since Stop joined the earlier thread.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Loop(); });
        }
    }
    wake_.notify_one();
    return true;
}

void HttpWorker::Stop() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void HttpWorker::Restart() {
    // The old thread must be gone first: if it saw stopping_ false again, it would keep waiting.
    Stop();
    const std::lock_guard<std::mutex> guard(lock_);
    stopping_ = false;
    busy_ = false;
    job_ = nullptr;
    then_ = nullptr;
}

void HttpWorker::Loop() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || job_; });
        if (job_) {
            std::function<void()> job = std::move(job_);
            std::function<void()> then = std::move(then_);
            // A moved-from std::function is unspecified, and the wait tests job_, so it is emptied
            // explicitly.
            job_ = nullptr;
            then_ = nullptr;
            guard.unlock();
            job();
            job = nullptr;  // what the job holds goes before the next is taken
            guard.lock();
            busy_ = false;
            if (then) {
                guard.unlock();
                then();
                then = nullptr;
                guard.lock();
            }
        }
        if (stopping_) {
            return;
        }
    }
}

}  // namespace ZyrSc
