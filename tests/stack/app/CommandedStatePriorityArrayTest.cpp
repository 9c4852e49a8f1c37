/*
 * Commands three kinds of object at one priority and compares what is read back as encoded octets.
 * Writes go through BACnetBusinessLogic::SetProperty with the writer's value source, reads through
 * GetProperty, both on the fixture's device and callbacks. The order matters: an object is added,
 * then commanded, and only then is its Value_Source enabled and written, since the right to write
 * it depends on who gave the command.
 */
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/AddressSource.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Priority_Array and Value_Source of the objects whose commands the stack
// keeps in their state: Lighting Output, Binary Lighting Output and Access
// Door, commanded through the property write path.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kInstance = 3;
// Slots count from 1, so a command at 8 has seven slots before it and eight after it.
constexpr std::uint8_t kPriority = 8;

class CommandedStatePriorityArray : public ServiceTestBed {
protected:
    struct Read {
        bool ok = false;
        std::string hex;
        std::string log;
    };

    // A failed read leaves hex empty, so it cannot match the octets a test expects. Without
    // useArrayIndex the whole array is read.
    Read ReadPriorityArray(std::uint16_t type, bool useArrayIndex, std::uint32_t arrayIndex) {
        Read read;
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        read.log = CaptureStackLog([&] {
            read.ok = BACnetBusinessLogic::GetProperty(Device(), type, kInstance, Property::kPriorityArray,
                                                       useArrayIndex, arrayIndex, Callbacks(), &error, &value, nullptr);
        });
        if (read.ok) {
            read.hex = EncodeValue(value).hex;
        }
        return read;
    }

    // Takes ownership of element through the local value, so each call needs a fresh heap object.
    // source tells who is writing and may be null.
    bool Write(std::uint16_t type, std::uint32_t property, BACnetObjectBase* element, BACnetValueSource* source,
               BACnetStackErrorContainer& error) {
        BACnetAbstractSyntaxType value;
        EXPECT_TRUE(value.InsertObjectAndTakeOwnership(element));
        bool written = false;
        CaptureStackLog([&] {
            written = BACnetBusinessLogic::SetProperty(Device(), type, kInstance, property, false, 0, kPriority, &value,
                                                       Callbacks(), &error, false, source, nullptr);
        });
        return written;
    }
};

TEST_F(CommandedStatePriorityArray, ComesFromTheStateAndOnlyTheCommanderChangesValueSource) {
    const struct {
        const char* name;
        std::uint16_t type;
        // A function and not an object, because Write consumes what it is given. 40.0 encodes as
        // the REAL tag 44 and then 42 20 00 00.
        std::function<BACnetObjectBase*()> command;
        std::string commandHex;
    } cases[] = {
        {"Lighting Output", ObjectType::kLightingOutput, [] { return new BACnetPrimitiveREAL(40.0F); },
         "44 42 20 00 00"},
        {"Binary Lighting Output", ObjectType::kBinaryLightingOutput, [] { return new BACnetPrimitiveENUM(1); },
         "91 01"},
        {"Access Door", ObjectType::kAccessDoor, [] { return new BACnetPrimitiveENUM(1); }, "91 01"},
    };
    const std::string sevenNulls = "00 00 00 00 00 00 00";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Device()->AddObject(Id(c.type, kInstance)));
        EXPECT_EQ(ReadPriorityArray(c.type, false, 0).hex, sevenNulls + " 00 00 00 00 00 00 00 00 00");

        BACnetValueSource commander = AddressSource(10);
        BACnetStackErrorContainer error;
        ASSERT_TRUE(Write(c.type, Property::kPresentValue, c.command(), &commander, error));
        // Not asked of the host: the state holds the slots.
        host_.ClearCalls();
        EXPECT_EQ(ReadPriorityArray(c.type, false, 0).hex,
                  sevenNulls + " " + c.commandHex + " 00 00 00 00 00 00 00 00");
        EXPECT_TRUE(host_.CallsStartingWith("GetBool").empty());
        // Index 0 gives the array's size, not a slot: 21 is the tag of a one-octet unsigned and
        // hex 10 is 16. So 16 is the last index and 17 fails.
        EXPECT_EQ(ReadPriorityArray(c.type, true, 0).hex, "21 10");
        EXPECT_EQ(ReadPriorityArray(c.type, true, kPriority).hex, c.commandHex);
        EXPECT_EQ(ReadPriorityArray(c.type, true, 16).hex, "00");
        EXPECT_FALSE(ReadPriorityArray(c.type, true, 17).ok);

        // Value_Source of the command: the commander's write is taken, any
        // other writer's refused.
        ASSERT_TRUE(Device()->SetPropertyEnabled(Id(c.type, kInstance), Property::kValueSource, true));
        // Three addresses keep the roles apart: 10 gave the command, 11 is another writer, 12 is
        // the value written. That value is the same in each write, so the outcome turns on the
        // source alone.
        BACnetValueSource other = AddressSource(11);
        BACnetValueSource shown = AddressSource(12);
        EXPECT_FALSE(Write(c.type, Property::kValueSource, shown.Clone(), &other, error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
        EXPECT_TRUE(Write(c.type, Property::kValueSource, shown.Clone(), &commander, error));
        // A write that names no source is refused too, even right after the commander's was taken.
        EXPECT_FALSE(Write(c.type, Property::kValueSource, shown.Clone(), nullptr, error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
