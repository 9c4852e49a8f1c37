/*
 * Exercises adding and removing list elements by calling the business logic directly on a test bed
 * whose host records its calls. Elements builds the request, Lists sets up one list that the host
 * holds and one that it does not, and Change runs the operation and gathers its result, error, log
 * and the host's set calls. Adding is a merge: the current list is read, the request's elements
 * are matched against it, and the merged list is written one element at a time. The remaining
 * tests cover the checks shared by both operations and the refusal to remove.
 */
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetPDU.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/PropertyTestBed.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <memory>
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

// kDevice is an error class here, not a device instance.
constexpr int kDevice = BACnetErrorClass::kDevice;
constexpr int kProperty = BACnetErrorClass::kProperty;
constexpr int kServices = BACnetErrorClass::kServices;

// An Enumerated entry of a list whose entries are the same by their tens
// (the key) and that may fail its property's value constraint.
class KeyedEnum : public BACnetPrimitiveENUM {
public:
    explicit KeyedEnum(std::uint32_t value, bool satisfies = true)
        : BACnetPrimitiveENUM(value), satisfies_(satisfies) {}
    // Integer division gives the key: 12 and 10 share key 1, while 21 has key 2. The cast is to
    // the base class because the entry to compare with may be a plain Enumerated value; an object
    // of any other type is never the same entry.
    bool IsSameListEntry(const BACnetObjectBase* other) const override {
        const auto* entry = dynamic_cast<const BACnetPrimitiveENUM*>(other);
        return entry != nullptr && entry->GetValue() / 10 == GetValue() / 10;
    }
    bool SatisfiesValueConstraint() const override { return satisfies_; }

private:
    bool satisfies_;
};

// The elements of a request, in order; each object is taken over (and keeps
// its class: a copy would clone them).
using ElementList = std::unique_ptr<BACnetAbstractSyntaxType>;
// Returns a pointer so that the list itself is not copied on its way to a test. The caller gives
// up each raw pointer passed in, usually straight from new.
ElementList Elements(std::initializer_list<BACnetObjectBase*> objects) {
    auto elements = std::make_unique<BACnetAbstractSyntaxType>();
    for (BACnetObjectBase* object : objects) {
        EXPECT_TRUE(elements->InsertObjectAndTakeOwnership(object));
    }
    return elements;
}

BACnetObjectBase* Enum(std::uint32_t value) {
    return new BACnetPrimitiveENUM(value);
}

// The list properties of the bed: Fault_Signals of the Escalator
// (Enumerated), which the host holds as 10, 21, and Alarm_Values of the
// Multi-state Value (Unsigned), which no host holds.
class Lists {
public:
    Lists() {
        bed_.Host().Hold(ObjectType::kEscalator, 1, Property::kFaultSignals, Host::EnumList{{10, 21}});
        for (const auto type : {ObjectType::kEscalator, ObjectType::kMultiStateValue}) {
            EXPECT_TRUE(bed_.Device().SetPropertyEnabled(PropertyTestBed::Id(static_cast<std::uint16_t>(type), 1),
                                                         ListOf(static_cast<std::uint16_t>(type)), true));
        }
    }

    // Any type but the Escalator gets Alarm_Values, so a third type would need its own branch.
    static std::uint32_t ListOf(std::uint16_t type) {
        return type == ObjectType::kEscalator ? Property::kFaultSignals : Property::kAlarmValues;
    }

    // sets holds only the host calls that begin with Set, so the reads needed for a merge do not
    // appear in it.
    struct Outcome {
        bool ok = false;
        BACnetStackErrorContainer error;
        Calls sets;
        std::string log;
    };

    Outcome Add(std::uint16_t type, const ElementList& elements) {
        return Change(&BACnetBusinessLogic::AddListElement, type, ListOf(type), false, elements.get());
    }

    // Both list operations fit this pointer type, which lets one helper run either. The array
    // index passed is fixed at 1 and is meant to count only when useArrayIndex is true.
    Outcome Change(decltype(&BACnetBusinessLogic::AddListElement) operation, std::uint16_t type, std::uint32_t property,
                   bool useArrayIndex, const BACnetAbstractSyntaxType* elements) {
        Outcome outcome;
        // Without this, sets would also hold the writes of an earlier operation on the same bed.
        bed_.Host().ClearCalls();
        outcome.log = ZyrTest::CaptureStackLog([&] {
            outcome.ok = operation(&bed_.Device(), PropertyTestBed::Id(type, 1), property, useArrayIndex, 1, elements,
                                   bed_.Callbacks(), &outcome.error);
        });
        outcome.sets = bed_.Host().CallsStartingWith("Set");
        return outcome;
    }

    PropertyTestBed& Bed() { return bed_; }

private:
    PropertyTestBed bed_;
};

// The elements are merged into the list the host gives, and the host takes
// the whole merged list element by element.
TEST(BACnetBusinessLogicListElements, AddMergesIntoTheHostsList) {
    // Each recorded call names the object as type and instance, then the property and the array
    // index. The merged list is written from index 1, unchanged entries included, but an element
    // equal to the present one leaves nothing to write. In the last case 12 shares key 1 with 10
    // and takes its place at index 1, so the list stays two long.
    const struct {
        const char* what;
        ElementList elements;
        Calls sets;
    } cases[] = {
        {"a new element is appended",
         Elements({Enum(40)}),
         {"SetEnum 58:1 463[1] p0 = 10", "SetEnum 58:1 463[2] p0 = 21", "SetEnum 58:1 463[3] p0 = 40"}},
        {"an element already there and equal: no write", Elements({Enum(21)}), {}},
        {"an element named twice is one entry",
         Elements({Enum(50), Enum(50)}),
         {"SetEnum 58:1 463[1] p0 = 10", "SetEnum 58:1 463[2] p0 = 21", "SetEnum 58:1 463[3] p0 = 50"}},
        {"the same entry with another value is replaced in place",
         Elements({new KeyedEnum(12)}),
         {"SetEnum 58:1 463[1] p0 = 12", "SetEnum 58:1 463[2] p0 = 21"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bed per case, so every merge starts from 10, 21.
        Lists lists;
        const Lists::Outcome outcome = lists.Add(ObjectType::kEscalator, c.elements);
        EXPECT_TRUE(outcome.ok) << outcome.log;
        ZyrTest::ExpectRecord(outcome.error, ZyrTest::kNoRecord, 0);
        EXPECT_EQ(outcome.sets, c.sets) << outcome.log;
    }
}

// An element that does not fit refuses the request before anything is
// written, with its number as the first failed element; a host that refuses
// an element of the merged list names the request's element there, and a
// list that cannot be read carries element 0.
TEST(BACnetBusinessLogicListElements, AddRefusals) {
    // One element goes by three numbers. When the host refuses 40, it is index 3 for the host,
    // element[2] in the log, which counts the merged list from zero, and 1 in the error, which
    // counts the request from one.
    const struct {
        const char* what;
        ElementList elements;
        std::uint32_t hostRefuses;  // the host's error code for element writes, 0 for none
        bool readRefused;
        ZyrTest::Record record;
        std::uint32_t element;
        Calls sets;
        const char* log;
    } cases[] = {
        {"the second of three of another datatype",
         Elements({Enum(40), new BACnetPrimitiveREAL(1.0f), Enum(60)}),
         0,
         false,
         ErrorOf(kProperty, BACnetErrorCode::kInvalidDataType),
         2,
         {},
         "AddListElement: element[1] datatype=[4] does not match property datatype=[9]"},
        {"an element that fails its value constraint",
         Elements({new KeyedEnum(40, false)}),
         0,
         false,
         ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange),
         1,
         {},
         "AddListElement: element[0] fails a property-specific value constraint"},
        {"a list that cannot be read",
         Elements({Enum(40)}),
         0,
         true,
         ErrorOf(kDevice, BACnetErrorCode::kOperationalProblem),
         0,
         {},
         "AddListElement: could not read the current list for objectType=[escalator], objectInstance=[1], "
         "propertyIdentifier=[faultSignals]; refusing rather than rewriting the property from nothing"},
        {"the host refuses an element with value-out-of-range: the elements before stay",
         Elements({Enum(40)}),
         BACnetErrorCode::kValueOutOfRange,
         false,
         ErrorOf(kProperty, BACnetErrorCode::kValueOutOfRange),
         1,
         {"SetEnum 58:1 463[1] p0 = 10", "SetEnum 58:1 463[2] p0 = 21", "SetEnum 58:1 463[3] p0 = 40"},
         "AddListElement: failed to write element[2] to objectType=[escalator], objectInstance=[1], "
         "propertyIdentifier=[faultSignals]"},
        {"any other refusal of the host is other",
         Elements({Enum(40)}),
         BACnetErrorCode::kAbortOther,
         false,
         ErrorOf(kProperty, BACnetErrorCode::kOther),
         1,
         {"SetEnum 58:1 463[1] p0 = 10", "SetEnum 58:1 463[2] p0 = 21", "SetEnum 58:1 463[3] p0 = 40"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lists lists;
        // Without an index the refusal covers the whole property, so reading the list already
        // fails. With index 3 the list of two can still be read, and only the write of the
        // appended element is refused.
        if (c.readRefused) {
            lists.Bed().Host().Refuse(ObjectType::kEscalator, 1, Property::kFaultSignals, BACnetErrorCode::kOther);
        } else if (c.hostRefuses != 0) {
            lists.Bed().Host().Refuse(ObjectType::kEscalator, 1, Property::kFaultSignals, c.hostRefuses, 3);
        }
        const Lists::Outcome outcome = lists.Add(ObjectType::kEscalator, c.elements);
        EXPECT_FALSE(outcome.ok);
        ZyrTest::ExpectRecordOf(outcome.error, c.record);
        // The number has to be present even when it is 0, which is how a failure of the list
        // itself is told from one of an element.
        EXPECT_TRUE(outcome.error.HasFirstFailedElementNumber());
        EXPECT_EQ(outcome.error.GetFirstFailedElementNumber(), c.element);
        // The refused write is in sets as well, because the host records the call it turns down;
        // no further writes follow to undo the earlier ones.
        EXPECT_EQ(outcome.sets, c.sets) << outcome.log;
        if (c.log != nullptr) {
            EXPECT_TRUE(ZyrTest::Contains(outcome.log, c.log)) << outcome.log;
        }
        EXPECT_TRUE(ZyrTest::Contains(outcome.log, "BACnetBusinessLogic::AddListElement() in file")) << outcome.log;
    }

    // The requester is answered with the ChangeList-Error naming the element.
    BACnetStackErrorContainer error;
    error.SetError(kProperty, BACnetErrorCode::kInvalidDataType, 2);
    const std::unique_ptr<BACnetPDU> answer(
        BACnetBusinessLogic::CreateErrorPDU(&error, BACnetConfirmedServiceChoice::kAddListElement, 1));
    ASSERT_NE(answer, nullptr);
    // 50 marks an Error PDU, 01 is the invoke ID and 08 the AddListElement choice. The error sits
    // between 0E and 0F as class 2 and code 9, and 19 02 is the first failed element.
    EXPECT_EQ(ZyrTest::EncodeValue(*answer).hex, "50 01 08 0E 91 02 91 09 0F 19 02");
}

// A list that neither the device nor a host holds is kept in the stack's
// stored values, as a write of the whole list would be, and read back.
TEST(BACnetBusinessLogicListElements, AddToAListTheStackKeeps) {
    Lists lists;
    // The first add finds no list and starts one; the second meets 3 again and adds only 4, which
    // gives 2, 3, 4.
    EXPECT_TRUE(
        lists.Add(ObjectType::kMultiStateValue, Elements({new BACnetPrimitiveUINT(2), new BACnetPrimitiveUINT(3)})).ok);
    EXPECT_TRUE(
        lists.Add(ObjectType::kMultiStateValue, Elements({new BACnetPrimitiveUINT(3), new BACnetPrimitiveUINT(4)})).ok);
    const PropertyTestBed::Outcome read = lists.Bed().Read(ObjectType::kMultiStateValue, 1, Property::kAlarmValues);
    EXPECT_TRUE(read.ok) << read.log;
    EXPECT_EQ(read.hex, "21 02 21 03 21 04");
}

// The checks both operations make first, in their order.
TEST(BACnetBusinessLogicListElements, CommonChecks) {
    Lists lists;
    // An array of lists, for the array index.
    std::vector<PropertyTestBed::Entry> profiles(std::begin(PropertyTestBed::kProfiles),
                                                 std::end(PropertyTestBed::kProfiles));
    // The usual profiles are copied and one is added that makes Fault_Values an array of lists,
    // which the case with an array index on such a property needs.
    profiles.push_back({ObjectType::kMultiStateValue, Property::kFaultValues, false, true, 2, true, true});
    // The call is static and returns the table that was in use. That one is put back at the end,
    // or later tests would run with this one.
    const auto builtIn = BACnetDBPropertyProfile::UseProfileTable(profiles);
    EXPECT_TRUE(lists.Bed().Device().SetPropertyEnabled(PropertyTestBed::Id(ObjectType::kMultiStateValue, 1),
                                                        Property::kFaultValues, true));

    // The operations take the elements by const pointer, so one list serves the cases and both
    // operations.
    const auto elements = Elements({new BACnetPrimitiveUINT(2)});
    const BACnetAbstractSyntaxType none;
    // An empty list of elements is a success that changes nothing, while a null pointer is an
    // abort. The other rows each stop at a different check: Alarm_Values with an array index, for
    // instance, gets past the object and property checks and fails as no array.
    const struct {
        const char* what;
        std::uint16_t type;
        std::uint32_t property;
        bool useArrayIndex;
        const BACnetAbstractSyntaxType* elements;
        ZyrTest::Record record;
        const char* log;
    } cases[] = {
        {"an unknown object", ObjectType::kBinaryInput, Property::kAlarmValues, false, elements.get(),
         ErrorOf(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject), "Object does not exist"},
        {"a property the object does not have", ObjectType::kAnalogOutput, Property::kAlarmValues, false,
         elements.get(), ErrorOf(kProperty, BACnetErrorCode::kUnknownProperty), "Property does not exist"},
        {"an array index on a list that is no array", ObjectType::kMultiStateValue, Property::kAlarmValues, true,
         elements.get(), ErrorOf(kProperty, BACnetErrorCode::kPropertyIsNotAnArray), "Property is not an array"},
        {"a property that is no list", ObjectType::kMultiStateValue, Property::kPresentValue, false, elements.get(),
         ErrorOf(kServices, BACnetErrorCode::kPropertyIsNotAList), "Property is not a list"},
        {"an array of lists with an array index", ObjectType::kMultiStateValue, Property::kFaultValues, true,
         elements.get(), ErrorOf(kProperty, BACnetErrorCode::kInvalidArrayIndex),
         "Array index on a BACnetLIST array element is not supported"},
        {"a list that is not writable", ObjectType::kTrendLog, Property::kLogBuffer, false, elements.get(),
         ErrorOf(kProperty, BACnetErrorCode::kWriteAccessDenied), "Property is not writable"},
        {"no elements", ObjectType::kMultiStateValue, Property::kAlarmValues, false, &none, kNone, nullptr},
        {"no list of elements", ObjectType::kMultiStateValue, Property::kAlarmValues, false, nullptr, AbortOf(0),
         "List of elements does not exist"},
    };
    for (const auto operation : {&BACnetBusinessLogic::AddListElement, &BACnetBusinessLogic::RemoveListElement}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const Lists::Outcome outcome = lists.Change(operation, c.type, c.property, c.useArrayIndex, c.elements);
            EXPECT_EQ(outcome.ok, c.record.kind == ZyrTest::kNoRecord);
            ZyrTest::ExpectRecordOf(outcome.error, c.record);
            // These checks concern the request as a whole, so unlike the refusals of single
            // elements they carry no element number.
            EXPECT_FALSE(outcome.error.HasFirstFailedElementNumber());
            EXPECT_TRUE(outcome.sets.empty());
            if (c.log != nullptr) {
                EXPECT_TRUE(ZyrTest::Contains(outcome.log, c.log)) << outcome.log;
            }
        }
    }
    BACnetDBPropertyProfile::UseProfileTable(builtIn);
}

// The stack keeps no list that elements are removed from, and the host has
// no callback to remove them.
TEST(BACnetBusinessLogicListElements, RemoveHasNoListToRemoveFrom) {
    Lists lists;
    // 21 is in the list the host holds, so the refusal cannot come from a missing element.
    const auto elements = Elements({Enum(21)});
    const Lists::Outcome outcome = lists.Change(&BACnetBusinessLogic::RemoveListElement, ObjectType::kEscalator,
                                                Property::kFaultSignals, false, elements.get());
    EXPECT_FALSE(outcome.ok);
    ZyrTest::ExpectRecordOf(outcome.error, ErrorOf(kDevice, BACnetErrorCode::kOperationalProblem));
    EXPECT_TRUE(ZyrTest::Contains(
        outcome.log,
        "BACnetBusinessLogic::RemoveListElement() in file: stack/services/BACnetBusinessLogicListElements.cpp"));
    EXPECT_TRUE(ZyrTest::Contains(
        outcome.log, "RemoveListElement: property is not held in stack memory and no host remove path exists"));
    EXPECT_TRUE(outcome.sets.empty());
}

}  // namespace
}  // namespace ZyrBACnetStack
