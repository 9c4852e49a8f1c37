/*
 * Runs tables of encoded examples through the event, notification and fault parameter CHOICE
 * classes, using one shared template for the checks. Each row gives the octets along with the
 * identity and rendered elements expected of the arm. The template first tests a row by itself, as
 * a whole CHOICE and then as a bare arm without the outer tags, and keeps a copy of the decoded
 * value. Once all rows are through, the copies are compared with one another, so rows of one table
 * must differ in class or content. Tables are independent: nothing is compared across families.
 */
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/parameters/BACnetEventParameter.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetNotificationParameters.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
namespace Datatype = BACnetStackDatatype;

// One arm of a family as its CHOICE carries it: the octets, the choice
// number, the arm's datatype, name and the names of the elements it renders.
struct ArmCase {
    const char* what;
    // The complete encoding, outer tags included, in the exact form the encoder must reproduce.
    const char* hex;
    // Besides being compared with GetChoice, this decides how many octets the outer tag takes up.
    std::uint8_t choice;
    // Event and fault arms share one datatype per family, while notification rows name a datatype
    // for the arm itself, so only there does it help to tell arms apart.
    std::uint8_t datatype;
    const char* name;
    // Compared as a whole vector, so order and repeats count: an arm that renders three parameters
    // needs "Parameter" three times, and an absent optional field has no entry.
    std::vector<std::string> elements;
};

// Each case decodes whole into the family's CHOICE and round-trips through
// it, every cut of it is refused, its clones are whole or not valid; the arm
// alone reads the octets between the CHOICE's tags into a fresh arm of its
// class; and no two arms of the cases are equal.
template <class Choice>
void ExpectArms(const std::vector<ArmCase>& cases) {
    // Filled in the order of the cases, so both share an index in the comparison at the end.
    std::vector<Choice> decoded;
    for (const ArmCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto choice = DecodedWhole<Choice>(c.hex);
        // On failure this leaves the whole template, so the pairwise loops never run with fewer
        // decoded values than cases.
        ASSERT_NE(choice.GetArm(), nullptr);
        const auto& arm = *choice.GetArm();
        EXPECT_EQ(choice.GetChoice(), c.choice);
        EXPECT_EQ(arm.GetDatatype(), c.datatype);
        EXPECT_EQ(arm.GetName(), c.name);
        EXPECT_EQ(ElementNames(arm), c.elements);
        ExpectRoundTrip(choice, c.hex);
        // Cuts fail at different depths, in the outer tag, a field or the closing tag, so no
        // particular kind of error record is demanded.
        ExpectEveryCutRefused<Choice>(FromHex(c.hex), BACnetObjectBase::kNoContextTag, kAnyKind);
        ExpectNoValidPartialClone(choice);

        const Octets octets = FromHex(c.hex);
        // Tag numbers up to 14 fit in the high half of the first octet, as in 5E for choice 5.
        // From 15 on that half is F and the number follows in a second octet, as in FE 0F for
        // choice 15. The closing tag has the same width.
        const std::size_t tag = c.choice < 15 ? 1 : 2;
        // Skips the none arms, which are a lone tag with nothing to strip: F8 14 has 2 octets
        // against 2 * 2, and 08 has 1 against 2 * 1. Without the test the range below would run
        // backwards.
        if (octets.size() > 2 * tag) {
            // For buffer-ready, AE 09 0A 19 64 AF with a one-octet tag leaves 09 0A 19 64.
            const Octets inner(octets.begin() + static_cast<std::ptrdiff_t>(tag),
                               octets.end() - static_cast<std::ptrdiff_t>(tag));
            // Cloning gives an object of the arm's own class without the template having to name
            // it. Reset then has to clear the copied fields, so that the equality below shows what
            // was decoded and not what was cloned.
            std::unique_ptr<BACnetObjectBase> fresh(arm.Clone());
            fresh->Reset();
            ExpectDecode(*fresh, inner, static_cast<std::uint16_t>(inner.size()), nullptr, kNoRecord);
            EXPECT_TRUE(fresh->IsEqual(&arm));
            // The arm counts only its own octets; the outer tags are added by the CHOICE.
            EXPECT_EQ(fresh->GetEncodedLength(), inner.size());
        }
        // Stores a copy, as choice and the arm it owns end with this iteration. The comparisons
        // below therefore also rely on copying a CHOICE with its arm intact.
        decoded.push_back(choice);
    }
    // Goes through all ordered pairs, so each value is compared with itself and each two values
    // from both sides.
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        for (std::size_t j = 0; j < decoded.size(); ++j) {
            SCOPED_TRACE(std::string(cases[i].what) + " against " + cases[j].what);
            EXPECT_EQ(decoded[i].IsEqual(&decoded[j]), i == j);
            // Comparing the arms directly shows that they differ by themselves and not just by the
            // choice number around them.
            EXPECT_EQ(decoded[i].GetArm()->IsEqual(decoded[j].GetArm()), i == j);
        }
    }
}

// Signed-out-of-range and unsigned-out-of-range carry identical octets between their tags, 09 0A
// 19 F6 29 64 39 02. The low limit F6 is -10 in the first and 246 in the second, so the two arms
// can be told apart by class only.
TEST(BACnetParameterFamilies, EventParameterArms) {
    const std::uint8_t event = Datatype::kEventParameter;
    // Some rows pin leniency: unsigned-range decodes with low limit 100 (19 64) above high limit 5
    // (29 05), so the limits are not checked against each other. Empty lists keep their tag pair,
    // 1E 1F, but render differently: change-of-state still shows ListOfValues, while
    // change-of-timer shows one AlarmValue per entry and so none. In extended, 21 05, 44 3F 80 00
    // 00 and the block 0E to 0F make three parameters. In change-of-discrete-value, 1E is the
    // delay of 30 and not an opening tag.
    ExpectArms<BACnetEventParameter>({
        {"change-of-bitstring",
         "0E 09 0A 1A 04 C0 2E 82 04 C0 82 04 00 2F 0F",
         0,
         event,
         "ChangeOfBitstring",
         {"TimeDelay", "Bitmask", "ListOfBitstringValues"}},
        {"change-of-state", "1E 09 05 1E 19 01 09 00 1F 1F", 1, event, "ChangeOfState", {"TimeDelay", "ListOfValues"}},
        {"change-of-state, no alarm values",
         "1E 09 00 1E 1F 1F",
         1,
         event,
         "ChangeOfState",
         {"TimeDelay", "ListOfValues"}},
        {"change-of-value, increment",
         "2E 09 0A 1E 1C 3F 00 00 00 1F 2F",
         2,
         event,
         "ChangeOfValue",
         {"TimeDelay", "CovCriteria"}},
        {"change-of-value, bitmask",
         "2E 09 0A 1E 0A 04 C0 1F 2F",
         2,
         event,
         "ChangeOfValue",
         {"TimeDelay", "CovCriteria"}},
        {"command-failure",
         "3E 09 0A 1E 0C 00 00 00 01 19 55 1F 3F",
         3,
         event,
         "CommandFailure",
         {"TimeDelay", "FeedbackPropertyReference"}},
        {"floating-limit",
         "4E 09 0A 1E 0C 00 00 00 01 19 55 1F 2C 3F 80 00 00 3C 40 00 00 00 4C 3F 00 00 00 4F",
         4,
         event,
         "FloatingLimit",
         {"TimeDelay", "SetpointReference", "LowDiffLimit", "HighDiffLimit", "Deadband"}},
        {"out-of-range",
         "5E 09 0A 1C 00 00 00 00 2C 42 C8 00 00 3C 3F 80 00 00 5F",
         5,
         event,
         "OutOfRange",
         {"TimeDelay", "LowLimit", "HighLimit", "Deadband"}},
        {"change-of-life-safety",
         "8E 09 0A 1E 91 02 1F 2E 91 01 91 03 2F 3E 0C 05 40 00 01 19 57 3F 8F",
         8,
         event,
         "ChangeOfLifeSafety",
         {"TimeDelay", "ListOfLifeSafetyAlarmValues", "ListOfAlarmValues", "ModePropertyReference"}},
        {"extended",
         "9E 09 07 19 2A 2E 21 05 44 3F 80 00 00 0E 0C 00 00 00 01 19 55 0F 2F 9F",
         9,
         event,
         "Extended",
         {"VendorId", "ExtendedEventType", "Parameter", "Parameter", "Parameter"}},
        {"buffer-ready",
         "AE 09 0A 19 64 AF",
         10,
         event,
         "BufferReady",
         {"NotificationThreshold", "PreviousNotificationCount"}},
        {"unsigned-range, low above high",
         "BE 09 0A 19 64 29 05 BF",
         11,
         event,
         "UnsignedRange",
         {"TimeDelay", "LowLimit", "HighLimit"}},
        {"access-event",
         "DE 0E 91 05 91 06 0F 1E 0C 08 40 00 01 1A 01 42 1F DF",
         13,
         event,
         "AccessEvent",
         {"ListOfAccessEvents", "AccessEventTimeReference"}},
        {"double-out-of-range",
         "EE 09 0A 1D 08 00 00 00 00 00 00 00 00 2D 08 40 59 00 00 00 00 00 00 3D 08 3F F0 00 00 00 00 00 00 EF",
         14,
         event,
         "DoubleOutOfRange",
         {"TimeDelay", "LowLimit", "HighLimit", "Deadband"}},
        {"signed-out-of-range",
         "FE 0F 09 0A 19 F6 29 64 39 02 FF 0F",
         15,
         event,
         "SignedOutOfRange",
         {"TimeDelay", "LowLimit", "HighLimit", "Deadband"}},
        {"unsigned-out-of-range",
         "FE 10 09 0A 19 F6 29 64 39 02 FF 10",
         16,
         event,
         "UnsignedOutOfRange",
         {"TimeDelay", "LowLimit", "HighLimit", "Deadband"}},
        {"change-of-characterstring",
         "FE 11 09 0A 1E 73 00 61 62 71 00 1F FF 11",
         17,
         event,
         "ChangeOfCharacterstring",
         {"TimeDelay", "ListOfAlarmValues"}},
        {"change-of-status-flags", "FE 12 09 05 1A 04 C0 FF 12", 18, event, "ChangeOfStatusFlags", {"TimeDelay", ""}},
        {"none", "F8 14", 20, event, "None", {}},
        {"change-of-discrete-value", "FE 15 09 1E FF 15", 21, event, "ChangeOfDiscreteValue", {"TimeDelay"}},
        {"change-of-timer",
         "FE 16 09 0A 1E 91 02 91 00 1F 2E 0C 07 C0 00 01 19 55 2F FF 16",
         22,
         event,
         "ChangeOfTimer",
         {"TimeDelay", "AlarmValue", "AlarmValue", "UpdateTimeReference"}},
        {"change-of-timer, no alarm values",
         "FE 16 09 0A 1E 1F 2E 0C 07 C0 00 01 19 55 2F FF 16",
         22,
         event,
         "ChangeOfTimer",
         {"TimeDelay", "UpdateTimeReference"}},
    });
}

// Optional fields get rows with and without them. In the change-of-timer row with the initial
// timeout alone, 49 3C (field 4, value 60) directly follows the closing 2F of field 2, so the
// decoder has to recognise fields by tag number and not by position.
TEST(BACnetParameterFamilies, NotificationParametersArms) {
    // Nested tags may reuse a number: in the datetime row of change-of-discrete-value, 0E 0E opens
    // the field and then the datetime choice inside it, so the first 0F closes only the inner one.
    // In signed-out-of-range, F6 is -10 and the limit FB is -5. Change-of-reliability renders one
    // PropertyValue per listed property: 09 55 with 1.0 and 09 67 with the enumerated 7 give two,
    // while the empty list 2E 2F gives none.
    ExpectArms<BACnetNotificationParameters>({
        {"change-of-bitstring",
         "0E 0A 04 C0 1A 04 00 0F",
         0,
         Datatype::kNotificationParametersChangeOfBitstring,
         "ChangeOfBitstring",
         {"ReferencedBitstring", ""}},
        {"change-of-state",
         "1E 0E 19 01 0F 1A 04 80 1F",
         1,
         Datatype::kNotificationParametersChangeOfState,
         "ChangeOfState",
         {"NewState", ""}},
        {"change-of-value",
         "2E 0E 1C 3F C0 00 00 0F 1A 04 00 2F",
         2,
         Datatype::kNotificationParametersChangeOfValue,
         "ChangeOfValue",
         {"NewValue", ""}},
        {"command-failure",
         "3E 0E 91 01 0F 1A 04 00 2E 91 00 2F 3F",
         3,
         Datatype::kNotificationParametersCommandFailure,
         "CommandFailure",
         {"CommandValue", "", "FeedbackValue"}},
        {"floating-limit",
         "4E 0C 42 48 00 00 1A 04 80 2C 42 20 00 00 3C 40 A0 00 00 4F",
         4,
         Datatype::kNotificationParametersFloatingLimit,
         "FloatingLimit",
         {"ReferenceValue", "", "SetpointValue", "ErrorLimit"}},
        {"out-of-range",
         "5E 0C 42 C8 00 00 1A 04 80 2C 3F 80 00 00 3C 42 B4 00 00 5F",
         5,
         Datatype::kFaultParameterFaultOutOfRangeValue,
         "OutOfRange",
         {"ExceedingValue", "", "Deadband", "ExceededLimit"}},
        {"change-of-life-safety",
         "8E 09 03 19 01 2A 04 80 39 09 8F",
         8,
         Datatype::kNotificationParametersChangeOfLifeSafety,
         "ChangeOfLifeSafety",
         {"NewState", "NewMode", "", "OperationExpected"}},
        {"extended",
         "9E 09 07 19 2A 2E 21 05 0E 0C 02 00 00 01 1C 00 00 00 01 29 55 4E 44 3F 80 00 00 4F 0F 2F 9F",
         9,
         Datatype::kNotificationParametersExtended,
         "Extended",
         {"VendorId", "ExtendedEventType", "Parameter", "Parameter"}},
        {"buffer-ready",
         "AE 0E 0C 05 00 00 01 19 83 0F 19 05 29 0A AF",
         10,
         Datatype::kNotificationParametersBufferReady,
         "BufferReady",
         {"BufferProperty", "PreviousNotification", "CurrentNotification"}},
        {"unsigned-range",
         "BE 09 64 1A 04 80 29 50 BF",
         11,
         Datatype::kNotificationParametersUnsignedRange,
         "UnsignedRange",
         {"ExceedingValue", "", "ExceededLimit"}},
        {"access-event",
         "DE 09 05 1A 04 00 29 07 3E 19 05 3F 4E 1C 08 00 00 01 4F DF",
         13,
         Datatype::kNotificationParametersAccessEvent,
         "AccessEvent",
         {"", "", "AccessEventTag", "AccessEventTime", "AccessCredential"}},
        {"access-event, authentication factor",
         "DE 09 05 1A 04 00 29 07 3E 19 05 3F 4E 1C 08 00 00 01 4F 5E 09 00 19 01 2A 01 02 5F DF",
         13,
         Datatype::kNotificationParametersAccessEvent,
         "AccessEvent",
         {"", "", "AccessEventTag", "AccessEventTime", "AccessCredential", ""}},
        {"double-out-of-range",
         "EE 0D 08 40 59 00 00 00 00 00 00 1A 04 80 2D 08 3F F0 00 00 00 00 00 00 3D 08 40 58 C0 00 00 00 00 00 EF",
         14,
         Datatype::kNotificationParametersDoubleOutOfRange,
         "DoubleOutOfRange",
         {"ExceedingValue", "", "Deadband", "ExceededLimit"}},
        {"signed-out-of-range, negative value and limit",
         "FE 0F 09 F6 1A 04 80 29 02 39 FB FF 0F",
         15,
         Datatype::kNotificationParametersSignedOutOfRange,
         "SignedOutOfRange",
         {"ExceedingValue", "", "Deadband", "ExceededLimit"}},
        {"unsigned-out-of-range",
         "FE 10 09 64 1A 04 80 29 02 39 50 FF 10",
         16,
         Datatype::kNotificationParametersUnsignedOutOfRange,
         "UnsignedOutOfRange",
         {"ExceedingValue", "", "Deadband", "ExceededLimit"}},
        {"change-of-characterstring",
         "FE 11 0B 00 61 62 1A 04 80 2B 00 61 62 FF 11",
         17,
         Datatype::kNotificationParametersChangeOfCharacterstring,
         "ChangeOfCharacterstring",
         {"ChangedValue", "", "AlarmValue"}},
        {"change-of-status-flags",
         "FE 12 0E 91 01 0F 1A 04 40 FF 12",
         18,
         Datatype::kNotificationParametersChangeOfStatusFlags,
         "ChangeOfStatusFlags",
         {"PresentValue", "ReferencedFlags"}},
        {"change-of-status-flags, no present value",
         "FE 12 1A 04 40 FF 12",
         18,
         Datatype::kNotificationParametersChangeOfStatusFlags,
         "ChangeOfStatusFlags",
         {"ReferencedFlags"}},
        {"change-of-reliability",
         "FE 13 09 07 1A 04 40 2E 2F FF 13",
         19,
         Datatype::kNotificationParametersChangeOfReliability,
         "ChangeOfReliability",
         {"", ""}},
        {"change-of-reliability, property values",
         "FE 13 09 07 1A 04 40 2E 09 55 2E 44 3F 80 00 00 2F 09 67 2E 91 07 2F 2F FF 13",
         19,
         Datatype::kNotificationParametersChangeOfReliability,
         "ChangeOfReliability",
         {"", "", "PropertyValue", "PropertyValue"}},
        {"change-of-discrete-value",
         "FE 15 0E 21 03 0F 1A 04 00 FF 15",
         21,
         Datatype::kNotificationParametersChangeOfDiscreteValue,
         "ChangeOfDiscreteValue",
         {"", ""}},
        {"change-of-discrete-value, datetime",
         "FE 15 0E 0E A4 7C 01 0F 01 B4 0A 1E 00 00 0F 0F 1A 04 00 FF 15",
         21,
         Datatype::kNotificationParametersChangeOfDiscreteValue,
         "ChangeOfDiscreteValue",
         {"", ""}},
        {"change-of-timer",
         "FE 16 09 02 1A 04 00 2E A4 7C 01 0F 01 B4 0A 1E 00 00 2F FF 16",
         22,
         Datatype::kNotificationParametersChangeOfTimer,
         "ChangeOfTimer",
         {"NewState", "", "UpdateTime"}},
        {"change-of-timer, every optional field",
         "FE 16 09 02 1A 04 00 2E A4 7C 01 0F 01 B4 0A 1E 00 00 2F 39 01 49 3C 5E A4 7C 01 0F 01 B4 0A 1F 00 00 5F FF 16",
         22,
         Datatype::kNotificationParametersChangeOfTimer,
         "ChangeOfTimer",
         {"NewState", "", "UpdateTime", "LastStateChange", "InitialTimeout", "ExpirationTime"}},
        {"change-of-timer, initial timeout alone",
         "FE 16 09 02 1A 04 00 2E A4 7C 01 0F 01 B4 0A 1E 00 00 2F 49 3C FF 16",
         22,
         Datatype::kNotificationParametersChangeOfTimer,
         "ChangeOfTimer",
         {"NewState", "", "UpdateTime", "InitialTimeout"}},
    });
}

// Fault choices run from 0 to 7, so each outer tag here is a single octet; the two-octet form is
// covered by the other families.
TEST(BACnetParameterFamilies, FaultParameterArms) {
    const std::uint8_t fault = Datatype::kFaultParameter;
    // The bounds of fault-out-of-range carry their own application tags, so their types may
    // differ: 21 05 is unsigned 5 and 31 FB is integer -5, a minimum above the maximum that still
    // decodes. The other row uses REAL, 10.0 and 90.0. An empty fault-state list, 0E 0F, still
    // renders ListOfFaultValues, the same as a list with one entry, so only the equality check
    // separates those two rows.
    ExpectArms<BACnetFaultParameter>({
        {"none", "08", 0, fault, "None", {}},
        {"fault-characterstring", "1E 0E 73 00 61 62 0F 1F", 1, fault, "FaultCharacterstring", {"ListOfFaultValues"}},
        {"fault-extended",
         "2E 09 07 19 2A 2E 91 01 2F 2F",
         2,
         fault,
         "FaultExtended",
         {"VendorId", "ExtendedFaultType", "Parameter"}},
        {"fault-life-safety",
         "3E 0E 91 02 0F 1E 0C 05 40 00 01 19 57 1F 3F",
         3,
         fault,
         "FaultLifeSafety",
         {"ListOfFaultValues", "ModePropertyReference"}},
        {"fault-state", "4E 0E 19 01 0F 4F", 4, fault, "FaultState", {"ListOfFaultValues"}},
        {"fault-state, no fault values", "4E 0E 0F 4F", 4, fault, "FaultState", {"ListOfFaultValues"}},
        {"fault-status-flags",
         "5E 0E 0C 00 00 00 01 19 6F 0F 5F",
         5,
         fault,
         "FaultStatusFlags",
         {"StatusFlagsReference"}},
        {"fault-out-of-range",
         "6E 0E 44 41 20 00 00 0F 1E 44 42 B4 00 00 1F 6F",
         6,
         fault,
         "FaultOutOfRange",
         {"MinNormalValue", "MaxNormalValue"}},
        {"fault-out-of-range, unsigned and integer",
         "6E 0E 21 05 0F 1E 31 FB 1F 6F",
         6,
         fault,
         "FaultOutOfRange",
         {"MinNormalValue", "MaxNormalValue"}},
        {"fault-listed", "7E 0E 0C 00 00 00 01 1A 01 43 0F 7F", 7, fault, "FaultListed", {"FaultListReference"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
