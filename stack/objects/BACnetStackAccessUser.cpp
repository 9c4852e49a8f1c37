/*
 * Reads and replaces the three reference lists of an Access User object. ListOf maps a property
 * identifier to a pointer to member, and both GetProperty and SetProperty go through it, so the
 * same properties are readable and writable. A read passes the chosen vector to the shared array
 * reader; a write builds a complete new list and moves it into place at the end.
 */
#include "stack/objects/BACnetStackAccessUser.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

}  // namespace

// The result names a member of the class, not the data of one object, so the function can be
// static and callers apply it with this->*. A case added here makes a list both readable and
// writable.
BACnetStackAccessUser::References BACnetStackAccessUser::*BACnetStackAccessUser::ListOf(
    std::uint32_t propertyIdentifier) {
    switch (propertyIdentifier) {
        case Property::kMembers:
            return &BACnetStackAccessUser::members_;
        case Property::kMemberOf:
            return &BACnetStackAccessUser::memberOf_;
        case Property::kCredentials:
            return &BACnetStackAccessUser::credentials_;
        default:
            return nullptr;
    }
}

bool BACnetStackAccessUser::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetStackErrorContainer* errorContainer,
                                        BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    References BACnetStackAccessUser::*list = ListOf(propertyIdentifier);
    if (list == nullptr) {
        return false;
    }
    return BACnetStackArrayPropertyReader::ReadCopies(
        useArrayIndex, arrayIndex, std::span<const BACnetDeviceObjectReference>(this->*list), errorContainer, value);
}

bool BACnetStackAccessUser::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                        BACnetStackErrorContainer* errorContainer) {
    // Checked before `value`, so another property returns false with no error stored even when
    // `value` is null.
    References BACnetStackAccessUser::*list = ListOf(propertyIdentifier);
    if (list == nullptr) {
        return false;
    }
    // Stands in when the caller gave no container, so the steps below can record an error without
    // testing for null.
    BACnetStackErrorContainer unused;
    BACnetStackErrorContainer& error = errorContainer != nullptr ? *errorContainer : unused;
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        error.SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // Gathered in a local vector so that a bad element, even the last one, leaves the stored list
    // untouched. Order and duplicates are kept as written.
    References written;
    written.reserve(value->GetNumberOfObjects());
    for (std::size_t element = 0; element < value->GetNumberOfObjects(); ++element) {
        // The cast gives null both for an element of another type and for a null element, so one
        // test covers the two.
        const auto* reference = dynamic_cast<const BACnetDeviceObjectReference*>(value->GetObjectAtOffset(element));
        if (reference == nullptr || !reference->IsValid()) {
            BACNET_LOG_ERROR("element[%u] is not a valid BACnetDeviceObjectReference", static_cast<unsigned>(element));
            return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
        }
        written.push_back(*reference);
    }
    this->*list = std::move(written);
    return true;
}

}  // namespace ZyrBACnetStack
