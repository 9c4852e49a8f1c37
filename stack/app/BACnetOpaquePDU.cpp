/*
 * Stores an incoming APDU whole once its type nibble and shortest length have been checked, and
 * picks out the service choice of a request. Encode copies the stored octets back and refuses an
 * object that is not valid, so a successful Decode normally comes first. Decode resets the object
 * before it looks at the octets, so a buffer refused for its type or length leaves it empty and
 * invalid.
 */
#include "stack/app/BACnetOpaquePDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Bit 3 of the first octet; Decode acts on it only for the two PDU types that can be segmented.
constexpr std::uint8_t kSegmentedMessage = 0x08;

// The shortest APDU of each PDU type (segmented forms are longer, below).
constexpr std::uint16_t kMinimumLength[BACnetPDUType::kCount] = {4, 2, 3, 3, 4, 6, 3, 3};
// A segmented form adds a sequence number and a window size: 4 octets become 6 here, and 3 become
// 5 for the Complex-ACK.
constexpr std::uint16_t kSegmentedConfirmedRequestLength = 6;
constexpr std::uint16_t kSegmentedComplexAckLength = 5;

}  // namespace

std::uint16_t BACnetOpaquePDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetOpaquePDU::Decode";
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR(kMethod, "Invalid parameters");
        return 0;
    }
    // Comes after the parameter check, so a null or empty buffer leaves the earlier content in
    // place. The PDU type survives the reset.
    Reset();
    if (buffer[0] >> 4 != pduType_) {
        BACNET_LOG_ERROR(kMethod, "Invalid pdu type");
        return 0;
    }
    const bool segmented = (buffer[0] & kSegmentedMessage) != 0;
    // The test keeps a type of 8 or more from reading past the table; such a type has no minimum.
    std::uint16_t minimum = pduType_ < BACnetPDUType::kCount ? kMinimumLength[pduType_] : 0;
    if (segmented && pduType_ == BACnetPDUType::kConfirmedRequest) {
        minimum = kSegmentedConfirmedRequestLength;
    } else if (segmented && pduType_ == BACnetPDUType::kComplexAck) {
        minimum = kSegmentedComplexAckLength;
    }
    // Also guards the reads below: index 5 needs 6 octets, index 3 needs 4 and index 1 needs 2.
    if (length < minimum) {
        BACNET_LOG_ERROR(kMethod, "APDU of type=[%u] is too short: [%u] octets", static_cast<unsigned>(pduType_),
                         static_cast<unsigned>(length));
        RecordReject(errorContainer, BACnetRejectReasonCode::kMissingRequiredParameter);
        return 0;
    }
    if (pduType_ == BACnetPDUType::kConfirmedRequest) {
        // The sequence number and window size stand before the service choice and move it from
        // octet 3 to octet 5.
        serviceChoice_ = buffer[segmented ? 5 : 3];
    } else if (pduType_ == BACnetPDUType::kUnconfirmedRequest) {
        serviceChoice_ = buffer[1];
    }
    // A copy, so the caller may reuse its buffer afterwards.
    octets_.assign(buffer, buffer + length);
    SetValid(true);
    return length;
}

std::uint16_t BACnetOpaquePDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetOpaquePDU::Encode";
    if (buffer == nullptr || capacity == 0 || !IsValid()) {
        BACNET_LOG_ERROR(kMethod, "Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    // The octets are written whole or not at all, hence the abort reason about segmentation.
    if (capacity < octets_.size()) {
        BACNET_LOG_ERROR(kMethod, "Not enough space to encode the APDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    std::copy(octets_.begin(), octets_.end(), buffer);
    // Cannot truncate: the octets were filled from a 16-bit length.
    return static_cast<std::uint16_t>(octets_.size());
}

BACnetPDU* BACnetOpaquePDU::Clone() const {
    // The copy constructor brings along the type, the service choice, the octets and the valid
    // flag.
    return new (std::nothrow) BACnetOpaquePDU(*this);
}

void BACnetOpaquePDU::Reset() {
    serviceChoice_ = kNoServiceChoice;
    octets_.clear();
    BACnetPDU::Reset();
}

std::uint16_t BACnetOpaquePDU::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                            const std::vector<BACnetDBDevice*>& /*devices*/,
                                                            BACnetStackErrorContainer* errorContainer) {
    return Decode(buffer, length, errorContainer);
}

bool BACnetOpaquePDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["pduType"] = UIntToString(pduType_);
    attributes["length"] = UIntToString(static_cast<std::uint32_t>(octets_.size()));
    if (serviceChoice_ != kNoServiceChoice) {
        attributes["serviceChoice"] = UIntToString(serviceChoice_);
    }
    return true;
}

}  // namespace ZyrBACnetStack
