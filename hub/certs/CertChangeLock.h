#pragma once

#include <chrono>
#include <functional>
#include <mutex>

namespace ZyrSc {

// The lock every change of the installed certificate files holds for its
// whole run (a staging, a commit or a discard over BACnet, an install from
// the pages), and that their readers on other threads take, so that none of
// them sees a change half done. Lockable, for std::lock_guard and
// std::unique_lock.
class CertChangeLock {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

    // Runs `read` holding the lock, once the change under way, if any, has
    // ended, waiting for that at most `wait`; false, without running it,
    // when the change did not end in time.
    bool ReadSettled(const std::function<void()>& read, std::chrono::milliseconds wait);

private:
    std::timed_mutex mutex_;
};

}  // namespace ZyrSc
