/*
 * Checks a Notification Class record through typed setters and through its property interface.
 * Small helpers build recipient lists from device instances and turn the stored list back into
 * instances, so a test can compare contents and order directly. Writing Recipient_List replaces
 * the stored list, and removing takes out the named elements; in both cases a refused request
 * leaves the record as it was. Errors are checked by class and code, and for removals also by the
 * position of the failing element.
 */
#include "stack/datatypes/BACnetDestination.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <vector>

// The Notification Class record: its properties and its Recipient_List.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using NotificationClass = BACnetStackNotificationClass;

BACnetDestination ToDevice(std::uint32_t instance) {
    BACnetDestination destination;
    BACnetRecipient recipient;
    // Object type 8 is Device. Days, time window and transitions keep their defaults, as these
    // tests look only at the recipient.
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(8, instance));
    destination.SetRecipient(recipient);
    return destination;
}

BACnetAbstractSyntaxType ListOf(std::initializer_list<std::uint32_t> devices) {
    BACnetAbstractSyntaxType list;
    // With an empty argument nothing is inserted below, so this flag is what marks the result as a
    // list with no elements.
    list.SetValid(true);
    for (const std::uint32_t device : devices) {
        list.InsertObjectAndTakeOwnership(new BACnetDestination(ToDevice(device)));
    }
    return list;
}

// The list, for the call that takes it by address.
const BACnetAbstractSyntaxType* Ptr(const BACnetAbstractSyntaxType& list) {
    // In a call such as Ptr(ListOf({100})) the temporary list lives until the end of the full
    // expression, which covers the call. The pointer must not be kept any longer than that.
    return &list;
}

std::vector<std::uint32_t> Devices(const NotificationClass& record) {
    return record.GetRecipientList().GetDeviceRecipientInstances();
}

void ExpectError(const BACnetStackErrorContainer& error, std::uint16_t errorClass, std::uint16_t code) {
    EXPECT_TRUE(error.IsSet());
    EXPECT_EQ(error.GetErrorClass(), errorClass);
    EXPECT_EQ(error.GetCode(), code);
}

TEST(BACnetStackNotificationClass, ReadsPriorityAckRequiredAndTheClass) {
    NotificationClass record;
    record.SetNotificationClass(7);
    record.SetPriority(NotificationClass::kToOffnormal, 10);
    record.SetPriority(NotificationClass::kToFault, 20);
    record.SetPriority(NotificationClass::kToNormal, 30);
    record.SetAckRequired(NotificationClass::kToFault, true);
    EXPECT_EQ(record.GetPriority(BACnetEventState::kFault), 20);
    // The priority is stored per transition but asked for by event state. Low limit is an
    // off-normal state, so it yields the To_Offnormal priority of 10.
    EXPECT_EQ(record.GetPriority(BACnetEventState::kLowLimit), 10);
    EXPECT_EQ(record.GetPriority(BACnetEventState::kNormal), 30);
    EXPECT_TRUE(record.GetAckRequired(BACnetEventState::kFault));
    EXPECT_FALSE(record.GetAckRequired(BACnetEventState::kOffnormal));

    // With useIndex false the whole property is read and index has no meaning. With it true, index
    // 0 asks for the array size and 1 upwards for an element.
    struct Case {
        std::uint32_t property;
        bool useIndex;
        std::uint32_t index;
        const char* encoded;
    };
    // The priorities 10, 20 and 30 encode as 0A, 14 and 1E, each behind 21, an unsigned value of
    // one octet. Index 0 gives the size 3, and index 2 gives the To_Fault priority 20.
    // Ack_Required has only its middle bit set: 0100 0000, or 40.
    for (const Case& c :
         {Case{Property::kPriority, false, 0, "21 0A 21 14 21 1E"}, Case{Property::kPriority, true, 0, "21 03"},
          Case{Property::kPriority, true, 2, "21 14"}, Case{Property::kAckRequired, false, 0, "82 05 40"},
          Case{Property::kNotificationClass, false, 0, "21 07"}}) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        ASSERT_TRUE(record.GetProperty(c.property, c.useIndex, c.index, &error, &value)) << c.encoded;
        EXPECT_EQ(EncodeValue(value).hex, c.encoded);
    }

    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    // The array has three elements, so index 4 is the first one out of range.
    EXPECT_FALSE(record.GetProperty(Property::kPriority, true, 4, &error, &value));
    ExpectError(error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
    BACnetStackErrorContainer untouched;
    // A property the record does not serve returns false without an error, so a caller has to look
    // at the container to tell this from a refusal.
    EXPECT_FALSE(record.GetProperty(Property::kDescription, false, 0, &untouched, &value));
    EXPECT_FALSE(untouched.IsSet());
}

TEST(BACnetStackNotificationClass, RecipientListWritesAreWholeOrRefused) {
    NotificationClass record;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(record.SetProperty(Property::kRecipientList, false, 0, &error, Ptr(ListOf({100, 200}))));
    EXPECT_EQ(Devices(record), (std::vector<std::uint32_t>{100, 200}));

    // An element that is no destination refuses the whole write.
    BACnetAbstractSyntaxType mixed = ListOf({300});
    // The valid destination 300 comes first, so a write that stored elements while checking them
    // would leave it behind.
    mixed.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(4));
    EXPECT_FALSE(record.SetProperty(Property::kRecipientList, false, 0, &error, &mixed));
    ExpectError(error, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
    EXPECT_EQ(Devices(record), (std::vector<std::uint32_t>{100, 200}));

    // The list is bounded.
    BACnetAbstractSyntaxType full;
    full.SetValid(true);
    // Exactly the maximum, with distinct instances, must still fit.
    for (std::uint32_t i = 0; i < BACnetDestinationList::kMaxRecipients; ++i) {
        full.InsertObjectAndTakeOwnership(new BACnetDestination(ToDevice(i)));
    }
    BACnetStackErrorContainer fits;
    EXPECT_TRUE(record.SetProperty(Property::kRecipientList, false, 0, &fits, &full));
    EXPECT_EQ(record.GetRecipientCount(), BACnetDestinationList::kMaxRecipients);
    // The same list grows by one element and becomes the smallest that is too long. This is an
    // error of class Resources, not Property.
    full.InsertObjectAndTakeOwnership(new BACnetDestination(ToDevice(999)));
    BACnetStackErrorContainer tooMany;
    EXPECT_FALSE(record.SetProperty(Property::kRecipientList, false, 0, &tooMany, &full));
    ExpectError(tooMany, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToAddListElement);
    EXPECT_EQ(record.GetRecipientCount(), BACnetDestinationList::kMaxRecipients);

    BACnetStackErrorContainer emptied;
    // An empty list is a legal write and clears the recipients. Reading it back gives a valid
    // value with no objects, not an invalid one.
    EXPECT_TRUE(record.SetProperty(Property::kRecipientList, false, 0, &emptied, Ptr(ListOf({}))));
    EXPECT_EQ(record.GetRecipientCount(), 0u);
    BACnetAbstractSyntaxType read;
    ASSERT_TRUE(record.GetProperty(Property::kRecipientList, false, 0, &emptied, &read));
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.GetNumberOfObjects(), 0u);

    BACnetStackErrorContainer denied;
    // Priority can be read and set through SetPriority but not written as a property. The empty
    // list would not be a proper priority value either, yet the access error is the one reported.
    EXPECT_FALSE(record.SetProperty(Property::kPriority, false, 0, &denied, Ptr(ListOf({}))));
    ExpectError(denied, BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
}

TEST(BACnetStackNotificationClass, RemoveListElementIsAllOrNothing) {
    NotificationClass record;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(record.SetProperty(Property::kRecipientList, false, 0, &error, Ptr(ListOf({100, 200, 300}))));

    BACnetStackErrorContainer twice;
    // The list holds 200 once. The first 200 of the request matches it, so the second finds
    // nothing left and is reported as element 2, counted from 1.
    EXPECT_FALSE(record.RemoveProperty(Property::kRecipientList, Ptr(ListOf({200, 200})), &twice));
    ExpectError(twice, BACnetErrorClass::kServices, BACnetErrorCode::kListElementNotFound);
    EXPECT_EQ(twice.GetFirstFailedElementNumber(), 2u);
    // Although the first 200 had a match, it stays in the list because the request failed as a
    // whole.
    EXPECT_EQ(Devices(record), (std::vector<std::uint32_t>{100, 200, 300}));

    // Element 1 is a recipient that exists, and element 2 is no destination. The removal at the
    // end still finds 100, which shows that this refused call did not take it out.
    BACnetAbstractSyntaxType wrong = ListOf({100});
    wrong.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(4));
    BACnetStackErrorContainer wrongType;
    EXPECT_FALSE(record.RemoveProperty(Property::kRecipientList, &wrong, &wrongType));
    ExpectError(wrongType, BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
    EXPECT_EQ(wrongType.GetFirstFailedElementNumber(), 2u);

    BACnetStackErrorContainer removed;
    // The request names its elements in another order than the list holds them, and they are found
    // all the same.
    EXPECT_TRUE(record.RemoveProperty(Property::kRecipientList, Ptr(ListOf({300, 100})), &removed));
    EXPECT_EQ(Devices(record), (std::vector<std::uint32_t>{200}));
}

}  // namespace
}  // namespace ZyrBACnetStack
