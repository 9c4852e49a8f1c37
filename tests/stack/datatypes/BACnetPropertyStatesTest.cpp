#include "stack/datatypes/BACnetPropertyStates.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using States = BACnetPropertyStates;

// A context-tagged primitive of one content octet under tag `arm`.
Octets OneOctetUnder(std::uint32_t arm, std::uint8_t content) {
    if (arm < 15) {
        return {static_cast<std::uint8_t>((arm << 4) | 0x09), content};
    }
    return {0xF9, static_cast<std::uint8_t>(arm), content};
}

// Each arm the value holds reads back into its own class and writes the
// same octets again.
TEST(BACnetPropertyStates, EveryHeldArm) {
    const struct {
        std::uint32_t arm;
        std::type_index type;
        const char* name;
    } arms[] = {
#define BACNET_PROPERTY_STATE(identifier, number, Class, name) {number, typeid(Class), name},
#include "stack/datatypes/BACnetPropertyStates.def"
#undef BACNET_PROPERTY_STATE
        {64, typeid(BACnetPrimitiveENUM), "VendorProprietaryValue"},
        {100, typeid(BACnetPrimitiveENUM), "VendorProprietaryValue"},
        {254, typeid(BACnetPrimitiveENUM), "VendorProprietaryValue"},
    };
    for (const auto& arm : arms) {
        SCOPED_TRACE(arm.arm);
        if (arm.arm == States::kExtendedValue || arm.arm > 254) {
            continue;  // below
        }
        const Octets octets = OneOctetUnder(arm.arm, 1);
        const auto states = DecodedWhole<States>(Hex(octets));
        EXPECT_EQ(states.GetType(), arm.arm);
        ASSERT_NE(states.GetValue(), nullptr);
        const BACnetObjectBase& held = *states.GetValue();
        EXPECT_EQ(std::type_index(typeid(held)), arm.type);
        ExpectRoundTrip(states, octets);
        RenderableElementList elements;
        EXPECT_TRUE(states.GetElements(elements));
        ASSERT_EQ(elements.GetCount(), 1u);
        EXPECT_EQ(elements.GetElements()[0].annotation, arm.name);
        EXPECT_EQ(elements.GetElements()[0].contextTag, arm.arm);
    }
}

TEST(BACnetPropertyStates, BACnetScStatesTravelAsExtendedValues) {
    const struct {
        const char* hex;
        std::uint32_t arm;
        std::uint32_t value;
    } cases[] = {
        {"FC 3F 01 89 AD 42", States::kScConnectionState, 2},
        {"FC 3F 01 8B 33 E1", States::kScHubConnectorState, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto states = DecodedWhole<States>(c.hex);
        EXPECT_EQ(states.GetType(), c.arm);
        const auto* state = dynamic_cast<const BACnetPrimitiveENUM*>(states.GetValue());
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetValue(), c.value);
        ExpectRoundTrip(states, c.hex);
    }
    const auto held = DecodedWhole<States>("FC 3F 01 89 AD 42");
    EXPECT_NE(dynamic_cast<const BACnetSCConnectionState*>(held.GetValue()), nullptr);

    States built;
    ASSERT_TRUE(built.SetEnumeratedValue(States::kScConnectionState, 1));
    ExpectRoundTrip(built, "FC 3F 01 89 AD 41");

    // Any other extended value stays one, and is not rendered.
    const auto seven = DecodedWhole<States>("F9 3F 07");
    EXPECT_EQ(seven.GetType(), States::kExtendedValue);
    ExpectRoundTrip(seven, "F9 3F 07");
    RenderableElementList elements;
    StackLogCapture log;
    EXPECT_FALSE(seven.GetElements(elements));
    EXPECT_TRUE(log.Contains("if the extendValues feature is required, type=[63]"));
}

TEST(BACnetPropertyStates, Refusals) {
    ExpectDecodeRefusals<States>({
        {"", 0, "Invalid parameters"},
        {"F9 1A 00", 0, "Failed to create the propertyState for type=[26]"},  // security-level
        {"F9 1D 00", 0, "Failed to create the propertyState for type=[29]"},
        {"F9 3D 00", 0, "Failed to create the propertyState for type=[61]"},
        {"91 01", 4, "Failed to decode the propertyState"},  // application-tagged
        {"1E 1F", 4, "Failed to decode the propertyState"},
        {"B9", 4, "Failed to decode the propertyState"},
        {"F8", 0, "Failed to decode tag"},
    });
    ExpectDecodeRejected<States>("F9 1A 00", 0, "extended PropertyStates are required");

    const States empty;
    ExpectEncodeRefused(empty, true, 8, {kAbort, 0, "Invalid PropertyStates object"});
    EXPECT_EQ(empty.GetEncodedLength(), 0);
}

TEST(BACnetPropertyStates, Setters) {
    States states;
    ASSERT_TRUE(states.SetUnsignedIntegerValue(5));
    ExpectRoundTrip(states, "B9 05");
    ASSERT_TRUE(states.SetBooleanValue(true));
    ExpectRoundTrip(states, "09 01");
    ASSERT_TRUE(states.SetEnumeratedValue(States::kLockStatus, 4));
    ExpectRoundTrip(states, "F9 15 04");

    const struct {
        std::uint32_t type;
        std::uint32_t value;
        const char* log;
    } refused[] = {
        {States::kBooleanValue, 1, "not enough memory to create enumeratedValue for type=[0]"},
        {States::kUnsignedValue, 1, "not enough memory to create enumeratedValue for type=[11]"},
        {States::kDoorSecuredStatus, 3, "failed to set the value"},
        {States::kScConnectionState, States::kExtendedFactor, "failed to set the value"},
        {300, 0, "extended PropertyStates are required"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.type);
        StackLogCapture log;
        EXPECT_FALSE(states.SetEnumeratedValue(r.type, r.value));
        EXPECT_TRUE(log.Contains(r.log)) << log.Text();
        EXPECT_FALSE(states.IsValid());
        EXPECT_EQ(states.GetValue(), nullptr);
    }
    EXPECT_EQ(States::CreateEnumeratedPropertyState(States::kIntegerValue), nullptr);
}

TEST(BACnetPropertyStates, EqualityCopiesAndLists) {
    const auto binary = DecodedWhole<States>("19 01");
    const auto polarity = DecodedWhole<States>("39 01");
    EXPECT_FALSE(binary.IsEqual(&polarity));
    EXPECT_TRUE(binary.IsEqual(&binary));
    const States empty;
    const States alsoEmpty;
    EXPECT_TRUE(empty.IsEqual(&alsoEmpty));
    EXPECT_FALSE(empty.IsEqual(&binary));

    for (const char* hex : {"19 01", "FC 3F 01 89 AD 42", "F9 64 03"}) {
        const auto source = DecodedWhole<States>(hex);
        States copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
        ExpectNoValidPartialClone(source);
    }

    // The list of alarm or fault values of the event and fault parameters.
    BACnetSequenceOf<States> list;
    ASSERT_EQ(DecodeValueWithContext(list, "1E 09 01 19 01 F9 15 02 1F", 1).octets, 9);
    ASSERT_EQ(list.GetNumberOfElements(), 3u);
    EXPECT_EQ(list.GetElementAtOffset(2)->GetType(), States::kLockStatus);
    EXPECT_EQ(EncodeValueWithContext(list, 1).hex, "1E 09 01 19 01 F9 15 02 1F");
}

}  // namespace
}  // namespace ZyrBACnetStack
