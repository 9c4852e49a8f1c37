/*
 * Decodes, encodes, compares and renders a pair of unsigned numbers carried under context tags 0
 * and 1. Decode and Encode each run one short-circuited chain of steps on a helper that keeps the
 * position in the buffer, so the order of the steps is the order on the wire and the first failure
 * ends the call with 0. The value becomes valid only at the end of a Decode that also passed the
 * check for a zero divisor.
 */
#include "stack/datatypes/BACnetPrescale.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetPrescale::BACnetPrescale() {
    BACnetPrescale::Reset();
}

std::uint16_t BACnetPrescale::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Runs ahead of the argument check, so even a call with refused arguments discards the
    // previous value.
    Reset();
    if (!decoder.CheckArguments("Invalid parameters") ||
        !decoder.Required(multiplier_, kMultiplierTag, "Failed to decode multiplier") ||
        !decoder.Required(moduloDivide_, kModuloDivideTag, "Failed to decode modulo-divide")) {
        return 0;
    }
    // Zero is well-formed on the wire, so the member decoder accepts it and the domain check has
    // to follow here.
    if (moduloDivide_.GetValue() == 0) {
        BACNET_LOG_ERROR("Decoded moduloDivide=0 is out of domain (cl. 12.61)");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        // Both members are already filled at this point; clearing them keeps the getters from
        // returning the refused pair.
        Reset();
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPrescale::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetPrescale object") ||
        !encoder.Context(multiplier_, kMultiplierTag, "Failed to encode multiplier", Record::kKeepMemberRecord) ||
        !encoder.Context(moduloDivide_, kModuloDivideTag, "Failed to encode modulo-divide",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetPrescale::GetEncodedLength() const {
    // Each member counts its own tag octet, and context tags 0 and 1 take no more room than an
    // application tag: multiplier 1 and modulo divide 300 give 2 + 3 = 5.
    return static_cast<std::uint16_t>(multiplier_.GetEncodedLength() + moduloDivide_.GetEncodedLength());
}

void BACnetPrescale::Reset() {
    multiplier_.Reset();
    moduloDivide_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetPrescale::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && multiplier_.IsEqual(&same->multiplier_) && moduloDivide_.IsEqual(&same->moduloDivide_);
}

bool BACnetPrescale::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &multiplier_, "Multiplier", kNoContextTag, "");
    RenderableValue::AddElement(elements, &moduloDivide_, "ModuloDivide", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
