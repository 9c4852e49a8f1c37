#pragma once

#include "stack/network/BACnetNetworkDatabase.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAppDevice;
class BACnetStackCertificateManagementClient;
class BACnetStackNetworkKey;
class BACnetStackReceivedSegmentedResponses;
class BACnetStackSentConfirmedRequests;
struct BACnetStackCallbackTable;

// What the application layer uses of the stack's device database: the
// devices it answers for, which it hands on; its tables of the confirmed
// requests sent and their invoke ids, of the segmented answers being
// reassembled, and its certificate-management client. Each call answers as the database's operation of the same name.
// The device database (BACnetDatabase) implements it.
class BACnetAppDatabase : public BACnetNetworkDatabase {
public:
    // The node's own device, the first added; null when there is none.
    virtual BACnetAppDevice* GetMainAppDevice() const = 0;
    // Empties `devices`, then appends every device in the order added.
    virtual void GetAppDevices(std::vector<BACnetAppDevice*>& devices) const = 0;
    virtual bool GetInvokeId(const BACnetStackNetworkKey& peer, std::uint8_t* invokeId, std::uint64_t now) = 0;
    virtual bool AddSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                         const std::uint8_t* message, std::uint16_t messageLength,
                                         std::uint64_t deadline, std::uint32_t apduTimeout, std::uint8_t retries,
                                         std::uint32_t networkPortInstance, std::uint32_t* errorCode, std::uint64_t now,
                                         const BACnetStackCallbackTable* callbacks) = 0;
    virtual bool RemoveSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) = 0;
    virtual bool MatchAnswerToSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                   const BACnetStackCallbackTable* callbacks) = 0;
    virtual BACnetStackSentConfirmedRequests* GetSentConfirmedRequests() const = 0;
    virtual BACnetStackReceivedSegmentedResponses& GetReceivedSegmentedResponses() = 0;
    virtual BACnetStackCertificateManagementClient& GetCertificateManagementClient() = 0;

protected:
    BACnetAppDatabase() = default;
    BACnetAppDatabase(const BACnetAppDatabase&) = default;
    BACnetAppDatabase& operator=(const BACnetAppDatabase&) = default;
};

}  // namespace ZyrBACnetStack
