/*
 * Decodes, encodes, compares and lists a pair of context-tagged numbers, the second of which must
 * lie in an accepted range. Decode clears both members, reads them in tag order, checks the
 * request and sets the valid flag as its last step. Encode refuses a value without that flag and
 * writes the members in the same order. Both return an octet count, with 0 standing for failure.
 */
#include "stack/datatypes/BACnetLifeSafetyOperationInfo.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

// The qualified call names this class's own Reset, the version a virtual call would reach during
// construction anyway.
BACnetLifeSafetyOperationInfo::BACnetLifeSafetyOperationInfo() {
    BACnetLifeSafetyOperationInfo::Reset();
}

std::uint16_t BACnetLifeSafetyOperationInfo::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments(nullptr)) {
        return 0;
    }
    // Clears members left from an earlier decode, so that a failure below cannot leave old and new
    // values mixed.
    Reset();
    if (!decoder.Required(requestingProcessIdentifier_, kRequestingProcessIdentifierTag,
                          "decode requestingProcessIdentifier") ||
        !decoder.Required(request_, kRequestTag, "decode request")) {
        return 0;
    }
    // The two range checks leave 0 to 9 and 64 to 65535: 9 and 64 pass both, 10 and 63 stop at the
    // first, and 65536 passes the first but stops at the second.
    const std::uint32_t request = request_.GetValue();
    if (request >= kFirstReservedRequest && request <= kLastReservedRequest) {
        BACNET_LOG_ERROR("LifeSafetyOperation request value is in the reserved range (10-63): %u",
                         static_cast<unsigned>(request));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (request > kLastProprietaryRequest) {
        BACNET_LOG_ERROR("LifeSafetyOperation request value is above 65535: %u", static_cast<unsigned>(request));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    // Reached after both members and the range have passed; a refused request returns earlier,
    // although request_ already holds the number.
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetLifeSafetyOperationInfo::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The || chain stops at the first failure, so the request is not written when the process
    // identifier could not be.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetLifeSafetyOperationInfo",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(requestingProcessIdentifier_, kRequestingProcessIdentifierTag, nullptr,
                         Record::kKeepMemberRecord) ||
        !encoder.Context(request_, kRequestTag, nullptr, Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

// The sum is computed as int, hence the cast back to 16 bits.
std::uint16_t BACnetLifeSafetyOperationInfo::GetEncodedLength() const {
    return static_cast<std::uint16_t>(requestingProcessIdentifier_.GetEncodedLength() + request_.GetEncodedLength());
}

void BACnetLifeSafetyOperationInfo::Reset() {
    requestingProcessIdentifier_.Reset();
    request_.Reset();
    BACnetObjectBase::Reset();
}

// A null from AsSameValue means unequal and is tested before `same` is dereferenced.
bool BACnetLifeSafetyOperationInfo::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && requestingProcessIdentifier_.IsEqual(&same->requestingProcessIdentifier_) &&
           request_.IsEqual(&same->request_);
}

// Adds both members without looking at the valid flag. They are listed with kNoContextTag,
// although Encode writes them under tags 0 and 1.
bool BACnetLifeSafetyOperationInfo::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &requestingProcessIdentifier_, "RequestingProcessIdentifier", kNoContextTag,
                                "");
    RenderableValue::AddElement(elements, &request_, "Request", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
