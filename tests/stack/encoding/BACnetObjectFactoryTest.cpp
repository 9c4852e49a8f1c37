/*
 * Checks how a datatype number becomes an empty value object. ObjectFactory builds the primitives
 * itself and takes other classes from BACnetObjectFactoryRegistry; a number with neither gives an
 * unknown object and a log line, not a null pointer. The registry is state shared by the whole
 * program and filled before the tests start, so the tests here offer it what it must refuse, or
 * what it already holds, and leave its contents as they found them. StackLogCapture shows which
 * reason led to a refusal.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::StackLogCapture;
using Made = std::unique_ptr<BACnetObjectBase>;

// On a reference to a polymorphic class, typeid reads the type of the object itself, so a test can
// compare a value held through the base pointer with one exact class. An object of a derived class
// would not compare equal.
const std::type_info& TypeOf(const BACnetObjectBase& value) {
    return typeid(value);
}

// Grows as the value classes land: every number that has a registered class
// (and every primitive) builds an empty object that reports that number,
// without a log line. A value of any datatype is a holder, which reports 16.
TEST(BACnetObjectFactory, EveryRegisteredNumberBuildsItsOwnClass) {
    int registered = 0;
    // The counter is wider than an octet on purpose: a std::uint8_t would wrap from 255 to 0 and
    // the loop would not end.
    for (unsigned number = 0; number < 256; ++number) {
        const auto datatype = static_cast<std::uint8_t>(number);
        // Primitives are recognised by range, since the registry refuses them and Find can't be
        // relied on to report them.
        const bool primitive = datatype < BACnetStackDatatype::kPrimitiveCount;
        if (!primitive && BACnetObjectFactoryRegistry::Find(datatype) == nullptr) {
            continue;
        }
        SCOPED_TRACE(number);
        ++registered;
        EXPECT_TRUE(primitive || BACnetObjectFactoryRegistry::IsFactoryDatatype(datatype));
        // A new capture in each pass starts before the factory call, so a line logged for one
        // number can't be blamed on another.
        StackLogCapture log;
        const Made made(BACnetAbstractSyntaxType::ObjectFactory(datatype));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(log.Text(), "");
        // This is the one number where request and answer differ: 73 is asked for and the holder
        // reports kAbstractSyntaxType.
        const std::uint8_t expected =
            datatype == BACnetStackDatatype::kAnyValue ? BACnetStackDatatype::kAbstractSyntaxType : datatype;
        EXPECT_EQ(made->GetDatatype(), expected);
        EXPECT_EQ(made->GetContextTag(), BACnetObjectBase::kNoContextTag);
        // A few values are valid in their reset state: a hub connection not
        // connected, a failed connection request, a health record and a day
        // without time values.
        const bool validWhenReset =
            datatype == BACnetStackDatatype::kNull || datatype == BACnetStackDatatype::kSCHubConnection ||
            datatype == BACnetStackDatatype::kSCFailedConnectionRequest || datatype == BACnetStackDatatype::kHealth ||
            datatype == BACnetStackDatatype::kDailySchedule;
        // Compared for equality, so the list works both ways: a class that becomes valid in its
        // reset state fails here until it is named above, and a listed class that stops being so
        // fails too.
        EXPECT_EQ(made->IsValid(), validWhenReset);
    }
    // Skipped numbers pass silently, so this lower bound catches a registry that was left nearly
    // empty. New classes only raise the count.
    EXPECT_GE(registered, 14);
}

// Exact types are compared, so a factory that answered with a class derived from the primitive
// would fail.
TEST(BACnetObjectFactory, PrimitivesAreTheBaseClasses) {
    const Made unsignedValue(BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kUnsignedInteger));
    EXPECT_EQ(TypeOf(*unsignedValue), typeid(BACnetPrimitiveUINT));
    const Made enumerated(BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kEnumerated));
    EXPECT_EQ(TypeOf(*enumerated), typeid(BACnetPrimitiveENUM));
    const Made bits(BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kBitString));
    EXPECT_EQ(TypeOf(*bits), typeid(BACnetPrimitiveBitSTRING));
    const Made any(BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kAnyValue));
    EXPECT_EQ(TypeOf(*any), typeid(BACnetAbstractSyntaxType));
}

// The fallback object reports kUnknownApdu whatever was asked for, so the requested number
// survives only in the log line. kAbstractSyntaxType is in the list because a holder is requested
// through kAnyValue and not through the number it reports.
TEST(BACnetObjectFactory, NumbersWithoutAClassGiveAnUnknownValue) {
    for (const std::uint8_t datatype :
         {std::uint8_t{13}, BACnetStackDatatype::kAbstractSyntaxType, std::uint8_t{19},
          BACnetStackDatatype::kSequenceOf, BACnetStackDatatype::kPropertyValue, BACnetStackDatatype::kUnknownApdu,
          std::uint8_t{240}, BACnetStackDatatype::kProprietary, BACnetStackDatatype::kNone}) {
        // Widened to int, as a std::uint8_t would be printed as a character; std::to_string below
        // promotes the number in the same way.
        SCOPED_TRACE(int{datatype});
        StackLogCapture log;
        const Made made(BACnetAbstractSyntaxType::ObjectFactory(datatype));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(TypeOf(*made), typeid(BACnetStackUnknownAPDU));
        EXPECT_EQ(made->GetDatatype(), BACnetStackDatatype::kUnknownApdu);
        EXPECT_TRUE(log.Contains("Error: unknown datatype=[" + std::to_string(datatype) + "]")) << log.Text();
    }
}

// A maker that is not null, so a row using it is refused for its number and not for lack of a
// maker.
BACnetObjectBase* MakeNothing() {
    return nullptr;
}

TEST(BACnetObjectFactoryRegistry, RefusesWhatTheFactoryDoesNotBuild) {
    // Each row breaks one rule. The row without a maker uses kTimeStamp, a number the factory does
    // build, which leaves the null pointer as the only ground for refusal.
    const struct Case {
        const char* what;
        std::uint8_t datatype;
        BACnetObjectFactoryRegistry::Maker maker;
        const char* log;
    } cases[] = {
        {"a primitive", BACnetStackDatatype::kReal, &MakeNothing, "builds no class for datatype=[4]"},
        {"a number the factory leaves to the value's tags", BACnetStackDatatype::kPropertyReference, &MakeNothing,
         "builds no class for datatype=[31]"},
        {"a number of no class", 250, &MakeNothing, "builds no class for datatype=[250]"},
        {"no maker", BACnetStackDatatype::kTimeStamp, nullptr, "no maker given for datatype=[17]"},
        {"a number taken", BACnetStackDatatype::kAnyValue, &MakeNothing,
         "datatype=[73] is registered to another class already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the attempt, so the last check holds for empty and taken slots alike: a
        // refused call must leave the slot as it was.
        const BACnetObjectFactoryRegistry::Maker before = BACnetObjectFactoryRegistry::Find(c.datatype);
        StackLogCapture log;
        EXPECT_FALSE(BACnetObjectFactoryRegistry::Register(c.datatype, c.maker));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(BACnetObjectFactoryRegistry::Find(c.datatype), before);
    }
}

// Has the signature of an enumeration factory but an address of its own, which is what makes it
// count as another one.
BACnetPrimitiveENUM* MakeNoEnumeration(std::uint16_t, std::uint32_t) {
    return nullptr;
}

// The value library's registration has handed in the enumeration factory
// while the program started; it may be handed in again, but no other takes
// its place.
TEST(BACnetObjectFactoryRegistry, KeepsTheEnumerationFactoryTheValueLibraryRegistered) {
    const BACnetObjectFactoryRegistry::EnumerationFactory registered =
        BACnetObjectFactoryRegistry::FindEnumerationFactory();
    ASSERT_NE(registered, nullptr);
    StackLogCapture log;
    EXPECT_FALSE(BACnetObjectFactoryRegistry::RegisterEnumerationFactory(&MakeNoEnumeration));
    EXPECT_FALSE(BACnetObjectFactoryRegistry::RegisterEnumerationFactory(nullptr));
    EXPECT_TRUE(log.Contains("another enumeration factory is registered already")) << log.Text();
    EXPECT_TRUE(log.Contains("no enumeration factory given")) << log.Text();
    // Handing in the same pointer again succeeds, so registration may run twice without harm. The
    // check after it shows that neither of the refused calls replaced the factory.
    EXPECT_TRUE(BACnetObjectFactoryRegistry::RegisterEnumerationFactory(registered));
    EXPECT_EQ(BACnetObjectFactoryRegistry::FindEnumerationFactory(), registered);
}

// IsFactoryDatatype speaks for the registry's numbers only. It is false for kNull and
// kObjectIdentifier although ObjectFactory builds both, so false doesn't mean that no object can
// be made.
TEST(BACnetObjectFactoryRegistry, KnowsTheNumbersTheFactoryBuilds) {
    for (const std::uint8_t datatype : {BACnetStackDatatype::kTimeStamp, BACnetStackDatatype::kDateTime,
                                        BACnetStackDatatype::kAnyValue, BACnetStackDatatype::kPriorityValue,
                                        BACnetStackDatatype::kHealth, BACnetStackDatatype::kSCHubFunctionConnection}) {
        EXPECT_TRUE(BACnetObjectFactoryRegistry::IsFactoryDatatype(datatype)) << int{datatype};
    }
    for (const std::uint8_t datatype :
         {BACnetStackDatatype::kNull, BACnetStackDatatype::kObjectIdentifier, BACnetStackDatatype::kAbstractSyntaxType,
          BACnetStackDatatype::kSequenceOf, BACnetStackDatatype::kUnknownApdu, BACnetStackDatatype::kBinaryLightingPV,
          std::uint8_t{19}, BACnetStackDatatype::kNone}) {
        EXPECT_FALSE(BACnetObjectFactoryRegistry::IsFactoryDatatype(datatype)) << int{datatype};
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
