/*
 * Keeps the active COV subscriptions in buckets, one per object and property, whose records are
 * filed under the subscriber's process identifier. An add first refreshes a matching record, then
 * tries one the same peer left under an address that is gone, and makes a new record only if
 * neither exists and the limits allow it. The record count, the time-ordered expiry index and the
 * set of emptied buckets are changed along with the buckets and must stay in step with them. Loop
 * sweeps emptied buckets and expired records, and building the property list drops the expired
 * ones it meets. The address helpers at the end decide when two records mean the same recipient.
 */
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetCOVSubscription.h"
#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Accepts a null container, so the add path can report a refusal without checking whether the
// caller wants the error.
void SetResourceError(BACnetStackErrorContainer* errors, std::uint16_t code) {
    if (errors != nullptr) {
        errors->SetError(BACnetErrorClass::kResources, code);
    }
}

// The octets that name where a record came from: the BACnet/SC originating
// VMAC, else the data-link MAC, else the connection string.
struct SourceOctets {
    // Not owned: points at what the record's getter returned, so use it only while that record
    // lives.
    const std::uint8_t* octets;
    std::uint8_t length;
};

// The order matters behind a hub, where several devices share one connection string and the VMAC
// is what tells them apart.
SourceOctets SourceOf(const BACnetNetworkParameters& record) {
    if (record.HasOriginatingVirtualAddress()) {
        return {record.GetOriginatingVirtualAddress(), BACnetNetworkParameters::kVirtualAddressLength};
    }
    if (record.GetMacAddressLength() != 0) {
        return {record.GetMacAddress(), record.GetMacAddressLength()};
    }
    return {record.GetConnectionString(), record.GetConnectionStringLength()};
}

// Lengths are compared first so that memcmp stays within both buffers, and two empty strings match
// without their pointers, which may be null, reaching memcmp.
bool SameOctets(const std::uint8_t* a, std::uint8_t aLength, const std::uint8_t* b, std::uint8_t bLength) {
    return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

}  // namespace

// The array index is not part of the key, so subscriptions to different elements of one property
// share a bucket and its limits. Packing type and instance into one number lets the map keep an
// object's properties next to each other.
BACnetStackActiveCOVSubscriptions::Key BACnetStackActiveCOVSubscriptions::MakeKey(std::uint16_t objectType,
                                                                                  std::uint32_t instance,
                                                                                  std::uint32_t property) {
    return {BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance), property};
}

// Returns the stored record, which the store goes on owning, or null after recording an error. The
// pointer is good until that record is erased by a cancel, an expiry or RemoveAll.
BACnetStackCOVSubscription* BACnetStackActiveCOVSubscriptions::AddOrUpdateSubscription(
    std::uint32_t processIdentifier, std::uint16_t objectType, std::uint32_t instance, std::uint32_t monitoredProperty,
    bool issueConfirmedNotifications, std::uint64_t expirationTime, const std::uint8_t* statusFlags,
    const BACnetObjectBase* value, const BACnetNetworkParameters& subscriber, bool isPropertySubscription,
    bool usesArrayIndex, std::uint32_t arrayIndex, bool covIncrementPresent, float covIncrement,
    BACnetStackErrorContainer* errors, const BACnetStackPeerIdentity& identity, const RecipientGone& gone) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        RecordAbort(errors, BACnetAbortReasonCode::kOther);
        return nullptr;
    }
    const Key key = MakeKey(objectType, instance, monitoredProperty);
    // Status flags are optional: a null pointer goes on with length 0, so the record does not read
    // from it.
    const std::uint8_t flagsLength = statusFlags != nullptr ? BACnetStackCOVSubscription::kStatusFlagsLength : 0;
    auto found = subscriptions_.find(key);
    if (found != subscriptions_.end()) {
        Bucket& bucket = *found->second;
        // The requester's present address is tried first; a record under a departed address is
        // taken over only when this finds nothing.
        auto same =
            FindSubscription(bucket, processIdentifier, subscriber, isPropertySubscription, usesArrayIndex, arrayIndex);
        if (same == bucket.end()) {
            same = FindDeparted(bucket, processIdentifier, isPropertySubscription, usesArrayIndex, arrayIndex, identity,
                                gone);
        }
        if (same != bucket.end()) {
            // Removes further leftovers of the same peer but spares the record about to be
            // refreshed, so one subscription does not end up with two records sending
            // notifications.
            EraseDeparted(key, bucket, processIdentifier, isPropertySubscription, usesArrayIndex, arrayIndex, identity,
                          gone, same);
            BACnetStackCOVSubscription& record = *same->second;
            // The index finds an entry by its expiration time, so it has to be taken out while the
            // record still holds the old time. Changing the time first would leave a stale entry
            // behind.
            UnindexExpiry(record);
            // Passing the subscriber again also moves an adopted record to the address the request
            // came from.
            const bool refreshed = record.SetCOVSubscription(
                issueConfirmedNotifications, expirationTime, statusFlags, flagsLength, value, subscriber,
                isPropertySubscription, usesArrayIndex, arrayIndex, covIncrementPresent, covIncrement);
            // Done before the result is checked, so that a record whose update failed stays in the
            // store with an expiry entry matching the time it now holds.
            IndexExpiry(key, processIdentifier, record);
            if (!refreshed) {
                BACNET_LOG_ERROR("failed to update the cov subscription");
                SetResourceError(errors, BACnetErrorCode::kOutOfMemory);
                return nullptr;
            }
            return &record;
        }
    }
    // Reached only for a new record, so a renewal still succeeds when the store is full. A cap of
    // 0 means no limit.
    if (cap_ != 0 && count_ >= cap_) {
        BACNET_LOG_ERROR("reached maximum number of active COV subscriptions supported, cannot add any more");
        SetResourceError(errors, BACnetErrorCode::kNoSpaceToAddListElement);
        return nullptr;
    }
    if (found == subscriptions_.end()) {
        auto bucket = std::unique_ptr<Bucket>(new (std::nothrow) Bucket());
        if (bucket == nullptr) {
            SetResourceError(errors, BACnetErrorCode::kOutOfMemory);
            return nullptr;
        }
        found = subscriptions_.emplace(key, std::move(bucket)).first;
    }
    Bucket& bucket = *found->second;
    if (bucket.size() >= kMaxPerProperty) {
        BACNET_LOG_ERROR("reached max number of subscriptions for this object");
        SetResourceError(errors, BACnetErrorCode::kNoSpaceToAddListElement);
        return nullptr;
    }
    // The share is counted by peer as well as by address, so changing either process identifier or
    // address gains nothing for a known peer. With a divisor of 4, a cap of 100 lets one
    // subscriber hold 100 - 25 = 75 records, and a cap of 10 lets it hold 10 - 2 = 8.
    if (CountOfSubscriber(bucket, subscriber, identity) >= kMaxPerSubscriber ||
        (cap_ != 0 && CountOfSubscriber(subscriber, identity) >= cap_ - cap_ / kLeftToOthers)) {
        BACNET_LOG_ERROR("the subscriber holds its share of the COV subscriptions, cannot add any more");
        SetResourceError(errors, BACnetErrorCode::kNoSpaceToAddListElement);
        return nullptr;
    }
    auto record = std::unique_ptr<BACnetStackCOVSubscription>(new (std::nothrow) BACnetStackCOVSubscription(
        issueConfirmedNotifications, expirationTime, statusFlags, flagsLength, value, subscriber,
        isPropertySubscription, usesArrayIndex, arrayIndex, covIncrementPresent, covIncrement));
    // A record that came out without a value is treated like a failed allocation. It is freed
    // here, before it has been counted or indexed.
    if (record == nullptr || record->GetValue() == nullptr) {
        SetResourceError(errors, BACnetErrorCode::kOutOfMemory);
        return nullptr;
    }
    // Set on new records only; the update path above leaves the identity as it was. Later requests
    // are matched against it to recognise the peer after its address changes.
    record->SetSubscriberIdentity(identity);
    // Taken before the move, which leaves the unique_ptr empty.
    BACnetStackCOVSubscription* stored = record.get();
    bucket.emplace(processIdentifier, std::move(record));
    ++count_;
    IndexExpiry(key, processIdentifier, *stored);
    return stored;
}

// Two records of one process identifier are distinct when one is for the object and the other for
// a property, or when their array indices differ. The index is compared only if used, since
// otherwise its value has no meaning.
BACnetStackActiveCOVSubscriptions::Bucket::iterator BACnetStackActiveCOVSubscriptions::FindSubscription(
    Bucket& bucket, std::uint32_t processIdentifier, const BACnetNetworkParameters& subscriber,
    bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex) {
    auto [first, last] = bucket.equal_range(processIdentifier);
    for (auto entry = first; entry != last; ++entry) {
        const BACnetStackCOVSubscription& record = *entry->second;
        if (IsSameRecipient(record.GetNetworkParameters(), subscriber) &&
            record.IsPropertySubscription() == isPropertySubscription && record.UsesArrayIndex() == usesArrayIndex &&
            (!usesArrayIndex || record.GetPropertyArrayIndex() == arrayIndex)) {
            return entry;
        }
    }
    return bucket.end();
}

// Removes the record under the present address and also those the same peer left under departed
// addresses, so a device that moved can still end its old subscription. Finding nothing to cancel
// is not an error.
void BACnetStackActiveCOVSubscriptions::CancelSubscription(
    std::uint32_t processIdentifier, std::uint16_t objectType, std::uint32_t instance, std::uint32_t monitoredProperty,
    bool isPropertySubscription, bool usesArrayIndex, std::uint32_t arrayIndex,
    const BACnetNetworkParameters& subscriber, const BACnetStackPeerIdentity& identity, const RecipientGone& gone) {
    const Key key = MakeKey(objectType, instance, monitoredProperty);
    const auto found = subscriptions_.find(key);
    if (found == subscriptions_.end()) {
        return;
    }
    Bucket& bucket = *found->second;
    const auto entry =
        FindSubscription(bucket, processIdentifier, subscriber, isPropertySubscription, usesArrayIndex, arrayIndex);
    if (entry != bucket.end()) {
        Erase(key, bucket, entry);
    }
    // Passing the end iterator as the one to keep spares nothing.
    EraseDeparted(key, bucket, processIdentifier, isPropertySubscription, usesArrayIndex, arrayIndex, identity, gone,
                  bucket.end());
}

BACnetStackActiveCOVSubscriptions::Bucket::iterator BACnetStackActiveCOVSubscriptions::FindDeparted(
    Bucket& bucket, std::uint32_t processIdentifier, bool isPropertySubscription, bool usesArrayIndex,
    std::uint32_t arrayIndex, const BACnetStackPeerIdentity& identity, const RecipientGone& gone) {
    auto [first, last] = bucket.equal_range(processIdentifier);
    const auto found = std::find_if(first, last, [&](const auto& entry) {
        return IsDeparted(*entry.second, isPropertySubscription, usesArrayIndex, arrayIndex, identity, gone);
    });
    // The end of the process identifier's range may be the first record of the next identifier, so
    // it is turned into the bucket's end, the one value callers test for.
    return found == last ? bucket.end() : found;
}

void BACnetStackActiveCOVSubscriptions::EraseDeparted(const Key& key, Bucket& bucket, std::uint32_t processIdentifier,
                                                      bool isPropertySubscription, bool usesArrayIndex,
                                                      std::uint32_t arrayIndex, const BACnetStackPeerIdentity& identity,
                                                      const RecipientGone& gone, Bucket::const_iterator keep) {
    auto [entry, last] = bucket.equal_range(processIdentifier);
    while (entry != last) {
        // Taken before Erase, which invalidates the current iterator.
        const auto next = std::next(entry);
        if (entry != keep &&
            IsDeparted(*entry->second, isPropertySubscription, usesArrayIndex, arrayIndex, identity, gone)) {
            Erase(key, bucket, entry);
        }
        entry = next;
    }
}

// Does not check the process identifier: callers first narrow the bucket to it with equal_range.
bool BACnetStackActiveCOVSubscriptions::IsDeparted(const BACnetStackCOVSubscription& record,
                                                   bool isPropertySubscription, bool usesArrayIndex,
                                                   std::uint32_t arrayIndex, const BACnetStackPeerIdentity& identity,
                                                   const RecipientGone& gone) {
    return record.IsPropertySubscription() == isPropertySubscription && record.UsesArrayIndex() == usesArrayIndex &&
           (!usesArrayIndex || record.GetPropertyArrayIndex() == arrayIndex) &&
           IsDepartedSelf(record.GetNetworkParameters(), record.GetSubscriberIdentity(), identity, gone);
}

// The bucket may be empty, since Erase leaves it in place. The pointer holds until the bucket
// itself is removed, by Loop, by building the property list or by RemoveAll.
BACnetStackActiveCOVSubscriptions::Bucket* BACnetStackActiveCOVSubscriptions::GetSubscriptions(
    std::uint16_t objectType, std::uint32_t instance, std::uint32_t monitoredProperty) {
    const auto found = subscriptions_.find(MakeKey(objectType, instance, monitoredProperty));
    return found == subscriptions_.end() ? nullptr : found->second.get();
}

// Adds to the map without clearing it. The buckets stay owned by the store, and some may be empty.
bool BACnetStackActiveCOVSubscriptions::GetSubscriptionsOfOtherProperties(std::uint16_t objectType,
                                                                          std::uint32_t instance,
                                                                          std::uint32_t monitoredProperty,
                                                                          std::map<Key, Bucket*>* out) {
    if (out == nullptr) {
        return false;
    }
    const std::uint32_t object = BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance);
    // Keys sort by object and then property, so property 0 gives the start of the object's run and
    // the loop can stop at the first key of another object.
    for (auto entry = subscriptions_.lower_bound(Key{object, 0});
         entry != subscriptions_.end() && entry->first.object == object; ++entry) {
        if (entry->first.property != monitoredProperty) {
            out->emplace(entry->first, entry->second.get());
        }
    }
    return true;
}

// Looks for a bucket, not a record, so the answer can stay true after the last cancel until the
// emptied bucket is swept.
bool BACnetStackActiveCOVSubscriptions::HasSubscriptionsOfObject(std::uint32_t object) const {
    const auto entry = subscriptions_.lower_bound(Key{object, 0});
    return entry != subscriptions_.end() && entry->first.object == object;
}

// The iterator must belong to the bucket of this key. A caller walking that bucket has to step
// past the entry first; the bucket itself survives, even when emptied.
void BACnetStackActiveCOVSubscriptions::RemoveSubscription(const Key& key, Bucket::iterator entry) {
    const auto found = subscriptions_.find(key);
    if (found != subscriptions_.end()) {
        Erase(key, *found->second, entry);
    }
}

// The one place where a single record leaves the store, keeping count and index in step. An
// emptied bucket is only noted, not removed, because callers still hold references to it.
void BACnetStackActiveCOVSubscriptions::Erase(const Key& key, Bucket& bucket, Bucket::iterator entry) {
    // Must come before the erase, which destroys the record whose time and address locate the
    // index entry.
    UnindexExpiry(*entry->second);
    bucket.erase(entry);
    --count_;
    if (bucket.empty()) {
        emptyBuckets_.insert(key);
    }
}

std::size_t BACnetStackActiveCOVSubscriptions::CountOfSubscriber(const Bucket& bucket,
                                                                 const BACnetNetworkParameters& subscriber,
                                                                 const BACnetStackPeerIdentity& identity) {
    return static_cast<std::size_t>(std::count_if(bucket.begin(), bucket.end(), [&](const auto& entry) {
        const BACnetStackCOVSubscription& record = *entry.second;
        return IsSameSubscriber(record.GetNetworkParameters(), record.GetSubscriberIdentity(), subscriber, identity);
    }));
}

// Walks the whole store, so the add path asks for it last, when a cap is set and the count within
// the bucket has not already refused.
std::size_t BACnetStackActiveCOVSubscriptions::CountOfSubscriber(const BACnetNetworkParameters& subscriber,
                                                                 const BACnetStackPeerIdentity& identity) const {
    std::size_t count = 0;
    for (const auto& [key, bucket] : subscriptions_) {
        count += CountOfSubscriber(*bucket, subscriber, identity);
    }
    return count;
}

// An expiration time of 0 means the subscription does not expire, so it gets no entry. The entry
// carries key and process identifier so that Loop can find the record without searching all
// buckets.
void BACnetStackActiveCOVSubscriptions::IndexExpiry(const Key& key, std::uint32_t processIdentifier,
                                                    const BACnetStackCOVSubscription& record) {
    if (record.GetExpirationTime() != 0) {
        expiries_.insert(Expiry{record.GetExpirationTime(), &record, key, processIdentifier});
    }
}

void BACnetStackActiveCOVSubscriptions::UnindexExpiry(const BACnetStackCOVSubscription& record) {
    if (record.GetExpirationTime() != 0) {
        // Key and process identifier are left blank here, so the set's ordering must depend on
        // time and record pointer alone; otherwise this erase would miss its entry.
        expiries_.erase(Expiry{record.GetExpirationTime(), &record, Key{}, 0});
    }
}

// Expects the same clock as the stored expiration times.
void BACnetStackActiveCOVSubscriptions::Loop(std::uint64_t now) {
    for (const Key& key : emptyBuckets_) {
        const auto found = subscriptions_.find(key);
        // A bucket noted as empty may have received a new record since, so it is checked again
        // before removal.
        if (found != subscriptions_.end() && found->second->empty()) {
            subscriptions_.erase(found);
        }
    }
    emptyBuckets_.clear();
    // The earliest expiry comes first, so the loop ends at the first one not yet due. The
    // comparison is strict: a subscription expiring at 1000 is still there when now is 1000 and
    // goes at 1001.
    while (!expiries_.empty() && expiries_.begin()->time < now) {
        // Copied because Erase removes this very entry from the set, while its key is still needed
        // afterwards.
        const Expiry expired = *expiries_.begin();
        const auto found = subscriptions_.find(expired.key);
        if (found == subscriptions_.end()) {
            // An entry without its bucket has to be dropped, or the loop would meet it at the
            // front forever.
            expiries_.erase(expiries_.begin());
            continue;
        }
        Bucket& bucket = *found->second;
        auto [first, last] = bucket.equal_range(expired.processIdentifier);
        // Compares the pointer without following it, so an entry whose record is gone simply finds
        // no match.
        const auto entry = std::find_if(first, last, [&](const auto& e) { return e.second.get() == expired.record; });
        if (entry == last) {
            expiries_.erase(expiries_.begin());
            continue;
        }
        Erase(expired.key, bucket, entry);
        if (bucket.empty()) {
            subscriptions_.erase(found);
            // Erase has just noted the key as empty; the bucket is now gone, so the note is
            // withdrawn.
            emptyBuckets_.erase(expired.key);
        }
    }
}

void BACnetStackActiveCOVSubscriptions::HandleSystemTimeChange(std::int32_t delta) {
    // The index is emptied and rebuilt because it is sorted by the times about to change. Shifting
    // them in place would leave entries that can no longer be found.
    expiries_.clear();
    for (auto& [key, bucket] : subscriptions_) {
        for (auto& [processIdentifier, record] : *bucket) {
            record->ShiftExpirationTime(delta);
            IndexExpiry(key, processIdentifier, *record);
        }
    }
}

void BACnetStackActiveCOVSubscriptions::RemoveAll() {
    expiries_.clear();
    emptyBuckets_.clear();
    subscriptions_.clear();
    count_ = 0;
    // Also lifts the cap, as 0 means no limit; a caller that wants one must set it again.
    cap_ = 0;
}

// Not a pure read: expired records met on the way are erased, and so are empty buckets. On false,
// the output may already hold some entries but has not been marked valid here.
bool BACnetStackActiveCOVSubscriptions::GetActiveCOVSubscriptions(std::uint64_t now, BACnetAbstractSyntaxType* out,
                                                                  const PropertyReader& reader, ListForm form) {
    if (out == nullptr) {
        BACNET_LOG_ERROR("value to store the active cov subscriptions does not exist");
        return false;
    }
    for (auto bucketEntry = subscriptions_.begin(); bucketEntry != subscriptions_.end();) {
        const Key key = bucketEntry->first;
        Bucket& bucket = *bucketEntry->second;
        // Undoes the packing of the identifier: type in the upper 10 bits, instance in the lower
        // 22. For example 0x00800005 gives type 2 and instance 5.
        const auto objectType = static_cast<std::uint16_t>(key.object >> 22U);
        const std::uint32_t instance = key.object & 0x3FFFFFU;
        // The object's COV_Increment, read once per bucket when needed.
        bool incrementRead = false;
        float objectIncrement = 0.0F;
        for (auto entry = bucket.begin(); entry != bucket.end();) {
            const BACnetStackCOVSubscription& record = *entry->second;
            if (record.IsExpired(now)) {
                // Steps forward before erasing, so the loop keeps a valid iterator.
                const auto expired = entry++;
                Erase(key, bucket, expired);
                continue;
            }
            std::uint32_t listed = key.property;
            // For an access point, a subscription to the whole object is filed under
            // Access_Event_Time but listed as Access_Event. One made for the property itself is
            // listed under the name it asked for.
            if (objectType == BACnetObjectType::kAccessPoint && key.property == Property::kAccessEventTime &&
                !record.IsPropertySubscription()) {
                listed = Property::kAccessEvent;
            }
            const BACnetRecipientProcess recipient(BACnetRecipient(GetRecipientAddress(record.GetNetworkParameters())),
                                                   entry->first);
            const BACnetObjectPropertyReference reference(BACnetPrimitiveObjectIdentifier(objectType, instance), listed,
                                                          record.UsesArrayIndex(), record.GetPropertyArrayIndex());
            // The list reports time left, not the end time: an expiry of 1300 at now 1000 gives
            // 300, and 0 stands for no expiry. The subtraction relies on the expired records
            // having been skipped above.
            const std::uint64_t left = record.GetExpirationTime() == 0 ? 0 : record.GetExpirationTime() - now;
            const auto timeRemaining = static_cast<std::uint32_t>(left & 0xFFFFFFFFU);
            BACnetCOVSubscription* listedEntry = nullptr;
            // The subscriber's own increment wins. Without one, a property that takes an increment
            // is listed with the object's, and others are listed with none.
            if (record.IsCOVIncrementPresent()) {
                listedEntry = new (std::nothrow) BACnetCOVSubscription(recipient, reference, record.IsConfirmed(),
                                                                       timeRemaining, record.GetCOVIncrement());
            } else if (reader &&
                       BACnetStackCOVSubscription::GetCOVIncrementDatatype(
                           objectType, key.property, record.UsesArrayIndex(), record.GetPropertyArrayIndex()) != 0) {
                if (key.property == Property::kPresentValue && !incrementRead) {
                    // Set before the read, so an object without a usable COV_Increment is asked
                    // only once per bucket and keeps 0.
                    incrementRead = true;
                    const auto held = reader(objectType, instance, Property::kCovIncrement);
                    double increment = 0.0;
                    if (held != nullptr && BACnetStackCOVSubscription::ReadNumericValue(held.get(), increment)) {
                        constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
                        // Converting a double beyond the float range is undefined behaviour, so a
                        // larger value such as 1e300 is first cut to the largest float.
                        objectIncrement = static_cast<float>(std::min(increment, kLargest));
                    }
                }
                // COV_Increment belongs to Present_Value, so other numeric properties are listed
                // with 0.
                listedEntry = new (std::nothrow)
                    BACnetCOVSubscription(recipient, reference, record.IsConfirmed(), timeRemaining,
                                          key.property == Property::kPresentValue ? objectIncrement : 0.0F);
            } else {
                listedEntry =
                    new (std::nothrow) BACnetCOVSubscription(recipient, reference, record.IsConfirmed(), timeRemaining);
            }
            if (form == ListForm::kObjects) {
                if (!out->InsertObjectAndTakeOwnership(listedEntry)) {
                    BACNET_LOG_ERROR("no memory for an entry of the active cov subscriptions");
                    return false;
                }
            } else {
                out->InsertEncodedObjectAndCleanUpMemory(listedEntry);
            }
            ++entry;
        }
        if (bucket.empty()) {
            // Withdraws the note Erase may have made, as the bucket is removed right here.
            emptyBuckets_.erase(key);
            bucketEntry = subscriptions_.erase(bucketEntry);
        } else {
            ++bucketEntry;
        }
    }
    // Reached with no subscriptions too: an empty list is a valid value.
    out->SetValid(true);
    return true;
}

// A device on another network is named by its network number and address there. On the local
// network, BACnet/SC uses the VMAC and then the MAC, and what remains falls back to the connection
// string.
BACnetAddress BACnetStackActiveCOVSubscriptions::GetRecipientAddress(const BACnetNetworkParameters& record) {
    const std::uint16_t network = record.GetSourceNetwork();
    if (network != kLocalNetwork && network != kGlobalBroadcastNetwork && record.GetSourceAddressLength() != 0) {
        return BACnetAddress(network, record.GetSourceAddress(), record.GetSourceAddressLength());
    }
    if (record.GetNetworkType() == BACnetStackNetworkType::kSC) {
        if (record.HasOriginatingVirtualAddress()) {
            return BACnetAddress(kLocalNetwork, record.GetOriginatingVirtualAddress(),
                                 BACnetNetworkParameters::kVirtualAddressLength);
        }
        if (record.GetMacAddressLength() != 0) {
            return BACnetAddress(kLocalNetwork, record.GetMacAddress(), record.GetMacAddressLength());
        }
    }
    return BACnetAddress(kLocalNetwork, record.GetConnectionString(), record.GetConnectionStringLength());
}

bool BACnetStackActiveCOVSubscriptions::IsSameSourceAddress(const BACnetNetworkParameters& a,
                                                            const BACnetNetworkParameters& b) {
    const SourceOctets left = SourceOf(a);
    const SourceOctets right = SourceOf(b);
    return SameOctets(left.octets, left.length, right.octets, right.length);
}

// Broader than IsSameRecipient: a peer with a matching identity counts as one subscriber across
// its addresses, which is what the share limits count by.
bool BACnetStackActiveCOVSubscriptions::IsSameSubscriber(const BACnetNetworkParameters& a,
                                                         const BACnetStackPeerIdentity& aIdentity,
                                                         const BACnetNetworkParameters& b,
                                                         const BACnetStackPeerIdentity& bIdentity) {
    return aIdentity.IsSamePeer(bIdentity) || IsSameRecipient(a, b);
}

// An empty predicate means nothing is treated as departed. The predicate is asked last, only about
// records of the same peer, so two reachable devices sharing an identity keep their own records.
bool BACnetStackActiveCOVSubscriptions::IsDepartedSelf(const BACnetNetworkParameters& record,
                                                       const BACnetStackPeerIdentity& recordIdentity,
                                                       const BACnetStackPeerIdentity& identity,
                                                       const RecipientGone& gone) {
    return gone && identity.IsSamePeer(recordIdentity) && gone(record);
}

bool BACnetStackActiveCOVSubscriptions::IsSameRecipient(const BACnetNetworkParameters& a,
                                                        const BACnetNetworkParameters& b) {
    // The port separates two records only when both name one; a record without a port can match on
    // any.
    if (a.HasNetworkPortInstance() && b.HasNetworkPortInstance() &&
        a.GetNetworkPortInstance() != b.GetNetworkPortInstance()) {
        return false;
    }
    if (a.GetSourceNetwork() != b.GetSourceNetwork()) {
        return false;
    }
    if (a.GetSourceAddressLength() == 0 && b.GetSourceAddressLength() == 0) {
        // Devices behind one connection (a hub's) share its connection
        // string: their VMACs tell them apart.
        const bool addressed = a.GetMacAddressLength() != 0 || b.GetMacAddressLength() != 0 ||
                               a.HasOriginatingVirtualAddress() || b.HasOriginatingVirtualAddress();
        // Skipped when neither side has a MAC or VMAC, where the connection string alone decides.
        if (addressed && !IsSameSourceAddress(a, b)) {
            return false;
        }
        return SameOctets(a.GetConnectionString(), a.GetConnectionStringLength(), b.GetConnectionString(),
                          b.GetConnectionStringLength());
    }
    if (!SameOctets(a.GetSourceAddress(), a.GetSourceAddressLength(), b.GetSourceAddress(),
                    b.GetSourceAddressLength())) {
        return false;
    }
    // On a remote network the sender's octets are those of the router in between, so the same
    // remote address reached through two routers counts as two recipients.
    return a.GetSourceNetwork() == kLocalNetwork || IsSameSourceAddress(a, b);
}

}  // namespace ZyrBACnetStack
