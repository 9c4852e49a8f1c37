/*
 * Checks how a channel stores its references and the execution delays that go with them, by
 * writing properties and reading them back as encoded octets. The fixture fills one channel
 * through the same Write helper the tests use, references before delays. Write and Read turn an
 * outcome into a short string, so success, a BACnet error and a property the object does not
 * answer are compared as text. The refusal test runs its cases against one shared channel and
 * reads it afterwards, which shows that no refused write left a trace.
 */
#include "stack/objects/BACnetStackChannel.h"

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/DecodedList.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// Present_Value of Analog Value 1 and of Binary Value 2.
constexpr const char* kAnalog = "0C 00 80 00 01 19 55";
constexpr const char* kBinary = "0C 01 40 00 02 19 55";

// Each delay becomes one application-tagged Unsigned, so Delays({10, 20}) encodes as 21 0A 21 14.
BACnetAbstractSyntaxType Delays(std::initializer_list<std::uint32_t> delays) {
    BACnetAbstractSyntaxType value;
    for (const std::uint32_t delay : delays) {
        value.InsertObjectAndTakeOwnership(new BACnetPrimitiveUINT(delay));
    }
    return value;
}

// The references are written first because a delay list longer than the reference list is refused,
// as the 2/227 case below shows.
class Channel : public ::testing::Test {
protected:
    Channel() {
        const BACnetAbstractSyntaxType references =
            DecodedListOf<BACnetDeviceObjectPropertyReference>({kAnalog, kBinary});
        EXPECT_EQ(Write(Property::kListOfObjectPropertyReferences, references), "ok");
        EXPECT_EQ(Write(Property::kExecutionDelay, Delays({10, 20})), "ok");
    }
    // Gives "ok", the error as class/code such as 2/42, or "not held" when SetProperty returns
    // false and leaves the error unset.
    std::string Write(std::uint32_t property, const BACnetAbstractSyntaxType& value, bool useArrayIndex = false,
                      std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        if (channel_.SetProperty(property, useArrayIndex, arrayIndex, &error, &value)) {
            return "ok";
        }
        return error.IsSet() ? std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode())
                             : "not held";
    }
    std::string Read(std::uint32_t property, bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!channel_.GetProperty(property, useArrayIndex, arrayIndex, &error, &value)) {
            return error.IsSet() ? "error " + std::to_string(error.GetCode()) : "not held";
        }
        return EncodeValue(value).hex;
    }

    BACnetStackChannel channel_;
};

TEST_F(Channel, KeepsItsReferencesAndTheirDelays) {
    EXPECT_EQ(channel_.GetValueDatatype(), BACnetStackDatatype::kReal);
    EXPECT_EQ(Read(Property::kListOfObjectPropertyReferences), std::string(kAnalog) + " " + kBinary);
    EXPECT_EQ(Read(Property::kListOfObjectPropertyReferences, true, 2), kBinary);
    EXPECT_EQ(Read(Property::kExecutionDelay), "21 0A 21 14");
    // Index 0 of the array answers with the element count, here 2, not with a delay.
    EXPECT_EQ(Read(Property::kExecutionDelay, true, 0), "21 02");
    EXPECT_EQ(Read(Property::kExecutionDelay, true, 3), "error 42");
    // Element 2 alone is replaced: 20 becomes 30, hex 1E, and the 10 before it stays.
    EXPECT_EQ(Write(Property::kExecutionDelay, Delays({30}), true, 2), "ok");
    EXPECT_EQ(Read(Property::kExecutionDelay), "21 0A 21 1E");
    EXPECT_EQ(Read(Property::kPresentValue), "not held");
}

TEST_F(Channel, RefusedWritesChangeNothing) {
    struct Case {
        const char* what;
        std::uint32_t property;
        BACnetAbstractSyntaxType value;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        const char* result;
    };
    // The cases depend on the two references and two delays of the fixture, which make index 3 the
    // first one past the end.
    Case cases[] = {
        {"more delays than references", Property::kExecutionDelay, Delays({1, 2, 3}), false, 0, "2/227"},
        {"a delay that is no Unsigned", Property::kExecutionDelay,
         BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(1.0F)), true, 1, "2/9"},
        {"index 0", Property::kExecutionDelay, Delays({1}), true, 0, "2/227"},
        {"past the end", Property::kExecutionDelay, Delays({1}), true, 3, "2/42"},
        {"a reference that is no reference", Property::kListOfObjectPropertyReferences, Delays({1}), false, 0, "2/9"},
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.what);
        StackLogCapture log;
        EXPECT_EQ(Write(each.property, each.value, each.useArrayIndex, each.arrayIndex), each.result);
    }
    EXPECT_EQ(Read(Property::kExecutionDelay), "21 0A 21 14");
    EXPECT_EQ(Read(Property::kListOfObjectPropertyReferences), std::string(kAnalog) + " " + kBinary);
    // A reference list of another length leaves Execution_Delay as it was.
    EXPECT_EQ(
        Write(Property::kListOfObjectPropertyReferences, DecodedListOf<BACnetDeviceObjectPropertyReference>({kBinary})),
        "ok");
    EXPECT_EQ(Read(Property::kExecutionDelay), "21 0A 21 14");
    // With one reference left, a whole list of one delay fits and replaces the two that outlived
    // the shorter reference list.
    EXPECT_EQ(Write(Property::kExecutionDelay, Delays({5})), "ok");
    // An empty channel has no element 1.
    BACnetStackChannel empty;
    const BACnetAbstractSyntaxType one = Delays({1});
    BACnetStackErrorContainer error;
    // SetProperty is called directly since Write works on the fixture's channel, which has
    // elements.
    EXPECT_FALSE(empty.SetProperty(Property::kExecutionDelay, true, 1, &error, &one));
    EXPECT_EQ(error.GetCode(), 42);
}

}  // namespace
}  // namespace ZyrBACnetStack
