/*
 * Judges the installed set afresh when the change lock is free, and otherwise repeats the
 * remembered verdict if there is one.
 */
#include "hub/certs/InstalledCertCheck.h"

#include "hub/certs/CertSetValidator.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/CertStagingConfig.h"

namespace ZyrSc {

bool InstalledCertCheck::Validate(std::string& message) {
    std::unique_lock<CertChangeLock> change(changeLock_, std::try_to_lock);
    if (!change.owns_lock()) {
        {
            // Released before the wait below: a thread that is judging takes lastLock_ while it
            // holds the change lock, so waiting with lastLock_ held would deadlock.
            const std::lock_guard<std::mutex> last(lastLock_);
            if (judged_) {
                message = lastMessage_;
                return lastUsable_;
            }
        }
        change.lock();
    }
    CertStaging installed(clock_);
    installed.Configure(MakeCertStagingConfig(paths_));
    message.clear();
    const bool usable = CertSetValidator(installed, services_).Validate(message);
    const std::lock_guard<std::mutex> last(lastLock_);
    judged_ = true;
    lastUsable_ = usable;
    lastMessage_ = message;
    return usable;
}

}  // namespace ZyrSc
