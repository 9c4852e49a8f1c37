/*
 * Settles at start-up which device UUID the hub uses, and goes on trying to store a new one that
 * could not be written. Start reads or makes the UUID and makes the first attempt on the caller's
 * thread; Tick then runs later attempts on a thread of their own, one at a time. The UUID does not
 * change after Start, which lets an attempt read it without a lock.
 */
#include "hub/host/DeviceUuidKeeper.h"

#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

#include "hub/certs/CertLayout.h"
#include "hub/certs/FileBytes.h"

namespace ZyrSc {

DeviceUuidKeeper::DeviceUuidKeeper(std::string certDir, ZyrPlatform::DurableFiles& files, RandomOctets random,
                                   const ZyrPlatform::Clock& clock, LogSink& log)
    : certDir_(std::move(certDir)),
      path_(CertLayout::JoinPath(certDir_, kDeviceUuidFileName)),
      files_(files),
      random_(std::move(random)),
      clock_(clock),
      log_(log) {}

DeviceUuidKeeper::~DeviceUuidKeeper() {
    // The attempt uses the members through `this`, so it has to end before they are destroyed.
    if (attempt_.valid()) {
        attempt_.wait();
    }
}

DeviceUuid DeviceUuidKeeper::Start() {
    std::string contents;
    if (ReadFileBytes(path_, contents)) {
        // The file is written with a line break at its end, and ParseUuid takes exactly 36
        // characters. Without a line break the whole text is parsed.
        const std::size_t end = contents.find_first_of("\r\n");
        if (const auto kept = ParseUuid(std::string_view(contents).substr(0, end))) {
            uuid_ = *kept;
            kept_.store(true);
            return uuid_;
        }
        log_.Line(kLogWarning, "\"%s\" holds no UUID; a new BACnet/SC device UUID replaces it", path_.c_str());
    }
    if (!MakeDeviceUuid(random_, uuid_)) {
        log_.Line(kLogError,
                  "BACnet/SC stays off: the system gave no random octets for the hub's own device UUID - this "
                  "device is UNREACHABLE over BACnet until it is started again");
        // `waiting_` stays false here, so Tick makes no attempt to keep this UUID and goes on
        // answering true.
        uuid_ = kBuiltInDeviceUuid;
        return uuid_;
    }
    const KeptUuidFile file = KeepDeviceUuid(certDir_, files_, uuid_);
    if (file.kept) {
        TellKept(file, false);
        return uuid_;
    }
    waiting_ = true;
    nextAttemptNs_ = clock_.SteadyNanoseconds() + kRetryNs;
    log_.Line(kLogError,
              "BACnet/SC stays off: the hub's device UUID cannot be kept in \"%s\" (%s) - this device is UNREACHABLE "
              "over BACnet until that folder can be written (tried again every %lld s)",
              path_.c_str(), file.error.c_str(), static_cast<long long>(kRetryNs / 1'000'000'000));
    return uuid_;
}

bool DeviceUuidKeeper::Tick() {
    if (!waiting_) {
        return !kept_.load();
    }
    const std::int64_t now = clock_.SteadyNanoseconds();
    if (attempt_.valid()) {
        // A wait of zero seconds only asks for the state, so the main loop is not held up by a
        // slow disk.
        if (attempt_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return true;
        }
        // Taking the result leaves the future invalid, which lets a later pass start the next
        // attempt.
        const KeptUuidFile file = attempt_.get();
        if (file.kept) {
            waiting_ = false;
            TellKept(file, true);
            return false;
        }
        // Counted from the pass that sees the failure: seen at 12 s, the next attempt starts at 17
        // s or later.
        nextAttemptNs_ = now + kRetryNs;
        return true;
    }
    if (now < nextAttemptNs_) {
        return true;
    }
    try {
        attempt_ = std::async(std::launch::async, [this] { return KeepDeviceUuid(certDir_, files_, uuid_); });
    } catch (const std::system_error&) {
        nextAttemptNs_ = now + kRetryNs;  // no thread now; another pass tries again
    }
    return true;
}

void DeviceUuidKeeper::TellKept(const KeptUuidFile& file, bool afterWaiting) {
    if (file.madeFolder) {
        // Made before its certificates are: the hub keeps its own UUID from its first start.
        log_.Line(kLogInfo, "made the certificate folder \"%s\", for its owner alone", certDir_.c_str());
    }
    log_.Line(kLogInfo, "BACnet/SC device UUID %s made for this hub, kept in \"%s\"%s", FormatUuid(uuid_).c_str(),
              path_.c_str(), afterWaiting ? " - BACnet/SC starts" : "");
    kept_.store(true);
}

}  // namespace ZyrSc
