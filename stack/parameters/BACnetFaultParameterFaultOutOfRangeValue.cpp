#include "stack/parameters/BACnetFaultParameterFaultOutOfRangeValue.h"

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/parameters/BACnetParameterSteps.h"

namespace ZyrBACnetStack {

BACnetFaultParameterFaultOutOfRangeValue::BACnetFaultParameterFaultOutOfRangeValue() {
    BACnetFaultParameterFaultOutOfRangeValue::Reset();
}

std::size_t BACnetFaultParameterFaultOutOfRangeValue::ChosenIndex() const {
    const auto members = Members();
    std::size_t index = 0;
    while (index < kMemberCount && !members[index]->IsValid()) {
        ++index;
    }
    return index;
}

std::uint16_t BACnetFaultParameterFaultOutOfRangeValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                               BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!PeekChoiceTag(decoder, tag, "Failed to decode tag", BACnetRejectReasonCode::kInvalidTag)) {
        return 0;
    }
    const auto members = Members();
    for (std::size_t index = 0; index < kMemberCount; ++index) {
        if (tag.IsContextSpecific() || tag.GetTagNumber() != members[index]->GetDatatype()) {
            continue;
        }
        if (!decoder.Plain(*members[index], nullptr)) {
            BACNET_LOG_ERROR("Failed to decode %s", kMemberNames[index]);
            return 0;
        }
        SetValid(true);
        return decoder.Consumed();
    }
    BACNET_LOG_ERROR("invalid tag for BACnetFaultParameterFaultOutOfRangeValue");
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    return 0;
}

std::uint16_t BACnetFaultParameterFaultOutOfRangeValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                               BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!CheckValueToEncode(encoder, IsValid(), "BACnetFaultParameterFaultOutOfRangeValue")) {
        return 0;
    }
    const std::size_t chosen = ChosenIndex();
    if (chosen < kMemberCount) {
        if (!encoder.Plain(*Members()[chosen], nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            BACNET_LOG_ERROR("Failed to encode %s", kMemberNames[chosen]);
            return 0;
        }
        return encoder.Written();
    }
    BACNET_LOG_ERROR("Invalid BACnetFaultParameterFaultOutOfRangeValue, must have real, unsigned, double, or integer");
    encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
    return 0;
}

const BACnetObjectBase* BACnetFaultParameterFaultOutOfRangeValue::GetChosen() const {
    const std::size_t chosen = ChosenIndex();
    return chosen < kMemberCount ? Members()[chosen] : nullptr;
}

std::uint16_t BACnetFaultParameterFaultOutOfRangeValue::GetEncodedLength() const {
    const BACnetObjectBase* chosen = GetChosen();
    return chosen != nullptr ? chosen->GetEncodedLength() : 0;
}

void BACnetFaultParameterFaultOutOfRangeValue::Reset() {
    BACnetObjectBase::Reset();
    real_.Reset();
    unsigned_.Reset();
    double_.Reset();
    integer_.Reset();
}

bool BACnetFaultParameterFaultOutOfRangeValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(real_, same->real_) &&
           IsSameOptionalMember(unsigned_, same->unsigned_) && IsSameOptionalMember(double_, same->double_) &&
           IsSameOptionalMember(integer_, same->integer_);
}

bool BACnetFaultParameterFaultOutOfRangeValue::GetElements(RenderableElementList& elements) const {
    const std::size_t chosen = ChosenIndex();
    if (chosen < kMemberCount) {
        RenderableValue::AddElement(elements, Members()[chosen], kElementNames[chosen], kNoContextTag, "");
    }
    return true;
}

bool BACnetFaultParameterFaultOutOfRangeValue::SetReal(float value) {
    return Choose(real_, value);
}

bool BACnetFaultParameterFaultOutOfRangeValue::SetUnsigned(std::uint32_t value) {
    return Choose(unsigned_, value);
}

bool BACnetFaultParameterFaultOutOfRangeValue::SetDouble(double value) {
    return Choose(double_, value);
}

bool BACnetFaultParameterFaultOutOfRangeValue::SetInteger(std::int32_t value) {
    return Choose(integer_, value);
}

}  // namespace ZyrBACnetStack
