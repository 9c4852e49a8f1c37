/*
 * Drives the stack's property reads against a fake host and checks the encoded value, the error
 * record, the log and the callbacks made. A PropertyTestBed joins a device, whose properties are
 * enabled and whose stored values are set directly, with a host that is told what to hold or
 * refuse. A test prepares both first, then reads, because the outcome depends on which source has
 * an answer at that moment. Expected values are written as BACnet application-tagged octets, so a
 * wrong datatype shows as well as a wrong value. The last tests call the helpers for status flags,
 * commandability and name search directly.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/PropertyTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::AbortOf;
using ZyrTest::ErrorOf;
using ZyrTest::kNone;
using ZyrTest::PropertyTestBed;
using Host = ZyrTest::FakePropertyHost;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// The host hands back a bare error code without a class, so the expected class is spelled out in
// the cases: code 31 has to come back under property, but 20 and 133 under resources.
constexpr int kObject = BACnetErrorClass::kObject;
constexpr int kProperty = BACnetErrorClass::kProperty;
constexpr int kResources = BACnetErrorClass::kResources;

// The read's sources in their order: the checks, the device's own values,
// the host, the stored value, the refusal of what only the host supplies,
// the empty list, the default.
TEST(BACnetBusinessLogicRead, TakesTheFirstSourceThatAnswers) {
    // Gives analog value 1 a Present_Value in the device's own stored values, without the host
    // knowing of it. The device takes over the outer value and that one the REAL inside it, so
    // nothing is freed here.
    const auto storedReal = [](PropertyTestBed& bed, float real) {
        bed.Device().SetStoredDBValueAndTakeOwnership(PropertyTestBed::Id(ObjectType::kAnalogValue, 1),
                                                      Property::kPresentValue,
                                                      new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(real)));
    };
    // A null setUp leaves the bed as it was built, which is how the first cases meet a missing
    // object or property. The numbers 85 and Property::kPresentValue mean the same property.
    const struct {
        const char* what;
        std::function<void(PropertyTestBed&)> setUp;
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        // Kept apart from the record, because a read can fail and still set no error: the endless
        // list at the end of the table expects ok false together with kNone.
        bool ok;
        ZyrTest::Record record;
        // The octets are a tag followed by its content. In 44 41 AC 00 00, the 44 is tag 4 (REAL)
        // with four octets, and 41 AC 00 00 is 21.5. A failed read leaves this empty, but so does
        // a successful read of an empty list.
        const char* hex;
        // Null means that the log is not checked for this case.
        const char* log;
        // Shows how far the read went. 0 means that it was settled before the host was asked, as
        // for an unknown object, while 1 with a stored value means that the host was asked first
        // and had nothing.
        std::size_t hostCalls;
    } cases[] = {
        {"no such object", nullptr, ObjectType::kAnalogValue, 9, Property::kPresentValue, false, 0, false,
         ErrorOf(kObject, BACnetErrorCode::kUnknownObject), "",
         "Object does not exist, objectType[analogValue], objectInstance=[9]", 0},
        {"a property the object does not have", nullptr, ObjectType::kAnalogValue, 1, Property::kDescription, false, 0,
         false, ErrorOf(kProperty, BACnetErrorCode::kUnknownProperty), "", "Property does not exist", 0},
        {"an array index on a property that is no array", nullptr, ObjectType::kAnalogValue, 1, Property::kPresentValue,
         true, 1, false, ErrorOf(kProperty, BACnetErrorCode::kPropertyIsNotAnArray), "", "Property is not an array", 0},
        {"Log_Buffer is read by ReadRange only, before any source",
         [](PropertyTestBed& bed) { bed.Host().Hold(ObjectType::kTrendLog, 1, Property::kLogBuffer, 1.0F); },
         ObjectType::kTrendLog, 1, Property::kLogBuffer, false, 0, false,
         ErrorOf(kProperty, BACnetErrorCode::kReadAccessDenied), "", "must be polled using the ReadRange service", 0},
        {"the host's REAL", [](PropertyTestBed& bed) { bed.Host().Hold(ObjectType::kAnalogValue, 1, 85, 21.5F); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, kNone, "44 41 AC 00 00", nullptr, 1},
        {"the host wins over the stored value",
         [&](PropertyTestBed& bed) {
             // Both sources are filled with different numbers so that the octets tell which one
             // answered: 21.5 is 41 AC 00 00, 3.0 would be 40 40 00 00.
             bed.Host().Hold(ObjectType::kAnalogValue, 1, 85, 21.5F);
             storedReal(bed, 3.0F);
         },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, kNone, "44 41 AC 00 00", nullptr, 1},
        {"the stored value when the host has none", [&](PropertyTestBed& bed) { storedReal(bed, 3.0F); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, kNone, "44 40 40 00 00", nullptr, 1},
        {"a refusal without a reason stops nothing: the stored value",
         [&](PropertyTestBed& bed) {
             // kSuccess as the code of a refusal means that the host declined without saying why.
             // The read then goes on to the next source, whereas a real code such as 31 ends it
             // with that error.
             bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, BACnetErrorCode::kSuccess);
             storedReal(bed, 3.0F);
         },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, kNone, "44 40 40 00 00", nullptr, 1},
        {"Present_Value that nothing supplies, with no REAL callback",
         [](PropertyTestBed& bed) { bed.Host().Callbacks().CallbackGetPropertyReal = nullptr; },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, false,
         ErrorOf(kProperty, BACnetErrorCode::kValueNotInitialized), "", nullptr, 0},
        {"Present_Value the host refuses without a reason",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, BACnetErrorCode::kSuccess); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, false,
         ErrorOf(kProperty, BACnetErrorCode::kReadAccessDenied), "", nullptr, 1},
        {"the host's code 31 is a property error",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, 31); }, ObjectType::kAnalogValue,
         1, Property::kPresentValue, false, 0, false, ErrorOf(kProperty, 31), "", nullptr, 1},
        {"the host's code 133 is a resources error",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, 133); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, false, ErrorOf(kResources, 133), "", nullptr,
         1},
        {"the host's code 20 is a resources error",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, 20); }, ObjectType::kAnalogValue,
         1, Property::kPresentValue, false, 0, false, ErrorOf(kResources, 20), "", nullptr, 1},
        {"the host's abort-other is an Abort",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, 85, BACnetErrorCode::kAbortOther); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, false, AbortOf(0), "", nullptr, 1},
        {"a property without any source gets its datatype's default",
         [](PropertyTestBed& bed) {
             // Without this the read would stop at the unknown-property check, as the second case
             // shows. Once enabled, the host is asked once and the default follows: 71 00 is a
             // character string of one octet, the character set, and so an empty text.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kAnalogValue, 1), Property::kDescription,
                                             true);
         },
         ObjectType::kAnalogValue, 1, Property::kDescription, false, 0, true, kNone, "71 00", nullptr, 1},
        {"an Unsigned list nothing supplies is empty",
         [](PropertyTestBed& bed) {
             // An empty list encodes to no octets at all, so success with an empty hex is the
             // right answer here and must not be taken for a failure.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kMultiStateValue, 1),
                                             Property::kAlarmValues, true);
         },
         ObjectType::kMultiStateValue, 1, Property::kAlarmValues, false, 0, true, kNone, "", nullptr, 0},
        {"an Enumerated list from the host, element by element",
         [](PropertyTestBed& bed) {
             // The property is enabled on the device as well as held by the host, since the
             // device's check comes before the host is asked.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kEscalator, 1), Property::kFaultSignals,
                                             true);
             // Three elements take exactly three calls, so the end of the list is known with the
             // last element and no fourth call is made to find it. The result is the three
             // Enumerated values one after the other, 91 03 91 01 91 04.
             bed.Host().Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, Host::EnumList{{3, 1, 4}});
         },
         ObjectType::kEscalator, 1, Property::kFaultSignals, false, 0, true, kNone, "91 03 91 01 91 04", nullptr, 3},
        {"a host that never ends a list gets a bounded read",
         [](PropertyTestBed& bed) {
             // Same object and property as in the case before; the one difference is a host that
             // keeps reporting further elements.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kEscalator, 1), Property::kFaultSignals,
                                             true);
             // The read gives up after 4096 calls. It returns no partial list and sets no error
             // record, so the log line is what tells the reason.
             bed.Host().Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, Host::EndlessList{});
         },
         ObjectType::kEscalator, 1, Property::kFaultSignals, false, 0, false, kNone, "",
         "CallbackGetListOfEnumerations reported more than [4096] elements", 4096},
    };
    // The log and the number of calls are compared per case, so the cases must not share a bed: a
    // value held or a call recorded for one would change the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed bed;
        if (c.setUp) {
            c.setUp(bed);
        }
        // The array index counts only when useArrayIndex is true; the other cases pass 0 for it.
        const auto outcome = bed.Read(c.type, c.instance, c.property, c.useArrayIndex, c.arrayIndex);
        EXPECT_EQ(outcome.ok, c.ok);
        // Checked for successful reads too, where kNone demands that no error was left behind on
        // the way, for example by a host that refused before the stored value answered.
        ZyrTest::ExpectRecordOf(outcome.error, c.record);
        EXPECT_EQ(outcome.hex, c.hex);
        if (c.log != nullptr) {
            EXPECT_TRUE(ZyrTest::Contains(outcome.log, c.log)) << outcome.log;
        }
        // Counts the calls since the bed was built. This works because the setUp functions only
        // place values and make no reads themselves.
        EXPECT_EQ(bed.Host().Calls().size(), c.hostCalls);
    }
}

// Each datatype of the host's readers becomes its value class; the buffers
// are limited to their capacity and to what the value classes hold.
TEST(BACnetBusinessLogicRead, BuildsTheValueOfEachHostReader) {
    // One octet more than the value class holds, yet exactly the capacity of the reader's buffer.
    // It passes the first limit (256 of 256) and fails the second (256 of 255), which a text of
    // 257 could not show.
    const std::string text256(256, 'x');
    const struct {
        const char* what;
        std::uint16_t type;
        std::uint32_t property;
        // What the host answers with. ReportedLength makes it claim a length beyond the buffer it
        // was given, 257 or 300 against a capacity of 256, and the reader has to refuse on the
        // claim.
        Host::Value held;
        std::uint8_t datatype;
        bool ok;
        // For the bit string, 82 04 90 is tag 8 with two octets: 04 says that four bits of the
        // last octet are unused, and 90 holds 1001, the four bits held.
        const char* hex;
        const char* log;
    } cases[] = {
        {"BOOLEAN", ObjectType::kAnalogValue, Property::kOutOfService, true, 1, true, "11", nullptr},
        {"Enumerated", ObjectType::kAnalogValue, Property::kEventState, Host::Enum{2}, 9, true, "91 02", nullptr},
        {"character string", ObjectType::kAnalogValue, Property::kObjectName, Host::Text{"AV1"}, 7, true,
         "74 00 41 56 31", nullptr},
        {"a character string of 256 octets passes the length check, not the value class",
         ObjectType::kAnalogValue, Property::kObjectName, Host::Text{text256}, 7, false, "",
         "CallbackGetPropertyCharString returned a value the stack cannot hold, length [256] (at most [255])"},
        {"a character string reported longer than its buffer", ObjectType::kAnalogValue, Property::kObjectName,
         Host::ReportedLength{257}, 7, false, "",
         "CallbackGetPropertyCharString reported a length [257] longer than its capacity [256]"},
        {"a bit string reported longer than its buffer", ObjectType::kAnalogValue, Property::kEventEnable,
         Host::ReportedLength{300}, 8, false, "",
         "CallbackGetPropertyBitString reported more elements [300] than its capacity [256]"},
        {"bit string", ObjectType::kAnalogValue, Property::kEventEnable, Host::Bits{{true, false, false, true}}, 8, true,
         "82 04 90", nullptr},
        {"Date", ObjectType::kDevice, Property::kLocalDate, Host::Date{124, 5, 6, 1}, 10, true, "A4 7C 05 06 01",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed bed;
        // The Device object carries the device's own instance number; the other types in the table
        // are read at instance 1.
        const std::uint32_t instance = c.type == ObjectType::kDevice ? PropertyTestBed::kDevice : 1;
        // Done for all cases alike, so that none of them ends at the check for an unknown property
        // before it gets to its reader.
        bed.Device().SetPropertyEnabled(PropertyTestBed::Id(c.type, instance), c.property, true);
        bed.Host().Hold(c.type, instance, c.property, c.held);
        const auto outcome = bed.Read(c.type, instance, c.property);
        if (c.ok) {
            EXPECT_TRUE(outcome.ok) << outcome.log;
            EXPECT_EQ(outcome.hex, c.hex);
        } else {
            // A refused value is recognised by its log line, because the read itself goes on and
            // reports no error for it.
            EXPECT_TRUE(ZyrTest::Contains(outcome.log, c.log)) << outcome.log;
            // Refused by the reader; the read ends in the datatype's default.
            EXPECT_FALSE(outcome.error.IsSet());
        }
    }
}

// A date-time is the date half, then the time half; a refused date asks no time.
TEST(BACnetBusinessLogicRead, ReadsADateTimeInTwoHalves) {
    PropertyTestBed bed;
    // Must precede the reads below; a property that is not enabled is refused before the host is
    // asked for either half.
    bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kBinaryValue, 1), Property::kChangeOfStateTime,
                                    true);
    bed.Host().Hold(ObjectType::kBinaryValue, 1, Property::kChangeOfStateTime,
                    Host::DateTime{{124, 5, 6, 1}, {7, 8, 9, 10}});
    const auto read = bed.Read(ObjectType::kBinaryValue, 1, Property::kChangeOfStateTime);
    EXPECT_TRUE(read.ok);
    // The two halves stand side by side, each with its own tag: A4 is a Date of four octets and B4
    // a Time of four octets, so 0A at the end is the 10 hundredths.
    EXPECT_EQ(read.hex, "A4 7C 05 06 01 B4 07 08 09 0A");
    // Both halves are asked for under the same object and property; what separates them is the
    // callback. The order is part of the expectation.
    EXPECT_EQ(bed.Host().Calls(), (std::vector<std::string>{"GetDate 5:1 16", "GetTime 5:1 16"}));

    // Drops the two calls of the first read; otherwise the comparison at the end would find them
    // in front of the new one.
    bed.Host().ClearCalls();
    // The date-time is still held from before, and the refusal takes precedence over it.
    bed.Host().Refuse(ObjectType::kBinaryValue, 1, Property::kChangeOfStateTime, 31);
    const auto refused = bed.Read(ObjectType::kBinaryValue, 1, Property::kChangeOfStateTime);
    EXPECT_FALSE(refused.ok);
    ZyrTest::ExpectRecordOf(refused.error, ErrorOf(kProperty, 31));
    EXPECT_EQ(bed.Host().Calls(), std::vector<std::string>{"GetDate 5:1 16"});
}

// A stored array answers an array index with one element, or its size at 0.
TEST(BACnetBusinessLogicRead, ReadsAnElementOfAStoredArray) {
    PropertyTestBed bed;
    const std::uint32_t av1 = PropertyTestBed::Id(ObjectType::kAnalogValue, 1);
    bed.Device().SetPropertyEnabled(av1, Property::kEventMessageTexts, true);
    // Starts empty and gets its elements in order, so their places become the array indexes 1 to
    // 3. After the call that stores it, the device owns the array and the elements in it.
    auto* texts = new BACnetAbstractSyntaxType();
    for (const char* text : {"off", "fault", "back"}) {
        texts->InsertObjectAndTakeOwnership(new BACnetPrimitiveCharSTRING(text));
    }
    bed.Device().SetStoredDBValueAndTakeOwnership(av1, Property::kEventMessageTexts, texts);
    // Index 0 gives the size as an Unsigned, 21 03. Index 2 gives "fault", whose six octets with
    // the character set are too many for the tag octet, so 75 is followed by the length 06. Index
    // 4 lies one past the end.
    const struct {
        std::uint32_t arrayIndex;
        bool ok;
        const char* hex;
    } cases[] = {{0, true, "21 03"}, {2, true, "75 06 00 66 61 75 6C 74"}, {3, true, "75 05 00 62 61 63 6B"}, {4, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrayIndex);
        const auto outcome = bed.Read(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, true, c.arrayIndex);
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.hex, c.hex);
        ZyrTest::ExpectRecordOf(outcome.error, c.ok ? kNone : ErrorOf(kProperty, BACnetErrorCode::kInvalidArrayIndex));
    }
    // Without an array index the same stored array comes back whole, its elements in order and
    // with no size in front.
    EXPECT_EQ(bed.Read(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts).hex,
              "74 00 6F 66 66 75 06 00 66 61 75 6C 74 75 05 00 62 61 63 6B");
}

// GetStatusFlags has no stored value to return here. It puts the four bits together from other
// properties of the object, which it reads through the callbacks, so a property it cannot read
// makes it fail.
TEST(BACnetBusinessLogicRead, BuildsStatusFlagsFromTheObjectsState) {
    PropertyTestBed bed;
    const std::uint32_t ai1 = PropertyTestBed::Id(ObjectType::kAnalogInput, 1);
    bed.Host().Hold(ObjectType::kAnalogInput, 1, Property::kEventState, Host::Enum{2});
    bed.Host().Hold(ObjectType::kAnalogInput, 1, Property::kOutOfService, true);
    BACnetAbstractSyntaxType flags;
    BACnetStackErrorContainer error;
    EXPECT_TRUE(BACnetBusinessLogic::GetStatusFlags(&bed.Device(), ai1, bed.Callbacks(), &flags, &error));
    // in-alarm and out-of-service; Reliability is not enabled, so not asked.
    EXPECT_EQ(ZyrTest::EncodeValue(flags).hex, "82 04 90");
    EXPECT_TRUE(bed.Host().CallsStartingWith("GetEnum 0:1 103").empty());

    // Replaces the event state held above by a refusal, so that the second call fails on its first
    // input.
    bed.Host().Refuse(ObjectType::kAnalogInput, 1, Property::kEventState, 31);
    BACnetAbstractSyntaxType refused;
    const std::string log = ZyrTest::CaptureStackLog([&] {
        EXPECT_FALSE(BACnetBusinessLogic::GetStatusFlags(&bed.Device(), ai1, bed.Callbacks(), &refused, &error));
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "Could not get the event state of objectType=[analogInput], objectInstance[1]"))
        << log;
    // The host's own code 31 is not passed on; the caller gets value-not-initialized instead.
    ZyrTest::ExpectRecordOf(error, ErrorOf(kProperty, BACnetErrorCode::kValueNotInitialized));
}

// Present_Value of an analog output or a channel is commandable as the bed sets it up, while that
// of an analog value depends on the properties enabled for the single object.
TEST(BACnetBusinessLogicRead, KnowsWhichPresentValuesAreCommandable) {
    PropertyTestBed bed;
    const std::uint32_t av2 = PropertyTestBed::Id(ObjectType::kAnalogValue, 2);
    // Object 2 gets the two properties and object 1 does not, so the two rows for analog values
    // differ in nothing but this.
    bed.Device().SetPropertyEnabled(av2, Property::kPriorityArray, true);
    bed.Device().SetPropertyEnabled(av2, Property::kRelinquishDefault, true);
    const struct {
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        bool commandable;
    } cases[] = {
        {ObjectType::kAnalogOutput, 1, Property::kPresentValue, true},
        {ObjectType::kAnalogOutput, 1, Property::kRelinquishDefault, false},
        {ObjectType::kChannel, 1, Property::kPresentValue, true},
        {ObjectType::kAnalogValue, 1, Property::kPresentValue, false},  // no priority array
        {ObjectType::kAnalogValue, 2, Property::kPresentValue, true},
        {ObjectType::kBinaryValue, 1, Property::kPresentValue, false},
        {ObjectType::kAnalogInput, 1, Property::kPresentValue, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ":" << c.instance << " " << c.property);
        EXPECT_EQ(BACnetBusinessLogic::IsPropertyCommandable(&bed.Device(), PropertyTestBed::Id(c.type, c.instance),
                                                             c.property),
                  c.commandable);
    }
}

// The search compares the Object_Name that the host gives for each object it visits, and ends at
// the first match.
TEST(BACnetBusinessLogicRead, FindsTheFirstObjectOfAName) {
    PropertyTestBed bed;
    bed.Host().Hold(ObjectType::kAnalogInput, 1, Property::kObjectName, Host::Text{"Other"});
    // Object 2 gets the shared name before object 1, so the order of these lines cannot be what
    // makes object 1 the answer.
    bed.Host().Hold(ObjectType::kAnalogValue, 2, Property::kObjectName, Host::Text{"Twin"});
    bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kObjectName, Host::Text{"Twin"});
    EXPECT_EQ(BACnetBusinessLogic::GetObjectByName(&bed.Device(), bed.Callbacks(), "Twin"),
              PropertyTestBed::Id(ObjectType::kAnalogValue, 1));
    EXPECT_EQ(BACnetBusinessLogic::GetObjectByName(&bed.Device(), bed.Callbacks(), "Other"),
              PropertyTestBed::Id(ObjectType::kAnalogInput, 1));
    // Exactly the octets: no other case, no prefix.
    for (const char* name : {"twin", "Twi", "Twins"}) {
        const std::string log = ZyrTest::CaptureStackLog(
            [&] { EXPECT_FALSE(BACnetBusinessLogic::GetObjectByName(&bed.Device(), bed.Callbacks(), name)); });
        EXPECT_TRUE(ZyrTest::Contains(log, std::string("FYI: No object found with name=[") + name + "]")) << log;
    }
    // An empty name has its own message and is turned down as a missing argument, not reported as
    // a name that no object has.
    const std::string log = ZyrTest::CaptureStackLog(
        [&] { EXPECT_FALSE(BACnetBusinessLogic::GetObjectByName(&bed.Device(), bed.Callbacks(), "")); });
    EXPECT_TRUE(ZyrTest::Contains(log, "No name provided for search")) << log;
}

}  // namespace
}  // namespace ZyrBACnetStack
