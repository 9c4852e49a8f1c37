/*
 * Drives the store of COV-multiple subscriptions from the outside: references are added under a
 * subscriber's context, changed values are fed in, and the contexts that come back are checked. A
 * change travels from CheckForChangeOfValue into the notification queue of the context, and the
 * context is handed out either by that same call or later by Loop once its delay is over. The
 * store does not send, so the tests play the sender and clear a queue themselves before feeding
 * the next value. Helpers turn small structs of defaults into store calls, and the tests build
 * their own stores, so no state passes between them.
 */
#include "stack/db/BACnetStackActiveCOVMultipleSubscriptions.h"

#include "stack/datatypes/BACnetCOVMultipleSubscription.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;
using Store = BACnetStackActiveCOVMultipleSubscriptions;

// Peers made here differ in nothing but the last octet of the VMAC, so two calls with the same
// number name the same address and two numbers name two subscribers.
BACnetNetworkParameters Peer(std::uint8_t last) {
    BACnetNetworkParameters peer;
    peer.SetNetworkType(BACnetStackNetworkType::kSC);
    const std::array<std::uint8_t, 6> vmac{0x02, 0, 0, 0, 0, last};
    peer.SetOriginatingVirtualAddress(vmac.data(), 6);
    return peer;
}

// The defaults describe a complete, acceptable reference, so a test names just the fields it is
// about. Process, peer, object, property and index say which reference is meant; the increment and
// the time-stamp flag are settings that a second Add with the same identity replaces.
struct Reference {
    std::uint32_t process = 1;
    std::uint8_t peer = 1;
    // An absolute time on the same clock as the `now` given to Loop, not a duration. 0 stands for
    // no expiry, as LifetimesAndTheListing shows.
    std::uint64_t expiry = 0;
    std::uint32_t delay = 0;
    std::uint16_t objectType = ObjectType::kAnalogValue;
    std::uint32_t instance = 1;
    std::uint32_t property = Property::kPresentValue;
    bool usesIndex = false;
    std::uint32_t index = 0;
    bool hasIncrement = false;
    float increment = 0.0F;
    bool timestamped = false;
    // The certificate identity of the peer it came through; 0 for none.
    std::uint8_t identity = 0;
};

// The given octet comes first and the other 31 are zero, so different numbers give different
// identities. 0 gives the default-constructed identity, which stands for a peer without a
// certificate.
BACnetStackPeerIdentity Identity(std::uint8_t octet) {
    const std::array<std::uint8_t, 32> octets{octet};
    return octet == 0 ? BACnetStackPeerIdentity() : BACnetStackPeerIdentity(octets.data(), 32);
}

// The fixed `false` is part of the key of the context, so a lookup or cancellation of something
// added here must pass `false` as well. The result is false when a limit refuses the reference,
// and true for a new one as well as for an update.
bool Add(Store& store, const Reference& r) {
    return store.AddOrUpdateSubscription(r.process, Peer(r.peer), false, r.expiry, r.delay, r.objectType, r.instance,
                                         r.property, r.usesIndex, r.index, r.hasIncrement, r.increment, r.timestamped,
                                         Identity(r.identity));
}

// The REAL is allocated with new because the holder takes ownership of it; nothing else may delete
// it.
BACnetAbstractSyntaxType Real(float value) {
    BACnetAbstractSyntaxType held;
    held.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(value));
    return held;
}

// The contexts to send after Present_Value of Analog Value 1 became `value`.
Store::ContextList Changed(Store& store, float value, std::uint64_t now = 100) {
    // A context is in this list only if it is to be sent now. A change that has to wait leaves the
    // list empty and shows in the queue of its context instead. No increment of the object is
    // passed, so only the reference's own increment can hold a change back.
    Store::ContextList out;
    const BACnetAbstractSyntaxType held = Real(value);
    store.CheckForChangeOfValue(&held, now, now, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, &out,
                                nullptr);
    return out;
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, TenReferencesWatchOneProperty) {
    Store store;
    // A separate address for each process keeps every subscriber at one reference; from a single
    // address the share per subscriber would refuse the requests before the property is full.
    const auto peer = [](std::uint32_t process) { return static_cast<std::uint8_t>(process); };
    for (std::uint32_t process = 1; process <= Store::kMaxPerProperty; ++process) {
        ASSERT_TRUE(Add(store, {.process = process, .peer = peer(process)}));
    }
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Add(store, {.process = 11, .peer = 11}));
    EXPECT_TRUE(log.Contains("reached max number of COV-multiple subscriptions for this object and property"));
    // The same reference again is an update, and another property is free.
    EXPECT_TRUE(Add(store, {.process = 1, .peer = 1, .hasIncrement = true, .increment = 1.0F}));
    // Subscriber 11, just refused on Present_Value, is accepted on Status_Flags: the limit belongs
    // to the property and not to the subscriber. Ten references on the first property and this one
    // make the 11 counted next.
    EXPECT_TRUE(Add(store, {.process = 11, .peer = 11, .property = Property::kStatusFlags}));
    EXPECT_EQ(store.GetCOVReferenceCount(), 11u);

    // Elements 1 and 2 of one array property count as two.
    Store arrays;
    // Five subscribers times two elements make the ten references that fill the property.
    for (std::uint32_t process = 1; process <= 5; ++process) {
        for (const std::uint32_t index : {1U, 2U}) {
            ASSERT_TRUE(Add(arrays, {.process = process,
                                     .peer = peer(process),
                                     .property = Property::kPriorityArray,
                                     .usesIndex = true,
                                     .index = index}));
        }
    }
    // Nobody watches element 3 yet, and still it is refused: the limit is counted over the whole
    // array property, whatever the index.
    EXPECT_FALSE(
        Add(arrays, {.process = 6, .peer = 6, .property = Property::kPriorityArray, .usesIndex = true, .index = 3}));
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, TheDeviceHoldsAtMostItsMaximumOfReferences) {
    Store store;
    ASSERT_EQ(store.GetMaxCOVReferences(), Store::kMaxCOVReferences);
    // Four subscribers, one reference per object: max - 1, then max.
    for (std::uint32_t instance = 1; instance < Store::kMaxCOVReferences; ++instance) {
        ASSERT_TRUE(Add(store, {.peer = static_cast<std::uint8_t>(1 + instance % 4), .instance = instance}));
    }
    // Instance 1 already belongs to process 1 of peer 2, so process 2 of peer 1 is a new reference
    // and takes the last place.
    EXPECT_TRUE(Add(store, {.process = 2, .instance = 1}));
    EXPECT_EQ(store.GetCOVReferenceCount(), Store::kMaxCOVReferences);
    // max + 1 is refused, also from another subscriber; an update is not.
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Add(store, {.instance = Store::kMaxCOVReferences}));
    EXPECT_FALSE(Add(store, {.process = 3, .instance = 1}));
    EXPECT_TRUE(log.Contains("ActiveCOVMultipleSubscriptions is full, cannot add a new subscription"));
    // This is the reference the loop made for instance 1, at peer 2. Being an update it needs no
    // free place, and the count stays as it was.
    EXPECT_TRUE(Add(store, {.peer = 2, .instance = 1, .timestamped = true}));
    EXPECT_EQ(store.GetCOVReferenceCount(), Store::kMaxCOVReferences);

    // The lowered maximum is there to be undone: RemoveAll drops the contexts and also puts the
    // maximum back to its default, so a caller that wants another maximum has to set it again
    // afterwards.
    store.SetMaxCOVReferences(1);
    store.RemoveAll();
    EXPECT_EQ(store.GetMaxCOVReferences(), Store::kMaxCOVReferences);
    EXPECT_TRUE(store.GetContexts().empty());
}

// One subscriber, by its address over all its contexts or by the peer
// identity it came through, takes kMaxPerSubscriber of a property's
// references and leaves the rest and a quarter of the maximum to the others;
// an update at its share still works.
TEST(BACnetStackActiveCOVMultipleSubscriptions, OneSubscriberLeavesRoomForAnother) {
    for (const bool byIdentity : {false, true}) {
        SCOPED_TRACE(byIdentity ? "one identity under many addresses" : "one address, many processes");
        Store store;
        // The n-th request of the one greedy subscriber. The process differs each time, so no
        // request is an update of an earlier one; what stays the same is the address in the first
        // pass and the identity in the second.
        const auto taker = [&](std::uint32_t n) {
            return Reference{.process = n,
                             .peer = static_cast<std::uint8_t>(byIdentity ? n : 1),
                             .identity = static_cast<std::uint8_t>(byIdentity ? 1 : 0)};
        };
        std::uint32_t taken = 0;
        ZyrTest::StackLogCapture log;
        // The loop goes on after a refusal, so `taken` counts what was accepted out of a full
        // property's worth of requests and does not depend on where the refusals begin.
        for (std::uint32_t n = 1; n <= Store::kMaxPerProperty; ++n) {
            taken += Add(store, taker(n)) ? 1U : 0U;
        }
        EXPECT_EQ(taken, Store::kMaxPerSubscriber);
        EXPECT_TRUE(log.Contains("the subscriber holds its share of the COV-multiple subscriptions"));
        // Request 2 was among those accepted, so sending it again with another setting updates it
        // although the subscriber has no room for anything new.
        Reference update = taker(2);
        update.timestamped = true;
        EXPECT_TRUE(Add(store, update));
        // One newcomer has a different identity and the other has none. Neither may be counted
        // towards the share of the first subscriber.
        EXPECT_TRUE(Add(store, {.process = 1, .peer = 50, .identity = 2}));
        EXPECT_TRUE(Add(store, {.process = 1, .peer = 51}));
    }

    // The maximum: 8 leaves 2 to the others.
    Store capped;
    capped.SetMaxCOVReferences(8);
    std::uint32_t instance = 0;
    // Each request names another object, so the limit per property cannot end the loop; the share
    // of the maximum does. Instances 0 to 5 are accepted and 6 is refused, which leaves `instance`
    // at 8 - 2 = 6.
    while (Add(capped, {.instance = instance})) {
        ++instance;
    }
    EXPECT_EQ(instance, 6u);
    EXPECT_TRUE(Add(capped, {.instance = 1, .timestamped = true}));
    // Peers 2 and 3 take the two places kept free, the seventh and the eighth. Peer 4 holds
    // nothing yet and is refused all the same, because now the maximum itself is reached.
    EXPECT_TRUE(Add(capped, {.peer = 2, .instance = 0}));
    EXPECT_TRUE(Add(capped, {.peer = 3, .instance = 0}));
    EXPECT_FALSE(Add(capped, {.peer = 4, .instance = 0}));
}

// However many changes arrive before the delay ends, a reference keeps at
// most kMaxQueuedChangesPerReference of them, the latest last.
TEST(BACnetStackActiveCOVMultipleSubscriptions, TheQueueKeepsTheLatestChangesOnly) {
    Store store;
    for (std::uint8_t peer = 1; peer <= 10; ++peer) {
        ASSERT_TRUE(Add(store, {.peer = peer, .delay = 5, .timestamped = true}));
    }
    // Far more changes than a queue may keep. They run from 1 to 1000, whole numbers that a float
    // holds exactly, so the comparisons below are exact too.
    constexpr std::uint32_t kUpdates = 1000;
    for (std::uint32_t n = 1; n <= kUpdates; ++n) {
        // The clock stands still at 100 and the delay is 5, so nothing falls due and every change
        // goes into the queues of all ten contexts.
        EXPECT_TRUE(Changed(store, static_cast<float>(n), 100).empty());
    }
    for (const auto& [key, context] : store.GetContexts()) {
        BACnetStackCOVNotificationQueue& queue = context->GetNotificationQueue();
        ASSERT_EQ(queue.GetCount(), BACnetStackCOVMultipleContextValue::kMaxQueuedChangesPerReference);
        // One object is watched, so the first entry of the map holds all the changes of this
        // context, oldest first.
        const auto& changes = queue.GetObjects().begin()->second;
        const BACnetAbstractSyntaxType latest = Real(static_cast<float>(kUpdates));
        EXPECT_TRUE(changes.back()->GetValue()->IsEqual(&latest));
        const BACnetAbstractSyntaxType before = Real(static_cast<float>(kUpdates - 1));
        // The value before the last must be 999. That shows the queue drops from its old end,
        // rather than keeping the early changes and overwriting the last one. The index needs a
        // queue that keeps at least two changes.
        EXPECT_TRUE(changes[changes.size() - 2]->GetValue()->IsEqual(&before));
    }
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, ChangesAreSentAtOnceOrAfterTheDelay) {
    Store store;
    // Two processes of one address have two contexts, so the same change can wait in one and leave
    // at once from the other.
    ASSERT_TRUE(Add(store, {.process = 1, .delay = 5, .timestamped = true}));
    ASSERT_TRUE(Add(store, {.process = 2}));
    // The first test of a reference without a reported value is a change:
    // the plain one is sent at once, the time-stamped one waits.
    Store::ContextList now = Changed(store, 20.0F, 100);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].context, store.GetContext(2, Peer(1), false));
    EXPECT_EQ(now[0].key->GetProcessIdentifier(), 2u);
    // Sending empties the queue of what was sent.
    now[0].context->GetNotificationQueue().Clear();
    BACnetStackCOVMultipleContextValue* stamped = store.GetContext(1, Peer(1), false);
    ASSERT_NE(stamped, nullptr);
    // The deadline is the time of the first queued change plus the delay: 100 + 5 = 105.
    EXPECT_EQ(stamped->GetNotificationQueue().GetNotificationDeadline(), 105u);
    // A second change joins the queued one.
    now = Changed(store, 21.0F, 102);
    // The plain context comes back alone again. The time-stamped one still waits, now with the
    // changes of 100 and of 102 in its queue.
    ASSERT_EQ(now.size(), 1u);
    now[0].context->GetNotificationQueue().Clear();
    EXPECT_EQ(stamped->GetNotificationQueue().GetCount(), 2u);
    EXPECT_EQ(stamped->GetNotificationQueue().GetLastChangeTime(), 102u);

    Store::ContextList due;
    // A queue is due once its deadline has passed, not when it is reached: nothing at 105, the
    // context at 106. The change at 102 did not restart the delay; otherwise the deadline would be
    // 107 and the pass at 106 would return nothing.
    store.Loop(105, &due);
    EXPECT_TRUE(due.empty());
    store.Loop(106, &due);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].context, stamped);
    EXPECT_EQ(due[0].key->GetProcessIdentifier(), 1u);
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, AnIncrementHoldsBackSmallChanges) {
    Store store;
    ASSERT_TRUE(Add(store, {.hasIncrement = true, .increment = 0.5F}));
    // The first value is reported because there is none to compare with. Then 20.3 is 0.3 away
    // from 20.0 and held back, while 20.6 is 0.6 away and sent. Measured from the last value seen,
    // 20.3, it would be 0.3 again, and a slow drift would never be reported.
    EXPECT_EQ(Changed(store, 20.0F).size(), 1u);
    EXPECT_TRUE(Changed(store, 20.3F).empty());
    EXPECT_EQ(Changed(store, 20.6F).size(), 1u);
    // 20.6 is the last reported value now.
    EXPECT_TRUE(Changed(store, 20.9F).empty());
    const BACnetStackCOVMultipleContextValueCOVReference* reference =
        store.GetContext(1, Peer(1), false)
            ->GetCOVReference(ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0);
    ASSERT_NE(reference, nullptr);
    // The reference must still hold 20.6 and not 20.9: a change that is held back may not move the
    // value that later ones are measured from.
    const BACnetAbstractSyntaxType expected = Real(20.6F);
    EXPECT_TRUE(reference->GetValue()->IsEqual(&expected));

    // The same without an increment of its own takes the object's.
    Store plain;
    ASSERT_TRUE(Add(plain, {}));
    const double objectIncrement = 1.0;
    Store::ContextList out;
    // `out` is not emptied between the calls, so it collects over all three values. 20.0 is the
    // first value, 20.5 is half an increment away, and 21.0 is exactly one increment away, which
    // is enough: two entries.
    for (const float value : {20.0F, 20.5F, 21.0F}) {
        const BACnetAbstractSyntaxType held = Real(value);
        plain.CheckForChangeOfValue(&held, 100, 100, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0,
                                    &out, &objectIncrement);
    }
    EXPECT_EQ(out.size(), 2u);
}

// With and without an increment: a move into or out of NaN is a change,
// NaN to NaN none.
TEST(BACnetStackActiveCOVMultipleSubscriptions, NotANumberChangesOnlyIntoOrOutOf) {
    // Every ordered comparison with NaN is false, and NaN is not even equal to itself. A bare test
    // of the difference would miss a move into NaN, and a bare test for inequality would report
    // NaN again and again.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float from;
        float to;
        bool changed;
    } cases[] = {{20.0F, nan, true}, {nan, 20.0F, true}, {nan, nan, false}};
    for (const bool hasIncrement : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (hasIncrement ? " by 1" : ""));
            // A new store for every case, so that `from` is the first value of its reference and
            // becomes the reported one that `to` is compared with.
            Store store;
            ASSERT_TRUE(Add(store, {.hasIncrement = hasIncrement, .increment = 1.0F}));
            ASSERT_EQ(Changed(store, c.from).size(), 1u) << "the first value is always reported";
            EXPECT_EQ(Changed(store, c.to).size(), c.changed ? 1u : 0u);
        }
    }
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, AConstructedValueIsNeverAChange) {
    Store store;
    ASSERT_TRUE(Add(store, {.property = Property::kEventTimeStamps, .usesIndex = true, .index = 1}));
    // The value handed in is a plain REAL, so the refusal has to come from the type of the
    // property and not from the value. Without it this first value would count as a change and
    // `out` would hold a context.
    const BACnetAbstractSyntaxType held = Real(1.0F);
    Store::ContextList out;
    ZyrTest::StackLogCapture log;
    store.CheckForChangeOfValue(&held, 100, 100, ObjectType::kAnalogValue, 1, Property::kEventTimeStamps, true, 1, &out,
                                nullptr);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.Contains("datatype is not a primitive type"));
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, LifetimesAndTheListing) {
    Store store;
    // Process 1 gets a context without expiry. The two references of process 2 share one context,
    // with one expiry time for both.
    ASSERT_TRUE(Add(store, {.process = 1, .expiry = 0, .delay = 3}));
    ASSERT_TRUE(Add(store, {.process = 2, .expiry = 160}));
    ASSERT_TRUE(Add(store, {.process = 2, .expiry = 160, .instance = 2, .timestamped = true}));

    BACnetAbstractSyntaxType listed;
    ASSERT_TRUE(store.BuildActiveCOVMultipleSubscriptionsProperty(100, &listed));
    // One entry per context, not per reference: three references were added and two entries are
    // listed.
    ASSERT_EQ(listed.GetNumberOfObjects(), 2u);
    const auto* never = dynamic_cast<const BACnetCOVMultipleSubscription*>(listed.GetObjectAtOffset(0));
    const auto* ending = dynamic_cast<const BACnetCOVMultipleSubscription*>(listed.GetObjectAtOffset(1));
    ASSERT_NE(never, nullptr);
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(never->GetRecipient().GetProcessIdentifier(), 1u);
    // No expiry is listed as a remaining time of 0. For the other context it is the expiry less
    // the time given, 160 - 100 = 60.
    EXPECT_EQ(never->GetTimeRemaining(), 0u);
    EXPECT_EQ(never->GetMaxNotificationDelay(), 3u);
    EXPECT_EQ(ending->GetTimeRemaining(), 60u);
    ASSERT_EQ(ending->GetNumberOfSpecifications(), 2u);
    EXPECT_EQ(ending->GetSpecification(1)->GetMonitoredObjectIdentifier().GetObjectInstance(), 2u);

    // A clock change moves the lifetime; one moved before the epoch keeps a
    // lifetime and expires.
    store.HandleSystemTimeChange(-1000);
    // 160 - 1000 lies below zero and is held at 1. It may not become 0, since that would turn a
    // subscription about to end into one without an end. For the same reason the 0 of process 1 is
    // not shifted.
    EXPECT_EQ(store.GetContext(2, Peer(1), false)->GetExpirationTime(), 1u);
    EXPECT_EQ(store.GetContext(1, Peer(1), false)->GetExpirationTime(), 0u);
    Store::ContextList due;
    store.Loop(100, &due);
    EXPECT_EQ(store.GetContext(2, Peer(1), false), nullptr);
    ASSERT_NE(store.GetContext(1, Peer(1), false), nullptr);
    // The latest time the clock can express. A context without expiry has to outlast even this, so
    // 0 may not be compared as if it were a time long past.
    store.Loop(~std::uint64_t{0}, &due);
    EXPECT_NE(store.GetContext(1, Peer(1), false), nullptr);

    BACnetAbstractSyntaxType none;
    Store empty;
    // With no subscriptions the listing still succeeds and gives a valid value with no entries, so
    // a caller can tell an empty list from a failure.
    EXPECT_TRUE(empty.BuildActiveCOVMultipleSubscriptionsProperty(100, &none));
    EXPECT_TRUE(none.IsValid());
    EXPECT_EQ(none.GetNumberOfObjects(), 0u);
}

TEST(BACnetStackActiveCOVMultipleSubscriptions, SubscribersAreToldApartByTheirRecords) {
    Store store;
    // These peers have no VMAC, so the connection string is all that tells them apart. Its length
    // is passed as one octet, which limits the text to 255 characters.
    const auto uri = [](const std::string& text) {
        BACnetNetworkParameters peer;
        peer.SetNetworkType(BACnetStackNetworkType::kSC);
        peer.SetConnectionString(reinterpret_cast<const std::uint8_t*>(text.data()),
                                 static_cast<std::uint8_t>(text.size()));
        return peer;
    };
    const BACnetNetworkParameters first = uri("wss://first.example:4443");
    const BACnetNetworkParameters second = uri("wss://second.example:4443");
    ZyrTest::StackLogCapture log;
    // Process number, object and property are the same for both subscribers, so a second context
    // can come from nothing but the different connection strings.
    ASSERT_TRUE(store.AddOrUpdateSubscription(7, first, true, 0, 0, ObjectType::kAnalogValue, 1,
                                              Property::kPresentValue, false, 0, false, 0.0F, false));
    ASSERT_TRUE(store.AddOrUpdateSubscription(7, second, true, 0, 0, ObjectType::kAnalogValue, 1,
                                              Property::kPresentValue, false, 0, false, 0.0F, false));
    EXPECT_FALSE(log.Contains("Error"));
    EXPECT_EQ(store.GetContexts().size(), 2u);
    EXPECT_NE(store.GetContext(7, first, true), store.GetContext(7, second, true));
    // The same process and address with the other flag finds nothing, because the flag is part of
    // the key.
    EXPECT_EQ(store.GetContext(7, first, false), nullptr);

    // Cancelling the last reference removes the context; cancelling the
    // context removes it whole.
    store.CancelCovReference(7, first, true, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0);
    // The context held a single reference, so cancelling that reference leaves it empty and it
    // goes as well. An empty context would otherwise stay in the listing.
    EXPECT_EQ(store.GetContext(7, first, true), nullptr);
    store.CancelSubscription(7, second, true);
    EXPECT_TRUE(store.GetContexts().empty());
}

// Each data link's subscriber is keyed by the address its notifications go
// to, without a line in the log, and the listing follows the key: network
// number, address length, address octets. They are added in the opposite
// order.
TEST(BACnetStackActiveCOVMultipleSubcriptions, EveryAddressFormKeysItsContext) {
    const auto octets = [](const std::string& hex) { return ZyrTest::FromHex(hex); };
    const auto record = [](std::uint8_t networkType, const ZyrTest::Octets& connection) {
        BACnetNetworkParameters peer;
        peer.SetNetworkType(networkType);
        peer.SetConnectionString(connection.data(), static_cast<std::uint8_t>(connection.size()));
        return peer;
    };
    const std::string uri = "wss://first.example:4443";
    const ZyrTest::Octets uriOctets(uri.begin(), uri.end());
    const ZyrTest::Octets bip = octets("C0 A8 01 0A BA C0");
    const ZyrTest::Octets vmac1 = octets("02 00 00 00 00 01");
    const ZyrTest::Octets vmac2 = octets("02 00 00 00 00 02");

    // The MS/TP peer has no address besides its connection octets, so the single octet 05 becomes
    // its key.
    BACnetNetworkParameters mstp = record(BACnetStackNetworkType::kMSTP, octets("05"));
    BACnetNetworkParameters ip = record(BACnetStackNetworkType::kIPv4, bip);
    ip.SetMacAddress(bip.data(), 6);
    // Through the hub's connection, and through the hub function.
    BACnetNetworkParameters sc = record(BACnetStackNetworkType::kSC, uriOctets);
    sc.SetOriginatingVirtualAddress(vmac1.data(), 6);
    BACnetNetworkParameters hubbed = record(BACnetStackNetworkType::kSC, uriOctets);
    hubbed.SetMacAddress(vmac2.data(), 6);
    hubbed.SetOriginatingVirtualAddress(vmac2.data(), 6);
    hubbed.SetSourceAddress(vmac2.data(), 6);
    // Known by its connection alone.
    BACnetNetworkParameters connection = record(BACnetStackNetworkType::kSC, uriOctets);
    // The connection belongs to the router here. The device behind it is named by source network 5
    // and source address 07, and those make the key; the router's own octets do not appear in the
    // listing.
    BACnetNetworkParameters routed = record(BACnetStackNetworkType::kIPv4, octets("C0 A8 01 01 BA C0"));
    routed.SetSourceNetwork(5);
    routed.SetSourceAddress(octets("07").data(), 1);

    const std::vector<const BACnetNetworkParameters*> added{&routed, &connection, &ip, &hubbed, &sc, &mstp};
    // BACnetAddress of each as listed (network number, MAC), in key order.
    const std::vector<std::string> listed{
        "21 00 61 05",
        "21 00 65 06 02 00 00 00 00 01",
        "21 00 65 06 02 00 00 00 00 02",
        "21 00 65 06 C0 A8 01 0A BA C0",
        "21 00 65 18 " + ZyrTest::Hex(uriOctets),
        "21 05 61 07",
    };
    Store store;
    ZyrTest::StackLogCapture log;
    for (const BACnetNetworkParameters* subscriber : added) {
        ASSERT_TRUE(store.AddOrUpdateSubscription(7, *subscriber, false, 0, 0, ObjectType::kAnalogValue, 1,
                                                  Property::kPresentValue, false, 0, false, 0.0F, false));
    }
    EXPECT_EQ(log.Text(), "");
    BACnetAbstractSyntaxType listing;
    ASSERT_TRUE(store.BuildActiveCOVMultipleSubscriptionsProperty(100, &listing));
    ASSERT_EQ(listing.GetNumberOfObjects(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto* entry = dynamic_cast<const BACnetCOVMultipleSubscription*>(listing.GetObjectAtOffset(i));
        ASSERT_NE(entry, nullptr);
        // The entries differ in the address alone. Everything after it follows from the identical
        // calls above: process 7, no confirmation, no lifetime, no delay, and Present_Value of
        // Analog Value 1 without a time stamp.
        EXPECT_EQ(ZyrTest::EncodeValue(*entry).hex, "0E 0E 1E " + listed[i] +
                                                        " 1F 0F 19 07 0F 19 00 29 00 39 00 4E 0C 00 80 00 01 "
                                                        "1E 0E 09 55 0F 29 00 1F 4F")
            << "entry " << i;
    }

    // A key without an address is refused as no more than a note.
    const std::string refused = ZyrTest::CaptureStackLog([] {
        // A length of 6 is claimed for an address that is null. The key must not keep that length,
        // or a comparison of keys would read octets that do not exist.
        const BACnetStackCOVMultipleContextKey key(7, 0, nullptr, 6, false);
        EXPECT_EQ(key.GetAddress(), nullptr);
        EXPECT_EQ(key.GetAddressLength(), 0u);
    });
    EXPECT_TRUE(ZyrTest::Contains(refused, "FYI: "));
    EXPECT_FALSE(ZyrTest::Contains(refused, "Error"));
}

// A subscriber of one certificate that came back under another VMAC (1 and
// 2 gone, 4 now) is given the first context it made under them, moved to
// its VMAC, and the rest are dropped; a reachable device of the same
// certificate and another certificate keep theirs.
TEST(BACnetStackActiveCOVMultipleSubscriptions, ASubscriberThatCameBackAdoptsItsContexts) {
    Store store;
    // Peers 1 and 2 share certificate A and count as gone. Peer 5 has the same certificate but is
    // reachable, and peer 3 is gone but has certificate B. The two different expiry times show
    // afterwards which context was adopted.
    for (const Reference& r : {Reference{.peer = 1, .expiry = 500, .identity = 0xA},
                               Reference{.peer = 2, .expiry = 600, .instance = 2, .identity = 0xA},
                               Reference{.peer = 5, .identity = 0xA}, Reference{.peer = 3, .identity = 0xB}}) {
        ASSERT_TRUE(Add(store, r));
    }
    // Stands in for the check of whether a peer can still be reached. It reads the sixth octet of
    // the VMAC, so it works just for records that have one, as all those from Peer do.
    const auto gone = [](const BACnetNetworkParameters& record) {
        return record.GetOriginatingVirtualAddress()[5] <= 3;
    };
    store.AdoptDeparted(1, Peer(4), false, Identity(0xA), gone);
    ASSERT_EQ(store.GetContexts().size(), 3u);
    const BACnetStackCOVMultipleContextValue* adopted = store.GetContext(1, Peer(4), false);
    ASSERT_NE(adopted, nullptr);
    // 500 is the expiry of peer 1's context, so the first one moved with its settings intact; 600
    // would mean that peer 2's had been taken. Four contexts less the one dropped leaves three.
    EXPECT_EQ(adopted->GetExpirationTime(), 500u);
    EXPECT_EQ(store.GetContext(1, Peer(1), false), nullptr);
    EXPECT_EQ(store.GetContext(1, Peer(2), false), nullptr);
    EXPECT_NE(store.GetContext(1, Peer(5), false), nullptr);
    EXPECT_NE(store.GetContext(1, Peer(3), false), nullptr);
    // Once it has a context of its own, there is nothing more to adopt.
    store.AdoptDeparted(1, Peer(4), false, Identity(0xA), gone);
    EXPECT_EQ(store.GetContexts().size(), 3u);
    // The moved context has to be found under its new address by an ordinary cancellation. Those
    // of peers 5 and 3 remain.
    store.CancelSubscription(1, Peer(4), false);
    EXPECT_EQ(store.GetContexts().size(), 2u);
}

}  // namespace
}  // namespace ZyrBACnetStack
