#include "hub/certs/CertChangeLock.h"

namespace ZyrSc {

void CertChangeLock::lock() {
    std::unique_lock<std::mutex> guard(mutex_);
    released_.wait(guard, [this] { return !held_; });
    held_ = true;
}

void CertChangeLock::unlock() {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

bool CertChangeLock::try_lock() {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (held_) {
        return false;
    }
    held_ = true;
    return true;
}

bool CertChangeLock::ReadSettled(const std::function<void()>& read, std::chrono::milliseconds wait) {
    {
        std::unique_lock<std::mutex> guard(mutex_);
        if (!released_.wait_for(guard, wait, [this] { return !held_; })) {
            return false;
        }
        held_ = true;
    }
    const std::unique_lock<CertChangeLock> settled(*this, std::adopt_lock);
    read();
    return true;
}

}  // namespace ZyrSc
