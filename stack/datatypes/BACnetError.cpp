/*
 * Implements an error as a pair of numbers, a class and a code, both required. The setter and
 * Decode fill the class first and the code second, and mark the pair valid only when both
 * succeeded. Encode writes them in the same order and refuses a pair that is not valid. The
 * members carry no context tags, so their order is what tells them apart.
 */
#include "stack/datatypes/BACnetError.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

BACnetError::BACnetError() {
    BACnetError::Reset();
}

BACnetError::BACnetError(std::uint32_t errorClass, std::uint32_t errorCode) : BACnetError() {
    // A refusal is only logged here; the caller sees it through IsValid.
    if (!SetError(errorClass, errorCode)) {
        BACNET_LOG_ERROR("Failed to set the error");
    }
}

bool BACnetError::SetError(std::uint32_t errorClass, std::uint32_t errorCode) {
    // Dropped up front because the members are set one after the other. If the code is refused,
    // the new class is already stored beside the previous code, and the pair must not count as
    // valid.
    SetValid(false);
    if (!errorClass_.SetValue(errorClass)) {
        BACNET_LOG_ERROR("Failed to set the value of the error class");
        BACNET_LOG_ERROR("Failed to set the error class");
        return false;
    }
    if (!errorCode_.SetValue(errorCode)) {
        BACNET_LOG_ERROR("Failed to set the value of the error code");
        BACNET_LOG_ERROR("Failed to set the error code");
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                  BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters ")) {
        return 0;
    }
    // Placed behind the argument check, so bad arguments leave the existing error untouched, while
    // a failure further down leaves the old one cleared.
    Reset();
    if (!decoder.Application(errorClass_, "Failed to decode error class ") ||
        !decoder.Application(errorCode_, "Failed to decode error code ")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                  BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Plain is the counterpart of Application in Decode: neither is given a context tag. The first
    // failing step ends the chain and gives 0.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetError object") ||
        !encoder.Plain(errorClass_, "Unable to encode the BACnetErrorClass", Record::kAbortOther) ||
        !encoder.Plain(errorCode_, "Unable to encode the ErrorCode", Record::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetError::GetEncodedLength() const {
    // Neither member is optional, so both lengths are added without a presence test.
    return static_cast<std::uint16_t>(errorClass_.GetEncodedLength() + errorCode_.GetEncodedLength());
}

void BACnetError::Reset() {
    errorClass_.Reset();
    errorCode_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // Both numbers have to match; the same code under another class is a different error.
    return same != nullptr && errorClass_.IsEqual(&same->errorClass_) && errorCode_.IsEqual(&same->errorCode_);
}

bool BACnetError::GetElements(RenderableElementList& elements) const {
    // Class before code, as in the encoding. Both are added with an empty name and no context tag.
    RenderableValue::AddElement(elements, &errorClass_, "", kNoContextTag, "");
    RenderableValue::AddElement(elements, &errorCode_, "", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
