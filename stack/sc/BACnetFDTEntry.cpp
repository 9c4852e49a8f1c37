/*
 * Holds one foreign device record as an octet string and two unsigned numbers, and enforces limits
 * that these wider primitives do not express: an address of 6 or 18 octets and times within 16
 * bits. The record is filled either by SetIpAddress, whose parameter types already bound the
 * times, or by Decode, which has to test them. Copying goes through SetIpAddress as well, so a
 * copied address passes the same length test.
 */
#include "stack/sc/BACnetFDTEntry.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

namespace {

constexpr std::uint8_t kAddressTag = 0;
constexpr std::uint8_t kTimeToLiveTag = 1;
constexpr std::uint8_t kRemainingTag = 2;
constexpr std::uint32_t kMaxUnsigned16 = 65535;

}  // namespace

BACnetFDTEntry::BACnetFDTEntry() {
    BACnetFDTEntry::Reset();
}

BACnetFDTEntry::BACnetFDTEntry(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive,
                               std::uint16_t remainingTimeToLive) {
    BACnetFDTEntry::Reset();
    // The result is dropped here, so a refused address shows only in the entry's valid flag.
    SetIpAddress(address, length, timeToLive, remainingTimeToLive);
}

BACnetFDTEntry::BACnetFDTEntry(const BACnetFDTEntry& other) : BACnetValue() {
    BACnetFDTEntry::Reset();
    *this = other;
}

BACnetFDTEntry& BACnetFDTEntry::operator=(const BACnetFDTEntry& other) {
    // Self-assignment must leave early: the Reset below would wipe the address before it could be
    // read back from the same object.
    if (this == &other) {
        return *this;
    }
    Reset();
    // A source that is not valid passes on no members, and the target stays reset.
    if (other.IsValid()) {
        SetIpAddress(other.GetIpAddress(), other.GetIpAddressLength(), other.GetTimeToLive(),
                     other.GetRemainingTimeToLive());
    }
    // SetIpAddress tags only the members, so the entry's own context tag is copied separately,
    // also from a source that is not valid.
    SetContextTag(other.GetContextTag());
    return *this;
}

void BACnetFDTEntry::Reset() {
    address_.Reset();
    timeToLive_.Reset();
    remaining_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetFDTEntry::SetIpAddress(const std::uint8_t* address, std::uint8_t length, std::uint16_t timeToLive,
                                  std::uint16_t remainingTimeToLive) {
    // A null pointer or a wrong length is refused before address_ is touched. The times are stored
    // only after the address was accepted, so on refusal they keep their old values and the valid
    // flag drops.
    if (address == nullptr || !IsAcceptedLength(length) || !address_.SetValue(address, length)) {
        BACNET_LOG_ERROR("Error - failed to set the ipAddress OctString");
        SetValid(false);
        return false;
    }
    address_.SetContextTag(kAddressTag);
    timeToLive_.SetValue(timeToLive);
    timeToLive_.SetContextTag(kTimeToLiveTag);
    remaining_.SetValue(remainingTimeToLive);
    remaining_.SetContextTag(kRemainingTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetFDTEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!members.Required(address_, kAddressTag, "Failed to decode bacnetIpAddress")) {
        return 0;
    }
    // The test takes the length as 32 bits, because GetIpAddressLength narrows it to 8: an address
    // of 262 octets would otherwise pass for one of 6.
    if (!IsAcceptedLength(address_.GetLength())) {
        BACNET_LOG_ERROR("Invalid ipAddress length");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!members.Required(timeToLive_, kTimeToLiveTag, "Failed to decode timeToLive")) {
        return 0;
    }
    // The primitive can hold more than 16 bits while GetTimeToLive casts to 16. 65535 still
    // passes; 65536 would come out as 0 and 65537 as 1.
    if (timeToLive_.GetValue() > kMaxUnsigned16) {
        BACNET_LOG_ERROR("timeToLive=[%u] exceeds UINT16_MAX", static_cast<unsigned>(timeToLive_.GetValue()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!members.Required(remaining_, kRemainingTag, "Failed to decode remainingTimeToLive")) {
        return 0;
    }
    // The same cast applies in GetRemainingTimeToLive. Testing each time right after reading it
    // lets the log name the member at fault.
    if (remaining_.GetValue() > kMaxUnsigned16) {
        BACNET_LOG_ERROR("remainingTimeToLive=[%u] exceeds UINT16_MAX", static_cast<unsigned>(remaining_.GetValue()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    // Comes after the last range test, so a record with an out-of-range time never gets this mark.
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetFDTEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetFDTEntry object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Context(address_, kAddressTag, "Failed to encode bacnetIpAddress", kKeepRecord) ||
        !members.Context(timeToLive_, kTimeToLiveTag, "Failed to encode time to live", kKeepRecord) ||
        !members.Context(remaining_, kRemainingTag, "Failed to encode remaining time to live", kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetFDTEntry::GetEncodedLength() const {
    // Nothing is added for tags: the members are primitives, and their own encoded lengths already
    // count the tag header.
    return static_cast<std::uint16_t>(address_.GetEncodedLength() + timeToLive_.GetEncodedLength() +
                                      remaining_.GetEncodedLength());
}

bool BACnetFDTEntry::IsEqual(const BACnetObjectBase* other) const {
    const auto* entry = AsSameDatatype(*this, other);
    return entry != nullptr && entry->address_.IsEqual(&address_) && entry->timeToLive_.IsEqual(&timeToLive_) &&
           entry->remaining_.IsEqual(&remaining_);
}

bool BACnetFDTEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &address_, "bacnetIpAddress", kAddressTag, {});
    RenderableValue::AddElement(elements, &timeToLive_, "timeToLive", kTimeToLiveTag, {});
    RenderableValue::AddElement(elements, &remaining_, "remainingTimeToLive", kRemainingTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
