#include "stack/network/BACnetMSTPPacket.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetMSTPPacket::BACnetMSTPPacket() {
    SetMaxApduLength(kMaxApduLength);
}

BACnetMSTPPacket::~BACnetMSTPPacket() = default;

bool BACnetMSTPPacket::CheckDecodeArguments(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return false;
    }
    Reset();
    return true;
}

std::uint16_t BACnetMSTPPacket::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    if (!CheckDecodeArguments(buffer, length, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    const std::uint16_t decoded = BACnetPacket::Decode(buffer, length, errorContainer);
    if (decoded == 0) {
        BACNET_LOG_ERROR("Unable to decode the rest of the packet");
    }
    return decoded;
}

std::uint16_t BACnetMSTPPacket::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                             const std::vector<BACnetNetworkDevice*>& devices,
                                                             BACnetStackErrorContainer* errorContainer) {
    if (!CheckDecodeArguments(buffer, length, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    const std::uint16_t decoded = BACnetPacket::DecodeUsingSupportedServices(buffer, length, devices, errorContainer);
    if (decoded == 0) {
        BACNET_LOG_ERROR("Unable to decode the rest of the packet");
        return 0;
    }
    SetValid(true);
    return decoded;
}

std::uint16_t BACnetMSTPPacket::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                       BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0 || !IsValid()) {
        BACNET_LOG_ERROR("%s", buffer == nullptr || capacity == 0 ? "Invalid parameters" : "Invalid object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t encoded = BACnetPacket::Encode(buffer, capacity, errorContainer);
    if (encoded == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the rest of the packet");
    }
    return encoded;
}

BACnetPacket* BACnetMSTPPacket::Clone() const {
    auto* copy = new (std::nothrow) BACnetMSTPPacket();
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetMSTPPacket");
        return nullptr;
    }
    copy->SetValid(CopyInto(*copy) && IsValid());
    return copy;
}

void BACnetMSTPPacket::Reset() {
    BACnetPacket::Reset();
    SetMaxApduLength(kMaxApduLength);
}

}  // namespace ZyrBACnetStack
