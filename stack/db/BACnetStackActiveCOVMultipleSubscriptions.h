#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/db/BACnetStackCOVMultipleContextKey.h"
#include "stack/db/BACnetStackCOVMultipleContextValue.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

// A device's COV-multiple subscriptions made by SubscribeCOVPropertyMultiple:
// one context per subscriber (process identifier, subscriber record and
// confirmed flag), in key order.
//
// The store holds at most its maximum of COV references over all contexts,
// and at most 10 references over all contexts watch one property of one
// object (array indices count each). One subscriber (its address, or the
// known certificate identity of the peer it came through, over all its
// contexts) holds at most kMaxPerSubscriber of those 10 and leaves a
// kLeftToOthers-th part of the maximum to the others, so that another
// always finds room.
// Every refusal leaves the store as it was; an update of a reference the
// context has is never refused for room. A subscriber is one thing across
// its addresses, as in BACnetStackActiveCOVSubscriptions: AdoptDeparted
// gives a requester the contexts it made under an address no longer
// reachable.
class BACnetStackActiveCOVMultipleSubscriptions {
    BACNET_LOG_CLASS(BACnetStackActiveCOVMultipleSubscriptions)
public:
    // The most references that watch one property of one object.
    static constexpr std::size_t kMaxPerProperty = 10;
    // The most of them one subscriber holds.
    static constexpr std::size_t kMaxPerSubscriber = 3;
    // What one subscriber leaves to the others: the maximum divided by this.
    static constexpr std::uint32_t kLeftToOthers = 4;
    // The most references of a device until the host sets another maximum,
    // which a peer cannot grow past by varying its process identifiers.
    static constexpr std::uint32_t kMaxCOVReferences = BACnetStackConstants::kDefaultCOVMultipleReferenceLimit;

    using Contexts =
        std::multimap<BACnetStackCOVMultipleContextKey, std::unique_ptr<BACnetStackCOVMultipleContextValue>>;
    // A context whose queued changes are to be sent, with its key (the
    // subscriber's process identifier and confirmed flag).
    struct DueContext {
        const BACnetStackCOVMultipleContextKey* key;
        BACnetStackCOVMultipleContextValue* context;
    };
    using ContextList = std::vector<DueContext>;
    using RecipientGone = BACnetStackActiveCOVSubscriptions::RecipientGone;

    BACnetStackActiveCOVMultipleSubscriptions() = default;
    BACnetStackActiveCOVMultipleSubscriptions(const BACnetStackActiveCOVMultipleSubscriptions&) = delete;
    BACnetStackActiveCOVMultipleSubscriptions& operator=(const BACnetStackActiveCOVMultipleSubscriptions&) = delete;

    // Adds the reference to the subscriber's context (made when needed) or
    // updates it there, and sets the context's expiry, delay and subscriber
    // record. False (logged) at the maximum, at 10 on the property, at the
    // subscriber's share, or when the reference cannot be made. `identity`
    // is that of the peer the request came through (unknown when none is
    // known); a new context keeps it.
    bool AddOrUpdateSubscription(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                                 bool issueConfirmedNotifications, std::uint64_t expirationTime,
                                 std::uint32_t maxNotificationDelay, std::uint16_t objectType, std::uint32_t instance,
                                 std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex,
                                 bool covIncrementPresent, float covIncrement, bool timestamped,
                                 const BACnetStackPeerIdentity& identity = {});
    Contexts::iterator FindContext(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                                   bool issueConfirmedNotifications);
    // Null when the subscriber has no context.
    BACnetStackCOVMultipleContextValue* GetContext(std::uint32_t processIdentifier,
                                                   const BACnetNetworkParameters& subscriber,
                                                   bool issueConfirmedNotifications);
    void CancelSubscription(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                            bool issueConfirmedNotifications);
    // Before a request of the subscriber of a known `identity` is looked
    // up: the contexts of that identity, process identifier and confirmed
    // flag made under an address that is `gone` are its own. When it has
    // no context of its own, the first of them becomes its own, moved to
    // its address; the rest are removed. Two reachable devices that share a
    // certificate stay apart.
    void AdoptDeparted(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                       bool issueConfirmedNotifications, const BACnetStackPeerIdentity& identity,
                       const RecipientGone& gone);
    // Removes one reference, and the context when it watches nothing more.
    void CancelCovReference(std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
                            bool issueConfirmedNotifications, std::uint16_t objectType, std::uint32_t instance,
                            std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex);
    std::uint64_t GetCOVReferenceCount() const;
    // Whether some context watches a property of the object (its packed
    // identifier).
    bool WatchesObject(std::uint32_t objectIdentifier) const;

    // After a write or update of (object, property, index) to
    // `updatedValue`: queues the change in every context whose reference
    // reports it, and appends to `out` the contexts to send at once (those
    // whose reference is not time-stamped). A time-stamped change is stamped
    // with `systemTime` and waits for its context's delay from `now`
    // (monotonic seconds); Loop sends it. `objectIncrement` is the object's
    // COV_Increment, null for none.
    void CheckForChangeOfValue(const BACnetAbstractSyntaxType* updatedValue, std::uint64_t now,
                               std::uint64_t systemTime, std::uint16_t objectType, std::uint32_t instance,
                               std::uint32_t propertyIdentifier, bool usesArrayIndex, std::uint32_t arrayIndex,
                               ContextList* out, const double* objectIncrement);
    // Drops the contexts whose lifetime ended before `now` (monotonic
    // seconds, as every expiry and deadline here) and appends to `out` those
    // whose queued changes are past their deadline.
    void Loop(std::uint64_t now, ContextList* out);
    // Moves every lifetime, and every deadline of queued changes, by a
    // change of `delta` seconds of the clock they are measured on (the
    // system time of a host without a monotonic clock).
    void HandleSystemTimeChange(std::int32_t delta);
    // Active_COV_Multiple_Subscriptions into `out`: one
    // BACnetCOVMultipleSubscription per context, in key order.
    bool BuildActiveCOVMultipleSubscriptionsProperty(std::uint64_t now, BACnetAbstractSyntaxType* out) const;
    // Deletes every context; the maximum goes back to kMaxCOVReferences.
    void RemoveAll();

    // The most references over all contexts; 0 for no maximum. Those held
    // beyond a lowered maximum stay.
    void SetMaxCOVReferences(std::uint32_t maximum) { maxCOVReferences_ = maximum; }
    std::uint32_t GetMaxCOVReferences() const { return maxCOVReferences_; }
    const Contexts& GetContexts() const { return contexts_; }

private:
    // The references of all contexts that watch this property of this
    // object, whatever their array index.
    std::size_t CountReferencesTo(std::uint16_t objectType, std::uint32_t instance,
                                  std::uint32_t propertyIdentifier) const;
    // The same over the contexts of one subscriber, and all the references
    // of its contexts.
    std::size_t CountReferencesOfSubscriber(std::uint16_t objectType, std::uint32_t instance,
                                            std::uint32_t propertyIdentifier, const BACnetNetworkParameters& subscriber,
                                            const BACnetStackPeerIdentity& identity) const;
    std::size_t CountReferencesOfSubscriber(const BACnetNetworkParameters& subscriber,
                                            const BACnetStackPeerIdentity& identity) const;

    Contexts contexts_;
    std::uint32_t maxCOVReferences_ = kMaxCOVReferences;
};

}  // namespace ZyrBACnetStack
