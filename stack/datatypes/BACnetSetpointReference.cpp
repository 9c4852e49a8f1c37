#include "stack/datatypes/BACnetSetpointReference.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the reference.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetSetpointReference::BACnetSetpointReference() {
    BACnetSetpointReference::Reset();
}

std::uint16_t BACnetSetpointReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    BACnetTag tag;
    const bool opensReference = decoder.PeekTag(tag) && tag.IsContextTag(kReferenceTag);
    decoder.Errors()->Clear();
    const std::uint16_t octets =
        reference_.DecodeWithContext(decoder.Position(), decoder.Remaining(), decoder.Errors(), kReferenceTag, true);
    if (octets == 0 && (decoder.Errors()->IsSet() || opensReference)) {
        BACNET_LOG_ERROR("setpointReference is present but malformed");
        reference_.Reset();
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    SetValid(true);
    return octets;
}

std::uint16_t BACnetSetpointReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || !IsValid()) {
        BACNET_LOG_ERROR(buffer == nullptr ? "Invalid parameters" : "Invalid BACnetSetpointReference object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!HasReference()) {
        return 0;
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) ||
        !encoder.Context(reference_, kReferenceTag, "Failed to encode setpoint-reference",
                         BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetSetpointReference::EncodeWithContext(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         std::uint8_t tagNumber) const {
    if (!IsValid() || HasReference()) {
        return BACnetObjectBase::EncodeWithContext(buffer, capacity, errorContainer, tagNumber);
    }
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(true, nullptr) || !encoder.Bracket(tagNumber, true, "Error encoding opening tag") ||
        !encoder.Bracket(tagNumber, false, "Error encoding closing tag")) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetSetpointReference::GetEncodedLength() const {
    return HasReference() ? static_cast<std::uint16_t>(reference_.GetEncodedLength() + kBrackets) : 0;
}

void BACnetSetpointReference::Reset() {
    reference_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetSetpointReference::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(reference_, same->reference_);
}

bool BACnetSetpointReference::GetElements(RenderableElementList& elements) const {
    if (HasReference()) {
        RenderableValue::AddElement(elements, &reference_, "SetpointReference", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
