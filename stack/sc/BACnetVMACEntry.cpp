/*
 * Converts one pair of addresses between its BACnet encoding and memory. Decode marks the entry
 * valid only after both members were read, and Encode refuses an entry that is not valid. Decode,
 * Encode and GetElements rely on the same context tag numbers, 0 for the virtual and 1 for the
 * native address, so they have to change together.
 */
#include "stack/sc/BACnetVMACEntry.h"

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

BACnetVMACEntry::BACnetVMACEntry() {
    // The qualified call names this class's own Reset; during construction virtual dispatch would
    // not reach an override in a derived class anyway.
    BACnetVMACEntry::Reset();
}

void BACnetVMACEntry::Reset() {
    virtualMacAddress_.Reset();
    nativeMacAddress_.Reset();
    BACnetObjectBase::Reset();
}

std::uint16_t BACnetVMACEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments(nullptr)) {
        return 0;
    }
    // Runs after the argument check, so a call refused there leaves the earlier contents alone,
    // while a failure further down has already reset them.
    Reset();
    // Members are read in encoded order, and the || stops at the first failure: tag 1 is not tried
    // when tag 0 fails.
    if (!members.Required(virtualMacAddress_, 0, "decode virtualMacAddress") ||
        !members.Required(nativeMacAddress_, 1, "decode nativeMacAddress")) {
        return 0;
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetVMACEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        // A null buffer gives kOther even if capacity is 0 too; kSegmentationNotSupported is left
        // for a real buffer without room.
        RecordAbort(errorContainer, buffer == nullptr ? BACnetAbortReasonCode::kOther
                                                      : BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR("Invalid BACnetVMACEntry");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Context(virtualMacAddress_, 0, nullptr, kKeepRecord) || !members.Context(nativeMacAddress_, 1, nullptr, kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetVMACEntry::GetEncodedLength() const {
    return static_cast<std::uint16_t>(virtualMacAddress_.GetEncodedLength() + nativeMacAddress_.GetEncodedLength());
}

bool BACnetVMACEntry::IsEqual(const BACnetObjectBase* other) const {
    // A null result counts as unequal and is tested first, so the members are not read through it.
    const auto* entry = AsSameDatatype(*this, other);
    return entry != nullptr && entry->virtualMacAddress_.IsEqual(&virtualMacAddress_) &&
           entry->nativeMacAddress_.IsEqual(&nativeMacAddress_);
}

bool BACnetVMACEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &virtualMacAddress_, "VirtualMacAddress", 0, {});
    RenderableValue::AddElement(elements, &nativeMacAddress_, "NativeMacAddress", 1, {});
    return true;
}

}  // namespace ZyrBACnetStack
