/*
 * Runs writes, list removals and reads of a Notification Class through BACnetBusinessLogic and
 * compares the outcome with the record's values and the device's address binding table. The
 * fixture adds the object and attaches a record to it before each test, so the calls find both in
 * place. Recipient lists are built on the heap by a helper and given to Write or Remove, which
 * free them after the call. The use counts in the table then show which recipients are held bound
 * and how many times.
 */
#include "stack/datatypes/BACnetDestination.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackDeviceOptions.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>

// A Notification Class of a device: its record answers reads, writes and
// removals, and the devices it names stay bound.
namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// The device's own instance. It is also put in a recipient list, to show that a device makes no
// binding to itself.
constexpr std::uint32_t kSelf = 5;
constexpr std::uint32_t kClass = 1;

// Builds one destination per instance, in order and with duplicates kept, so {300, 300} gives two
// entries. The caller owns the returned list.
BACnetAbstractSyntaxType* Recipients(std::initializer_list<std::uint32_t> devices, bool withAddress = false) {
    auto* list = new BACnetAbstractSyntaxType();
    list->SetValid(true);
    for (const std::uint32_t device : devices) {
        BACnetDestination destination;
        BACnetRecipient recipient;
        recipient.SetDevice(BACnetPrimitiveObjectIdentifier(ObjectType::kDevice, device));
        destination.SetRecipient(recipient);
        // The list takes ownership, so it gets a heap copy; the local destination ends with each
        // round of the loop.
        list->InsertObjectAndTakeOwnership(new BACnetDestination(destination));
    }
    if (withAddress) {
        // The broadcast address the reset value holds.
        BACnetDestination broadcast;
        // The recipient is left as constructed, so this entry holds an address and names no device
        // to bind.
        broadcast.SetProcessIdentifier(9);
        list->InsertObjectAndTakeOwnership(new BACnetDestination(broadcast));
    }
    return list;
}

class NotificationClassBed : public testing::Test {
protected:
    void SetUp() override {
        const std::uint32_t id = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, kClass);
        ASSERT_TRUE(device_.AddObject(id));
        auto* record = new BACnetStackNotificationClass();
        record->SetNotificationClass(kClass);
        // ReadsComeFromTheRecord looks for this 7 at array index 2.
        record->SetPriority(BACnetStackNotificationClass::kToFault, 7);
        // The device owns the record from here on, so the fixture never deletes it.
        ASSERT_TRUE(device_.SetObjectStateAndTakeControl(id, record));
    }

    bool Write(BACnetAbstractSyntaxType* list, BACnetStackErrorContainer& error) {
        // Frees the list on return, whether the write was accepted or refused. The caller must not
        // touch it afterwards, and the record cannot rely on the list's own objects.
        const std::unique_ptr<BACnetAbstractSyntaxType> owned(list);
        return BACnetBusinessLogic::SetProperty(&device_, ObjectType::kNotificationClass, kClass,
                                                Property::kRecipientList, false, 0, 0, list, &host_.Callbacks(), &error,
                                                false, nullptr, nullptr);
    }
    // Owns its list in the same way as Write, but RemoveListElement takes the packed identifier
    // where SetProperty takes type and instance apart.
    bool Remove(BACnetAbstractSyntaxType* list, BACnetStackErrorContainer& error) {
        const std::unique_ptr<BACnetAbstractSyntaxType> owned(list);
        return BACnetBusinessLogic::RemoveListElement(
            &device_, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, kClass),
            Property::kRecipientList, false, 0, list, &host_.Callbacks(), &error);
    }
    // Devices without an entry are left out of the map, so an unbound device differs from one with
    // a count of 0. Just these four instances are probed; a test that uses another must add it
    // here.
    std::map<std::uint32_t, std::uint32_t> Bindings() const {
        std::map<std::uint32_t, std::uint32_t> uses;
        const DABTable& table = device_.GetAddressBindingTable();
        for (const std::uint32_t instance : {100u, 200u, 300u, kSelf}) {
            if (const DABTable::Entry* entry = table.FindEntry(instance); entry != nullptr) {
                uses[instance] = entry->useCount;
            }
        }
        return uses;
    }

    // Must stay above device_, which gets its address: members are built in this order and
    // destroyed in reverse, so the options outlive the device.
    BACnetStackDeviceOptions options_;
    BACnetDBDevice device_{kSelf, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes(), &options_};
    ZyrTest::FakePropertyHost host_;
};

TEST_F(NotificationClassBed, RecipientListChangesRebindTheDevicesItNames) {
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(Recipients({100, 200, kSelf}, true), error));
    // Four recipients, two bindings: neither the device itself nor the broadcast address needs
    // one.
    EXPECT_EQ(Bindings(), (std::map<std::uint32_t, std::uint32_t>{{100, 1}, {200, 1}}));
    ASSERT_TRUE(Write(Recipients({200, 300, 300}), error));
    // The write replaces the whole list. 100 loses its only use and drops out, 200 stays at 1, and
    // 300 counts 2 because it is named twice.
    EXPECT_EQ(Bindings(), (std::map<std::uint32_t, std::uint32_t>{{200, 1}, {300, 2}}));
    ASSERT_TRUE(Remove(Recipients({300}), error));
    // Removing one 300 takes away one of the two equal entries, so its count falls from 2 to 1 and
    // the binding stays.
    EXPECT_EQ(Bindings(), (std::map<std::uint32_t, std::uint32_t>{{200, 1}, {300, 1}}));

    // A refused write changes neither the list nor the bindings.
    BACnetAbstractSyntaxType* mixed = Recipients({100});
    // The wrong element comes after a good one. A write that bound devices while still checking
    // the list would leave 100 in the table.
    mixed->InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(1));
    BACnetStackErrorContainer refused;
    EXPECT_FALSE(Write(mixed, refused));
    EXPECT_EQ(refused.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(refused.GetCode(), BACnetErrorCode::kInvalidDataType);
    EXPECT_EQ(Bindings(), (std::map<std::uint32_t, std::uint32_t>{{200, 1}, {300, 1}}));
}

TEST_F(NotificationClassBed, ReadsComeFromTheRecord) {
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(Recipients({100, 200}), error));
    BACnetAbstractSyntaxType list;
    ASSERT_TRUE(BACnetBusinessLogic::GetProperty(&device_, ObjectType::kNotificationClass, kClass,
                                                 Property::kRecipientList, false, 0, &host_.Callbacks(), &error, &list,
                                                 nullptr));
    EXPECT_EQ(list.GetNumberOfObjects(), 2u);
    BACnetAbstractSyntaxType priority;
    // True and 2 ask for one array element. Indexes start at 1, so 2 is the to-fault priority set
    // in SetUp.
    ASSERT_TRUE(BACnetBusinessLogic::GetProperty(&device_, ObjectType::kNotificationClass, kClass, Property::kPriority,
                                                 true, 2, &host_.Callbacks(), &error, &priority, nullptr));
    const auto* toFault = dynamic_cast<const BACnetPrimitiveUINT*>(priority.GetObjectAtOffset(0));
    ASSERT_NE(toFault, nullptr);
    EXPECT_EQ(toFault->GetValue(), 7u);
    BACnetAbstractSyntaxType beyond;
    BACnetStackErrorContainer invalidIndex;
    // The array has three priorities, which makes 4 the first index past its end.
    EXPECT_FALSE(BACnetBusinessLogic::GetProperty(&device_, ObjectType::kNotificationClass, kClass, Property::kPriority,
                                                  true, 4, &host_.Callbacks(), &invalidIndex, &beyond, nullptr));
    EXPECT_EQ(invalidIndex.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
}

}  // namespace
}  // namespace ZyrBACnetStack
