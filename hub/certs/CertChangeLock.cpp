/*
 * Runs a reader under the timed lock, or gives up when the lock stays taken past the wait.
 */
#include "hub/certs/CertChangeLock.h"

namespace ZyrSc {

bool CertChangeLock::ReadSettled(const std::function<void()>& read, std::chrono::milliseconds wait) {
    const std::unique_lock<std::timed_mutex> settled(mutex_, wait);
    if (!settled.owns_lock()) {
        return false;
    }
    read();
    return true;
}

}  // namespace ZyrSc
