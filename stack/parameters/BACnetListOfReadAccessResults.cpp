#include "stack/parameters/BACnetListOfReadAccessResults.h"

#include "stack/datatypes/BACnetReadResult.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"

#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr BACnetServiceListTexts kListTexts = {
    "ReadAccessResult",
    "out of memory when creating a ReadAccessResult",
    "Invalid BACnetListOfReadAccessResults object",
    true,
};

}  // namespace

BACnetListOfReadAccessResults::BACnetListOfReadAccessResults() : BACnetServiceListOf(kListTexts) {
    BACnetListOfReadAccessResults::Reset();
}

BACnetObjectBase* BACnetListOfReadAccessResults::Clone() const {
    std::unique_ptr<BACnetListOfReadAccessResults> copy(new (std::nothrow) BACnetListOfReadAccessResults());
    if (copy == nullptr || !copy->CopyElementsFrom(*this)) {
        return nullptr;
    }
    return copy.release();
}

std::uint16_t BACnetListOfReadAccessResults::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    return DecodeElements(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetListOfReadAccessResults::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    return EncodeElements(buffer, capacity, errorContainer, BACNET_LOG_SITE);
}

bool BACnetListOfReadAccessResults::InsertEntry(std::uint16_t objectType, std::uint32_t objectInstance,
                                                BACnetReadResult* entry) {
    std::unique_ptr<BACnetReadResult> owned(entry);
    if (owned == nullptr) {
        BACNET_LOG_ERROR_IN("Insert", "Out of memory creating the ReadResult");
        return false;
    }
    if (BACnetReadAccessResult* result = FindElementOfObject(objectType, objectInstance)) {
        return result->InsertReadResultAndTakeControl(owned.release());
    }
    std::unique_ptr<BACnetReadAccessResult> result(new (std::nothrow)
                                                       BACnetReadAccessResult(objectType, objectInstance));
    if (result == nullptr) {
        BACNET_LOG_ERROR_IN("Insert", "Out of memory creating the ReadAccessResult");
        return false;
    }
    // A result whose identifier was refused never joins the list.
    if (!result->InsertReadResultAndTakeControl(owned.release()) || !result->IsValid()) {
        return false;
    }
    return AppendAndTakeControl(result.release());
}

bool BACnetListOfReadAccessResults::Insert(std::uint16_t objectType, std::uint32_t objectInstance,
                                           std::uint32_t propertyIdentifier, const BACnetError& error,
                                           bool useArrayIndex, std::uint32_t arrayIndex) {
    return InsertEntry(objectType, objectInstance,
                       new (std::nothrow) BACnetReadResult(propertyIdentifier, error, useArrayIndex, arrayIndex));
}

bool BACnetListOfReadAccessResults::Insert(std::uint16_t objectType, std::uint32_t objectInstance,
                                           std::uint32_t propertyIdentifier, BACnetAbstractSyntaxType* value,
                                           bool useArrayIndex, std::uint32_t arrayIndex) {
    std::unique_ptr<BACnetAbstractSyntaxType> owned(value);
    auto* entry = new (std::nothrow) BACnetReadResult();
    if (entry != nullptr && !entry->SetReadResult(propertyIdentifier, owned.release(), useArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR_IN("Insert", "Failed to set the read result");
        delete entry;
        return false;
    }
    return InsertEntry(objectType, objectInstance, entry);
}

}  // namespace ZyrBACnetStack
