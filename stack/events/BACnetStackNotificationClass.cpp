/*
 * Answers property reads, writes and list-element removals on a Notification Class record, and
 * maps an event state to its slot in the per-transition arrays. Each property call first checks
 * the pointers it was given, then picks its path by property identifier. Everything about the
 * recipient list is passed on to recipients_, with the error container handed over for writes and
 * removals but not for reads. Priorities and acknowledgement flags are read out in the order of
 * the Transition enum, so reordering that enum would change what a reader gets.
 */
#include "stack/events/BACnetStackNotificationClass.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Both containers are given; a missing one is logged at `site`.
bool HasContainers(const BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value,
                   BACnetLogSite site) {
    // The error container is tested first, so when both pointers are null only its absence is
    // logged.
    const char* missing = errorContainer == nullptr ? "errorContainer does not exist"
                          : value == nullptr        ? "value container does not exist"
                                                    : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    return true;
}

}  // namespace

// Any state that is neither normal nor fault counts as to-offnormal, so limit states and values
// this stack has no name for land there too. The result is therefore a usable index into priority_
// and ackRequired_ for every 16-bit input.
BACnetStackNotificationClass::Transition BACnetStackNotificationClass::TransitionOf(std::uint16_t toState) {
    switch (toState) {
        case BACnetEventState::kNormal:
            return kToNormal;
        case BACnetEventState::kFault:
            return kToFault;
        default:
            return kToOffnormal;
    }
}

bool BACnetStackNotificationClass::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                               BACnetAbstractSyntaxType* value) const {
    if (!HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    switch (propertyIdentifier) {
        case Property::kAckRequired: {
            // Bit 0 is to-offnormal, bit 1 to-fault and bit 2 to-normal; acknowledgement wanted
            // for all but faults gives {true, false, true}.
            const bool bits[kTransitionCount] = {ackRequired_[kToOffnormal], ackRequired_[kToFault],
                                                 ackRequired_[kToNormal]};
            return value->InsertObjectAndTakeOwnership(new (std::nothrow)
                                                           BACnetEventTransitionBits(bits, kTransitionCount));
        }
        case Property::kNotificationClass:
            return value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(notificationClass_));
        case Property::kPriority: {
            // Index 0 asks for the array's size. It has to be answered before the range below is
            // worked out, which subtracts 1 from the index.
            if (useArrayIndex && arrayIndex == 0) {
                return value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(kTransitionCount));
            }
            if (useArrayIndex && arrayIndex > kTransitionCount) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
                return false;
            }
            // Turns the 1-based index into a half-open range of offsets: index 2 gives first 1 and
            // last 2, so just the to-fault priority, while a read without an index gives 0 to 3
            // and appends all three.
            const std::size_t first = useArrayIndex ? std::size_t{arrayIndex} - 1 : 0;
            const std::size_t last = useArrayIndex ? std::size_t{arrayIndex} : std::size_t{kTransitionCount};
            for (std::size_t offset = first; offset < last; ++offset) {
                // A failure part-way leaves the priorities inserted so far in value, so its
                // content means nothing after false.
                if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveUINT(priority_[offset]))) {
                    BACNET_LOG_ERROR("error occurred when inserting priorty offset=[%zu] to result value", offset);
                    return false;
                }
            }
            return true;
        }
        case Property::kRecipientList:
            return recipients_.Read(value);
        default:
            BACNET_LOG_FYI(
                "propertyIdentifier=[%s] is either invalid for this notificationClass object or it is not handled by "
                "this memory object",
                BACnetLogName::Property(propertyIdentifier).Text());
            return false;
    }
}

bool BACnetStackNotificationClass::SetProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                               std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                               const BACnetAbstractSyntaxType* value) {
    if (!HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    if (propertyIdentifier != Property::kRecipientList) {
        BACNET_LOG_FYI("propertyIdentifier=[%s] write is not supported by this notificationClass object",
                       BACnetLogName::Property(propertyIdentifier).Text());
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
        return false;
    }
    return recipients_.Write(*value, errorContainer);
}

bool BACnetStackNotificationClass::RemoveProperty(std::uint32_t propertyIdentifier,
                                                  const BACnetAbstractSyntaxType* listOfElements,
                                                  BACnetStackErrorContainer* errorContainer) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    // The list is checked before the property, so a null list stores invalid-data-type whatever
    // property was named.
    if (listOfElements == nullptr) {
        BACNET_LOG_ERROR("listOfElements does not exist");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    if (propertyIdentifier != Property::kRecipientList) {
        return false;
    }
    return recipients_.Remove(*listOfElements, errorContainer);
}

}  // namespace ZyrBACnetStack
