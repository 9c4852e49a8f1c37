#pragma once

#include "stack/db/BACnetStackCOVSubscription.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetAddress;
class BACnetObjectBase;
class BACnetStackErrorContainer;

// A device's change-of-value subscriptions made by SubscribeCOV and
// SubscribeCOVProperty, held per monitored object and property and, within
// that, by the subscriber's process identifier.
//
// Two requests name the same subscription when object, property, process
// identifier, subscriber (IsSameRecipient), kind, array-index use and array
// index agree; the confirmed flag, lifetime and increment do not count, so a
// second request that differs in them refreshes the first.
//
// One object property holds at most 10 subscriptions and the store at most
// its cap in all (0 for no cap). One subscriber holds at most
// kMaxPerSubscriber of the 10 and leaves a kLeftToOthers-th part of the cap
// to the others, so that another always finds room; a subscriber is its
// address and, when the data link knows it, the certificate identity of the
// peer whose connection the request came through: subscriptions under other
// addresses through that peer count as its own. Every refusal is 3/19; a
// refresh of an existing subscription is never refused for room.
//
// A subscriber is one thing across its addresses: a device of a known
// certificate identity that comes back under another address (a BACnet/SC
// device reconnects with a new VMAC) finds, when it renews or cancels, the
// subscriptions of that identity and process identifier on that object
// property (of the same kind and array index) that it made under an address
// no longer reachable. A renewal moves the first of them to the requester's
// address; it and a cancellation remove the rest. Two reachable devices that
// share a certificate stay apart.
// Subscriptions with a lifetime are also indexed by expiration time, so that
// a pass that expires nothing looks at one entry only.
class BACnetStackActiveCOVSubscriptions {
    BACNET_LOG_CLASS(BACnetStackActiveCOVSubscriptions)
public:
    // The most subscriptions on one object property.
    static constexpr std::size_t kMaxPerProperty = 10;
    // The most of them one subscriber holds.
    static constexpr std::size_t kMaxPerSubscriber = 3;
    // What one subscriber leaves to the others: the cap divided by this.
    static constexpr std::uint32_t kLeftToOthers = 4;

    // Packed object identifier (type << 22 | instance) and property.
    struct Key {
        std::uint32_t object;
        std::uint32_t property;
        auto operator<=>(const Key&) const = default;
    };
    // The subscriptions of one object property; new entries go after those
    // with the same process identifier.
    using Bucket = std::multimap<std::uint32_t, std::unique_ptr<BACnetStackCOVSubscription>>;
    using BucketMap = std::map<Key, std::unique_ptr<Bucket>>;
    // Reads a property of a local object for the listing of
    // Active_COV_Subscriptions; the value is owned by the caller, null when
    // the object has no such property.
    using PropertyReader = std::function<std::unique_ptr<BACnetAbstractSyntaxType>(
        std::uint16_t objectType, std::uint32_t instance, std::uint32_t propertyIdentifier)>;
    // Whether the subscriber of a record can no longer be reached (its
    // connection closed and its address connected nowhere).
    using RecipientGone = std::function<bool(const BACnetNetworkParameters&)>;

    BACnetStackActiveCOVSubscriptions() = default;
    BACnetStackActiveCOVSubscriptions(const BACnetStackActiveCOVSubscriptions&) = delete;
    BACnetStackActiveCOVSubscriptions& operator=(const BACnetStackActiveCOVSubscriptions&) = delete;
    ~BACnetStackActiveCOVSubscriptions() { RemoveAll(); }

    static Key MakeKey(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property);

    // Refreshes the same subscription or adds a new one; the stored record,
    // or null with the refusal in `errors`: abort 0 without a value, 3/19 at
    // the cap, at 10 on the property or at the subscriber's share, 3/133
    // when a refresh fails. `identity` is that of the peer the request came
    // through (unknown when none is known).
    BACnetStackCOVSubscription* AddOrUpdateSubscription(
        std::uint32_t processIdentifier, std::uint16_t objectType, std::uint32_t instance,
        std::uint32_t monitoredProperty, bool issueConfirmedNotifications, std::uint64_t expirationTime,
        const std::uint8_t* statusFlags, const BACnetObjectBase* value, const BACnetNetworkParameters& subscriber,
        bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent,
        float covIncrement, BACnetStackErrorContainer* errors, const BACnetStackPeerIdentity& identity = {},
        const RecipientGone& gone = {});
    // Removes the first matching subscription, and those the subscriber of
    // `identity` made under addresses `gone`; nothing when none matches.
    void CancelSubscription(std::uint32_t processIdentifier, std::uint16_t objectType, std::uint32_t instance,
                            std::uint32_t monitoredProperty, bool isPropertySubscription, bool usesArrayIndex,
                            std::uint32_t arrayIndex, const BACnetNetworkParameters& subscriber,
                            const BACnetStackPeerIdentity& identity = {}, const RecipientGone& gone = {});
    static Bucket::iterator FindSubscription(Bucket& bucket, std::uint32_t processIdentifier,
                                             const BACnetNetworkParameters& subscriber, bool isPropertySubscription,
                                             bool usesArrayIndex, std::uint32_t arrayIndex);
    // The subscriptions of one object property, null when there are none.
    Bucket* GetSubscriptions(std::uint16_t objectType, std::uint32_t instance, std::uint32_t monitoredProperty);
    // Adds to `out` every bucket of the object for another property that
    // `out` does not have yet; false only without `out`.
    bool GetSubscriptionsOfOtherProperties(std::uint16_t objectType, std::uint32_t instance,
                                           std::uint32_t monitoredProperty, std::map<Key, Bucket*>* out);
    // Removes one subscription of the bucket of `key` (the caller found it
    // expired); the bucket stays, also when empty.
    void RemoveSubscription(const Key& key, Bucket::iterator entry);
    std::uint64_t GetCount() const { return count_; }
    // Whether `object` (packed) has any subscription.
    bool HasSubscriptionsOfObject(std::uint32_t object) const;

    // How GetActiveCOVSubscriptions hands out the list: its encoding, for a
    // read of the whole property, or one object per entry, for a reader that
    // takes a slice of it.
    enum class ListForm : std::uint8_t { kEncoded, kObjects };
    // Active_COV_Subscriptions into `out` (one BACnetCOVSubscription per live
    // subscription, in key order, in `form`); expired ones are removed on
    // the way. `reader` gives the objects' COV_Increment for numeric
    // properties subscribed without an increment; without it none is listed.
    bool GetActiveCOVSubscriptions(std::uint64_t now, BACnetAbstractSyntaxType* out, const PropertyReader& reader,
                                   ListForm form = ListForm::kEncoded);
    // Removes subscriptions whose lifetime ended before `now`, and empty
    // buckets. Costs one look at the earliest expiry when none has ended.
    void Loop(std::uint64_t now);
    // Moves every lifetime by a change of the clock it is measured on (the
    // system time of a host without a monotonic clock).
    void HandleSystemTimeChange(std::int32_t delta);
    // Deletes every subscription; the cap goes back to 0.
    void RemoveAll();

    void SetCap(std::uint32_t cap) { cap_ = cap; }
    std::uint32_t GetCap() const { return cap_; }
    const BucketMap& GetBuckets() const { return subscriptions_; }

    // Where notifications to a subscriber go.
    static BACnetAddress GetRecipientAddress(const BACnetNetworkParameters& record);
    static bool IsSameRecipient(const BACnetNetworkParameters& a, const BACnetNetworkParameters& b);
    static bool IsSameSourceAddress(const BACnetNetworkParameters& a, const BACnetNetworkParameters& b);
    // Whether two subscribers share their slots: the same recipient, or
    // the same known peer identity.
    static bool IsSameSubscriber(const BACnetNetworkParameters& a, const BACnetStackPeerIdentity& aIdentity,
                                 const BACnetNetworkParameters& b, const BACnetStackPeerIdentity& bIdentity);
    // Whether a record made by the subscriber of `identity` (a known one)
    // under an address that is `gone`: its own, from before it came back.
    static bool IsDepartedSelf(const BACnetNetworkParameters& record, const BACnetStackPeerIdentity& recordIdentity,
                               const BACnetStackPeerIdentity& identity, const RecipientGone& gone);

private:
    // A subscription with a lifetime, ordered by expiration time.
    struct Expiry {
        std::uint64_t time;
        const BACnetStackCOVSubscription* record;
        Key key;
        std::uint32_t processIdentifier;
        bool operator<(const Expiry& other) const {
            return time != other.time ? time < other.time : record < other.record;
        }
    };

    void IndexExpiry(const Key& key, std::uint32_t processIdentifier, const BACnetStackCOVSubscription& record);
    void UnindexExpiry(const BACnetStackCOVSubscription& record);
    void Erase(const Key& key, Bucket& bucket, Bucket::iterator entry);
    // The first subscription of the bucket that the subscriber of `identity`
    // made under an address that is `gone`, with the process identifier,
    // kind and array index; the bucket's end for none.
    static Bucket::iterator FindDeparted(Bucket& bucket, std::uint32_t processIdentifier, bool isPropertySubscription,
                                         bool usesArrayIndex, std::uint32_t arrayIndex,
                                         const BACnetStackPeerIdentity& identity, const RecipientGone& gone);
    static bool IsDeparted(const BACnetStackCOVSubscription& record, bool isPropertySubscription, bool usesArrayIndex,
                           std::uint32_t arrayIndex, const BACnetStackPeerIdentity& identity,
                           const RecipientGone& gone);
    // Removes every such subscription but `keep`.
    void EraseDeparted(const Key& key, Bucket& bucket, std::uint32_t processIdentifier, bool isPropertySubscription,
                       bool usesArrayIndex, std::uint32_t arrayIndex, const BACnetStackPeerIdentity& identity,
                       const RecipientGone& gone, Bucket::const_iterator keep);
    // The subscriptions of the subscriber in `bucket`, and in the store.
    static std::size_t CountOfSubscriber(const Bucket& bucket, const BACnetNetworkParameters& subscriber,
                                         const BACnetStackPeerIdentity& identity);
    std::size_t CountOfSubscriber(const BACnetNetworkParameters& subscriber,
                                  const BACnetStackPeerIdentity& identity) const;

    BucketMap subscriptions_;
    std::set<Expiry> expiries_;
    // Buckets that a removal left empty, for the next Loop to drop.
    std::set<Key> emptyBuckets_;
    std::uint64_t count_ = 0;
    std::uint32_t cap_ = 0;
};

}  // namespace ZyrBACnetStack
