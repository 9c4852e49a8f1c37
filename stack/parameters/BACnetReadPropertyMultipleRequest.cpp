/*
 * Carries a request to read several properties, held as one list of specifications. Decoding and
 * encoding run through the list service base with this class's log site and texts, and inserting a
 * reference marks the request valid once the list has accepted it. Unlike the matching ACK, it is
 * cloned through its copy constructor.
 */
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"

#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetReadPropertyMultipleRequest::Texts kTexts = {
    "Failed to decode listOfReadAccessSpecifications",
    "Invalid BACnetReadPropertyMultipleRequest object",
    "Failed to encode listOfReadAccessSpecifications",
    false,
};

}  // namespace

BACnetReadPropertyMultipleRequest::BACnetReadPropertyMultipleRequest() {
    BACnetReadPropertyMultipleRequest::Reset();
}

std::uint16_t BACnetReadPropertyMultipleRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                        BACnetStackErrorContainer* errorContainer) {
    return DecodeList(buffer, length, errorContainer, BACNET_LOG_SITE, kTexts);
}

std::uint16_t BACnetReadPropertyMultipleRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                        BACnetStackErrorContainer* errorContainer) const {
    return EncodeList(buffer, capacity, errorContainer, BACNET_LOG_SITE, kTexts);
}

BACnetObjectBase* BACnetReadPropertyMultipleRequest::Clone() const {
    // `std::nothrow` covers just the allocation of the request object itself; the list is copied
    // inside the constructor, which cannot return a failure.
    std::unique_ptr<BACnetReadPropertyMultipleRequest> copy(new (std::nothrow)
                                                                BACnetReadPropertyMultipleRequest(*this));
    // A list copy that went wrong is recognised by a validity that differs from the source's. The
    // entries themselves are not compared.
    if (copy == nullptr || copy->list_.IsValid() != list_.IsValid()) {
        return nullptr;
    }
    return copy.release();
}

bool BACnetReadPropertyMultipleRequest::InsertReadAccessSpecification(std::uint16_t objectType,
                                                                      std::uint32_t objectInstance,
                                                                      std::uint32_t propertyIdentifier,
                                                                      bool useArrayIndex, std::uint32_t arrayIndex) {
    // A refusal does not touch the request's validity, so one that was valid through earlier
    // inserts stays usable.
    if (!list_.Insert(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to insert read access specification into list");
        return false;
    }
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
