// BACnetBusinessLogic: adding elements to and removing them from the list
// properties of local objects.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetScheduleObjects.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

namespace {

// Returns false in every case, so a caller can record the error and leave in one statement.
// `element` counts from 1; 0 means that no particular element is to blame.
bool RefuseWithElement(BACnetStackErrorContainer* errorContainer, std::uint32_t errorClass, std::uint32_t errorCode,
                       std::size_t element) {
    errorContainer->SetError(static_cast<std::uint16_t>(errorClass), static_cast<std::uint16_t>(errorCode),
                             static_cast<std::uint32_t>(element));
    return false;
}

// A refused write of the list after the add names an entry of that list;
// the requester is told the number of its own element there, or 0 for an
// entry the list held before.
void NameRequestElement(BACnetStackErrorContainer& errorContainer, const std::vector<const BACnetObjectBase*>& merged,
                        const BACnetAbstractSyntaxType& elements) {
    // An abort carries no element number, so it is left exactly as it was set.
    if (errorContainer.GetKind() != BACnetStackErrorContainer::kError) {
        return;
    }
    // The number counts from 1 in the merged list. If none was recorded it becomes 0, which skips
    // the search below and is reported as 0.
    const std::uint32_t entry =
        errorContainer.HasFirstFailedElementNumber() ? errorContainer.GetFirstFailedElementNumber() : 0;
    std::uint32_t element = 0;
    // Compares addresses, not contents, which works because AddToList puts the request's own
    // pointers into `merged`. With three current entries and two new ones, entry 5 is merged[4],
    // the request's second element, so 2 is reported; entry 2 was there before and gives 0. The
    // bounds test guards the merged[entry - 1] access.
    for (std::size_t i = 0; entry != 0 && entry <= merged.size() && i < elements.GetNumberOfObjects(); ++i) {
        if (elements.GetObjectAtOffset(i) == merged[entry - 1]) {
            element = static_cast<std::uint32_t>(i + 1);
            break;
        }
    }
    errorContainer.SetError(errorContainer.GetErrorClass(), errorContainer.GetCode(), element);
}

}  // namespace

bool BACnetBusinessLogic::AddListElement(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                         std::uint32_t propertyIdentifier, bool useArrayIndex,
                                         std::uint32_t /*arrayIndex*/, const BACnetAbstractSyntaxType* elements,
                                         BACnetStackCallbackTable* callbacks,
                                         BACnetStackErrorContainer* errorContainer) {
    // The array index itself is dropped, because ChangeListElements refuses a request that uses
    // one; the flag is enough for that decision.
    return ChangeListElements(ListChange::kAdd, device, objectIdentifier, propertyIdentifier, useArrayIndex, elements,
                              callbacks, errorContainer);
}

bool BACnetBusinessLogic::RemoveListElement(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                            std::uint32_t propertyIdentifier, bool useArrayIndex,
                                            std::uint32_t /*arrayIndex*/, const BACnetAbstractSyntaxType* elements,
                                            BACnetStackCallbackTable* callbacks,
                                            BACnetStackErrorContainer* errorContainer) {
    return ChangeListElements(ListChange::kRemove, device, objectIdentifier, propertyIdentifier, useArrayIndex,
                              elements, callbacks, errorContainer);
}

// Common entry for both services. It checks arguments, then the object and property, then the
// property's profile, and only then splits: an add goes to AddToList for any object type, a
// removal to the one object family that may hold the list. On a false return the container holds
// the reason, unless the container itself was null.
bool BACnetBusinessLogic::ChangeListElements(ListChange change, BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                             std::uint32_t propertyIdentifier, bool useArrayIndex,
                                             const BACnetAbstractSyntaxType* elements,
                                             BACnetStackCallbackTable* callbacks,
                                             BACnetStackErrorContainer* errorContainer) {
    // The log site carries the name of the public method, so messages from this shared code still
    // show which service was called.
    const BACnetLogSite site =
        change == ListChange::kAdd ? BACNET_LOG_SITE_IN("AddListElement") : BACNET_LOG_SITE_IN("RemoveListElement");
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Error container does not exist");
        return false;
    }
    // An error left over from an earlier request must go. WriteMergedList later asks IsSet to
    // learn whether this write was refused, and a stale error would be taken for a refusal.
    errorContainer->Clear();
    const char* missing = device == nullptr      ? "Device does not exist"
                          : callbacks == nullptr ? "Callback interface does not exist"
                          : elements == nullptr  ? "List of elements does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    BACnetDBPropertyProfile profile;
    if (!ValidateObjectAndProperty(device, objectIdentifier, propertyIdentifier, profile, errorContainer)) {
        return false;
    }
    struct Refusal {
        bool refused;
        const char* text;
        std::uint32_t errorClass;
        std::uint32_t errorCode;
    };
    // The first row that applies decides the error, so the order matters. An index on a plain list
    // gives kPropertyIsNotAnArray; an index on an array of lists passes the first two rows and
    // gives kInvalidArrayIndex. Write access comes last, so a read-only property that is not a
    // list is reported as not a list.
    const Refusal refusals[] = {
        {useArrayIndex && !profile.IsArray(), "Property is not an array", BACnetErrorClass::kProperty,
         BACnetErrorCode::kPropertyIsNotAnArray},
        {!profile.IsList(), "Property is not a list", BACnetErrorClass::kServices,
         BACnetErrorCode::kPropertyIsNotAList},
        {useArrayIndex, "Array index on a BACnetLIST array element is not supported", BACnetErrorClass::kProperty,
         BACnetErrorCode::kInvalidArrayIndex},
        {!profile.IsWritable(), "Property is not writable", BACnetErrorClass::kProperty,
         BACnetErrorCode::kWriteAccessDenied},
    };
    for (const Refusal& refusal : refusals) {
        if (refusal.refused) {
            BACNET_LOG_ERROR_AT(site, "%s", refusal.text);
            errorContainer->SetError(static_cast<std::uint16_t>(refusal.errorClass),
                                     static_cast<std::uint16_t>(refusal.errorCode));
            return false;
        }
    }
    // Tested after the refusals, so an empty request to a read-only property is still refused,
    // while one to a writable list succeeds without reading or writing anything.
    if (elements->GetNumberOfObjects() == 0) {
        return true;
    }
    if (change == ListChange::kAdd) {
        return AddToList(device, objectIdentifier, propertyIdentifier, profile, *elements, callbacks, errorContainer);
    }
    // The optional separates two outcomes: a value means the notification class code dealt with
    // the removal and its result is final, while an empty one means it did not, and control falls
    // through to the end of the function. The group and calendar branches follow the same rule.
    if (const BACnetObjectIdentifier object(objectIdentifier);
        object.GetObjectType() == BACnetObjectType::kNotificationClass) {
        if (const std::optional<bool> removed = BACnetNotificationClassObjects::RemoveValueElements(
                *device, object.GetObjectInstance(), propertyIdentifier, elements, errorContainer)) {
            return *removed;
        }
    }
    if (const BACnetObjectIdentifier object(objectIdentifier); object.GetObjectType() == BACnetObjectType::kGroup) {
        if (const std::optional<bool> removed = BACnetChannelObjects::RemoveGroupValueElements(
                *device, object.GetObjectInstance(), propertyIdentifier, elements, errorContainer)) {
            return *removed;
        }
    }
    if (const BACnetObjectIdentifier object(objectIdentifier); object.GetObjectType() == BACnetObjectType::kCalendar) {
        if (const std::optional<bool> removed = BACnetScheduleObjects::RemoveCalendarValueElements(
                *device, object.GetObjectInstance(), propertyIdentifier, elements, errorContainer)) {
            return *removed;
        }
    }
    // Reached for a removal from any other object type, and for a property that the three branches
    // above left unanswered.
    BACNET_LOG_ERROR_AT(site, "RemoveListElement: property is not held in stack memory and no host remove path exists");
    errorContainer->SetError(BACnetErrorClass::kDevice, BACnetErrorCode::kOperationalProblem);
    return false;
}

// Reads the current list, checks every new element, merges the two in memory and writes the result
// as a whole. Nothing is written until all elements have passed, so a bad third element does not
// leave the first two added.
bool BACnetBusinessLogic::AddToList(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                    std::uint32_t propertyIdentifier, const BACnetDBPropertyProfile& profile,
                                    const BACnetAbstractSyntaxType& elements, BACnetStackCallbackTable* callbacks,
                                    BACnetStackErrorContainer* errorContainer) {
    const BACnetObjectIdentifier object(objectIdentifier);
    BACnetAbstractSyntaxType current;
    // `current` owns the entries that `merged` points to further down, so it has to live until the
    // write and NameRequestElement are done.
    if (!GetProperty(device, object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier, false, 0,
                     callbacks, errorContainer, &current, nullptr)) {
        BACNET_LOG_ERROR_IN("AddListElement",
                            "AddListElement: could not read the current list for objectType=[%s], objectInstance=[%u], "
                            "propertyIdentifier=[%s]; refusing rather than rewriting the property from nothing",
                            BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance(),
                            BACnetLogName::Property(propertyIdentifier).Text());
        // Whatever the read recorded describes a failed read, so it is cleared and replaced by an
        // error that fits the add request.
        errorContainer->Clear();
        return RefuseWithElement(errorContainer, BACnetErrorClass::kDevice, BACnetErrorCode::kOperationalProblem, 0);
    }
    // The first bad element ends the request and is named by i + 1, so a fault at offset 2 is
    // reported as element 3. The null test has to come first because the two later tests call
    // through the pointer.
    for (std::size_t i = 0; i < elements.GetNumberOfObjects(); ++i) {
        const BACnetObjectBase* element = elements.GetObjectAtOffset(i);
        if (element == nullptr) {
            BACNET_LOG_ERROR_IN("AddListElement", "AddListElement: element[%zu] does not exist", i);
            return RefuseWithElement(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType,
                                     i + 1);
        }
        if (element->GetDatatype() != profile.GetDatatype()) {
            BACNET_LOG_ERROR_IN("AddListElement",
                                "AddListElement: element[%zu] datatype=[%u] does not match property datatype=[%u]", i,
                                unsigned{element->GetDatatype()}, unsigned{profile.GetDatatype()});
            return RefuseWithElement(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType,
                                     i + 1);
        }
        if (!element->SatisfiesValueConstraint()) {
            BACNET_LOG_ERROR_IN("AddListElement",
                                "AddListElement: element[%zu] fails a property-specific value constraint", i);
            return RefuseWithElement(errorContainer, BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange,
                                     i + 1);
        }
    }
    // Holds borrowed pointers: current entries first, in their order, then new elements.
    // NameRequestElement depends both on this order and on the pointers being the originals, not
    // copies.
    std::vector<const BACnetObjectBase*> merged;
    merged.reserve(current.GetNumberOfObjects() + elements.GetNumberOfObjects());
    for (std::size_t k = 0; k < current.GetNumberOfObjects(); ++k) {
        const BACnetObjectBase* entry = current.GetObjectAtOffset(k);
        // A gap in the current list stops the add. Skipping it would write back a list that had
        // silently lost an entry.
        if (entry == nullptr) {
            BACNET_LOG_ERROR_IN("AddListElement", "AddListElement: current element[%zu] does not exist", k);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        merged.push_back(entry);
    }
    // An element the request names twice is one entry.
    bool changed = false;
    // IsSameListEntry decides whether two entries occupy the same place in the list, and IsEqual
    // whether they agree completely. A match that differs is replaced where it stands, so the list
    // keeps its length and order. A full match counts as a change only if the entry does not
    // ignore identical adds.
    for (std::size_t i = 0; i < elements.GetNumberOfObjects(); ++i) {
        const BACnetObjectBase* element = elements.GetObjectAtOffset(i);
        // The search covers elements appended earlier in this loop as well. If the request names
        // one entry twice with different contents, the later one replaces the earlier.
        const auto same = std::find_if(merged.begin(), merged.end(), [element](const BACnetObjectBase* entry) {
            return element->IsSameListEntry(entry);
        });
        if (same == merged.end()) {
            merged.push_back(element);
            changed = true;
        } else if (!element->IsEqual(*same) || !(*same)->IgnoreIdenticalOnAdd()) {
            *same = element;
            changed = true;
        }
    }
    // Everything requested is already in the list, so the add succeeds without a write.
    if (!changed) {
        return true;
    }
    BACnetAbstractSyntaxType list;
    for (std::size_t k = 0; k < merged.size(); ++k) {
        // `list` takes ownership of what it is given, while the merged entries belong to `current`
        // and to the request. Cloning keeps each object with one owner, and the clones keep the
        // order, so entry n of `list` is merged[n - 1].
        if (!list.InsertObjectAndTakeOwnership(merged[k]->Clone())) {
            BACNET_LOG_ERROR_IN("AddListElement", "AddListElement: could not build the post-add list at element[%zu]",
                                k);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
    }
    // The write numbers a failure by its place in the whole list, which the requester has not
    // seen, so the number is translated before the error goes back.
    if (!WriteMergedList(device, objectIdentifier, propertyIdentifier, profile, list, callbacks, errorContainer)) {
        NameRequestElement(*errorContainer, merged, elements);
        return false;
    }
    return true;
}

// Tries three places in turn: the device's generated setter, the host callbacks one element at a
// time, and the stored values. A failure leaves the reason in the container, numbered by position
// in `list`.
bool BACnetBusinessLogic::WriteMergedList(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                          std::uint32_t propertyIdentifier, const BACnetDBPropertyProfile& profile,
                                          const BACnetAbstractSyntaxType& list, BACnetStackCallbackTable* callbacks,
                                          BACnetStackErrorContainer* errorContainer) {
    const BACnetObjectIdentifier object(objectIdentifier);
    if (device->SetGeneratedPropertyValue(object.GetObjectType(), object.GetObjectInstance(), propertyIdentifier, false,
                                          0, 1, &list, callbacks, errorContainer, nullptr)) {
        return true;
    }
    // A setter that fails and sets an error has refused the value, and that is final. A failure
    // with an empty container is taken to mean that the property is not handled there, so the host
    // is tried next.
    if (errorContainer->IsSet()) {
        return false;
    }
    for (std::size_t k = 0; k < list.GetNumberOfObjects(); ++k) {
        BACnetAbstractSyntaxType element;
        // The callback path takes a value container, so each entry is wrapped in one of its own.
        // The clone leaves `list` intact, which matters because StoreValue may still need all of
        // it.
        if (!element.InsertObjectAndTakeOwnership(list.GetObjectAtOffset(k)->Clone())) {
            BACNET_LOG_ERROR_IN("AddListElement", "AddListElement: failed to clone element[%zu]", k);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return false;
        }
        // Starts as kSuccess so that a false return with the code unchanged can be told apart from
        // a refusal for which a code was set.
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // Elements go to the host as array positions counted from 1, so offset 0 is written as
        // index 1.
        if (SetValueUsingCallbacks(device->GetDeviceInstance(), objectIdentifier, propertyIdentifier, true,
                                   static_cast<std::uint32_t>(k + 1), 0, profile, &element, callbacks, &errorCode)) {
            continue;
        }
        // A list the host does not hold is kept whole in the stored values,
        // where a read answers it, as a write of the whole list would be.
        if (k == 0 && errorCode == BACnetErrorCode::kSuccess) {
            return StoreValue(device, objectIdentifier, propertyIdentifier, false, 0, list, callbacks, errorContainer);
        }
        BACNET_LOG_ERROR_IN("AddListElement",
                            "AddListElement: failed to write element[%zu] to objectType=[%s], objectInstance=[%u], "
                            "propertyIdentifier=[%s]",
                            k, BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance(),
                            BACnetLogName::Property(propertyIdentifier).Text());
        // Two codes are passed on as they are and any other becomes kOther. A kValueOutOfRange at
        // k = 4 is recorded against element 5, which AddToList then translates into the request's
        // own numbering.
        const bool named =
            errorCode == BACnetErrorCode::kValueOutOfRange || errorCode == BACnetErrorCode::kWriteAccessDenied;
        return RefuseWithElement(errorContainer, BACnetErrorClass::kProperty,
                                 named ? errorCode : BACnetErrorCode::kOther, k + 1);
    }
    return true;
}

}  // namespace ZyrBACnetStack
