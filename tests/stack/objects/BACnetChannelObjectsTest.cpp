/*
 * Drives Channel and Group objects through the stack's read and write paths against a fake
 * property host and compares the encoded octets or the error text. The fixture installs the host's
 * callbacks, then adds a device with one Channel, one Group and one Analog Value. Values such as
 * Present_Value live in the host, while reference lists, delays and group members live in the
 * stack's object states. Tests therefore check both what the stack returns and which host
 * callbacks it called.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetStackChannel.h"
#include "stack/objects/BACnetStackGroup.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/DecodedList.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/PropertyPaths.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The Channel and Group objects of a device: their states from the moment
// they are added, their reads and writes through the stack's property
// paths, a channel's value with the host in its datatype and a group's
// Present_Value read from its members.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 5;

// Packs type and instance into one identifier. Analog Value 1 is type 2 with instance 1,
// 0x00800001, seen as "00 80 00 01" in the encoded references below.
std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

class DeviceChannelsAndGroups : public testing::Test {
protected:
    // The callback table is replaced as a whole before the device is added, so the objects are
    // created with the fake host already in place.
    void SetUp() override {
        *stack_.GetCallbacks() = host_.Callbacks();
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kChannel, 1)));
        ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kGroup, 1)));
        ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kAnalogValue, 1)));
        // Execution_Delay is switched on and List_Of_Group_Members made writable, since the tests
        // read and write the one and write the other.
        ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kChannel, 1), Property::kExecutionDelay, true));
        ASSERT_TRUE(Device()->SetPropertyWritable(Id(ObjectType::kGroup, 1), Property::kListOfGroupMembers, true));
        // The value a group member reads later: 21.5 as a REAL is 41 AC 00 00.
        host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, 21.5F);
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }

    // Works on instance 1 of the type. The result is "ok" or the refusal as "class/code"; the
    // default priority 16 is the lowest.
    std::string Write(std::uint16_t type, std::uint32_t property, const BACnetAbstractSyntaxType& written,
                      bool useArrayIndex = false, std::uint32_t arrayIndex = 0, std::uint8_t priority = 16) {
        return WriteThroughStack(Device(), stack_.GetCallbacks(), type, 1, property, written, useArrayIndex, arrayIndex,
                                 priority);
    }
    std::string Read(std::uint16_t type, std::uint32_t property, bool useArrayIndex = false,
                     std::uint32_t arrayIndex = 0) {
        return ReadThroughStack(Device(), stack_.GetCallbacks(), type, 1, property, useArrayIndex, arrayIndex);
    }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(DeviceChannelsAndGroups, AddedObjectsHaveTheirStateUntilTheyGo) {
    ASSERT_NE(BACnetChannelObjects::GetChannel(*Device(), 1), nullptr);
    ASSERT_NE(BACnetChannelObjects::GetGroup(*Device(), 1), nullptr);
    EXPECT_EQ(Read(ObjectType::kChannel, Property::kListOfObjectPropertyReferences), "");
    // Index 0 of an array is its size, here an Unsigned 0. The lists around it have no elements
    // and so encode to no octets.
    EXPECT_EQ(Read(ObjectType::kChannel, Property::kExecutionDelay, true, 0), "21 00");
    EXPECT_EQ(Read(ObjectType::kGroup, Property::kListOfGroupMembers), "");
    // A group without members has an empty Present_Value.
    EXPECT_EQ(Read(ObjectType::kGroup, Property::kPresentValue), "");
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kChannel, 1)));
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kGroup, 1)));
    // The state goes with its object, so the lookup gives null and not a stale pointer.
    EXPECT_EQ(BACnetChannelObjects::GetChannel(*Device(), 1), nullptr);
    EXPECT_EQ(BACnetChannelObjects::GetGroup(*Device(), 1), nullptr);
}

TEST_F(DeviceChannelsAndGroups, AChannelKeepsItsReferencesAndTakesItsValueInItsDatatype) {
    // Present_Value (0x55 is 85) of Analog Value 1 and of Binary Value 2.
    const BACnetAbstractSyntaxType references =
        DecodedListOf<BACnetDeviceObjectPropertyReference>({"0C 00 80 00 01 19 55", "0C 01 40 00 02 19 55"});
    EXPECT_EQ(Write(ObjectType::kChannel, Property::kListOfObjectPropertyReferences, references), "ok");
    // The constructor holds the first element and the insert appends the second, one delay for
    // each of the two references.
    BACnetAbstractSyntaxType delays(new BACnetPrimitiveUINT(10));
    delays.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(20));
    EXPECT_EQ(Write(ObjectType::kChannel, Property::kExecutionDelay, delays), "ok");
    {
        StackLogCapture log;
        // A whole-array write with one delay does not match the two references and is refused. The
        // log capture keeps the expected message out of the test output.
        EXPECT_EQ(Write(ObjectType::kChannel, Property::kExecutionDelay,
                        BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(1))),
                  "2/227");
    }
    EXPECT_EQ(Write(ObjectType::kChannel, Property::kExecutionDelay,
                    BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(30)), true, 2),
              "ok");
    // 10 and 30: the refused write changed nothing, and the write at index 2 replaced only the 20.
    EXPECT_EQ(Read(ObjectType::kChannel, Property::kExecutionDelay), "21 0A 21 1E");
    EXPECT_EQ(Read(ObjectType::kChannel, Property::kListOfObjectPropertyReferences, true, 1), "0C 00 80 00 01 19 55");

    // A BOOLEAN written to the channel reaches the host through its BOOLEAN
    // callback, and the channel is read back through it from then on: the
    // host holds the value at priority 8.
    host_.Hold(ObjectType::kChannel, 1, Property::kPresentValue, false);
    host_.Hold(ObjectType::kChannel, 1, Property::kPriorityArray, true, 8);
    // REAL is the datatype of a channel that has not been written yet.
    EXPECT_EQ(BACnetChannelObjects::GetChannel(*Device(), 1)->GetValueDatatype(), BACnetStackDatatype::kReal);
    // Drops the calls made so far, so that the checks below see only those from this write onward.
    host_.ClearCalls();
    EXPECT_EQ(Write(ObjectType::kChannel, Property::kPresentValue,
                    BACnetAbstractSyntaxType(new BACnetPrimitiveBOOL(true)), false, 0, 8),
              "ok");
    // Channel is object type 53 and Present_Value property 85, and the priority of the write
    // reaches the host unchanged.
    EXPECT_EQ(host_.CallsStartingWith("Set"), Strings{"SetBool 53:1 85 p8 = true"});
    EXPECT_EQ(BACnetChannelObjects::GetChannel(*Device(), 1)->GetValueDatatype(), BACnetStackDatatype::kBoolean);
    // An application-tagged BOOLEAN keeps its value in the tag octet, so 11 is TRUE with no octet
    // after it.
    EXPECT_EQ(Read(ObjectType::kChannel, Property::kPresentValue), "11");
    EXPECT_TRUE(host_.CallsStartingWith("GetReal").empty());
    // A relinquish keeps the datatype.
    EXPECT_EQ(Write(ObjectType::kChannel, Property::kPresentValue, BACnetAbstractSyntaxType(new BACnetPrimitiveNULL()),
                    false, 0, 8),
              "ok");
    // A NULL carries no datatype of its own, so the one from the last real value stays in force.
    EXPECT_EQ(BACnetChannelObjects::GetChannel(*Device(), 1)->GetValueDatatype(), BACnetStackDatatype::kBoolean);
}

TEST_F(DeviceChannelsAndGroups, AGroupReadsItsMembersThroughTheDevice) {
    // Analog Value 1 with Present_Value twice and Description, which it does
    // not have; Analog Input 9, which the device does not have; the
    // optional properties of Group 1 itself, of which it has Description.
    const BACnetAbstractSyntaxType members = DecodedListOf<BACnetReadAccessSpecification>(
        {"0C 00 80 00 01 1E 09 55 09 1C 09 55 1F", "0C 00 00 00 09 1E 09 55 1F", "0C 02 C0 00 01 1E 09 50 1F"});
    ASSERT_EQ(Write(ObjectType::kGroup, Property::kListOfGroupMembers, members), "ok");
    // Gives the third member something to find: it asks for property 0x50, OPTIONAL, which here
    // expands to Description (1C) alone.
    ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kGroup, 1), Property::kDescription, true));
    const BACnetAbstractSyntaxType gone = DecodedListOf<BACnetReadAccessSpecification>({"0C 00 00 00 09 1E 09 1C 1F"});
    StackLogCapture log;
    // A member that fails becomes an error inside the value and the read as a whole succeeds.
    // Description of Analog Value 1 gives 2/32 (91 02 91 20), unknown property, and Analog Input 9
    // gives 1/31 (91 01 91 1F), unknown object. Present_Value, listed twice, is answered once.
    EXPECT_EQ(Read(ObjectType::kGroup, Property::kPresentValue),
              "0C 00 80 00 01 1E 29 55 4E 44 41 AC 00 00 4F 29 1C 5E 91 02 91 20 5F 1F "
              "0C 00 00 00 09 1E 29 55 5E 91 01 91 1F 5F 1F "
              "0C 02 C0 00 01 1E 29 1C 4E 71 00 4F 1F");
    // Members go by their object through RemoveListElement.
    BACnetStackErrorContainer error;
    // The element names Description where the stored member names Present_Value, and it is removed
    // all the same. Three members become two.
    EXPECT_TRUE(BACnetBusinessLogic::RemoveListElement(Device(), Id(ObjectType::kGroup, 1),
                                                       Property::kListOfGroupMembers, false, 0, &gone,
                                                       stack_.GetCallbacks(), &error));
    EXPECT_EQ(BACnetChannelObjects::GetGroup(*Device(), 1)->GetMemberCount(), 2U);
    EXPECT_FALSE(BACnetBusinessLogic::RemoveListElement(Device(), Id(ObjectType::kGroup, 1),
                                                        Property::kListOfGroupMembers, false, 0, &gone,
                                                        stack_.GetCallbacks(), &error));
    // The object is no longer in the list, and 81 is the code for a list element not found.
    EXPECT_EQ(error.GetCode(), 81);
}

}  // namespace
}  // namespace ZyrBACnetStack
