/*
 * Converts three router-related network layer messages between their fields and the octets of the
 * message body, and lists the fields as text attributes. Decode and Encode check the buffer before
 * touching it and return the number of octets handled, with 0 for a refusal. Fields are assigned
 * only after the checks have passed, so a refused body leaves the object as it was. Reset puts an
 * object back into a defined state for reuse.
 */
#include "stack/network/BACnetRouterDiscoveryMessages.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr const char* kInvalidBuffer = "invalid buffer, cannot encode";

}  // namespace

// --- Who-Is-Router-To-Network ---

BACnetWhoIsRouterToNetwork::BACnetWhoIsRouterToNetwork(std::uint16_t networkNumber)
    : networkNumber_(networkNumber), hasNetworkNumber_(true) {}

std::uint16_t BACnetWhoIsRouterToNetwork::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, 2, BACNET_LOG_SITE, "buffer is null",
                         "buffer is empty", "invalid buffer contents. Must contain exactly a uint16_t",
                         errorContainer)) {
        return 0;
    }
    networkNumber_ = ReadNetworkU16(buffer);
    hasNetworkNumber_ = true;
    return 2;
}

std::uint16_t BACnetWhoIsRouterToNetwork::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    // Checked ahead of the missing number, so a bad buffer is reported even when there is nothing
    // to write.
    if (buffer == nullptr || capacity == 0) {
        return Refuse(BACNET_LOG_SITE, kInvalidBuffer, errorContainer);
    }
    // Without a network number the body is empty, and 0 is then the correct length and not a
    // failure. No error is recorded here, unlike in the refusals around it.
    if (!hasNetworkNumber_) {
        return 0;
    }
    if (!CheckEncodeRoom(buffer, capacity, 2, BACNET_LOG_SITE, kInvalidBuffer,
                         "not enough space to encode the network number", errorContainer)) {
        return 0;
    }
    WriteNetworkU16(buffer, networkNumber_);
    return 2;
}

// The flag matters more than the number: once it is cleared, Encode writes no body and
// GetAttributes returns false.
void BACnetWhoIsRouterToNetwork::Reset() {
    networkNumber_ = 0;
    hasNetworkNumber_ = false;
}

BACnetNetworkLayerProtocolMessage* BACnetWhoIsRouterToNetwork::Clone() const {
    // The constructor with an argument sets hasNetworkNumber_, so a message without a number has
    // to be copied through the default one; otherwise the copy would encode a network 0. The
    // caller receives a heap object, or null when memory runs out.
    return hasNetworkNumber_ ? new (std::nothrow) BACnetWhoIsRouterToNetwork(networkNumber_)
                             : new (std::nothrow) BACnetWhoIsRouterToNetwork();
}

bool BACnetWhoIsRouterToNetwork::GetAttributes(RenderableAttributes& attributes) const {
    if (!hasNetworkNumber_) {
        return false;
    }
    attributes["networkNumber"] = UIntToString(networkNumber_);
    return true;
}

// --- I-Could-Be-Router-To-Network ---

std::uint16_t BACnetICouldBeRouterToNetwork::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, 3, BACNET_LOG_SITE, "buffer is null",
                         "buffer is null",
                         "buffer must contain a uint16_t network number and uint8_t performance index",
                         errorContainer)) {
        return 0;
    }
    // The network number fills octets 0 and 1, the performance index octet 2. Encode must keep to
    // the same layout.
    networkNumber_ = ReadNetworkU16(buffer);
    performanceIndex_ = buffer[2];
    return 3;
}

std::uint16_t BACnetICouldBeRouterToNetwork::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, 3, BACNET_LOG_SITE, kInvalidBuffer,
                         "not enough space to encode ICouldBeRouterToNetwork", errorContainer)) {
        return 0;
    }
    WriteNetworkU16(buffer, networkNumber_);
    buffer[2] = performanceIndex_;
    return 3;
}

void BACnetICouldBeRouterToNetwork::Reset() {
    networkNumber_ = 0;
    // Goes back to the default index and not to 0, so a reset message still encodes all three
    // octets.
    performanceIndex_ = kDefaultPerformanceIndex;
}

bool BACnetICouldBeRouterToNetwork::GetAttributes(RenderableAttributes& attributes) const {
    attributes["networkNumber"] = UIntToString(networkNumber_);
    attributes["performanceIndex"] = UIntToString(performanceIndex_);
    return true;
}

// --- Reject-Message-To-Network ---

BACnetRejectMessageToNetwork::BACnetRejectMessageToNetwork(std::uint8_t rejectionReason, std::uint16_t networkNumber) {
    // An invalid reason also keeps the network number from being stored, so both fields hold their
    // initial values and the log is the only sign of it.
    if (!SetRejectionReason(rejectionReason)) {
        BACNET_LOG_ERROR("Failed to set the rejection reason");
        return;
    }
    networkNumber_ = networkNumber;
}

std::uint16_t BACnetRejectMessageToNetwork::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    if (!CheckBodyLength(buffer, length, 3, BACNET_LOG_SITE, "buffer is null", "buffer is empty",
                         "buffer must contain a uint8_t prejection reason and a uint16_t network number",
                         errorContainer)) {
        return 0;
    }
    // The reason is checked before the network number is read, so a body with an unknown reason
    // changes neither field.
    if (!SetRejectionReason(buffer[0])) {
        return Refuse(BACNET_LOG_SITE, "Failed to decode the rejection reason", errorContainer);
    }
    networkNumber_ = ReadNetworkU16(buffer + 1);
    return 3;
}

std::uint16_t BACnetRejectMessageToNetwork::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, 3, BACNET_LOG_SITE, kInvalidBuffer,
                         "not enough space to encode RejectMessageToNetwork", errorContainer)) {
        return 0;
    }
    buffer[0] = rejectionReason_;
    WriteNetworkU16(buffer + 1, networkNumber_);
    return 3;
}

void BACnetRejectMessageToNetwork::Reset() {
    // Reason 0 is a valid one, shown as "other", so the message can still be encoded after a
    // reset.
    rejectionReason_ = 0;
    networkNumber_ = 0;
}

BACnetNetworkLayerProtocolMessage* BACnetRejectMessageToNetwork::Clone() const {
    // The copy passes through the constructor and so through the range check again. Null is
    // returned when the allocation fails.
    return new (std::nothrow) BACnetRejectMessageToNetwork(rejectionReason_, networkNumber_);
}

bool BACnetRejectMessageToNetwork::GetAttributes(RenderableAttributes& attributes) const {
    attributes["rejectionReason"] = UIntToString(rejectionReason_);
    attributes["rejectionReasonText"] = RejectionReasonText(rejectionReason_);
    attributes["networkNumber"] = UIntToString(networkNumber_);
    return true;
}

bool BACnetRejectMessageToNetwork::SetRejectionReason(std::uint8_t rejectionReason) {
    // Valid reasons run from 0 to kReasonCount - 1; a larger value leaves the stored reason
    // unchanged.
    if (rejectionReason >= kReasonCount) {
        BACNET_LOG_ERROR("RejectionReason is invalid");
        return false;
    }
    rejectionReason_ = rejectionReason;
    return true;
}

const char* BACnetRejectMessageToNetwork::RejectionReasonText(std::uint8_t rejectionReason) {
    // Indexed by the reason value, so the order is fixed: 2 gives routerBusy. When kReasonCount
    // grows, a text must be added too, or the new entry is a null pointer.
    static constexpr const char* kTexts[kReasonCount] = {
        "other",
        "notConnectedToDNET",
        "routerBusy",
        "unknownNetworkLayerMessageType",
        "messageTooLongToBeRouted",
        "securityError",
        "addressingError",
    };
    // The range test guards the array, as this function can be given any octet and not only a
    // stored reason.
    return rejectionReason < kReasonCount ? kTexts[rejectionReason] : "unknown";
}

}  // namespace ZyrBACnetStack
