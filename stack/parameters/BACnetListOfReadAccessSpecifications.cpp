#include "stack/parameters/BACnetListOfReadAccessSpecifications.h"

#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetServiceListTexts kListTexts = {
    "ReadAccessSpecification",
    "out of memory when creating a ReadAccessSpecification",
    "Invalid BACnetListOfReadAccessSpecifications object",
    false,
};

}  // namespace

BACnetListOfReadAccessSpecifications::BACnetListOfReadAccessSpecifications() : BACnetServiceListOf(kListTexts) {
    BACnetListOfReadAccessSpecifications::Reset();
}

BACnetListOfReadAccessSpecifications::BACnetListOfReadAccessSpecifications(
    const BACnetListOfReadAccessSpecifications& other)
    : BACnetListOfReadAccessSpecifications() {
    *this = other;
}

BACnetListOfReadAccessSpecifications& BACnetListOfReadAccessSpecifications::operator=(
    const BACnetListOfReadAccessSpecifications& other) {
    if (&other != this && !CopyElementsFrom(other)) {
        BACNET_LOG_ERROR_IN("operator=", "Out of memory cloning/inserting a BACnetReadAccessSpecification");
    }
    return *this;
}

BACnetObjectBase* BACnetListOfReadAccessSpecifications::Clone() const {
    std::unique_ptr<BACnetListOfReadAccessSpecifications> copy(new (std::nothrow)
                                                                   BACnetListOfReadAccessSpecifications(*this));
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetListOfReadAccessSpecifications");
        return nullptr;
    }
    if (IsValid() && !copy->IsValid()) {
        BACNET_LOG_ERROR("Out of memory when copying BACnetListOfReadAccessSpecifications");
        return nullptr;
    }
    return copy.release();
}

std::uint16_t BACnetListOfReadAccessSpecifications::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                           BACnetStackErrorContainer* errorContainer) {
    return DecodeElements(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetListOfReadAccessSpecifications::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                           BACnetStackErrorContainer* errorContainer) const {
    return EncodeElements(buffer, capacity, errorContainer, BACNET_LOG_SITE);
}

bool BACnetListOfReadAccessSpecifications::Insert(std::uint16_t objectType, std::uint32_t objectInstance,
                                                  std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                  std::uint32_t arrayIndex) {
    BACnetReadAccessSpecification* found = FindElementOfObject(objectType, objectInstance);
    std::unique_ptr<BACnetReadAccessSpecification> created;
    if (found == nullptr) {
        created.reset(new (std::nothrow) BACnetReadAccessSpecification(objectType, objectInstance));
        if (created == nullptr) {
            BACNET_LOG_ERROR("out of memory for creating ReadAccessSpecification");
            return false;
        }
    }
    auto* reference = new (std::nothrow) BACnetPropertyReference(propertyIdentifier, useArrayIndex, arrayIndex);
    if (reference == nullptr) {
        BACNET_LOG_ERROR("out of memory for creating propertyReference");
        return false;
    }
    if (found != nullptr) {
        return found->InsertPropertyReferenceAndTakeControl(reference);
    }
    // A specification whose identifier was refused never joins the list.
    if (!created->InsertPropertyReferenceAndTakeControl(reference) || !created->IsValid()) {
        return false;
    }
    return AppendAndTakeControl(created.release());
}

}  // namespace ZyrBACnetStack
