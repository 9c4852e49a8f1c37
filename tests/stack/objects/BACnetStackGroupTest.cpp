/*
 * Checks the member list of a Group object: writing it whole or by array index, the refusal of
 * members that would read a group's own value, and removal of list elements. The fixture starts
 * from two members, an input and a binary value, and the helpers give back "ok", an error as text,
 * or the list as encoded hex. Comparing the hex after a refusal shows that the list is still what
 * it was.
 */
#include "stack/objects/BACnetStackGroup.h"

#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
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

// {Analog Input 1, [Present_Value]}, {Analog Input 1, [Description]},
// {Binary Value 2, [Present_Value]}, {Group 2, [Description]} and the group
// values {Global Group 3, [Present_Value]}, {Group 2, [All]}.
constexpr const char* kInput = "0C 00 00 00 01 1E 09 55 1F";
// Same object as kInput with another property, which shows that removal goes by the object alone.
constexpr const char* kInputDescription = "0C 00 00 00 01 1E 09 1C 1F";
constexpr const char* kBinary = "0C 01 40 00 02 1E 09 55 1F";
constexpr const char* kGroupDescription = "0C 02 C0 00 02 1E 09 1C 1F";
constexpr const char* kGlobalGroupValue = "0C 06 80 00 03 1E 09 55 1F";
// Property 08 is All, which takes in the Present_Value, so it is refused for a Group while
// kGroupDescription is accepted.
constexpr const char* kGroupAll = "0C 02 C0 00 02 1E 09 08 1F";

BACnetAbstractSyntaxType Members(std::initializer_list<const char*> hexes) {
    return DecodedListOf<BACnetReadAccessSpecification>(hexes);
}

class Group : public ::testing::Test {
protected:
    Group() { EXPECT_EQ(Write(Members({kInput, kBinary})), "ok"); }
    std::string Write(const BACnetAbstractSyntaxType& value, bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        if (group_.SetProperty(Property::kListOfGroupMembers, useArrayIndex, arrayIndex, &error, &value)) {
            return "ok";
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    // Adds the failed element to the error, counted from 1: "5/81 at 2" names the second element
    // of the request.
    std::string Remove(const BACnetAbstractSyntaxType& value) {
        BACnetStackErrorContainer error;
        if (group_.RemoveProperty(Property::kListOfGroupMembers, &value, &error)) {
            return "ok";
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode()) + " at " +
               std::to_string(error.GetFirstFailedElementNumber());
    }
    std::string Read(bool useArrayIndex = false, std::uint32_t arrayIndex = 0) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        if (!group_.GetProperty(Property::kListOfGroupMembers, useArrayIndex, arrayIndex, &error, &value)) {
            return "error " + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }

    BACnetStackGroup group_;
};

TEST_F(Group, MembersAreWrittenByIndexOrWhole) {
    EXPECT_EQ(Read(true, 0), "21 02");
    EXPECT_EQ(Read(true, 2), kBinary);
    EXPECT_EQ(Write(Members({kGroupDescription}), true, 1), "ok");
    // The list has two members, so index 3 is the next free place and appends. Index 5 would then
    // leave a gap at 4 and is refused.
    EXPECT_EQ(Write(Members({kInput}), true, 3), "ok");
    EXPECT_EQ(Read(), std::string(kGroupDescription) + " " + kBinary + " " + kInput);
    EXPECT_EQ(Write(Members({kInput}), true, 5), "2/42");
    // Index 0 shortens the list, never lengthens it.
    EXPECT_EQ(Write(BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(9)), true, 0), "ok");
    EXPECT_EQ(group_.GetMemberCount(), 3U);
    // A count of 1 cuts the tail and keeps the first member; the 9 before it was accepted but left
    // three.
    EXPECT_EQ(Write(BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(1)), true, 0), "ok");
    EXPECT_EQ(Read(), kGroupDescription);
    EXPECT_EQ(group_.GetMember(1), nullptr);
}

TEST_F(Group, AMemberMayNotReadAGroupsValue) {
    struct Case {
        const char* what;
        BACnetAbstractSyntaxType value;
        bool useArrayIndex;
        std::uint32_t arrayIndex;
        const char* result;
    };
    // The second row has a good member ahead of the bad one: the list is refused as a whole, so
    // the final read still finds kInput and kBinary. With index 0 the value is a count, so a
    // member there has the wrong datatype.
    Case cases[] = {
        {"a Global Group's Present_Value", Members({kGlobalGroupValue}), true, 1, "2/37"},
        {"all of a Group, second of a whole list", Members({kInput, kGroupAll}), false, 0, "2/37"},
        {"no read access specification", BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(1)), true, 2, "2/9"},
        {"a count that is no Unsigned", Members({kInput}), true, 0, "2/9"},
    };
    for (Case& each : cases) {
        SCOPED_TRACE(each.what);
        StackLogCapture log;
        EXPECT_EQ(Write(each.value, each.useArrayIndex, each.arrayIndex), each.result);
    }
    EXPECT_EQ(Read(), std::string(kInput) + " " + kBinary);
}

TEST_F(Group, RemovesMembersByTheirObject) {
    // Two elements, the second not there: nothing goes.
    EXPECT_EQ(Remove(Members({kInputDescription, kGroupDescription})), "5/81 at 2");
    // kInput stays although the request's first element matches it, because the second matches
    // nothing: the removal is all or nothing.
    EXPECT_EQ(Read(), std::string(kInput) + " " + kBinary);
    // A member goes for its object, whatever properties it lists; one
    // element takes one member.
    EXPECT_EQ(Write(Members({kInput, kBinary, kInput})), "ok");
    EXPECT_EQ(Remove(Members({kInputDescription})), "ok");
    // The first of the two equal inputs went, and the later one stays behind kBinary.
    EXPECT_EQ(Read(), std::string(kBinary) + " " + kInput);
    // An empty request removes nothing and succeeds, while an element of another type, as in the
    // next call, counts as not found.
    EXPECT_EQ(Remove(BACnetAbstractSyntaxType()), "ok");
    EXPECT_EQ(Remove(BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(1))), "5/81 at 1");
    // The request's order need not be the list's, which is kBinary, kInput by now.
    EXPECT_EQ(Remove(Members({kInput, kBinary})), "ok");
    EXPECT_EQ(group_.GetMemberCount(), 0U);
}

}  // namespace
}  // namespace ZyrBACnetStack
