#pragma once

#include "stack/app/BACnetClientPeer.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The confirmed requests the stack's own clients (the certificate-management
// client) send to a peer, each as the function API sends it: true when sent,
// `invokeId` then holding the request's invoke id. The stack's interface
// (BACnetInterface) implements it.
class BACnetClientRequests {
public:
    virtual ~BACnetClientRequests() = default;

    virtual bool SendReadProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                                  std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                                  std::uint32_t propertyArraysLength) = 0;
    virtual bool SendWriteProperty(std::uint8_t* invokeId, std::uint8_t serviceType, const BACnetClientPeer& peer,
                                   std::uint32_t propertyCount, const std::uint8_t* propertyArrays,
                                   std::uint32_t propertyArraysLength, bool destinationAcceptsSegmentedRequests,
                                   std::uint8_t destinationMaxSegments) = 0;
    virtual bool SendAtomicReadFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                                    std::int32_t start, std::uint32_t count, const BACnetClientPeer& peer) = 0;
    virtual bool SendAtomicWriteFile(std::uint8_t* invokeId, std::uint32_t fileInstance, std::uint8_t accessMethod,
                                     std::int32_t start, const std::uint8_t* fileData, std::uint32_t fileDataLength,
                                     const BACnetClientPeer& peer) = 0;
    virtual bool SendReinitializeDevice(std::uint8_t* invokeId, std::uint8_t reinitializedState, const char* password,
                                        std::uint8_t passwordLength, const BACnetClientPeer& peer,
                                        std::uint8_t passwordCharacterSet) = 0;

protected:
    BACnetClientRequests() = default;
    BACnetClientRequests(const BACnetClientRequests&) = default;
    BACnetClientRequests& operator=(const BACnetClientRequests&) = default;
};

}  // namespace ZyrBACnetStack
