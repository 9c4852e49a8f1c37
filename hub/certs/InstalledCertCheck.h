#pragma once

#include <mutex>
#include <string>

#include "hub/certs/CertChangeLock.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/HubCertPaths.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Whether the certificate set installed in the folder is usable, judged as
// the health checks ask for it, from any thread, and never midway through a
// change of the files: they are read under the change lock, which every
// change of them holds for its whole run. While a change holds it, the
// answer is the last one judged, of the set before the change, so that a
// check neither waits for a commit nor sees its half-moved files; only
// before any judgement does it wait for the change to end. The paths, the
// services, the clock and the lock must outlive it.
class InstalledCertCheck {
public:
    InstalledCertCheck(const CertLayout::HubCertPaths& paths, const CertServices& services,
                       const ZyrPlatform::Clock& clock, CertChangeLock& changeLock)
        : paths_(paths), services_(services), clock_(clock), changeLock_(changeLock) {}

    // True when the set is usable; false with the reason in `message`.
    bool Validate(std::string& message);

private:
    const CertLayout::HubCertPaths& paths_;
    const CertServices& services_;
    const ZyrPlatform::Clock& clock_;
    CertChangeLock& changeLock_;
    std::mutex lastLock_;  // guards the last judgement
    bool judged_ = false;
    bool lastUsable_ = false;
    std::string lastMessage_;
};

}  // namespace ZyrSc
