#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <string>

#include "hub/host/HubDevice.h"
#include "hub/host/HubDeviceUuid.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"
#include "platform/DurableFiles.h"

namespace ZyrSc {

// The hub's BACnet/SC device UUID and whether it is kept in the certificate
// folder. BACnet/SC may present the UUID only once it is kept: one that a
// restart would not find again (or that every hub shares) would give the
// hub another identity on the network at each start. While the folder
// cannot be written, the keeper tries again every kRetryNs, off the
// thread that asks it.
class DeviceUuidKeeper {
public:
    static constexpr std::int64_t kRetryNs = 5'000'000'000;

    // Each must outlive the keeper.
    DeviceUuidKeeper(std::string certDir, ZyrPlatform::DurableFiles& files, RandomOctets random,
                     const ZyrPlatform::Clock& clock, LogSink& log);
    // Waits for an attempt under way.
    ~DeviceUuidKeeper();
    DeviceUuidKeeper(const DeviceUuidKeeper&) = delete;
    DeviceUuidKeeper& operator=(const DeviceUuidKeeper&) = delete;

    // At start-up: the UUID kept in the folder, else a new random one, kept
    // now when the folder can be written; the stack is given it either way.
    // Where it cannot be kept, one log line says why BACnet/SC stays off.
    DeviceUuid Start();
    // Whether the UUID that Start gave is kept, so that BACnet/SC may present it.
    bool Kept() const { return kept_.load(); }
    // Each pass of the main loop: while a new UUID waits to be kept, starts
    // another attempt on a thread of its own every kRetryNs and takes the
    // result of a finished one, never waiting for it. True while BACnet/SC
    // waits for the UUID.
    bool Tick();

private:
    // Marks the UUID kept and says so; after a wait, that BACnet/SC starts.
    void TellKept(const KeptUuidFile& file, bool afterWaiting);

    std::string certDir_;
    std::string path_;
    ZyrPlatform::DurableFiles& files_;
    RandomOctets random_;
    const ZyrPlatform::Clock& clock_;
    LogSink& log_;
    DeviceUuid uuid_{};
    bool waiting_ = false;  // a new UUID waits to be kept
    std::int64_t nextAttemptNs_ = 0;
    std::future<KeptUuidFile> attempt_;
    std::atomic<bool> kept_{false};
};

}  // namespace ZyrSc
