/*
 * Converts a three-member record to and from its context-tagged octets, and compares and renders
 * it. Decode and Encode walk the members in the same fixed order, address, I-Am, then time,
 * through a helper that is given the buffer, its size and the error container. The valid flag
 * links the two directions: Decode sets it once the last member has been read, and Encode passes
 * it on as a precondition.
 */
#include "stack/sc/BACnetDeviceAddressProxyTableEntry.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kAddressTag = 0;
constexpr std::uint8_t kIAmTag = 1;
constexpr std::uint8_t kLastIAmTimeTag = 2;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

BACnetDeviceAddressProxyTableEntry::BACnetDeviceAddressProxyTableEntry() {
    BACnetDeviceAddressProxyTableEntry::Reset();
}

void BACnetDeviceAddressProxyTableEntry::Reset() {
    address_.Reset();
    iAm_.Reset();
    lastIAmTime_.Reset();
    BACnetObjectBase::Reset();
}

std::uint16_t BACnetDeviceAddressProxyTableEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer,
                                BACNET_LOG_SITE);
    // Refused arguments return before Reset, so the entry keeps the value it had.
    if (!members.CheckArguments(nullptr)) {
        return 0;
    }
    // Clears the old members first, so a decode that stops halfway cannot leave old values beside
    // new ones.
    Reset();
    if (!members.Required(address_, kAddressTag, "decode address") ||
        !members.Required(iAm_, kIAmTag, "decode iAm") ||
        !members.Required(lastIAmTime_, kLastIAmTimeTag, "decode lastIAmTime")) {
        return 0;
    }
    address_.SetContextTag(kAddressTag);
    iAm_.SetContextTag(kIAmTag);
    lastIAmTime_.SetContextTag(kLastIAmTimeTag);
    // Reached only when all three members were read; the early return above skips it.
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetDeviceAddressProxyTableEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer,
                                BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetDeviceAddressProxyTableEntry",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
        return 0;
    }
    if (!members.Context(address_, kAddressTag, nullptr, kKeepRecord) ||
        !members.Context(iAm_, kIAmTag, nullptr, kKeepRecord) ||
        !members.Context(lastIAmTime_, kLastIAmTimeTag, nullptr, kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetDeviceAddressProxyTableEntry::GetEncodedLength() const {
    // Each member is itself a sequence and sits between an opening and a closing tag of one octet
    // each: 3 members x 2 = 6. A further member of this kind would add 2 more.
    return static_cast<std::uint16_t>(address_.GetEncodedLength() + iAm_.GetEncodedLength() +
                                      lastIAmTime_.GetEncodedLength() + 6);
}

bool BACnetDeviceAddressProxyTableEntry::IsEqual(const BACnetObjectBase* other) const {
    const auto* entry = AsSameValue(*this, other);
    // The null test has to come first, because the terms after it dereference entry.
    return entry != nullptr && entry->address_.IsEqual(&address_) && entry->iAm_.IsEqual(&iAm_) &&
           entry->lastIAmTime_.IsEqual(&lastIAmTime_);
}

bool BACnetDeviceAddressProxyTableEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &address_, "Address", kAddressTag, {});
    RenderableValue::AddElement(elements, &iAm_, "IAm", kIAmTag, {});
    RenderableValue::AddElement(elements, &lastIAmTime_, "LastIAmTime", kLastIAmTimeTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
