#include "stack/network/BACnetConnectionMessages.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr const char* kInvalidBuffer = "invalid buffer, cannot encode";

}  // namespace

std::uint16_t BACnetEstablishConnectionToNetwork::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, 3, BACNET_LOG_SITE,
                         "buffer is null", "buffer is empty",
                         "buffer must contain a uint16_t DNET and a uint8_t termination time", errorContainer)) {
        return 0;
    }
    dnet_ = ReadNetworkU16(buffer);
    terminationTime_ = buffer[2];
    return 3;
}

std::uint16_t BACnetEstablishConnectionToNetwork::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, 3, BACNET_LOG_SITE,
                         kInvalidBuffer, "not enough space to encode EstablishConnectionToNetwork", errorContainer)) {
        return 0;
    }
    WriteNetworkU16(buffer, dnet_);
    buffer[2] = terminationTime_;
    return 3;
}

void BACnetEstablishConnectionToNetwork::Reset() {
    dnet_ = 0;
    terminationTime_ = 0;
}

bool BACnetEstablishConnectionToNetwork::GetAttributes(RenderableAttributes& attributes) const {
    attributes["dnet"] = UIntToString(dnet_);
    attributes["terminationTime"] = UIntToString(terminationTime_);
    return true;
}

std::uint16_t BACnetDisconnectConnectionToNetwork::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                          BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, 2, BACNET_LOG_SITE,
                         "buffer is null", "buffer is empty", "buffer must contain exactly a uint16_t DNET",
                         errorContainer)) {
        return 0;
    }
    dnet_ = ReadNetworkU16(buffer);
    return 2;
}

std::uint16_t BACnetDisconnectConnectionToNetwork::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                          BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, 2, BACNET_LOG_SITE,
                         kInvalidBuffer, "not enough space to encode DisconnectConnectionToNetwork", errorContainer)) {
        return 0;
    }
    WriteNetworkU16(buffer, dnet_);
    return 2;
}

bool BACnetDisconnectConnectionToNetwork::GetAttributes(RenderableAttributes& attributes) const {
    attributes["dnet"] = UIntToString(dnet_);
    return true;
}

}  // namespace ZyrBACnetStack
