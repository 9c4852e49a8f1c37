/*
 * Decodes, encodes, measures and compares a limit, a bit string and a deadband as three
 * application-tagged values in a row. Nothing on the wire names the members, so their position is
 * what tells the two reals apart, and Decode, Encode and GetElements must keep the same order.
 * Decode sets the valid flag last, and Encode depends on it.
 */
#include "stack/datatypes/BACnetStageLimitValue.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetStageLimitValue::BACnetStageLimitValue() {
    BACnetStageLimitValue::Reset();
}

std::uint16_t BACnetStageLimitValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Bad arguments return before this point and leave the old value alone. After it, a failure
    // may leave limit_ or values_ filled, but the value stays not valid.
    Reset();
    if (!decoder.Application(limit_, "Failed to decode limit") ||
        !decoder.Application(values_, "Failed to decode values") ||
        !decoder.Application(deadband_, "Failed to decode deadband")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetStageLimitValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Stops at the first member that fails and returns 0, so a partly written buffer is never
    // reported as a length. No text is passed for the members, and kKeepMemberRecord is used for
    // all three.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetStageLimitValue object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Plain(limit_, nullptr, Record::kKeepMemberRecord) ||
        !encoder.Plain(values_, nullptr, Record::kKeepMemberRecord) ||
        !encoder.Plain(deadband_, nullptr, Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetStageLimitValue::GetEncodedLength() const {
    // No tag octets are added, since no context tags surround the members. Two reals of 5 octets
    // each and a bit string of 3 give 13.
    return static_cast<std::uint16_t>(limit_.GetEncodedLength() + values_.GetEncodedLength() +
                                      deadband_.GetEncodedLength());
}

void BACnetStageLimitValue::Reset() {
    limit_.Reset();
    values_.Reset();
    deadband_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetStageLimitValue::IsEqual(const BACnetObjectBase* other) const {
    // A null result means that the other object cannot be compared as this type, which counts as
    // unequal.
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && limit_.IsEqual(&same->limit_) && values_.IsEqual(&same->values_) &&
           deadband_.IsEqual(&same->deadband_);
}

bool BACnetStageLimitValue::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &limit_, "Limit", kNoContextTag, "");
    RenderableValue::AddElement(elements, &values_, "Values", kNoContextTag, "");
    RenderableValue::AddElement(elements, &deadband_, "Deadband", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
