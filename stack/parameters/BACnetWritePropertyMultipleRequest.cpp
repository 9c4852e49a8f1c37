#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetWritePropertyMultipleRequest::Texts kTexts = {
    "Failed to decode listOfWriteAccessSpecifications",
    "Invalid BACnetWritePropertyMultipleRequest object",
    "Failed to encode listOfWriteAccessSpecifications",
    false,
};

}  // namespace

BACnetWritePropertyMultipleRequest::BACnetWritePropertyMultipleRequest() {
    BACnetWritePropertyMultipleRequest::Reset();
}

std::uint16_t BACnetWritePropertyMultipleRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                         BACnetStackErrorContainer* errorContainer) {
    const std::uint16_t octets = DecodeList(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
    // A value whose datatype cannot be told leaves no way to tell what the
    // request asks: nothing is written, and only a Reject says so. A value
    // its datatype refuses decodes as a refused element, answered by the
    // processor where it stands.
    if (octets == 0 && errorContainer != nullptr && errorContainer->IsSet() &&
        errorContainer->GetKind() == BACnetStackErrorContainer::kError) {
        errorContainer->SetReject(errorContainer->GetCode() == BACnetErrorCode::kValueOutOfRange
                                      ? BACnetRejectReasonCode::kParameterOutOfRange
                                      : BACnetRejectReasonCode::kInvalidParameterDataType);
    }
    return octets;
}

std::uint16_t BACnetWritePropertyMultipleRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                         BACnetStackErrorContainer* errorContainer) const {
    return EncodeList(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

BACnetObjectBase* BACnetWritePropertyMultipleRequest::Clone() const {
    std::unique_ptr<BACnetWritePropertyMultipleRequest> copy(new (std::nothrow)
                                                                 BACnetWritePropertyMultipleRequest(*this));
    if (copy == nullptr || copy->list_.IsValid() != list_.IsValid()) {
        BACNET_LOG_ERROR("Out of memory when cloning a BACnetWriteAccessSpecification");
        return nullptr;
    }
    return copy.release();
}

bool BACnetWritePropertyMultipleRequest::InsertWriteAccessSpecification(std::uint16_t objectType,
                                                                        std::uint32_t objectInstance,
                                                                        std::uint32_t propertyIdentifier,
                                                                        const BACnetAbstractSyntaxType* value,
                                                                        bool useArrayIndex, std::uint32_t arrayIndex,
                                                                        bool usePriority, std::uint8_t priority) {
    if (!list_.Insert(objectType, objectInstance, propertyIdentifier, value, useArrayIndex, arrayIndex, usePriority,
                      priority)) {
        BACNET_LOG_ERROR("Failed to insert the write access specification");
        return false;
    }
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
