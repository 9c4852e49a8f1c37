#pragma once

#include "stack/app/BACnetStackNetworkKey.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace ZyrBACnetStack {

// The confirmed requests the stack has sent and awaits an answer to, one per
// invoke id and peer, each with a copy of the message as it was sent, its
// APDU timer and its retries.
class BACnetStackSentConfirmedRequests {
    BACNET_LOG_CLASS(BACnetStackSentConfirmedRequests)
public:
    // The most requests outstanding to one peer.
    static constexpr std::size_t kMaxRequestsPerPeer = 256;

    // What InsertRequest reports through its result code.
    enum ResultCode : std::uint32_t {
        kInserted = 0,
        kMissingArgument = 1,
        // The database's, which could not make its table.
        kNoTable = 2,
        kPeerLimitReached = 3,
        kOutOfMemory = 4,
        kDuplicate = 5,
    };

    // Keeps the request under (invokeId, peer); false, with the reason in
    // `resultCode` when given, for a peer without a connection string, a
    // missing or empty message, a peer with kMaxRequestsPerPeer requests
    // outstanding, or a request kept already under that key.
    bool InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const std::uint8_t* message,
                       std::uint16_t messageLength, std::uint64_t deadline, std::uint32_t apduTimeout,
                       std::uint8_t retries, std::uint32_t networkPortInstance, std::uint32_t* resultCode);
    bool IsRequestPending(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) const;
    // Frees the request; false when there is none.
    bool RemoveRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    std::size_t GetRequestCount() const { return requests_.size(); }

private:
    // Ordered by invoke id, then peer.
    struct Key {
        std::uint8_t invokeId;
        BACnetStackNetworkKey peer;
        bool operator<(const Key& other) const {
            return invokeId != other.invokeId ? invokeId < other.invokeId : peer < other.peer;
        }
    };
    struct Request {
        std::unique_ptr<std::uint8_t[]> message;
        std::uint16_t messageLength = 0;
        // System time in seconds.
        std::uint64_t deadline = 0;
        // Milliseconds.
        std::uint32_t apduTimeout = 0;
        std::uint8_t retriesLeft = 0;
        std::uint8_t retryCount = 0;
        std::uint32_t networkPortInstance = 0;
    };

    std::size_t CountRequestsTo(const BACnetStackNetworkKey& peer) const;

    std::map<Key, std::unique_ptr<Request>> requests_;
};

}  // namespace ZyrBACnetStack
