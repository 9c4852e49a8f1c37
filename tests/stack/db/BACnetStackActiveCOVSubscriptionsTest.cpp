/*
 * Checks the store of single COV subscriptions: what counts as the same subscription, which limits
 * refuse a new one, when one ends, and how the active ones are listed. Requests go through Add
 * into AddOrUpdateSubscription, which returns the stored record, or null with the reason in an
 * error container. Records sit in buckets, one per object and property, while the cap counts over
 * all buckets. Time comes in solely through the arguments of Loop, of the listing and of the clock
 * change, so the tests set it freely. The last test also passes a predicate for departed peers,
 * which lets a subscriber be known by its certificate after its address has changed.
 */
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"

#include "stack/datatypes/BACnetCOVSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;
using Store = BACnetStackActiveCOVSubscriptions;

// The unnamed namespace gives this helper internal linkage, so another test file linked into the
// same program can have its own Peer without a clash.
BACnetNetworkParameters Peer(std::uint8_t last) {
    BACnetNetworkParameters peer;
    peer.SetNetworkType(BACnetStackNetworkType::kSC);
    const std::array<std::uint8_t, 6> vmac{0x02, 0, 0, 0, 0, last};
    peer.SetOriginatingVirtualAddress(vmac.data(), 6);
    return peer;
}

// An Add with these defaults makes an unconfirmed subscription without expiry on Present_Value of
// Analog Input 1. Process, object, property, peer, kind and index name the subscription; the
// confirmed flag, the expiry and the increment can change without making it another one.
struct Request {
    std::uint32_t process = 1;
    std::uint16_t objectType = ObjectType::kAnalogInput;
    std::uint32_t instance = 1;
    std::uint32_t property = Property::kPresentValue;
    bool confirmed = false;
    std::uint64_t expiry = 0;
    std::uint8_t peer = 1;
    // The kind of subscription, which is part of its identity: the same process and peer can hold
    // one of each kind on the same property.
    bool propertySubscription = false;
    bool usesIndex = false;
    std::uint32_t index = 0;
    bool hasIncrement = false;
    float increment = 0.0F;
    // The certificate identity of the peer it came through; 0 for none.
    std::uint8_t identity = 0;
};

BACnetStackPeerIdentity Identity(std::uint8_t octet) {
    const std::array<std::uint8_t, 32> octets{octet};
    return octet == 0 ? BACnetStackPeerIdentity() : BACnetStackPeerIdentity(octets.data(), 32);
}

// Null means refused, and `errors`, if given, then says why. The record returned stays in the
// store, so callers look at it and do not delete it.
BACnetStackCOVSubscription* Add(Store& store, const Request& r, BACnetStackErrorContainer* errors = nullptr) {
    const BACnetPrimitiveREAL value(1.0F);
    return store.AddOrUpdateSubscription(r.process, r.objectType, r.instance, r.property, r.confirmed, r.expiry,
                                         nullptr, &value, Peer(r.peer), r.propertySubscription, r.usesIndex, r.index,
                                         r.hasIncrement, r.increment, errors, Identity(r.identity));
}

TEST(BACnetStackActiveCOVSubscriptions, SameSubscriptionIsRefreshedOthersAreAdded) {
    Store store;
    ASSERT_NE(Add(store, {}), nullptr);
    // Differing only in the confirmed flag, lifetime or increment: a refresh.
    Request refresh;
    refresh.confirmed = true;
    refresh.expiry = 500;
    refresh.hasIncrement = true;
    refresh.increment = 2.0F;
    // The record returned is the one already stored, now with the new flag and expiry, which is
    // why the count stays at 1.
    const BACnetStackCOVSubscription* refreshed = Add(store, refresh);
    ASSERT_NE(refreshed, nullptr);
    EXPECT_EQ(store.GetCount(), 1u);
    EXPECT_TRUE(refreshed->IsConfirmed());
    EXPECT_EQ(refreshed->GetExpirationTime(), 500u);

    // Each of these names another subscription.
    Request index;
    index.propertySubscription = true;
    index.usesIndex = true;
    index.index = 3;
    Request process;
    process.process = 2;
    Request peer;
    peer.peer = 2;
    Request kind;
    kind.propertySubscription = true;
    // Each variant meets a store that holds just the default subscription, so a count of 2 shows
    // that this one difference was enough and that no other variant helped.
    for (const Request& r : {index, process, peer, kind}) {
        Store two;
        ASSERT_NE(Add(two, {}), nullptr);
        ASSERT_NE(Add(two, r), nullptr);
        EXPECT_EQ(two.GetCount(), 2u);
    }
    // `store` still holds the refreshed default subscription. With process 2 added there are two,
    // the number the cancellations below start from.
    ASSERT_NE(Add(store, process), nullptr);
    const std::uint64_t count = 2;

    // A cancel that matches nothing changes nothing; one that matches removes.
    store.CancelSubscription(9, ObjectType::kAnalogInput, 1, Property::kPresentValue, false, false, 0, Peer(1));
    EXPECT_EQ(store.GetCount(), count);
    store.CancelSubscription(2, ObjectType::kAnalogInput, 1, Property::kPresentValue, false, false, 0, Peer(1));
    EXPECT_EQ(store.GetCount(), count - 1);
}

TEST(BACnetStackActiveCOVSubscriptions, LimitsPerPropertyAndPerDevice) {
    Store store;
    for (std::uint32_t process = 0; process < Store::kMaxPerProperty; ++process) {
        Request r;
        r.process = process;
        // Process 0 comes from peer 1, process 1 from peer 2 and so on. An address of its own for
        // each keeps the share per subscriber out of this test.
        r.peer = static_cast<std::uint8_t>(process + 1);
        ASSERT_NE(Add(store, r), nullptr);
    }
    BACnetStackErrorContainer errors;
    Request eleventh;
    eleventh.process = 99;
    // An unused process from an unused peer, so this is neither a refresh nor stopped by a share:
    // the property itself is full.
    eleventh.peer = 99;
    EXPECT_EQ(Add(store, eleventh, &errors), nullptr);
    EXPECT_EQ(errors.GetErrorClass(), BACnetErrorClass::kResources);
    EXPECT_EQ(errors.GetCode(), BACnetErrorCode::kNoSpaceToAddListElement);
    // Process 3 came from peer 4 in the loop, so this names an existing subscription and is taken
    // although the property has no free slot.
    Request again;
    again.process = 3;
    again.peer = 4;
    again.expiry = 40;
    EXPECT_NE(Add(store, again), nullptr);

    // The cap counts every object: other objects are refused at it, while
    // a refresh is still taken.
    Store capped;
    // One address may fill a cap this small: a quarter of 3 rounds down to nothing, so no place is
    // kept back for others.
    capped.SetCap(3);
    for (std::uint32_t instance = 0; instance < 3; ++instance) {
        Request r;
        r.instance = instance;
        ASSERT_NE(Add(capped, r), nullptr);
    }
    BACnetStackErrorContainer full;
    // Object 50 has no subscriptions at all, so the limit per property cannot be what refuses this
    // request.
    Request other;
    other.instance = 50;
    other.process = 7;
    EXPECT_EQ(Add(capped, other, &full), nullptr);
    EXPECT_EQ(full.GetCode(), BACnetErrorCode::kNoSpaceToAddListElement);
    Request refresh;
    refresh.instance = 1;
    refresh.confirmed = true;
    EXPECT_NE(Add(capped, refresh), nullptr);
    EXPECT_EQ(capped.GetCount(), 3u);
}

// One subscriber, by its address or by the peer identity it came through,
// takes kMaxPerSubscriber of a property's slots and leaves the rest of the
// property and a quarter of the cap to the others; refreshing at its share
// still works.
TEST(BACnetStackActiveCOVSubscriptions, OneSubscriberLeavesRoomForAnother) {
    // The last case checks that a peer without an identity is not counted as one with an identity,
    // even while an identity is at its share.
    const struct {
        const char* what;
        // The taker's requests differ by process (and, for an identity, by
        // address); the other is another subscriber.
        bool byIdentity;
        Request other;
    } cases[] = {
        {"one address", false, {.process = 1, .peer = 50}},
        {"one identity under many addresses", true, {.process = 1, .peer = 50, .identity = 2}},
        {"one identity, the other without one", true, {.process = 1, .peer = 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store store;
        // Builds the n-th request of the same subscriber. Either the address stays at 1 and there
        // is no identity, or the address moves with n and identity 1 stays.
        const auto taker = [&](std::uint32_t n) {
            return Request{.process = n,
                           .peer = static_cast<std::uint8_t>(c.byIdentity ? n : 1),
                           .identity = static_cast<std::uint8_t>(c.byIdentity ? 1 : 0)};
        };
        std::uint32_t taken = 0;
        for (std::uint32_t n = 1; n <= Store::kMaxPerProperty; ++n) {
            BACnetStackErrorContainer errors;
            if (Add(store, taker(n), &errors) == nullptr) {
                // A subscriber over its share gets the same answer as one that meets a full
                // property, so to the client both mean that there is no space.
                EXPECT_EQ(errors.GetErrorClass(), BACnetErrorClass::kResources);
                EXPECT_EQ(errors.GetCode(), BACnetErrorCode::kNoSpaceToAddListElement);
                continue;
            }
            ++taken;
        }
        EXPECT_EQ(taken, Store::kMaxPerSubscriber);
        // The second request was within the share, so it is on record and this is a refresh: it
        // must succeed without raising the count.
        Request renewal = taker(2);
        renewal.confirmed = true;
        renewal.expiry = 90;
        ASSERT_NE(Add(store, renewal), nullptr);
        EXPECT_EQ(store.GetCount(), Store::kMaxPerSubscriber);
        EXPECT_NE(Add(store, c.other), nullptr);
    }

    // The cap: 8 leaves 2 to the others.
    Store capped;
    capped.SetCap(8);
    std::uint32_t instance = 0;
    // A different object each time keeps the limit per property out of it. Instances 0 to 5 fit
    // and 6 is refused, since 8 less its quarter of 2 is 6.
    while (Add(capped, {.instance = instance}) != nullptr) {
        ++instance;
    }
    EXPECT_EQ(instance, 6u);
    EXPECT_NE(Add(capped, {.instance = 1, .confirmed = true}), nullptr);
    // Two other peers fill the places kept for them, which brings the total to 8. Peer 4 then
    // fails on the cap itself, not on a share.
    EXPECT_NE(Add(capped, {.instance = 0, .peer = 2}), nullptr);
    EXPECT_NE(Add(capped, {.instance = 1, .peer = 3}), nullptr);
    EXPECT_EQ(Add(capped, {.instance = 2, .peer = 4}), nullptr);
}

TEST(BACnetStackActiveCOVSubscriptions, ExpiryAndClockChange) {
    Store store;
    Request lasting;
    lasting.process = 1;
    Request early;
    early.process = 2;
    early.expiry = 100;
    Request late;
    late.process = 3;
    late.expiry = 7300;
    for (const Request& r : {lasting, early, late}) {
        ASSERT_NE(Add(store, r), nullptr);
    }
    store.Loop(100);  // expires at 100: still there at 100
    EXPECT_EQ(store.GetCount(), 3u);
    // Removal starts once the time is past the expiry, so the subscription of 100 goes at 101. The
    // one with expiry 0 is untouched by any pass.
    store.Loop(101);
    EXPECT_EQ(store.GetCount(), 2u);

    // A refresh moves the expiry; the old time no longer removes it.
    Request refreshed = late;
    refreshed.expiry = 9000;
    ASSERT_NE(Add(store, refreshed), nullptr);
    // 8000 is later than the old expiry of 7300 and earlier than the new one of 9000. An old
    // expiry left in place would remove the subscription here.
    store.Loop(8000);
    EXPECT_EQ(store.GetCount(), 2u);

    // The clock goes back by an hour and the expiry goes with it, 9000 - 3600 = 5400, so the time
    // left stays the same. An expiry of 0 is not a time and stays 0.
    store.HandleSystemTimeChange(-3600);
    Store::Bucket* bucket = store.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue);
    ASSERT_NE(bucket, nullptr);
    std::vector<std::uint64_t> expiries;
    // Process 1 comes before process 3, hence 0 before 5400 in the comparison.
    for (const auto& [process, record] : *bucket) {
        expiries.push_back(record->GetExpirationTime());
    }
    EXPECT_EQ(expiries, (std::vector<std::uint64_t>{0, 5400}));
    store.Loop(5401);
    EXPECT_EQ(store.GetCount(), 1u);

    // Cancelling the last one leaves no bucket behind after a pass.
    store.CancelSubscription(1, ObjectType::kAnalogInput, 1, Property::kPresentValue, false, false, 0, Peer(1));
    store.Loop(5401);
    // The pointer taken earlier refers to a bucket that is gone by now, so the bucket is looked up
    // again instead of being used through it.
    EXPECT_EQ(store.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue), nullptr);
}

// The listing arrives as encoded octets with the entries one after another. Each Decode tells how
// many octets it used, and that is the step to the next entry.
std::vector<BACnetCOVSubscription> Listed(Store& store, std::uint64_t now, const Store::PropertyReader& reader) {
    BACnetAbstractSyntaxType out;
    EXPECT_TRUE(store.GetActiveCOVSubscriptions(now, &out, reader));
    std::vector<BACnetCOVSubscription> entries;
    const auto& octets = out.GetEncodedBuffer();
    std::uint16_t at = 0;
    while (at < octets.GetLength()) {
        BACnetCOVSubscription entry;
        const std::uint16_t used =
            entry.Decode(octets.GetData() + at, static_cast<std::uint16_t>(octets.GetLength() - at), nullptr);
        // A decoder that used nothing would leave `at` where it is and the loop would not end, so
        // the test fails here and stops.
        if (used == 0) {
            ADD_FAILURE() << "undecodable entry";
            break;
        }
        entries.push_back(entry);
        at = static_cast<std::uint16_t>(at + used);
    }
    return entries;
}

TEST(BACnetStackActiveCOVSubscriptions, ListsActiveSubscriptions) {
    Store store;
    Request withIncrement;
    withIncrement.hasIncrement = true;
    withIncrement.increment = 0.5F;
    withIncrement.expiry = 160;
    Request objectIncrement;
    objectIncrement.instance = 2;
    objectIncrement.confirmed = true;
    Request noObjectIncrement;
    noObjectIncrement.instance = 3;
    // Subscribed on the time of the access event, but to be listed under the event itself; the
    // last entry below checks this.
    Request accessPoint;
    accessPoint.objectType = ObjectType::kAccessPoint;
    accessPoint.property = Property::kAccessEventTime;
    Request expired;
    expired.instance = 4;
    expired.expiry = 50;
    for (const Request& r : {withIncrement, objectIncrement, noObjectIncrement, accessPoint, expired}) {
        ASSERT_NE(Add(store, r), nullptr);
    }
    // Plays the object database. Object 2 alone has a COV_Increment, 1.5, and null is the answer
    // for every other object or property.
    const Store::PropertyReader reader = [](std::uint16_t, std::uint32_t instance,
                                            std::uint32_t property) -> std::unique_ptr<BACnetAbstractSyntaxType> {
        if (instance != 2 || property != Property::kCovIncrement) {
            return nullptr;
        }
        return std::make_unique<BACnetAbstractSyntaxType>(new BACnetPrimitiveREAL(1.5F));
    };
    // At time 100 the subscription that expired at 50 must not be listed. The listing drops it
    // from the store as it goes, so no pass of Loop is needed first.
    const std::vector<BACnetCOVSubscription> entries = Listed(store, 100, reader);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(store.GetCount(), 4u);  // the expired one went on the way

    // The subscription's own increment is listed as it is, and 160 - 100 = 60 remains. The second
    // has none of its own and shows the object's 1.5; its remaining time of 0 means no expiry.
    EXPECT_FLOAT_EQ(entries[0].GetCovIncrement(), 0.5F);
    EXPECT_EQ(entries[0].GetTimeRemaining(), 60u);
    EXPECT_FLOAT_EQ(entries[1].GetCovIncrement(), 1.5F);
    EXPECT_TRUE(entries[1].GetIssueConfirmedNotifications());
    EXPECT_EQ(entries[1].GetTimeRemaining(), 0u);
    // Object 3 has no increment and neither has its subscription. The entry still carries the
    // field, as 0.0, since a reader was there to ask; the access point's entry has no such field.
    ASSERT_TRUE(entries[2].HasCovIncrement());
    EXPECT_FLOAT_EQ(entries[2].GetCovIncrement(), 0.0F);
    EXPECT_FALSE(entries[3].HasCovIncrement());
    EXPECT_EQ(entries[3].GetMonitoredPropertyReference().GetPropertyIdentifier().GetValue(), Property::kAccessEvent);

    // Without a reader no object increment is listed.
    EXPECT_FALSE(Listed(store, 100, nullptr)[1].HasCovIncrement());
}

TEST(BACnetStackActiveCOVSubscriptions, RecipientIdentity) {
    BACnetNetworkParameters routed;
    routed.SetSourceNetwork(5);
    const std::array<std::uint8_t, 2> sadr{0x10, 0x20};
    routed.SetSourceAddress(sadr.data(), 2);
    // A peer with a source network is addressed by that network and its source address, here 5 and
    // two octets.
    const BACnetAddress address = Store::GetRecipientAddress(routed);
    EXPECT_EQ(address.GetNetworkNumber(), 5);
    EXPECT_EQ(address.GetMacAddressLength(), 2);

    // A peer without a source network is on the local one, given as network 0, and its VMAC serves
    // as the address.
    const BACnetAddress direct = Store::GetRecipientAddress(Peer(9));
    EXPECT_EQ(direct.GetNetworkNumber(), 0);
    ASSERT_EQ(direct.GetMacAddressLength(), 6);
    EXPECT_EQ(direct.GetMacAddress()[5], 9);

    EXPECT_TRUE(Store::IsSameRecipient(Peer(1), Peer(1)));
    EXPECT_FALSE(Store::IsSameRecipient(Peer(1), Peer(2)));
    EXPECT_FALSE(Store::IsSameRecipient(Peer(1), routed));
    // The same VMAC seen through two network ports makes two recipients, since a notification has
    // to leave through the port the subscriber is on.
    BACnetNetworkParameters otherPort = Peer(1);
    otherPort.SetNetworkPortInstance(2);
    BACnetNetworkParameters port = Peer(1);
    port.SetNetworkPortInstance(1);
    EXPECT_FALSE(Store::IsSameRecipient(port, otherPort));
}

// A device of one certificate that came back under other VMACs (1, 2 and 3
// gone, 4 now) renews and cancels what it made under them: a renewal moves
// the first to its VMAC and drops the rest, a cancellation drops them all,
// and then it subscribes again. Another certificate's subscription and a
// reachable device of the same certificate are left alone.
TEST(BACnetStackActiveCOVSubscriptions, ASubscriberThatCameBackUnderAnotherAddressIsTheSameSubscriber) {
    // VMACs ending in 1 to 3 count as departed, the rest as reachable. The store asks this about
    // the recorded peers, so the test controls who is gone without any connection.
    const auto gone = [](const BACnetNetworkParameters& record) {
        return record.GetOriginatingVirtualAddress()[5] <= 3;
    };
    // Passes identity and predicate together, as a matching certificate is not enough to take over
    // a subscription: the peer that holds it must be gone too.
    const auto add = [&](Store& store, std::uint8_t peer, std::uint8_t identity, std::uint32_t process = 1) {
        const BACnetPrimitiveREAL value(1.0F);
        return store.AddOrUpdateSubscription(process, ObjectType::kAnalogInput, 1, Property::kPresentValue, true, 0,
                                             nullptr, &value, Peer(peer), false, false, 0, false, 0.0F, nullptr,
                                             Identity(identity), gone);
    };
    const auto cancel = [&](Store& store, std::uint8_t peer, std::uint8_t identity) {
        store.CancelSubscription(1, ObjectType::kAnalogInput, 1, Property::kPresentValue, false, false, 0, Peer(peer),
                                 Identity(identity), gone);
    };
    // Leaves four subscriptions of process 1: three of certificate A under VMACs 1 to 3, and one
    // of certificate B. An ASSERT that fails in here ends the lambda and not the test that called
    // it.
    const auto fill = [&](Store& store) {
        for (std::uint8_t vmac = 1; vmac <= 3; ++vmac) {
            Store::Bucket* bucket = store.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue);
            // Before the first subscription there is no bucket, so null counts as size 0.
            const std::size_t before = bucket == nullptr ? 0 : bucket->size();
            // Added while each VMAC was reachable: no predicate yet.
            const BACnetPrimitiveREAL value(1.0F);
            ASSERT_NE(
                store.AddOrUpdateSubscription(1, ObjectType::kAnalogInput, 1, Property::kPresentValue, true, 0, nullptr,
                                              &value, Peer(vmac), false, false, 0, false, 0.0F, nullptr, Identity(0xA)),
                nullptr);
            // Growth by one each round shows that the same certificate under a new VMAC is not
            // merged while no predicate says that the old one is gone.
            ASSERT_EQ(store.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue)->size(), before + 1);
        }
        ASSERT_NE(add(store, 9, 0xB), nullptr);
        ASSERT_EQ(store.GetCount(), 4u);
    };

    Store cancelled;
    fill(cancelled);
    // Process 2 matches none of the three, so nothing is taken over, and they count against
    // certificate A even though their peers have left.
    ASSERT_EQ(add(cancelled, 5, 0xA, 2), nullptr) << "the certificate holds its share";
    // Peer 4 has no subscription of its own under this VMAC. The three are found by certificate
    // and absence, and dropping them also frees the share, so the next add succeeds.
    cancel(cancelled, 4, 0xA);
    EXPECT_EQ(cancelled.GetCount(), 1u) << "the three are one subscriber's";
    EXPECT_NE(add(cancelled, 4, 0xA), nullptr) << "which subscribes again";
    EXPECT_EQ(cancelled.GetCount(), 2u);

    Store renewed;
    fill(renewed);
    const BACnetStackCOVSubscription* moved = add(renewed, 4, 0xA);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetNetworkParameters().GetOriginatingVirtualAddress()[5], 4) << "moved to the VMAC it has now";
    // One of the three moved and two were dropped; with certificate B's that makes 2.
    EXPECT_EQ(renewed.GetCount(), 2u);

    // Two reachable devices of one certificate are two subscribers; one of
    // another certificate never takes a departed subscription.
    Store apart;
    ASSERT_NE(add(apart, 4, 0xA), nullptr);
    ASSERT_NE(add(apart, 5, 0xA), nullptr);
    // Peer 1 counts as gone, so its subscription could be taken over, but its certificate C
    // matches nobody else here. Neither the add nor the cancellation by certificate D may touch
    // it.
    ASSERT_NE(add(apart, 1, 0xC), nullptr);
    ASSERT_NE(add(apart, 6, 0xD), nullptr);
    EXPECT_EQ(apart.GetCount(), 4u);
    cancel(apart, 6, 0xD);
    // Peer 4 has the same certificate and the same process, but it is reachable, so cancelling for
    // peer 5 leaves it in place.
    cancel(apart, 5, 0xA);
    ASSERT_EQ(apart.GetCount(), 2u);
    const Store::Bucket& left = *apart.GetSubscriptions(ObjectType::kAnalogInput, 1, Property::kPresentValue);
    std::vector<std::uint8_t> vmacs;
    for (const auto& [process, record] : left) {
        vmacs.push_back(record->GetNetworkParameters().GetOriginatingVirtualAddress()[5]);
    }
    // The records left share one process number and come out in the order they were added: peer 4
    // first, then the departed peer 1.
    EXPECT_EQ(vmacs, (std::vector<std::uint8_t>{4, 1}));
}

}  // namespace
}  // namespace ZyrBACnetStack
