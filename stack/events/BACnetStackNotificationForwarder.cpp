/*
 * Serves property access for a Notification Forwarder, ages its subscriptions and runs its queue
 * of pending deliveries. Writes and removals on the subscriptions and the port filter finish their
 * checks before they touch a member, so a refused request leaves the old content in place. Time
 * comes in as an argument: ExpireSubscriptions and RetryPendingDeliveries have to be called
 * repeatedly for subscriptions to run out and deliveries to go. A delivery enters through
 * QueuePendingDelivery and stays until the callback given to RetryPendingDeliveries accepts it, it
 * grows too old, or newer ones push it out.
 */
#include "stack/events/BACnetStackNotificationForwarder.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
// The largest value the 16-bit reliability_ can hold. Checking against it keeps the later cast
// lossless; 65536 would otherwise be stored as 0.
constexpr std::uint32_t kMaxReliability = 0xFFFF;

// Gives null when value holds no primitive of `datatype`. The cast is unchecked, so Primitive must
// be the class that goes with `datatype`. The result may refer to an object held by `scratch`, so
// `scratch` has to live as long as the pointer is used.
template <class Primitive>
const Primitive* Written(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                         BACnetAbstractSyntaxType& scratch) {
    return static_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

// The elements of a written list, each of `Element` (of `datatype`); false
// when one is of another datatype, at the 1-based `failed`.
template <class Element>
bool WrittenElements(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                     std::vector<const Element*>& elements, std::uint32_t& failed) {
    for (std::size_t index = 0; index < value.GetNumberOfObjects(); ++index) {
        // A null object also fails here, as dynamic_cast of null gives null. The collected
        // pointers are borrowed from value and must not outlive it.
        const auto* element = dynamic_cast<const Element*>(value.GetObjectAtOffset(index));
        if (value.GetDatatypeAtOffset(index) != datatype || element == nullptr) {
            failed = static_cast<std::uint32_t>(index + 1);
            return false;
        }
        elements.push_back(element);
    }
    return true;
}

}  // namespace

bool BACnetStackNotificationForwarder::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                   std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                   BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kOutOfService:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveBOOL(outOfService_),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kRecipientList:
            // An empty list appends nothing, so the answer is marked valid here and does not
            // depend on an element being added. The two list reads below do the same.
            value->SetValid(true);
            return recipients_.Read(value);
        case BACnetPropertyIdentifier::kReliability:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetReliability(reliability_),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kLocalForwardingOnly:
            return BACnetPropertyAnswer::Append(*value, new (std::nothrow) BACnetPrimitiveBOOL(localForwardingOnly_),
                                                *errorContainer, site);
        case BACnetPropertyIdentifier::kProcessIdentifierFilter:
            return BACnetPropertyAnswer::Append(*value, processIdentifierFilter_.Clone(), *errorContainer, site);
        case BACnetPropertyIdentifier::kSubscribedRecipients:
            value->SetValid(true);
            for (const BACnetEventNotificationSubscription& subscription : subscriptions_) {
                if (!BACnetPropertyAnswer::Append(*value, subscription.Clone(), *errorContainer, site)) {
                    return false;
                }
            }
            return true;
        case BACnetPropertyIdentifier::kPortFilter:
            if (!useArrayIndex) {
                value->SetValid(true);
                for (const BACnetPortPermission& permission : portFilter_) {
                    if (!BACnetPropertyAnswer::Append(*value, permission.Clone(), *errorContainer, site)) {
                        return false;
                    }
                }
                return true;
            }
            // Index 0 asks for the array's size, and must be caught before the element access
            // below, where arrayIndex - 1 would wrap round to 0xFFFFFFFF.
            if (arrayIndex == 0) {
                return BACnetPropertyAnswer::Append(
                    *value, new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(portFilter_.size())),
                    *errorContainer, site);
            }
            if (arrayIndex > portFilter_.size()) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidArrayIndex);
            }
            return BACnetPropertyAnswer::Append(*value, portFilter_[arrayIndex - 1].Clone(), *errorContainer, site);
        default:
            return false;
    }
}

bool BACnetStackNotificationForwarder::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                   std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                   const BACnetAbstractSyntaxType* value) {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    // Declared outside the switch so that a primitive decoded into it is still alive when its
    // value is read.
    BACnetAbstractSyntaxType scratch;
    switch (propertyIdentifier) {
        case BACnetPropertyIdentifier::kOutOfService:
        case BACnetPropertyIdentifier::kLocalForwardingOnly: {
            const auto* flag = Written<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean, scratch);
            if (flag == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            (propertyIdentifier == BACnetPropertyIdentifier::kOutOfService ? outOfService_ : localForwardingOnly_) =
                flag->GetValue();
            return true;
        }
        case BACnetPropertyIdentifier::kRecipientList:
            return recipients_.Write(*value, errorContainer);
        case BACnetPropertyIdentifier::kReliability: {
            const auto* reliability = Written<BACnetPrimitiveENUM>(*value, BACnetStackDatatype::kEnumerated, scratch);
            if (reliability == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            if (reliability->GetValue() > kMaxReliability) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            // Tested last, so while the object is in service a wrong datatype or a value above
            // 65535 is reported as such, and only an otherwise acceptable value gets
            // write-access-denied.
            if (!outOfService_) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kWriteAccessDenied);
            }
            reliability_ = static_cast<std::uint16_t>(reliability->GetValue());
            return true;
        }
        case BACnetPropertyIdentifier::kProcessIdentifierFilter: {
            const auto* selection = dynamic_cast<const BACnetProcessIdSelection*>(
                value->GetObjectByDatatype(BACnetStackDatatype::kProcessIdSelection, 0));
            if (selection == nullptr) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
            }
            processIdentifierFilter_ = *selection;
            return true;
        }
        case BACnetPropertyIdentifier::kSubscribedRecipients:
            return WriteSubscribedRecipients(*value, *errorContainer);
        case BACnetPropertyIdentifier::kPortFilter:
            return WritePortFilter(useArrayIndex, arrayIndex, *value, *errorContainer);
        // Stores no error, so a caller can tell a property that is not handled here from a refused
        // write only by the untouched error container.
        default:
            return false;
    }
}

// Replaces the whole list, never adds to it: writing an empty list ends every subscription.
bool BACnetStackNotificationForwarder::WriteSubscribedRecipients(const BACnetAbstractSyntaxType& value,
                                                                 BACnetStackErrorContainer& errorContainer) {
    std::vector<const BACnetEventNotificationSubscription*> written;
    std::uint32_t failed = 0;
    // Datatypes are checked before the count, so a list of 33 elements with a wrong one among them
    // is refused as invalid-data-type, not for lack of space.
    if (!WrittenElements(value, BACnetStackDatatype::kEventNotificationSubscription, written, failed)) {
        BACNET_LOG_ERROR("Subscribed_Recipients written with element [%u] that is no subscription",
                         static_cast<unsigned>(failed));
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    if (written.size() > kMaxSubscribedRecipients) {
        BACNET_LOG_ERROR("Subscribed_Recipients write would exceed the maximum of %u entries",
                         static_cast<unsigned>(kMaxSubscribedRecipients));
        errorContainer.SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToAddListElement);
        return false;
    }
    // Builds copies on the side because the written elements still belong to value. The member is
    // replaced in one move once the copies are complete.
    std::vector<BACnetEventNotificationSubscription> subscriptions;
    subscriptions.reserve(written.size());
    for (const BACnetEventNotificationSubscription* subscription : written) {
        subscriptions.push_back(*subscription);
    }
    subscriptions_ = std::move(subscriptions);
    return true;
}

bool BACnetStackNotificationForwarder::WritePortFilter(bool useArrayIndex, std::uint32_t arrayIndex,
                                                       const BACnetAbstractSyntaxType& value,
                                                       BACnetStackErrorContainer& errorContainer) {
    // Neither the array as a whole nor its size, index 0, can be written, which keeps the number
    // of entries as SetPortFilter left it.
    if (!useArrayIndex || arrayIndex == 0) {
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kWriteAccessDenied);
    }
    if (arrayIndex > portFilter_.size()) {
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
    }
    const auto* permission =
        dynamic_cast<const BACnetPortPermission*>(value.GetObjectByDatatype(BACnetStackDatatype::kPortPermission, 0));
    if (permission == nullptr) {
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // Takes over the flag alone, so the entry goes on describing the same port whatever else the
    // written permission says. Index 1 is portFilter_[0]; the checks above keep the offset in
    // range.
    portFilter_[arrayIndex - 1].SetEnabled(permission->GetEnabled());
    return true;
}

bool BACnetStackNotificationForwarder::RemoveProperty(std::uint32_t propertyIdentifier,
                                                      const BACnetAbstractSyntaxType* listOfElements,
                                                      BACnetStackErrorContainer* errorContainer) {
    // The property is tested before the pointers, so a call for another property returns false
    // without logging or storing anything.
    if (propertyIdentifier != BACnetPropertyIdentifier::kSubscribedRecipients) {
        return false;
    }
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (listOfElements == nullptr) {
        BACNET_LOG_ERROR("listOfElements does not exist");
        return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
    }
    // One mark per subscription, at the same offset. This pass only marks and the erasing waits
    // until every request has found its entry, so a failure on the last element still leaves the
    // list whole.
    std::vector<bool> matched(subscriptions_.size(), false);
    for (std::size_t index = 0; index < listOfElements->GetNumberOfObjects(); ++index) {
        // The error reports the element counted from 1, while the log lines below print the offset
        // counted from 0.
        const auto element = static_cast<std::uint32_t>(index + 1);
        const BACnetObjectBase* requested = listOfElements->GetObjectAtOffset(index);
        if (requested == nullptr) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%u] does not exist", static_cast<unsigned>(index));
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, element);
            return false;
        }
        if (requested->GetDatatype() != BACnetStackDatatype::kEventNotificationSubscription) {
            BACNET_LOG_ERROR(
                "RemoveListElement: requested element[%u] datatype=[%u] does not match Subscribed_Recipients' "
                "element datatype",
                static_cast<unsigned>(index), static_cast<unsigned>(requested->GetDatatype()));
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, element);
            return false;
        }
        bool found = false;
        for (std::size_t entry = 0; entry < subscriptions_.size() && !found; ++entry) {
            // Skipping marked entries makes each request use up one subscription. With A and B
            // subscribed, a request for A and A marks the first entry, then fails at element 2 as
            // not found.
            if (!matched[entry] && subscriptions_[entry].IsSameListEntry(requested)) {
                matched[entry] = true;
                found = true;
            }
        }
        if (!found) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%u] is not present in Subscribed_Recipients",
                             static_cast<unsigned>(index));
            errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kListElementNotFound, element);
            return false;
        }
    }
    // Copies the unmarked entries in their old order. An empty request marks nothing, so the list
    // stays as it was and the call succeeds.
    std::vector<BACnetEventNotificationSubscription> kept;
    for (std::size_t entry = 0; entry < subscriptions_.size(); ++entry) {
        if (!matched[entry]) {
            kept.push_back(subscriptions_[entry]);
        }
    }
    subscriptions_ = std::move(kept);
    return true;
}

bool BACnetStackNotificationForwarder::ExpireSubscriptions(std::int64_t now) {
    // 0 stands for not started. With a start or a step back of the clock there is no usable
    // interval, so no subscription is lowered and counting resumes from `now`.
    if (lastExpiryTime_ == 0 || now < lastExpiryTime_) {
        lastExpiryTime_ = now;
        return false;
    }
    const std::int64_t minutes = (now - lastExpiryTime_) / kSecondsPerMinute;
    if (minutes == 0) {
        return false;
    }
    // Advances by the minutes charged and not to `now`, so left-over seconds count next time. From
    // 100 to 250 is 150 seconds: 2 minutes are charged and the mark moves to 220, keeping 30
    // seconds. Setting it to `now` would lose part of a minute on each call.
    lastExpiryTime_ += minutes * kSecondsPerMinute;
    bool removed = false;
    std::vector<BACnetEventNotificationSubscription> kept;
    for (BACnetEventNotificationSubscription& subscription : subscriptions_) {
        // Strictly greater, so the remainder is at least 1 and the subtraction cannot go below
        // zero. With 2 minutes charged, 3 remaining becomes 1, while 2 remaining is removed.
        if (subscription.GetTimeRemaining() > minutes) {
            subscription.SetTimeRemaining(static_cast<std::uint32_t>(subscription.GetTimeRemaining() - minutes));
            kept.push_back(subscription);
        } else {
            removed = true;
        }
    }
    subscriptions_ = std::move(kept);
    return removed;
}

// Any queuedAt already in `delivery` is overwritten by `now`, so queueing a delivery again starts
// its wait afresh.
void BACnetStackNotificationForwarder::QueuePendingDelivery(PendingDelivery delivery,
                                                            std::optional<std::uint64_t> now) {
    std::size_t dropped = 0;
    // Makes room before the push, so the limit holds afterwards too: with 64 waiting, one is
    // dropped and the new one brings the count back to 64.
    while (pending_.size() >= kMaxPendingDeliveries) {
        pending_.pop_front();
        ++dropped;
    }
    ReportDropped(dropped, "the queue is full");
    delivery.queuedAt = now;
    pending_.push_back(std::move(delivery));
}

std::size_t BACnetStackNotificationForwarder::RetryPendingDeliveries(Deliver deliver, void* context, std::uint64_t now,
                                                                     std::size_t* remaining) {
    if (remaining != nullptr) {
        *remaining = 0;
    }
    if (deliver == nullptr) {
        return 0;
    }
    // Starts the wait of deliveries queued without a time. It has to run before the age check,
    // which dereferences queuedAt.
    for (PendingDelivery& delivery : pending_) {
        if (!delivery.queuedAt.has_value()) {
            delivery.queuedAt = now;
        }
    }
    std::size_t expired = 0;
    // Looks at the front only, so a delivery goes only when all those ahead of it have gone. The
    // first comparison keeps the unsigned subtraction from wrapping when the clock is behind the
    // queueing time. Queued at 100, a delivery still stays at 3700, being exactly 3600 old, and is
    // dropped at 3701.
    while (!pending_.empty() && now >= *pending_.front().queuedAt &&
           now - *pending_.front().queuedAt > kMaxPendingAge) {
        pending_.pop_front();
        ++expired;
    }
    ReportDropped(expired, "they waited too long");
    std::size_t delivered = 0;
    std::deque<PendingDelivery> kept;
    // The callback must not queue or retry on this same forwarder: that would change pending_
    // during the loop, and the assignment after it replaces the queue with `kept`.
    for (PendingDelivery& delivery : pending_) {
        if (deliver(context, delivery)) {
            ++delivered;
        } else {
            // Moves the refused delivery together with its queuedAt, so failed attempts do not
            // extend its time. It has been handed to the callback by then, and the old queue is
            // discarded below.
            kept.push_back(std::move(delivery));
        }
    }
    pending_ = std::move(kept);
    if (remaining != nullptr) {
        *remaining = pending_.size();
    }
    return delivered;
}

void BACnetStackNotificationForwarder::ReportDropped(std::size_t dropped, const char* why) const {
    // Silent for 0, so callers can report after each pass without testing the count first.
    if (dropped != 0) {
        BACNET_LOG_ERROR("Notification Forwarder [%u] dropped the %zu oldest pending deliveries: %s",
                         static_cast<unsigned>(objectInstance_), dropped, why);
    }
}

}  // namespace ZyrBACnetStack
