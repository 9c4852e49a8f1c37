#include "stack/network/BACnetNetworkNumberMessages.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kBodySize = 3;
constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;

}  // namespace

// --- What-Is-Network-Number ---

std::uint16_t BACnetWhatIsNetworkNumber::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        return Refuse(BACNET_LOG_SITE, "buffer is null", errorContainer);
    }
    if (length > 0) {
        return Refuse(BACNET_LOG_SITE, "What-Is-Network-Number carries no parameters; unexpected trailing bytes",
                      errorContainer);
    }
    return 0;
}

std::uint16_t BACnetWhatIsNetworkNumber::Encode(std::uint8_t* buffer, std::uint16_t /*capacity*/,
                                                BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr) {
        return Refuse(BACNET_LOG_SITE, "buffer is null", errorContainer);
    }
    return 0;
}

BACnetNetworkLayerProtocolMessage* BACnetWhatIsNetworkNumber::Clone() const {
    return new (std::nothrow) BACnetWhatIsNetworkNumber();
}

// --- Network-Number-Is ---

BACnetNetworkNumberIs::BACnetNetworkNumberIs(std::uint32_t networkNumber, std::uint32_t networkNumberQuality) {
    // A number wider than 16 bits is refused as it stands, not cut to 16 bits.
    if (networkNumber > kBroadcastNetwork) {
        BACNET_LOG_ERROR("Invalid networkNumber=[%u]: cannot be 0 or 65535", networkNumber);
        BACNET_LOG_ERROR("failed to set network number");
        return;
    }
    if (!SetNetworkNumber(static_cast<std::uint16_t>(networkNumber))) {
        BACNET_LOG_ERROR("failed to set network number");
        return;
    }
    if (networkNumberQuality < BACnetNetworkNumberQuality::kLearned ||
        networkNumberQuality > BACnetNetworkNumberQuality::kConfigured) {
        BACNET_LOG_ERROR("Invalid network number quality value=[%u]: must be learned or configured",
                         networkNumberQuality);
        BACNET_LOG_ERROR("failed to set flag");
        return;
    }
    SetFlag(networkNumberQuality == BACnetNetworkNumberQuality::kLearned ? kFlagLearned : kFlagConfigured);
}

std::uint16_t BACnetNetworkNumberIs::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, kBodySize, BACNET_LOG_SITE, "buffer is null", "buffer is empty",
                         "message is not exactly MESSAGE_SIZE bytes", errorContainer)) {
        return 0;
    }
    if (!SetNetworkNumber(ReadNetworkU16(buffer))) {
        return Refuse(BACNET_LOG_SITE, "failed to set the network number", errorContainer);
    }
    if (!SetFlag(buffer[2])) {
        return Refuse(BACNET_LOG_SITE, "failed to set the flag", errorContainer);
    }
    return kBodySize;
}

std::uint16_t BACnetNetworkNumberIs::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kBodySize, BACNET_LOG_SITE, "invalid buffer, cannot encode",
                         "not enough space in buffer to encode", errorContainer)) {
        return 0;
    }
    if (networkNumber_ == 0 || networkNumber_ == kBroadcastNetwork) {
        return Refuse(BACNET_LOG_SITE, "invalid network number", errorContainer);
    }
    WriteNetworkU16(buffer, networkNumber_);
    buffer[2] = flag_;
    return kBodySize;
}

void BACnetNetworkNumberIs::Reset() {
    networkNumber_ = 0;
    flag_ = kFlagLearned;
}

BACnetNetworkLayerProtocolMessage* BACnetNetworkNumberIs::Clone() const {
    auto* copy = new (std::nothrow) BACnetNetworkNumberIs();
    if (copy != nullptr) {
        // The setters hold the members to their ranges; a number not yet set
        // stays unset in the copy.
        if (networkNumber_ != 0) {
            copy->SetNetworkNumber(networkNumber_);
        }
        copy->SetFlag(flag_);
    }
    return copy;
}

bool BACnetNetworkNumberIs::GetAttributes(RenderableAttributes& attributes) const {
    attributes["networkNumber"] = UIntToString(networkNumber_);
    if (flag_ > kFlagConfigured) {
        BACNET_LOG_ERROR("invalid flag value");
        return false;
    }
    attributes["flag"] = flag_ == kFlagLearned ? "learned" : "configured";
    return true;
}

bool BACnetNetworkNumberIs::SetNetworkNumber(std::uint16_t networkNumber) {
    if (networkNumber == 0 || networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR("Invalid networkNumber=[%u]: cannot be 0 or 65535", static_cast<unsigned>(networkNumber));
        return false;
    }
    networkNumber_ = networkNumber;
    return true;
}

bool BACnetNetworkNumberIs::SetFlag(std::uint8_t flag) {
    if (flag > kFlagConfigured) {
        BACNET_LOG_ERROR("Invalid flag value=[%u]: must be 0 = learned or 1 = configured", static_cast<unsigned>(flag));
        return false;
    }
    flag_ = flag;
    return true;
}

}  // namespace ZyrBACnetStack
