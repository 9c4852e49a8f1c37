#include "stack/parameters/BACnetListOfWriteAccessSpecifications.h"

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetServiceListTexts kListTexts = {
    "WriteAccessSpecification",
    "out of memory when creating a WriteAccessSpecification",
    "Invalid BACnetListOfWriteAccessSpecifications object",
    // A request the host sends grows its buffer when it runs out of room.
    true,
};

}  // namespace

BACnetListOfWriteAccessSpecifications::BACnetListOfWriteAccessSpecifications() : BACnetServiceListOf(kListTexts) {
    BACnetListOfWriteAccessSpecifications::Reset();
}

BACnetListOfWriteAccessSpecifications::BACnetListOfWriteAccessSpecifications(
    const BACnetListOfWriteAccessSpecifications& other)
    : BACnetListOfWriteAccessSpecifications() {
    *this = other;
}

BACnetListOfWriteAccessSpecifications& BACnetListOfWriteAccessSpecifications::operator=(
    const BACnetListOfWriteAccessSpecifications& other) {
    if (&other != this && !CopyElementsFrom(other)) {
        BACNET_LOG_ERROR_IN("operator=", "Out of memory when cloning a BACnetWriteAccessSpecification");
    }
    return *this;
}

BACnetObjectBase* BACnetListOfWriteAccessSpecifications::Clone() const {
    std::unique_ptr<BACnetListOfWriteAccessSpecifications> copy(new (std::nothrow)
                                                                    BACnetListOfWriteAccessSpecifications());
    if (copy == nullptr || !copy->CopyElementsFrom(*this)) {
        return nullptr;
    }
    return copy.release();
}

std::uint16_t BACnetListOfWriteAccessSpecifications::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                            BACnetStackErrorContainer* errorContainer) {
    return DecodeElements(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetListOfWriteAccessSpecifications::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                            BACnetStackErrorContainer* errorContainer) const {
    return EncodeElements(buffer, capacity, errorContainer, BACNET_LOG_SITE);
}

bool BACnetListOfWriteAccessSpecifications::Insert(BACnetWriteAccessSpecification* specification) {
    if (specification == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters, writeAccessSpecification is NULL");
        return false;
    }
    return AppendAndTakeControl(specification);
}

bool BACnetListOfWriteAccessSpecifications::Insert(std::uint16_t objectType, std::uint32_t objectInstance,
                                                   std::uint32_t propertyIdentifier,
                                                   const BACnetAbstractSyntaxType* value, bool useArrayIndex,
                                                   std::uint32_t arrayIndex, bool usePriority, std::uint8_t priority) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters, propertyValue is NULL");
        return false;
    }
    BACnetWriteAccessSpecification* found = FindElementOfObject(objectType, objectInstance);
    std::unique_ptr<BACnetWriteAccessSpecification> created;
    if (found == nullptr) {
        created.reset(new (std::nothrow) BACnetWriteAccessSpecification(objectType, objectInstance));
        if (created == nullptr) {
            BACNET_LOG_ERROR("Out of memory creating the WriteAccessSpecification");
            return false;
        }
    }
    auto* copy = static_cast<BACnetAbstractSyntaxType*>(value->Clone());
    std::unique_ptr<BACnetPropertyValue> propertyValue(
        copy == nullptr ? nullptr
                        : new (std::nothrow) BACnetPropertyValue(propertyIdentifier, copy, useArrayIndex, arrayIndex,
                                                                 usePriority, priority));
    if (propertyValue == nullptr) {
        delete copy;
        BACNET_LOG_ERROR("out of memory creating the propertyValue");
        return false;
    }
    // A value that could not be set (its priority out of range) never joins
    // a specification, nor does a specification whose identifier was refused.
    if (!propertyValue->IsValid()) {
        return false;
    }
    if (found != nullptr) {
        return found->InsertPropertyValueAndTakeControl(propertyValue.release());
    }
    if (!created->InsertPropertyValueAndTakeControl(propertyValue.release()) || !created->IsValid()) {
        return false;
    }
    return AppendAndTakeControl(created.release());
}

}  // namespace ZyrBACnetStack
