/*
 * Converts a routing table entry between its context-tagged encoding and four primitive members,
 * and also compares and renders it. Data enters through SetRouterEntry, for local values, or
 * Decode, for received octets; the two apply different limits to the status. Encode,
 * GetEncodedLength, IsEqual and GetElements all consult HasPerformanceIndex, which is the validity
 * flag of the performance index member, so that flag decides whether the optional fourth member
 * exists. The entry's own validity is set last on both input paths, after every check has passed.
 */
#include "stack/network/BACnetRouterEntry.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kNetworkNumberTag = 0;
constexpr std::uint8_t kMacAddressTag = 1;
constexpr std::uint8_t kStatusTag = 2;
constexpr std::uint8_t kPerformanceIndexTag = 3;
// The unsigned primitives can hold more than the fields allow, so Decode compares against these
// limits before the getters narrow the values.
constexpr std::uint32_t kMaxUnsigned8 = 255;
constexpr std::uint32_t kMaxUnsigned16 = 65535;

// Returns false so that Decode can return the call directly: converted to its 16-bit result, false
// becomes 0, the same value as its other failures.
bool RejectOutOfRange(BACnetStackErrorContainer* errorContainer) {
    RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
    return false;
}

}  // namespace

// The class-qualified call makes plain that this class's Reset runs, as virtual dispatch does not
// reach a derived class during construction.
BACnetRouterEntry::BACnetRouterEntry() {
    BACnetRouterEntry::Reset();
}

void BACnetRouterEntry::Reset() {
    networkNumber_.Reset();
    macAddress_.Reset();
    status_.Reset();
    performanceIndex_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetRouterEntry::SetRouterEntry(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength,
                                       std::uint8_t status, bool hasPerformanceIndex, std::uint8_t performanceIndex) {
    // Cleared first, so every early return leaves the entry not valid. Members set before the
    // failure keep their new values: a status of 3 is refused after the network number and MAC
    // have already been replaced.
    SetValid(false);
    if (!networkNumber_.SetValue(networkNumber)) {
        BACNET_LOG_ERROR("Failed to set the value for the network number");
        return false;
    }
    networkNumber_.SetContextTag(kNetworkNumberTag);
    // Checked before SetValue, so 8 octets or more never replace the stored address.
    if (macLength > kMaxMacLength) {
        BACNET_LOG_ERROR("Refusing a [%u] octet mac-address; BACNET_NPDU_MAX_DLEN is [%u]",
                         static_cast<unsigned>(macLength), static_cast<unsigned>(kMaxMacLength));
        return false;
    }
    if (!macAddress_.SetValue(mac, macLength)) {
        BACNET_LOG_ERROR("Failed to set the value for the mac address");
        return false;
    }
    macAddress_.SetContextTag(kMacAddressTag);
    if (status > kMaxStatus) {
        BACNET_LOG_ERROR("Refusing an out-of-range BACnetRouterEntry status [%u]; legal values are 0..2",
                         static_cast<unsigned>(status));
        return false;
    }
    if (!status_.SetValue(status)) {
        BACNET_LOG_ERROR("Failed to set the value for the status");
        return false;
    }
    status_.SetContextTag(kStatusTag);
    if (!performanceIndex_.SetValue(performanceIndex)) {
        BACNET_LOG_ERROR("Failed to set the value for the performance index");
        return false;
    }
    performanceIndex_.SetContextTag(kPerformanceIndexTag);
    // Must follow SetValue, so that the caller's flag has the last word on presence. With
    // hasPerformanceIndex false the number is still stored, but HasPerformanceIndex reports false
    // and Encode leaves the member out.
    performanceIndex_.SetValid(hasPerformanceIndex);
    SetValid(true);
    return true;
}

std::uint16_t BACnetRouterEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer) {
    // Carries the reading position from one member to the next, so the calls below have to stay in
    // tag order, 0 to 3.
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Comes after the argument check, so a call with bad arguments leaves the entry as it was,
    // while any later failure has already discarded the old contents.
    Reset();
    if (!members.Required(networkNumber_, kNetworkNumberTag, "Failed to decode networkNumber")) {
        return 0;
    }
    // GetNetworkNumber narrows to 16 bits; without this check a received 65536 would be reported
    // as network 0.
    if (networkNumber_.GetValue() > kMaxUnsigned16) {
        BACNET_LOG_ERROR("BACnetRouterEntry network-number [%u] exceeds Unsigned16",
                         static_cast<unsigned>(networkNumber_.GetValue()));
        return RejectOutOfRange(errorContainer);
    }
    if (!members.Required(macAddress_, kMacAddressTag, "Failed to decode macAddress")) {
        return 0;
    }
    // The same 7-octet limit as in SetRouterEntry, but a breach is also recorded as a reject for
    // the peer's message.
    if (macAddress_.GetLength() > kMaxMacLength) {
        BACNET_LOG_ERROR("BACnetRouterEntry mac-address of [%u] octets exceeds BACNET_NPDU_MAX_DLEN [%u]",
                         static_cast<unsigned>(macAddress_.GetLength()), static_cast<unsigned>(kMaxMacLength));
        return RejectOutOfRange(errorContainer);
    }
    if (!members.Required(status_, kStatusTag, "Failed to decode status")) {
        return 0;
    }
    // Two thresholds apply to a received status: 256 and above is rejected here, while 3 to 255 is
    // only logged below and kept. Status 3 therefore decodes successfully, although SetRouterEntry
    // would refuse it.
    if (status_.GetValue() > kMaxUnsigned8) {
        BACNET_LOG_ERROR("BACnetRouterEntry status [%u] exceeds Unsigned8", static_cast<unsigned>(status_.GetValue()));
        return RejectOutOfRange(errorContainer);
    }
    if (status_.GetValue() > kMaxStatus) {
        BACNET_LOG_ERROR("BACnetRouterEntry status [%u] is not one of available(0)/busy(1)/disconnected(2); "
                         "accepting it verbatim",
                         static_cast<unsigned>(status_.GetValue()));
    }
    // An absent index is not a failure; a false result here means that decoding it went wrong.
    // HasPerformanceIndex then tells whether one was found, and the range check below applies only
    // in that case.
    if (!members.Optional(performanceIndex_, kPerformanceIndexTag, "Failed to decode performanceIndex")) {
        return 0;
    }
    if (HasPerformanceIndex() && performanceIndex_.GetValue() > kMaxUnsigned8) {
        BACNET_LOG_ERROR("BACnetRouterEntry performance-index [%u] exceeds Unsigned8",
                         static_cast<unsigned>(performanceIndex_.GetValue()));
        return RejectOutOfRange(errorContainer);
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetRouterEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                        BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetRouterEntry object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    constexpr auto kAbortOther = BACnetMemberEncoder::FailureRecord::kAbortOther;
    // The || chain stops at the first member that fails, so later ones are not attempted and the
    // result is 0. The index is tried only when present; its absence does not count as a failure.
    if (!members.Context(networkNumber_, kNetworkNumberTag, "Unable to encode the networkNumber", kAbortOther) ||
        !members.Context(macAddress_, kMacAddressTag, "Unable to encode the macAddress", kAbortOther) ||
        !members.Context(status_, kStatusTag, "Unable to encode the status", kAbortOther) ||
        (HasPerformanceIndex() &&
         !members.Context(performanceIndex_, kPerformanceIndexTag, "Unable to encode the performanceIndex",
                          kAbortOther))) {
        return 0;
    }
    return members.Written();
}

// Adds up the same members that Encode writes, so a member added to one must be added to the
// other. An absent index contributes 0.
std::uint16_t BACnetRouterEntry::GetEncodedLength() const {
    const std::uint16_t performanceIndex = HasPerformanceIndex() ? performanceIndex_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(networkNumber_.GetEncodedLength() + macAddress_.GetEncodedLength() +
                                      status_.GetEncodedLength() + performanceIndex);
}

// Presence is compared before the value, so two entries without an index are equal even if
// different leftover numbers are stored in them. A null result from AsSameDatatype makes the
// comparison false.
bool BACnetRouterEntry::IsEqual(const BACnetObjectBase* other) const {
    const auto* entry = AsSameDatatype(*this, other);
    return entry != nullptr && entry->networkNumber_.IsEqual(&networkNumber_) &&
           entry->macAddress_.IsEqual(&macAddress_) && entry->status_.IsEqual(&status_) &&
           entry->HasPerformanceIndex() == HasPerformanceIndex() &&
           (!HasPerformanceIndex() || entry->performanceIndex_.IsEqual(&performanceIndex_));
}

// Reuses the encoding's context tags and omits the index when absent, so the rendered elements
// match what Encode would write.
bool BACnetRouterEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &networkNumber_, "NetworkNumber", kNetworkNumberTag, {});
    RenderableValue::AddElement(elements, &macAddress_, "MacAddress", kMacAddressTag, {});
    RenderableValue::AddElement(elements, &status_, "Status", kStatusTag, {});
    if (HasPerformanceIndex()) {
        RenderableValue::AddElement(elements, &performanceIndex_, "PerformanceIndex", kPerformanceIndexTag, {});
    }
    return true;
}

// Only these two are given as attributes; the MAC and the performance index appear through
// GetElements.
bool BACnetRouterEntry::GetAttributes(RenderableAttributes& attributes) const {
    attributes["networkNumber"] = UIntToString(networkNumber_.GetValue());
    attributes["status"] = UIntToString(status_.GetValue());
    return true;
}

}  // namespace ZyrBACnetStack
