#include "stack/app/BACnetStackSentConfirmedRequests.h"

#include <algorithm>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

bool BACnetStackSentConfirmedRequests::InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                     const std::uint8_t* message, std::uint16_t messageLength,
                                                     std::uint64_t deadline, std::uint32_t apduTimeout,
                                                     std::uint8_t retries, std::uint32_t networkPortInstance,
                                                     std::uint32_t* resultCode) {
    const auto result = [resultCode](ResultCode code) {
        if (resultCode != nullptr) {
            *resultCode = code;
        }
        return code == kInserted;
    };
    if (peer.GetConnectionString() == nullptr) {
        BACNET_LOG_ERROR("Connection string does not exist");
        return result(kMissingArgument);
    }
    if (message == nullptr || messageLength == 0) {
        BACNET_LOG_ERROR("Message does not exist");
        return result(kMissingArgument);
    }
    if (const std::size_t outstanding = CountRequestsTo(peer); outstanding >= kMaxRequestsPerPeer) {
        BACNET_LOG_ERROR("refusing to insert a sent confirmed request: peer already has %zu outstanding requests "
                         "(STACK_OPTION_MAX_SENT_CONFIRMED_REQUESTS_PER_PEER=%zu)",
                         outstanding, kMaxRequestsPerPeer);
        return result(kPeerLimitReached);
    }
    Key key{invokeId, peer};
    if (requests_.contains(key)) {
        BACNET_LOG_ERROR("refusing to insert a sent confirmed request: duplicate (invoke-id, destination) key");
        return result(kDuplicate);
    }
    std::unique_ptr<Request> request(new (std::nothrow) Request());
    if (request != nullptr) {
        request->message.reset(new (std::nothrow) std::uint8_t[messageLength]);
    }
    if (request == nullptr || request->message == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to create new(std::nothrow) SentConfirmedRequestValue");
        return result(kOutOfMemory);
    }
    std::copy_n(message, messageLength, request->message.get());
    request->messageLength = messageLength;
    request->deadline = deadline;
    request->apduTimeout = apduTimeout;
    request->retriesLeft = retries;
    request->retryCount = retries;
    request->networkPortInstance = networkPortInstance;
    requests_.emplace(std::move(key), std::move(request));
    return result(kInserted);
}

bool BACnetStackSentConfirmedRequests::IsRequestPending(std::uint8_t invokeId,
                                                        const BACnetStackNetworkKey& peer) const {
    return requests_.contains(Key{invokeId, peer});
}

bool BACnetStackSentConfirmedRequests::RemoveRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    return requests_.erase(Key{invokeId, peer}) != 0;
}

std::size_t BACnetStackSentConfirmedRequests::CountRequestsTo(const BACnetStackNetworkKey& peer) const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&peer](const auto& entry) {
        return entry.first.peer.IsEqual(peer);
    }));
}

}  // namespace ZyrBACnetStack
