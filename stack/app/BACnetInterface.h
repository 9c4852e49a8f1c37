#pragma once

#include "stack/app/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/network/BACnetDataLinkLayer.h"
#include "stack/network/BACnetNetworkLayer.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The stack as the host drives it: the network layer, the data-link layer,
// the database and the host's callback table, wired together when the
// interface is made. The function API works on one process-wide instance;
// any number of independent instances can be made besides (tests do).
// Nothing here locks or starts a thread: every call runs on the caller's.
class BACnetInterface {
public:
    static constexpr std::uint32_t kApiMajorVersion = 6;
    static constexpr std::uint32_t kApiMinorVersion = 0;
    static constexpr std::uint32_t kApiPatchVersion = 23;
    static constexpr std::uint32_t kMaxInstance = 4194302;
    static constexpr std::uint32_t kNoNetworkPort = 4194303;
    // The largest message one tick takes from the host.
    static constexpr std::uint16_t kReceiveBufferLength = 1600;

    BACnetInterface();
    BACnetInterface(const BACnetInterface&) = delete;
    BACnetInterface& operator=(const BACnetInterface&) = delete;

    // The instance behind the function API, made before the program's entry runs.
    static BACnetInterface& Instance();

    // The one device of the stack; a second one is refused.
    bool AddDevice(std::uint32_t deviceInstance);
    // One pass of the stack: at most one received message, then the periodic
    // duties. True when a message came or a duty reported work.
    bool Tick();

    BACnetStackCallbackTable* GetCallbacks() { return &callbacks_; }
    BACnetDatabase* GetDatabase() { return &database_; }

private:
    // Takes at most one message from the host and hands it down.
    bool ProcessForPort();

    BACnetNetworkLayer networkLayer_;
    BACnetDataLinkLayer dataLinkLayer_;
    BACnetDatabase database_;
    BACnetStackCallbackTable callbacks_;
};

}  // namespace ZyrBACnetStack
