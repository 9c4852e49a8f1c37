/*
 * Drives the stack's property writes against a fake host and checks the error record, the log and
 * which Set callbacks were made with which values. A write passes the checks of access, datatype,
 * priority, uniqueness and range, then goes to the host; a value that the host does not take is
 * stored by the stack if a later read would return it, and refused otherwise. The tests therefore
 * prepare the device and the host before they write, and several read back afterwards. Later tests
 * cover whole arrays, lists and the single writers, where a value must go out whole or not at all.
 */
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/PropertyTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::AbortOf;
using ZyrTest::ErrorOf;
using ZyrTest::kNone;
using ZyrTest::PropertyTestBed;
using Host = ZyrTest::FakePropertyHost;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Calls = std::vector<std::string>;

// The class is part of each expected error: a bad priority falls under services, the host's code
// 20 under resources, and most other refusals under property.
constexpr int kProperty = BACnetErrorClass::kProperty;
constexpr int kResources = BACnetErrorClass::kResources;
constexpr int kServices = BACnetErrorClass::kServices;

// A REAL as it is sent: 44 is tag 4 with four octets, and 3F C0 00 00 is 1.5. The host's record
// then shows it as "= 1.5".
constexpr const char* kReal1_5 = "44 3F C0 00 00";

// The checks of a write in their order, and what reaches the host.
TEST(BACnetBusinessLogicWrite, ChecksAWriteBeforeTheHostTakesIt) {
    // Names both analog values, so that writing "AV2" to object 1 meets a real duplicate while
    // "AV1" is the name the object has already.
    const auto names = [](PropertyTestBed& bed) {
        bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kObjectName, Host::Text{"AV1"});
        bed.Host().Hold(ObjectType::kAnalogValue, 2, Property::kObjectName, Host::Text{"AV2"});
    };
    // Returns the setUp function for a given state. The flag is captured by value, because the
    // returned function runs later, when the parameter is gone.
    const auto outOfService = [](bool isOutOfService) {
        return [isOutOfService](PropertyTestBed& bed) {
            bed.Host().Hold(ObjectType::kAnalogInput, 1, Property::kOutOfService, isOutOfService);
            // A Present_Value is held too, so that the host takes the write once the object is out
            // of service. Without a holder the write would not end as a Set call.
            bed.Host().Hold(ObjectType::kAnalogInput, 1, Property::kPresentValue, 0.0F);
        };
    };
    // Makes the host the holder of a property of instance 1 so that it takes a write to it. The
    // 0.0 only has to be there: it is used for a binary value as well.
    const auto hostHolds = [](std::uint16_t type, std::uint32_t property) {
        return [type, property](PropertyTestBed& bed) { bed.Host().Hold(type, 1, property, 0.0F); };
    };
    // The rows follow the checks. Those with a Set call in the last column got as far as the host;
    // an empty list means that the write ended earlier, either refused or with nothing to change,
    // as when an object is given its own name.
    const struct {
        const char* what;
        std::function<void(PropertyTestBed&)> setUp;
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        // The value as encoded octets; 00 is NULL. The two clock rows differ from a valid value in
        // one octet: in A4 7C 0D 06 01 the month is 13, which stands for odd months, and in B4 0C
        // FF 00 00 the minute is FF, unspecified. Neither names a definite moment, so a clock
        // cannot be set to it.
        const char* hex;
        // Commandable properties accept 1 to 16. The rows for 0 and 17 test just outside both
        // ends, and they hold a value at the host so that nothing but the priority can be the
        // reason for the refusal.
        std::uint8_t priority;
        bool useArrayIndex;
        // Also decides whether the write should succeed: kNone stands for success, and anything
        // else for a failure with that error or Abort.
        ZyrTest::Record record;
        const char* log;
        // The Set calls expected, written as type:instance, property, priority and value. "SetReal
        // 1:1 85 p8 = 1.5" is analog output 1, Present_Value, at priority 8.
        Calls sets;
    } cases[] = {
        // Writable only while out of service.
        {"an input's Present_Value in service", outOfService(false), ObjectType::kAnalogInput, 1,
         Property::kPresentValue, kReal1_5, 16, false, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied),
         "Object is not out of service, write access denied", {}},
        {"an input's Present_Value out of service", outOfService(true), ObjectType::kAnalogInput, 1,
         Property::kPresentValue, kReal1_5, 16, false, kNone, nullptr, {"SetReal 0:1 85 p16 = 1.5"}},
        {"Out_Of_Service cannot be read",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogInput, 1, Property::kOutOfService, 31); },
         ObjectType::kAnalogInput, 1, Property::kPresentValue, kReal1_5, 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied),
         "Could not get out of service property, write access denied", {}},
        {"a property that is not writable", nullptr, ObjectType::kAnalogValue, 1, Property::kEventState, "91 01", 16,
         false, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied), "Property is not writable", {}},
        {"Value_Source without a requester",
         [](PropertyTestBed& bed) {
             // Enabled so that the refusal comes from the missing requester and not from a
             // property the object lacks.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kAnalogValue, 1), Property::kValueSource,
                                             true);
         },
         ObjectType::kAnalogValue, 1, Property::kValueSource, "00", 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied), nullptr, {}},
        {"an array index on a property that is no array", nullptr, ObjectType::kAnalogValue, 1,
         Property::kPresentValue, kReal1_5, 16, true, ErrorOf(kProperty, BACnetErrorCode::kPropertyIsNotAnArray),
         "Property is not an array", {}},
        // Datatypes and NULL.
        {"two REALs to a single value", nullptr, ObjectType::kAnalogValue, 1, Property::kPresentValue,
         "44 3F C0 00 00 44 3F C0 00 00", 16, false, ErrorOf(kProperty, BACnetErrorCode::kInvalidDataType),
         "Property is neither a list nor an array but the value holds [2] values", {}},
        {"a character string to a REAL", nullptr, ObjectType::kAnalogValue, 1, Property::kPresentValue, "72 00 78", 16,
         false, ErrorOf(kProperty, BACnetErrorCode::kInvalidDataType), "Invalid datatype=[7]", {}},
        {"a character string to a commandable REAL", nullptr, ObjectType::kAnalogOutput, 1, Property::kPresentValue,
         "72 00 78", 8, false, ErrorOf(kProperty, BACnetErrorCode::kInvalidDataType),
         "Invalid commandable property datatype=[7]", {}},
        {"NULL to a property that is not commandable writes nothing and is refused",
         [](PropertyTestBed& bed) {
             // Description is both enabled and held by the host, so the write has somewhere to go.
             // It is still refused, because NULL has a meaning for commandable properties alone,
             // where it gives up a priority.
             bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kAnalogValue, 1), Property::kDescription,
                                             true);
             bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kDescription, Host::Text{"old"});
         },
         ObjectType::kAnalogValue, 1, Property::kDescription, "00", 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kInvalidDataType), "Invalid datatype=[0]", {}},
        {"NULL relinquishes a commandable priority", hostHolds(ObjectType::kAnalogOutput, Property::kPresentValue),
         ObjectType::kAnalogOutput, 1, Property::kPresentValue, "00", 8, false, kNone, nullptr,
         {"SetNull 1:1 85 p8"}},
        // Priorities of a commandable property.
        {"priority 0", hostHolds(ObjectType::kAnalogOutput, Property::kPresentValue), ObjectType::kAnalogOutput, 1,
         Property::kPresentValue, kReal1_5, 0, false, ErrorOf(kServices, BACnetErrorCode::kParameterOutOfRange),
         "Invalid priority value[0] for a commandable property", {}},
        {"priority 17", hostHolds(ObjectType::kAnalogOutput, Property::kPresentValue), ObjectType::kAnalogOutput, 1,
         Property::kPresentValue, kReal1_5, 17, false, ErrorOf(kServices, BACnetErrorCode::kParameterOutOfRange),
         "Invalid priority value[17]", {}},
        {"priority 8", hostHolds(ObjectType::kAnalogOutput, Property::kPresentValue), ObjectType::kAnalogOutput, 1,
         Property::kPresentValue, kReal1_5, 8, false, kNone, nullptr, {"SetReal 1:1 85 p8 = 1.5"}},
        // Object_Name and Object_Identifier stay unique.
        {"the object's own name", names, ObjectType::kAnalogValue, 1, Property::kObjectName, "74 00 41 56 31", 16,
         false, kNone, nullptr, {}},
        {"another object's name", names, ObjectType::kAnalogValue, 1, Property::kObjectName, "74 00 41 56 32", 16,
         false, ErrorOf(kProperty, BACnetErrorCode::kDuplicateName), "Object with name=[AV2] already exists", {}},
        {"a new name", names, ObjectType::kAnalogValue, 1, Property::kObjectName, "74 00 41 56 39", 16, false, kNone,
         nullptr, {"SetCharString 2:1 77 p16 = \"AV9\""}},
        {"a blank name", names, ObjectType::kAnalogValue, 1, Property::kObjectName, "71 00", 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), "Error - attempting to write a blank objectName", {}},
        {"another object's identifier", nullptr, ObjectType::kAnalogValue, 1, Property::kObjectIdentifier,
         "C4 00 80 00 02", 16, false, ErrorOf(kProperty, BACnetErrorCode::kDuplicateObjectId),
         "Object of type=[analogValue] and instance=[2] already exists", {}},
        {"the object's own identifier", nullptr, ObjectType::kAnalogValue, 1, Property::kObjectIdentifier,
         "C4 00 80 00 01", 16, false, kNone, nullptr, {}},
        // Value ranges.
        {"a binary state of 2", hostHolds(ObjectType::kBinaryValue, Property::kPresentValue), ObjectType::kBinaryValue,
         1, Property::kPresentValue, "91 02", 16, false, ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), nullptr,
         {}},
        {"multi-state 0",
         [](PropertyTestBed& bed) { bed.Host().Hold(ObjectType::kMultiStateValue, 1, 74, Host::UInt{4}); },
         ObjectType::kMultiStateValue, 1, Property::kPresentValue, "21 00", 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), nullptr, {}},
        {"multi-state 5 of 4",
         [](PropertyTestBed& bed) { bed.Host().Hold(ObjectType::kMultiStateValue, 1, 74, Host::UInt{4}); },
         ObjectType::kMultiStateValue, 1, Property::kPresentValue, "21 05", 16, false,
         ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), nullptr, {}},
        {"multi-state 4 of 4",
         [](PropertyTestBed& bed) {
             // Property 74 is Number_Of_States, which the range check reads from the host. With 4
             // states the values 1 to 4 pass, so 0 and 5 are refused in the rows above and 4 is
             // the last one accepted.
             bed.Host().Hold(ObjectType::kMultiStateValue, 1, 74, Host::UInt{4});
             // Needed in the accepted row only: here the write has to reach a host that holds the
             // Present_Value.
             bed.Host().Hold(ObjectType::kMultiStateValue, 1, 85, Host::UInt{1});
         },
         ObjectType::kMultiStateValue, 1, Property::kPresentValue, "21 04", 16, false, kNone, nullptr,
         {"SetUInt 19:1 85 p16 = 4"}},
        {"Local_Date in the odd months", nullptr, ObjectType::kDevice, PropertyTestBed::kDevice, Property::kLocalDate,
         "A4 7C 0D 06 01", 16, false, ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), nullptr, {}},
        {"Local_Time unspecified", nullptr, ObjectType::kDevice, PropertyTestBed::kDevice, Property::kLocalTime,
         "B4 0C FF 00 00", 16, false, ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange), nullptr, {}},
        // The host's refusals.
        {"the host's abort-other",
         [](PropertyTestBed& bed) {
             // This refusal comes from the host's writer and not from a check, so the SetReal call
             // is still recorded. The code abort-other turns into an Abort, where the code 20 in
             // the next row stays an error.
             bed.Host().Refuse(ObjectType::kAnalogValue, 1, Property::kPresentValue, BACnetErrorCode::kAbortOther);
         },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, kReal1_5, 16, false, AbortOf(0), nullptr,
         {"SetReal 2:1 85 p16 = 1.5"}},
        {"the host's no-space-to-write-property",
         [](PropertyTestBed& bed) { bed.Host().Refuse(ObjectType::kAnalogValue, 1, Property::kPresentValue, 20); },
         ObjectType::kAnalogValue, 1, Property::kPresentValue, kReal1_5, 16, false, ErrorOf(kResources, 20), nullptr,
         {"SetReal 2:1 85 p16 = 1.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed bed;
        if (c.setUp) {
            c.setUp(bed);
        }
        // The last argument is the array index. It is the same for all rows and has an effect only
        // in the one row that sets useArrayIndex.
        const auto outcome = bed.Write(c.type, c.instance, c.property, c.hex, c.priority, c.useArrayIndex, 1);
        EXPECT_EQ(outcome.ok, c.record.kind == ZyrTest::kNoRecord) << outcome.log;
        ZyrTest::ExpectRecordOf(outcome.error, c.record);
        if (c.log != nullptr) {
            EXPECT_TRUE(ZyrTest::Contains(outcome.log, c.log)) << outcome.log;
        }
        // Compares the Set calls only. The checks themselves read from the host, for instance
        // Out_Of_Service, the names of other objects or the number of states, and those calls are
        // recorded as well.
        EXPECT_EQ(bed.Host().CallsStartingWith("Set"), c.sets);
    }
}

// The revision tells other devices that the set of objects or their names changed, so a new name
// has to raise it and an ordinary value must not.
TEST(BACnetBusinessLogicWrite, ANameTheHostTakesCountsInTheDatabaseRevision) {
    PropertyTestBed bed;
    // The host has to hold the name, otherwise the write below would not be one that the host
    // takes.
    bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kObjectName, Host::Text{"AV1"});
    // Read before the first write and compared as a difference, so the test does not depend on the
    // number a new device starts with.
    const std::uint32_t revision = bed.Device().GetDatabaseRevision();
    EXPECT_TRUE(bed.Write(ObjectType::kAnalogValue, 1, Property::kObjectName, "74 00 41 56 39").ok);
    EXPECT_EQ(bed.Device().GetDatabaseRevision(), revision + 1);
    EXPECT_TRUE(bed.Write(ObjectType::kAnalogValue, 1, Property::kPresentValue, kReal1_5).ok);
    // Still one above the start: the Present_Value write succeeded and left the revision alone.
    EXPECT_EQ(bed.Device().GetDatabaseRevision(), revision + 1);
}

// Writes that change how an object reports are evaluated again at the next
// tick, for an object with an intrinsic-reporting record only.
TEST(BACnetBusinessLogicWrite, QueuesAReportingObjectForEvaluationAfterAWrite) {
    // Adds nothing to the base class. That a record exists is what makes the object a reporting
    // one here, not what the record contains.
    struct Record : BACnetStackObjectState {};
    PropertyTestBed bed;
    const std::uint32_t reporting = PropertyTestBed::Id(ObjectType::kAnalogValue, 1);
    const std::uint32_t silent = PropertyTestBed::Id(ObjectType::kAnalogValue, 2);
    // The device takes over the record. The test stops if that fails, since without it both
    // objects would be silent and the comparison below would say nothing.
    ASSERT_TRUE(bed.Device().SetAlarmAndEventObjectAndTakeControl(reporting, new Record()));
    // Six calls in all, three for each object. The queue is a set of object identifiers, so
    // repeated entries for the reporting object leave a single one.
    for (const std::uint32_t object : {reporting, silent}) {
        for (const std::uint32_t property :
             {Property::kEventAlgorithmInhibit, Property::kReliability, Property::kPresentValue}) {
            BACnetBusinessLogic::QueueReevaluationAfterWrite(&bed.Device(), object, property);
        }
    }
    // Taking the queue also empties it, which the check on the next write relies on.
    EXPECT_EQ(bed.Device().TakePendingReliabilityQueue(), std::set<std::uint32_t>{reporting});
    // Present_Value by itself queues nothing, even for the reporting object. The entry found above
    // therefore came from Event_Algorithm_Inhibit or Reliability.
    BACnetBusinessLogic::QueueReevaluationAfterWrite(&bed.Device(), reporting, Property::kPresentValue);
    EXPECT_TRUE(bed.Device().TakePendingReliabilityQueue().empty());
}

// What neither the device nor the host takes is kept by the stack and read
// back; a write at an array index replaces that element of a stored array
// only, never the whole array.
TEST(BACnetBusinessLogicWrite, KeepsWhatNoSourceTakes) {
    PropertyTestBed bed;
    const std::uint32_t av1 = PropertyTestBed::Id(ObjectType::kAnalogValue, 1);
    // Enabled on the device but not held by the host, so the written text ends up in the stored
    // values and the read finds it there.
    bed.Device().SetPropertyEnabled(av1, Property::kDescription, true);
    EXPECT_TRUE(bed.Write(ObjectType::kAnalogValue, 1, Property::kDescription, "72 00 68").ok);
    EXPECT_EQ(bed.Read(ObjectType::kAnalogValue, 1, Property::kDescription).hex, "72 00 68");

    bed.Device().SetPropertyEnabled(av1, Property::kEventMessageTexts, true);
    // Nothing is stored yet, so there is no element 2 to replace. The write is refused; keeping
    // "b" as the whole property would turn an array into a single text.
    const auto noArray = bed.Write(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, "72 00 62", 16, true, 2);
    ZyrTest::ExpectRecordOf(noArray.error, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied));
    auto* texts = new BACnetAbstractSyntaxType();
    for (const char* text : {"a", "b", "c"}) {
        texts->InsertObjectAndTakeOwnership(new BACnetPrimitiveCharSTRING(text));
    }
    // From here on the device owns the array, and the writes below change it in place of the test.
    bed.Device().SetStoredDBValueAndTakeOwnership(av1, Property::kEventMessageTexts, texts);
    // Element 2 changes from "b" to "z" (7A). The read that follows shows "a" and "c" untouched on
    // either side.
    EXPECT_TRUE(bed.Write(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, "72 00 7A", 16, true, 2).ok);
    EXPECT_EQ(bed.Read(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts).hex, "72 00 61 72 00 7A 72 00 63");
    // Neither a new length nor an element beyond the stored ones.
    for (const auto& [index, hex] : {std::pair<std::uint32_t, const char*>{0, "21 05"}, {4, "72 00 7A"}}) {
        const auto refused = bed.Write(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, hex, 16, true, index);
        ZyrTest::ExpectRecordOf(refused.error, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied));
    }
    // Read once more after the refusals: a refused write must leave the array as it was, in length
    // and in content.
    EXPECT_EQ(bed.Read(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts).hex, "72 00 61 72 00 7A 72 00 63");
}

// Has the signature of a Set callback for a BOOLEAN. It refuses and leaves the error code behind
// its last parameter untouched, which is how a host declines without giving a reason.
bool RefuseWithoutAReason(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, bool, bool, std::uint32_t,
                          std::uint8_t, std::uint32_t*) {
    return false;
}

// A write that no source takes is kept only where a read answers it: a value
// the host reads, or a commandable value read from a priority array, is
// refused rather than acknowledged and lost, and the stored values stay as
// they were.
TEST(BACnetBusinessLogicWrite, RefusesWhatNoReadWouldAnswer) {
    // Sets up a host that answers reads of Out_Of_Service with false, and replaces its writer with
    // the given one, null for none. The host is then the source of every read but takes no write.
    const auto hostReadsOutOfService = [](BACnetStackCallbackTable::SetPropertyBool writer) {
        return [writer](PropertyTestBed& bed) {
            bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kOutOfService, false);
            // The callback table belongs to this bed's host, so the replacement ends with the
            // case.
            bed.Host().Callbacks().CallbackSetPropertyBool = writer;
        };
    };
    const struct {
        const char* what;
        std::function<void(PropertyTestBed&)> setUp;
        std::uint16_t type;
        std::uint32_t property;
        const char* hex;
        // The value stored before the write, or null for none. Where it is set it is 11, true, and
        // the host says 10, false, so the read tells which of the two answers.
        const char* storedBefore;
        const char* read;  // null: the read fails
    } cases[] = {
        {"a value the host reads, without a writer", hostReadsOutOfService(nullptr), ObjectType::kAnalogValue,
         Property::kOutOfService, "11", nullptr, "10"},
        {"a value the host reads, whose writer refuses without a reason", hostReadsOutOfService(RefuseWithoutAReason),
         ObjectType::kAnalogValue, Property::kOutOfService, "11", nullptr, "10"},
        {"a stored value stays", hostReadsOutOfService(nullptr), ObjectType::kAnalogValue, Property::kOutOfService,
         "11", "11", "10"},
        {"a commandable value whose priority array no host holds", nullptr, ObjectType::kAnalogOutput,
         Property::kPresentValue, kReal1_5, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyTestBed bed;
        if (c.setUp) {
            c.setUp(bed);
        }
        const std::uint32_t object = PropertyTestBed::Id(c.type, 1);
        if (c.storedBefore != nullptr) {
            // Released to the device by the store call below. Parse fills it from the octets with
            // the datatype of the given property, so the stored value has the form a write would
            // have produced.
            auto* before = new BACnetAbstractSyntaxType();
            ASSERT_TRUE(PropertyTestBed::Parse(c.type, c.property, false, 0, c.storedBefore, *before));
            ASSERT_TRUE(bed.Device().SetStoredDBValueAndTakeOwnership(object, c.property, before));
        }
        // Priority 8 matters for the analog output alone; Out_Of_Service is not commandable.
        const auto outcome = bed.Write(c.type, 1, c.property, c.hex, 8);
        ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied));
        EXPECT_TRUE(ZyrTest::Contains(outcome.log, "A read answers the property from elsewhere than the stored values"))
            << outcome.log;
        // Looks directly into the stored values, because a read would not show a value kept there
        // in vain: the host answers first. The pointer stays the device's and must not be freed.
        const BACnetAbstractSyntaxType* stored = bed.Device().GetStoredDBValue(object, c.property);
        if (c.storedBefore == nullptr) {
            EXPECT_EQ(stored, nullptr);
        } else {
            ASSERT_NE(stored, nullptr);
            // The value from before is still there, neither removed nor overwritten by the refused
            // write.
            EXPECT_EQ(ZyrTest::EncodeValue(*stored).hex, c.storedBefore);
        }
        // Out_Of_Service still reads as 10 although 11 was written, so acknowledging the write
        // would have been false. For the analog output there is no priority array to read from,
        // and the read fails.
        const auto read = bed.Read(c.type, 1, c.property);
        EXPECT_EQ(read.ok, c.read != nullptr);
        if (c.read != nullptr) {
            EXPECT_EQ(read.hex, c.read);
        }
    }
}

// A whole array through the host: a new length at index 0 first (only for
// the arrays that may change length), then every element at its index.
TEST(BACnetBusinessLogicWrite, WritesAWholeArrayThroughTheHost) {
    // Enables State_Text of multi-state value 1 and lets the host give its length. The last
    // argument of Hold is the array index, and index 0 of an array is its size.
    const auto stateTexts = [](PropertyTestBed& bed, std::uint32_t count) {
        const std::uint32_t msv1 = PropertyTestBed::Id(ObjectType::kMultiStateValue, 1);
        bed.Device().SetPropertyEnabled(msv1, Property::kStateText, true);
        bed.Host().Hold(ObjectType::kMultiStateValue, 1, Property::kStateText, Host::UInt{count}, 0);
    };
    {
        SCOPED_TRACE("grown from 2 to 3");
        PropertyTestBed bed;
        stateTexts(bed, 2);
        EXPECT_TRUE(bed.Write(ObjectType::kMultiStateValue, 1, Property::kStateText, "72 00 61 72 00 62 72 00 63").ok);
        // The host's length is 2 and three texts are written, so the length goes first as an
        // Unsigned to index 0. Elements 1 to 3 follow in order; element 3 would have no place if
        // it came before the new length.
        EXPECT_EQ(bed.Host().CallsStartingWith("Set"),
                  (Calls{"SetUInt 19:1 110[0] p16 = 3", "SetCharString 19:1 110[1] p16 = \"a\"",
                         "SetCharString 19:1 110[2] p16 = \"b\"", "SetCharString 19:1 110[3] p16 = \"c\""}));
    }
    {
        SCOPED_TRACE("the same length is not written");
        PropertyTestBed bed;
        stateTexts(bed, 2);
        EXPECT_TRUE(bed.Write(ObjectType::kMultiStateValue, 1, Property::kStateText, "72 00 61 72 00 62").ok);
        // Two texts for a length of 2. The length is sent to the host as an Unsigned, so the
        // absence of SetUInt calls shows that it was left alone.
        EXPECT_EQ(bed.Host().CallsStartingWith("SetUInt"), Calls{});
    }
    {
        SCOPED_TRACE("a failed element after growing puts the old length back");
        PropertyTestBed bed;
        stateTexts(bed, 2);
        // Refuses element 3 with code 37 and nothing else, so growing from 2 to 3 succeeds and the
        // failure comes after it.
        bed.Host().Refuse(ObjectType::kMultiStateValue, 1, Property::kStateText, 37, 3);
        const auto outcome = bed.Write(ObjectType::kMultiStateValue, 1, Property::kStateText,
                                       "72 00 61 72 00 62 72 00 63");
        // The caller gets the code of the failed element. Putting the length back afterwards must
        // not replace it.
        ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kProperty, 37));
        // First the new length, then the old one again. Without the second call the host would be
        // left with a third element that was never written.
        EXPECT_EQ(bed.Host().CallsStartingWith("SetUInt"),
                  (Calls{"SetUInt 19:1 110[0] p16 = 3", "SetUInt 19:1 110[0] p16 = 2"}));
    }
    {
        SCOPED_TRACE("an array of fixed length");
        PropertyTestBed bed;
        bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kAnalogValue, 1), Property::kEventMessageTexts,
                                        true);
        // The host gives a length of 3 and the write brings one text. This array may not change
        // its length, so the write is refused before the first Set call instead of replacing one
        // element of three.
        bed.Host().Hold(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, Host::UInt{3}, 0);
        const auto outcome = bed.Write(ObjectType::kAnalogValue, 1, Property::kEventMessageTexts, "72 00 61");
        ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kProperty, BACnetErrorCode::kInvalidArraySize));
        EXPECT_EQ(bed.Host().CallsStartingWith("Set"), Calls{});
    }
    {
        SCOPED_TRACE("no writer for the elements");
        PropertyTestBed bed;
        stateTexts(bed, 2);
        // The host still gives the length, but there is no callback left that could take a text.
        bed.Host().Callbacks().CallbackSetPropertyCharString = nullptr;
        const auto outcome = bed.Write(ObjectType::kMultiStateValue, 1, Property::kStateText, "72 00 61");
        ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied));
        EXPECT_TRUE(ZyrTest::Contains(outcome.log, "No per-element Set callback registered")) << outcome.log;
    }
    {
        SCOPED_TRACE("an array whose length the host does not give");
        PropertyTestBed bed;
        const std::uint32_t msv1 = PropertyTestBed::Id(ObjectType::kMultiStateValue, 1);
        // The property exists, but nothing is held at index 0. Without the current length the
        // write cannot tell whether the array has to grow, and it ends in an Abort rather than an
        // error.
        bed.Device().SetPropertyEnabled(msv1, Property::kStateText, true);
        const auto outcome = bed.Write(ObjectType::kMultiStateValue, 1, Property::kStateText, "72 00 61");
        ZyrTest::ExpectRecordOf(outcome.error, AbortOf(0));
    }
    {
        SCOPED_TRACE("Priority_Array");
        PropertyTestBed bed;
        BACnetAbstractSyntaxType value(new BACnetPrimitiveNULL());
        // Starts as success so that the code found after the call must have been set by it.
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // Called directly, without the checks of a full write before it, so it is this function
        // itself that refuses Priority_Array.
        EXPECT_FALSE(BACnetBusinessLogic::SetPrimitiveArrayUsingCallbacks(
            PropertyTestBed::kDevice, PropertyTestBed::Id(ObjectType::kAnalogOutput, 1), Property::kPriorityArray, 16,
            4, &value, bed.Callbacks(), &errorCode));
        EXPECT_EQ(errorCode, BACnetErrorCode::kWriteAccessDenied);
    }
}

// The host takes one value per call: a list of several elements is refused
// instead of reaching it as its first element.
TEST(BACnetBusinessLogicWrite, RefusesAListTheHostCannotTakeWhole) {
    PropertyTestBed bed;
    // The device and the host both know the property, so the refusal below is about the number of
    // elements and nothing else.
    bed.Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kEscalator, 1), Property::kFaultSignals, true);
    bed.Host().Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, Host::Enum{0});
    // Two Enumerated values, 1 and 2. Passing on the first alone would be acknowledged as a
    // complete write and lose the second.
    const auto several = bed.Write(ObjectType::kEscalator, 1, Property::kFaultSignals, "91 01 91 02");
    ZyrTest::ExpectRecordOf(several.error, ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied));
    EXPECT_EQ(bed.Host().CallsStartingWith("Set"), Calls{});

    EXPECT_TRUE(bed.Write(ObjectType::kEscalator, 1, Property::kFaultSignals, "91 01").ok);
    // A list of one element fits into a single call, so it goes through as a plain Enumerated
    // value.
    EXPECT_EQ(bed.Host().CallsStartingWith("Set"), Calls{"SetEnum 58:1 463 p16 = 1"});
}

// Calls the writers directly to check what they refuse on their own: a date-time without a writer
// for one half, a bit string that is too long and a value of the wrong class.
TEST(BACnetBusinessLogicWrite, WritersRefuseWhatTheHostCannotTakeWhole) {
    PropertyTestBed bed;
    const std::uint32_t device = PropertyTestBed::Id(ObjectType::kDevice, PropertyTestBed::kDevice);
    // Holding a BOOLEAN is enough for the host to take both the Date and the Time written to this
    // property.
    bed.Host().Hold(ObjectType::kDevice, PropertyTestBed::kDevice, Property::kLastRestoreTime, true);
    const BACnetDateTime dateTime(BACnetPrimitiveDATE(124, 5, 6, 1), BACnetPrimitiveTIME(7, 8, 9, 10));
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    EXPECT_TRUE(BACnetBusinessLogic::UseCallbackSetPropertyDateTime(bed.Callbacks(), PropertyTestBed::kDevice, device,
                                                                    Property::kLastRestoreTime, false, 0, 16,
                                                                    &dateTime, &errorCode));
    // One date-time becomes two calls for the same property, the Date before the Time, in the
    // order the read side asks for them.
    EXPECT_EQ(bed.Host().CallsStartingWith("Set"),
              (Calls{"SetDate 8:17 157 p16 = 124-5-6/1", "SetTime 8:17 157 p16 = 7:8:9.10"}));

    // Clears the two calls just checked, so that the empty list expected below speaks for the next
    // attempt alone.
    bed.Host().ClearCalls();
    // The Date writer stays in place. Were the writers looked at one by one as they are needed,
    // the Date would be gone to the host before the missing Time was noticed.
    bed.Host().Callbacks().CallbackSetPropertyTime = nullptr;
    std::string log = ZyrTest::CaptureStackLog([&] {
        EXPECT_FALSE(BACnetBusinessLogic::UseCallbackSetPropertyDateTime(bed.Callbacks(), PropertyTestBed::kDevice,
                                                                         device, Property::kLastRestoreTime, false, 0,
                                                                         16, &dateTime, &errorCode));
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "refusing to write only the Date half")) << log;
    // No call of any kind was made, so the host's old date and time still belong together.
    EXPECT_EQ(bed.Host().Calls(), Calls{});

    // One bit above the limit of 256. A vector of bool packs its elements and cannot give a
    // pointer to plain bools, so they are copied into an array first; the unique_ptr frees that
    // array at the end of the test.
    const std::vector<bool> bits(257, true);
    std::unique_ptr<bool[]> raw(new bool[bits.size()]);
    std::copy(bits.begin(), bits.end(), raw.get());
    const BACnetPrimitiveBitSTRING tooLong(raw.get(), static_cast<std::uint32_t>(bits.size()));
    log = ZyrTest::CaptureStackLog([&] {
        EXPECT_FALSE(BACnetBusinessLogic::UseCallbackSetPropertyBitString(
            bed.Callbacks()->CallbackSetPropertyBitString, PropertyTestBed::kDevice, device, Property::kLastRestoreTime,
            false, 0, 16, &tooLong, &errorCode));
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "Passed in bitstring to set size=[257] is greater than the stack's max "
                                       "bitstring size=[256]"))
        << log;
    // A character string handed to the writer for REAL values. The writer must recognise the wrong
    // class and must not read the object as a REAL.
    const BACnetPrimitiveCharSTRING text("x");
    log = ZyrTest::CaptureStackLog([&] {
        EXPECT_FALSE(BACnetBusinessLogic::UseCallbackSetPropertyScalar<BACnetPrimitiveREAL>(
            bed.Callbacks()->CallbackSetPropertyReal, PropertyTestBed::kDevice, device, 85, false, 0, 16, &text,
            &errorCode));
    });
    // The template is shared by several datatypes, and its log line names the REAL variant, so a
    // reader of the log can tell which writer refused.
    EXPECT_TRUE(ZyrTest::Contains(log, "UseCallbackSetPropertyReal() in file")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Value is not valid")) << log;
}

}  // namespace
}  // namespace ZyrBACnetStack
