/*
 * Keeps sixteen priority slots and treats them as one value that is decoded, encoded, cloned and
 * compared slot by slot in index order. Each slot owns the object it holds; the getters lend out a
 * pointer, while the setter takes ownership. Slot validity and array validity are separate:
 * storing a value in a slot leaves the array's own flag alone, and Encode checks that flag before
 * it writes.
 */
#include "stack/datatypes/BACnetPriorityArray.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

BACnetObjectBase* BACnetPriorityArray::GetPriorityValue(std::uint8_t index) const {
    if (index >= kPriorityCount) {
        BACNET_LOG_ERROR("priority is out of range");
        return nullptr;
    }
    return slots_[index].GetValue();
}

bool BACnetPriorityArray::SetPriorityValueAndTakeControl(BACnetObjectBase* value, std::uint8_t index) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("priority value does not exist");
        return false;
    }
    if (index >= kPriorityCount) {
        BACNET_LOG_ERROR("priority is out of range");
        // Ownership passed with the call, so a value that reaches no slot has to be freed here.
        delete value;
        return false;
    }
    return slots_[index].SetPriorityValueAndTakeControl(value);
}

// Scans from slot 0 upward, so the lowest index wins. With NULL in slots 0 to 6, a REAL in slot 7
// and another in slot 15, the one in slot 7 is returned.
BACnetObjectBase* BACnetPriorityArray::GetHighestPriorityValue() const {
    for (const BACnetPriorityValue& slot : slots_) {
        const std::uint8_t datatype = slot.GetDatatypeOfValue();
        if (datatype != BACnetStackDatatype::kNone && datatype != BACnetStackDatatype::kNull) {
            return slot.GetValue();
        }
    }
    return nullptr;
}

std::uint16_t BACnetPriorityArray::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Releases the values of an earlier decode, so pointers obtained from the getters before this
    // call must not be used afterwards.
    Reset();
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        if (!decoder.Plain(slots_[index], nullptr)) {
            BACNET_LOG_ERROR("error occurred during decode of priority value at index=[%u]",
                             static_cast<unsigned>(index));
            // Slots before the failing index keep what they decoded; only the flag marks the array
            // as incomplete.
            SetValid(false);
            return 0;
        }
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPriorityArray::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetPriorityArray object")) {
        return 0;
    }
    // A failure at a later slot returns 0 although earlier slots may already be in the buffer, so
    // the caller must go by the result and not by the buffer's content.
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        if (!encoder.Plain(slots_[index], nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            BACNET_LOG_ERROR("error occurred during encode of priority value at index=[%u]",
                             static_cast<unsigned>(index));
            return 0;
        }
    }
    return encoder.Written();
}

// Builds the copy slot by slot, since the copy constructor is deleted. The result is either a full
// copy owned by the caller or null; on a failed clone the unique_ptr frees the slots copied so
// far.
BACnetObjectBase* BACnetPriorityArray::Clone() const {
    std::unique_ptr<BACnetPriorityArray> copy(new (std::nothrow) BACnetPriorityArray());
    if (copy == nullptr) {
        return nullptr;
    }
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        const BACnetObjectBase* value = slots_[index].GetValue();
        // An empty slot stays empty in the copy, so a partly filled array can be cloned too.
        if (value == nullptr) {
            continue;
        }
        BACnetObjectBase* cloned = value->Clone();
        if (cloned == nullptr) {
            return nullptr;
        }
        copy->slots_[index].SetPriorityValueAndTakeControl(cloned);
        // The flag is taken from the source slot, so a slot that was not valid does not become
        // valid by being copied.
        copy->slots_[index].SetValid(slots_[index].IsValid());
    }
    copy->SetValid(IsValid());
    return copy.release();
}

std::uint8_t BACnetPriorityArray::GetDatatype() const {
    return BACnetStackDatatype::kPriorityArray;
}

std::uint16_t BACnetPriorityArray::GetEncodedLength() const {
    // Sixteen 16-bit lengths can exceed 65535, so the sum is kept in 32 bits and capped: a total
    // of 70000 is returned as 65535, where a plain cast would give 4464.
    std::uint32_t total = 0;
    for (const BACnetPriorityValue& slot : slots_) {
        total += slot.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(total > 0xFFFF ? 0xFFFF : total);
}

void BACnetPriorityArray::Reset() {
    for (BACnetPriorityValue& slot : slots_) {
        slot.Reset();
    }
    BACnetObjectBase::Reset();
}

bool BACnetPriorityArray::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr) {
        return false;
    }
    // Position counts: the same value held at two different priorities makes the arrays unequal.
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        if (!slots_[index].IsEqual(&same->slots_[index])) {
            return false;
        }
    }
    return true;
}

bool BACnetPriorityArray::GetElements(RenderableElementList& elements) const {
    for (std::uint8_t index = 0; index < kPriorityCount; ++index) {
        // Slots count from 0 but priorities from 1, so slot 15 is shown under tag 16.
        RenderableValue::AddElement(elements, &slots_[index], "", static_cast<std::uint16_t>(index + 1), "priority");
    }
    return true;
}

bool BACnetPriorityArray::GetAttributes(RenderableAttributes& attributes) const {
    attributes["count"] = "16";
    return true;
}

}  // namespace ZyrBACnetStack
