/*
 * Checks that the number of a BACnet datatype and the C++ class behind it agree. A table pairs
 * each datatype constant with the type expected for it, and one loop sends every row through
 * BACnetAbstractSyntaxType::ObjectFactory and inspects the object that comes back. The second test
 * asks BACnetObjectFactoryRegistry directly about datatypes that must not be registered. The last
 * one goes through a BACnetAbstractSyntaxType holder, which has to build a BACnetDateTime before
 * it can parse text into it. The tests share no state, so they can run in any order.
 */
#include "stack/datatypes/BACnetAccessRule.h"
#include "stack/datatypes/BACnetAccessToken.h"
#include "stack/datatypes/BACnetAccumulatorRecord.h"
#include "stack/datatypes/BACnetActionCommand.h"
#include "stack/datatypes/BACnetActionList.h"
#include "stack/datatypes/BACnetAddressBinding.h"
#include "stack/datatypes/BACnetAssignedAccessRights.h"
#include "stack/datatypes/BACnetAssignedLandingCalls.h"
#include "stack/datatypes/BACnetAuthenticationClient.h"
#include "stack/datatypes/BACnetAuthenticationEvent.h"
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetAuthenticationFactorFormat.h"
#include "stack/datatypes/BACnetAuthenticationPeer.h"
#include "stack/datatypes/BACnetAuthenticationPolicy.h"
#include "stack/datatypes/BACnetAuthorizationConstraint.h"
#include "stack/datatypes/BACnetAuthorizationEvent.h"
#include "stack/datatypes/BACnetAuthorizationPolicy.h"
#include "stack/datatypes/BACnetAuthorizationScope.h"
#include "stack/datatypes/BACnetAuthorizationScopeDescription.h"
#include "stack/datatypes/BACnetAuthorizationServer.h"
#include "stack/datatypes/BACnetAuthorizationStatus.h"
#include "stack/datatypes/BACnetCOVSubscription.h"
#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/datatypes/BACnetChannelValue.h"
#include "stack/datatypes/BACnetClientCOV.h"
#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetCredentialAuthenticationFactor.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDateTimePattern.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyValue.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetEventLogRecord.h"
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/datatypes/BACnetLandingCallStatus.h"
#include "stack/datatypes/BACnetLandingDoor.h"
#include "stack/datatypes/BACnetLandingDoorStatus.h"
#include "stack/datatypes/BACnetLifeSafetyOperationInfo.h"
#include "stack/datatypes/BACnetLiftCarCallList.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetLogMultipleRecord.h"
#include "stack/datatypes/BACnetLogRecord.h"
#include "stack/datatypes/BACnetNameValue.h"
#include "stack/datatypes/BACnetNameValueCollection.h"
#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/datatypes/BACnetObjectPropertyValue.h"
#include "stack/datatypes/BACnetObjectSelector.h"
#include "stack/datatypes/BACnetOptionalUnsigned.h"
#include "stack/datatypes/BACnetOptionalValues.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetPrescale.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetPriorityValue.h"
#include "stack/datatypes/BACnetProcessIdSelection.h"
#include "stack/datatypes/BACnetPropertyAccessResult.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetScale.h"
#include "stack/datatypes/BACnetSetpointReference.h"
#include "stack/datatypes/BACnetShedLevel.h"
#include "stack/datatypes/BACnetSpecialEvent.h"
#include "stack/datatypes/BACnetStageLimitValue.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/datatypes/BACnetTimerStateChangeValue.h"
#include "stack/datatypes/BACnetVTSession.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/parameters/BACnetEventParameter.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace ZyrBACnetStack {
namespace {

namespace Datatype = BACnetStackDatatype;

// One row per datatype that can be built by number. The rows for the optional choices come from
// BACnetOptionalValues.def: its entries are expanded by a macro into the same two-column row, and
// both kinds of entry use that macro, so extra arguments are swallowed by the variadic part. A
// class added to that list is therefore tested without touching this file, while any other new
// datatype needs a row written by hand.
TEST(DatatypeRegistration, TheFactoryBuildsEachCoreDatatype) {
    // The struct has no name because it is needed just here, and the array takes its length from
    // the rows. The row order carries no meaning, since each row is checked by itself.
    const struct {
        // The number handed to the factory, which the built object must also report as its own.
        std::uint8_t datatype;
        // A std::type_info can be neither copied nor kept by value, so the row stores the
        // std::type_index made from it, which can be copied and compared.
        std::type_index type;
    } cases[] = {
        {Datatype::kTimeStamp, typeid(BACnetTimeStamp)},
        {Datatype::kObjectPropertyReference, typeid(BACnetObjectPropertyReference)},
        {Datatype::kDateTime, typeid(BACnetDateTime)},
        {Datatype::kReadAccessSpecification, typeid(BACnetReadAccessSpecification)},
        {Datatype::kDeviceObjectPropertyReference, typeid(BACnetDeviceObjectPropertyReference)},
        {Datatype::kDeviceObjectReference, typeid(BACnetDeviceObjectReference)},
        {Datatype::kDateTimePattern, typeid(BACnetDateTimePattern)},
        {Datatype::kPriorityValue, typeid(BACnetPriorityValue)},
        {Datatype::kPriorityArray, typeid(BACnetPriorityArray)},
        {Datatype::kObjectPropertyValue, typeid(BACnetObjectPropertyValue)},
        {Datatype::kDeviceObjectPropertyValue, typeid(BACnetDeviceObjectPropertyValue)},
        {Datatype::kRecipient, typeid(BACnetRecipient)},
        {Datatype::kAddressBinding, typeid(BACnetAddressBinding)},
        {Datatype::kPropertyAccessResult, typeid(BACnetPropertyAccessResult)},
        {Datatype::kReadAccessResult, typeid(BACnetReadAccessResult)},
        {Datatype::kStageLimitValue, typeid(BACnetStageLimitValue)},
        {Datatype::kCOVSubscription, typeid(BACnetCOVSubscription)},
        {Datatype::kClientCOV, typeid(BACnetClientCOV)},
        {Datatype::kValueSource, typeid(BACnetValueSource)},
        {Datatype::kActionCommand, typeid(BACnetActionCommand)},
        {Datatype::kActionList, typeid(BACnetActionList)},
        {Datatype::kFaultParameter, typeid(BACnetFaultParameter)},
        {Datatype::kEventParameter, typeid(BACnetEventParameter)},
        {Datatype::kObjectSelector, typeid(BACnetObjectSelector)},
        {Datatype::kOptionalUnsigned, typeid(BACnetOptionalUnsigned)},
#define BACNET_OPTIONAL_CHOICE(Class, datatype, ...) {Datatype::datatype, typeid(Class)},
#define BACNET_OPTIONAL_CONSTRUCTED BACNET_OPTIONAL_CHOICE
#include "stack/datatypes/BACnetOptionalValues.def"
#undef BACNET_OPTIONAL_CHOICE
#undef BACNET_OPTIONAL_CONSTRUCTED
        {Datatype::kPrescale, typeid(BACnetPrescale)},
        {Datatype::kScale, typeid(BACnetScale)},
        {Datatype::kAccumulatorRecord, typeid(BACnetAccumulatorRecord)},
        {Datatype::kShedLevel, typeid(BACnetShedLevel)},
        {Datatype::kSetpointReference, typeid(BACnetSetpointReference)},
        {Datatype::kNameValue, typeid(BACnetNameValue)},
        {Datatype::kVTSession, typeid(BACnetVTSession)},
        {Datatype::kCalendarEntry, typeid(BACnetCalendarEntry)},
        {Datatype::kSpecialEvent, typeid(BACnetSpecialEvent)},
        {Datatype::kDateRange, typeid(BACnetDateRange)},
        {Datatype::kEventLogRecord, typeid(BACnetEventLogRecord)},
        {Datatype::kNameValueCollection, typeid(BACnetNameValueCollection)},
        {Datatype::kLogMultipleRecord, typeid(BACnetLogMultipleRecord)},
        {Datatype::kTimerStateChangeValue, typeid(BACnetTimerStateChangeValue)},
        {Datatype::kLogRecord, typeid(BACnetLogRecord)},
        {Datatype::kTimeValue, typeid(BACnetTimeValue)},
        {Datatype::kLifeSafetyOperationInfo, typeid(BACnetLifeSafetyOperationInfo)},
        {Datatype::kLightingCommand, typeid(BACnetLightingCommand)},
        {Datatype::kXyColor, typeid(BACnetxyColor)},
        {Datatype::kColorCommand, typeid(BACnetColorCommand)},
        {Datatype::kChannelValue, typeid(BACnetChannelValue)},
        {Datatype::kAuthenticationFactor, typeid(BACnetAuthenticationFactor)},
        {Datatype::kAuthenticationPolicy, typeid(BACnetAuthenticationPolicy)},
        {Datatype::kAccessRule, typeid(BACnetAccessRule)},
        {Datatype::kAssignedAccessRights, typeid(BACnetAssignedAccessRights)},
        {Datatype::kCredentialAuthenticationFactor, typeid(BACnetCredentialAuthenticationFactor)},
        {Datatype::kAuthenticationFactorFormat, typeid(BACnetAuthenticationFactorFormat)},
        {Datatype::kLandingCallStatus, typeid(BACnetLandingCallStatus)},
        {Datatype::kLandingCall, typeid(BACnetLandingCall)},
        {Datatype::kAssignedLandingCalls, typeid(BACnetAssignedLandingCalls)},
        {Datatype::kLiftCarCallList, typeid(BACnetLiftCarCallList)},
        {Datatype::kLandingDoor, typeid(BACnetLandingDoor)},
        {Datatype::kLandingDoorStatus, typeid(BACnetLandingDoorStatus)},
        {Datatype::kAuthorizationServer, typeid(BACnetAuthorizationServer)},
        {Datatype::kAccessToken, typeid(BACnetAccessToken)},
        {Datatype::kAuthenticationClient, typeid(BACnetAuthenticationClient)},
        {Datatype::kAuthenticationEvent, typeid(BACnetAuthenticationEvent)},
        {Datatype::kAuthenticationPeer, typeid(BACnetAuthenticationPeer)},
        {Datatype::kAuthorizationConstraint, typeid(BACnetAuthorizationConstraint)},
        {Datatype::kAuthorizationEvent, typeid(BACnetAuthorizationEvent)},
        {Datatype::kAuthorizationPolicy, typeid(BACnetAuthorizationPolicy)},
        {Datatype::kAuthorizationScope, typeid(BACnetAuthorizationScope)},
        {Datatype::kAuthorizationScopeDescription, typeid(BACnetAuthorizationScopeDescription)},
        {Datatype::kAuthorizationStatus, typeid(BACnetAuthorizationStatus)},
        {Datatype::kPortPermission, typeid(BACnetPortPermission)},
        {Datatype::kProcessIdSelection, typeid(BACnetProcessIdSelection)},
        {Datatype::kEventNotificationSubscription, typeid(BACnetEventNotificationSubscription)},
    };
    // The rows are checked one after the other with a new object each time. A failed EXPECT lets
    // the loop go on to the next row, but a failed ASSERT leaves the whole test, so the rows after
    // it stay unchecked in that run.
    for (const auto& c : cases) {
        // Names the row in a failure message. Without the cast a std::uint8_t would be streamed as
        // a character, and a number such as 10 would print as a line break.
        SCOPED_TRACE(static_cast<unsigned>(c.datatype));
        // Started afresh in each round and before the factory call, so that the text examined at
        // the end of the round belongs to this datatype alone.
        ZyrTest::StackLogCapture log;
        // The factory hands back a raw pointer and the caller has to delete it. The unique_ptr
        // takes it at once, so the object is also released when one of the assertions below leaves
        // the test early.
        const std::unique_ptr<BACnetObjectBase> made(BACnetAbstractSyntaxType::ObjectFactory(c.datatype));
        // Has to be an ASSERT, because the next lines dereference the pointer. A datatype that the
        // factory does not know would end here.
        ASSERT_NE(made, nullptr);
        // typeid gives the type of the built object, not the base class, when its operand is a
        // reference to a polymorphic object. Binding the reference first keeps the expression
        // inside typeid free of calls such as the pointer's operator*.
        const BACnetObjectBase& value = *made;
        // Exact equality of types, so a class derived from the expected one would fail too. This
        // catches two rows of the registry that were swapped.
        EXPECT_EQ(std::type_index(typeid(value)), c.type);
        // Closes the circle: the number that led to the object must be the number the object gives
        // for itself. A class that was copied from another and kept the old number passes the type
        // check but fails here.
        EXPECT_EQ(made->GetDatatype(), c.datatype);
        // An object fresh from the factory holds no value yet and must say so, otherwise an
        // undecoded object could be taken for a real value.
        EXPECT_FALSE(made->IsValid());
        // Building a known datatype must be silent, so any text in the log counts as a failure
        // even when the object itself is right.
        EXPECT_EQ(log.Text(), "");
    }
}

// The property reference, the property value, the error, the read result,
// the recipient process, the COV references and specifications, property
// states and the entries of an authentication policy are built by the
// values that hold them, never by number.
TEST(DatatypeRegistration, MembersOnlyHaveNoFactoryEntry) {
    // The listed constants need one common type, since the loop deduces the element type of the
    // braced list from them. Each is then converted to the std::uint8_t that the registry takes.
    for (const std::uint8_t datatype :
         {Datatype::kPropertyReference, Datatype::kPropertyValue, Datatype::kError, Datatype::kReadResult,
          Datatype::kRecipientProcess, Datatype::kCovReference, Datatype::kCovSubscriptionSpecification,
          Datatype::kPropertyStates, Datatype::kAuthenticationPolicyElement}) {
        // Asks the registry and not the factory, so the answer is the missing entry itself. Giving
        // one of these datatypes an entry makes this fail, and the list above then has to change
        // along with the table in the first test.
        EXPECT_EQ(BACnetObjectFactoryRegistry::Find(datatype), nullptr) << static_cast<unsigned>(datatype);
    }
}

// The holder reads a date-time from its compact text through the factory.
TEST(DatatypeRegistration, CompactDateTimeText) {
    // Starts empty. The datatype number passed to DecodeString tells the holder which object to
    // build, so this test also depends on kDateTime being registered.
    BACnetAbstractSyntaxType holder;
    // Date, day of the week in parentheses, a semicolon, then the time with hundredths. The parts
    // agree with each other: 14 November 2023 was a Tuesday, which is day 2 when Monday is 1.
    const char text[] = "2023-11-14 (2);23:59:59.99";
    // The array has 27 bytes, 26 characters and the closing zero. Taking one off passes the length
    // of the text alone, so the zero is not handed over as part of the time.
    ASSERT_TRUE(holder.DecodeString(Datatype::kDateTime, text, sizeof text - 1));
    // The cast yields null when the holder built some other class, which the next line turns into
    // a plain failure. The test does not delete the object, it only looks at it inside the holder.
    const auto* value = dynamic_cast<const BACnetDateTime*>(holder.GetObjectAtOffset(0));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->IsValid());
    // The year is kept as an offset from 1900, as BACnet encodes it: 2023 - 1900 = 123.
    EXPECT_EQ(value->GetDate().GetYear(), 123);
    // The last field of the text. Getting 99 shows that the parser read through to the end and did
    // not stop at the seconds.
    EXPECT_EQ(value->GetTime().GetHundredths(), 99);
}

}  // namespace
}  // namespace ZyrBACnetStack
