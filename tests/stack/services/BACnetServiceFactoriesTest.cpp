/*
 * Checks the factories that create service requests and acknowledgements from a choice number or
 * copy them from an existing object, and the tables of service names. Fake bodies with a chosen
 * number and fixed octets show which choices can be copied; real classes show that creation and
 * copying give the right type. The factories return raw pointers that the caller owns, so the
 * tests hold each result in a unique_ptr or expect null.
 */
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FakeConfirmedRequest;
using ZyrTest::FakeServiceAck;
using ZyrTest::FakeUnconfirmedRequest;
using ZyrTest::FromHex;

TEST(BACnetServiceFactories, GetAlarmSummaryHasNoRequestAndSaysSo) {
    // Both choices give null, but only 3 does so because the service has no parameters; the
    // message must not appear for 4.
    for (const std::uint32_t choice : {3u, 4u}) {
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(choice), nullptr);
        EXPECT_EQ(log.Contains("no parameters for getAlarmSummary service, no request created"), choice == 3);
    }
    // A source with that choice is turned down for the same reason, so copying gives the same
    // message as creating.
    const FakeConfirmedRequest getAlarmSummary(3, {}, false);
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(&getAlarmSummary), nullptr);
    EXPECT_TRUE(log.Contains("no parameters for getAlarmSummary service"));
}

TEST(BACnetServiceFactories, CopiesAreByClassAndChoice) {
    // The second value lets the fake supply its own copy. 40 is then copied, though the same
    // choice without it is not, and likewise 15 among the unconfirmed ones, so a source that can
    // copy itself does not depend on its number. 21 is a real service and still not copied by
    // number. Acknowledgements have no such switch, and their second value is not used.
    struct Case {
        std::uint32_t choice;
        bool useClone;
        bool copied;
    } confirmed[] = {{12, false, true}, {31, false, true}, {13, false, false}, {21, false, false},
                     {32, false, false}, {40, false, false}, {40, true, true}},
      unconfirmed[] = {{0, false, true}, {14, false, true}, {10, false, false}, {12, false, false},
                       {15, false, false}, {15, true, true}},
      acks[] = {{6, false, true}, {12, false, true}, {29, false, true}, {15, false, false}, {33, false, false}};
    for (const Case& c : confirmed) {
        // The choice in the trace tells which row failed; 40 and 15 occur twice in their tables
        // and are told apart by the expected result.
        SCOPED_TRACE(c.choice);
        const FakeConfirmedRequest source(c.choice, FromHex("0C 01"), c.useClone);
        const std::unique_ptr<BACnetConfirmedServiceRequest> copy(
            BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(&source));
        EXPECT_EQ(copy != nullptr, c.copied);
        if (copy != nullptr) {
            // A new object with equal contents, not the source handed back, which would be deleted
            // twice.
            EXPECT_NE(copy.get(), &source);
            EXPECT_TRUE(copy->IsEqual(&source));
        }
    }
    for (const Case& c : unconfirmed) {
        SCOPED_TRACE(c.choice);
        const FakeUnconfirmedRequest source(c.choice, FromHex("0C 01"), c.useClone);
        const std::unique_ptr<BACnetUnconfirmedServiceRequest> copy(BACnetUnconfirmedRequestFactory(&source));
        EXPECT_EQ(copy != nullptr, c.copied);
    }
    for (const Case& c : acks) {
        SCOPED_TRACE(c.choice);
        const FakeServiceAck source(c.choice, FromHex("0C 01"));
        const std::unique_ptr<BACnetConfirmedServiceACK> copy(BACnetConfirmedServiceACK::CopyServiceACK(&source));
        EXPECT_EQ(copy != nullptr, c.copied);
    }

    // Nothing that is not valid is copied, whatever its choice.
    const FakeConfirmedRequest notValid;
    EXPECT_EQ(BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(&notValid), nullptr);
    const FakeUnconfirmedRequest notValidUnconfirmed;
    EXPECT_EQ(BACnetUnconfirmedRequestFactory(&notValidUnconfirmed), nullptr);
    const FakeServiceAck notValidAck;
    EXPECT_EQ(BACnetConfirmedServiceACK::CopyServiceACK(&notValidAck), nullptr);
    EXPECT_EQ(BACnetConfirmedServiceACK::CopyServiceACK(nullptr), nullptr);
}

// The services that have their classes get them, empty and not valid; a copy
// is of the source's class.
TEST(BACnetServiceFactories, ServicesWithTheirOwnClasses) {
    // The second argument only carries a type: it is a null pointer that is never followed, and
    // decltype takes the class to cast to from it. Each new request already knows its choice
    // although it is not valid yet.
    const auto requestIs = [](std::uint32_t choice, auto* type) {
        const std::unique_ptr<BACnetConfirmedServiceRequest> request(
            BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(choice));
        EXPECT_NE(dynamic_cast<decltype(type)>(request.get()), nullptr) << choice;
        EXPECT_FALSE(request->IsValid());
        EXPECT_EQ(request->GetServiceChoice(), choice);
    };
    requestIs(12, static_cast<BACnetReadPropertyRequest*>(nullptr));
    requestIs(14, static_cast<BACnetReadPropertyMultipleRequest*>(nullptr));
    requestIs(15, static_cast<BACnetWritePropertyRequest*>(nullptr));
    const std::unique_ptr<BACnetConfirmedServiceACK> readProperty(
        BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(12));
    EXPECT_NE(dynamic_cast<BACnetReadPropertyACK*>(readProperty.get()), nullptr);
    const std::unique_ptr<BACnetConfirmedServiceACK> readPropertyMultiple(
        BACnetConfirmedServiceACK::BACnetConfirmedServiceACKFactory(14));
    EXPECT_NE(dynamic_cast<BACnetReadPropertyMultipleACK*>(readPropertyMultiple.get()), nullptr);

    // Object type 8, instance 1, property 77, without an array index.
    const BACnetReadPropertyRequest request(8, 1, 77, false, 0);
    const std::unique_ptr<BACnetConfirmedServiceRequest> copy(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(&request));
    // An ASSERT, because the next line follows the pointer. The cast shows that the copy has the
    // class of its source and not just an equal choice.
    ASSERT_NE(dynamic_cast<BACnetReadPropertyRequest*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(&request));
    // The value is an empty one made only for this acknowledgement; the copy must still compare
    // equal to the source with it.
    const BACnetReadPropertyACK ack(8, 1, 77, new BACnetAbstractSyntaxType(), false, 0);
    const std::unique_ptr<BACnetConfirmedServiceACK> ackCopy(BACnetConfirmedServiceACK::CopyServiceACK(&ack));
    ASSERT_NE(dynamic_cast<BACnetReadPropertyACK*>(ackCopy.get()), nullptr);
    EXPECT_TRUE(ackCopy->IsEqual(&ack));
}

TEST(BACnetServiceFactories, ServiceNames) {
    EXPECT_EQ(ConfirmedServiceNames().at(12), "readProperty");
    EXPECT_EQ(ConfirmedServiceNames().at(34), "authRequest");
    // Numbers without a service have no entry at all, rather than an empty name: 13 and 24 are
    // gaps within the range, and 35 lies just past authRequest. Code that looks up a number from
    // the network must therefore be ready for a missing key.
    EXPECT_EQ(ConfirmedServiceNames().count(13), 0u);
    EXPECT_EQ(ConfirmedServiceNames().count(24), 0u);
    EXPECT_EQ(ConfirmedServiceNames().count(35), 0u);
    EXPECT_EQ(UnconfirmedServiceNames().at(8), "whoIs");
    EXPECT_EQ(UnconfirmedServiceNames().at(14), "youAre");
    // The size guards against an entry added or lost without notice; youAre at 14 is the highest
    // of the 15.
    EXPECT_EQ(UnconfirmedServiceNames().size(), 15u);
}

}  // namespace
}  // namespace ZyrBACnetStack
