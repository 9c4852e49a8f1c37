/*
 * Decodes access rules from hex and checks which pairs of specifier and reference are taken. The
 * first test runs a table in which a well-formed rule is refused because specifier and reference
 * disagree. The second breaks the encoding itself, so its refusals name the member that could not
 * be read. The last checks which members of a decoded rule are present and rendered.
 */
#include "stack/datatypes/BACnetAccessRule.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The refused rows of the table below share this text, so only the trace label tells which row
// failed.
constexpr const char* kInconsistent =
    "BACnetAccessRule::Decode: time-range/location specifier vs. reference presence is inconsistent";

// Each specifier against the reference it goes with: specified needs one,
// always (all) takes none or the placeholder.
TEST(BACnetAccessRule, SpecifiersAndTheirReferences) {
    // The low 22 bits of an object identifier are its instance. `04 7F FF FF` has them all set,
    // 4194303, which is the placeholder; `04 40 00 0A` has the same object type with instance 10
    // and is refused beside "always". The placeholder property does not excuse a real device:
    // instance 5 in tag 3 refuses the rule too.
    const struct {
        const char* what;
        const char* hex;
        bool accepted;
    } cases[] = {
        {"always, no time range", "09 01 29 01 49 01", true},
        {"always, the placeholder time range", "09 01 1E 0C 04 7F FF FF 19 55 1F 29 01 49 01", true},
        {"always, the placeholder in the placeholder device",
         "09 01 1E 0C 04 7F FF FF 19 55 3C 02 3F FF FF 1F 29 01 49 01", true},
        {"always, the placeholder in a real device", "09 01 1E 0C 04 7F FF FF 19 55 3C 02 00 00 05 1F 29 01 49 01",
         false},
        {"always, a time range of instance 10", "09 01 1E 0C 04 40 00 0A 19 55 1F 29 01 49 01", false},
        {"specified, no time range", "09 00 29 01 49 01", false},
        {"time range specifier 2", "09 02 29 01 49 01", false},
        {"all, the placeholder location", "09 01 29 01 3E 1C 09 3F FF FF 3F 49 01", true},
        {"all, a location", "09 01 29 01 3E 1C 09 00 00 01 3F 49 01", false},
        {"specified, no location", "09 01 29 00 49 01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.accepted) {
            DecodedWhole<BACnetAccessRule>(c.hex);
        } else {
            ExpectDecodeRejected<BACnetAccessRule>(c.hex, 0, kInconsistent);
        }
    }
}

TEST(BACnetAccessRule, MalformedReferences) {
    // The code tells a wrong tag from an absent one: with a rule that ends before `enable` it is
    // 5, with a rule that starts at tag 1 it is 4.
    ExpectDecodeRefusals<BACnetAccessRule>({
        {"09 01 1E 0C 04 40 1F 29 01 49 01", 4, "malformed optional time-range"},
        {"09 01 19 05 29 01 49 01", 4, "malformed optional time-range"},
        {"09 01 29 00 3E 1C 09 00 00 01 49 01", 4, "malformed optional location"},
        {"09 01 29 01", 5, "Failed to decode enable"},
        {"19 01", 4, "Failed to decode time-range-specifier"},
    });
}

TEST(BACnetAccessRule, RendersThePresentMembers) {
    const auto rule = DecodedWhole<BACnetAccessRule>("09 01 29 00 3E 1C 09 00 00 01 3F 49 01");
    EXPECT_EQ(ElementNames(rule),
              (std::vector<std::string>{"TimeRangeSpecifier", "LocationSpecifier", "Location", "Enable"}));
    EXPECT_EQ(rule.GetName(), "AccessRule");
    EXPECT_TRUE(rule.HasLocation());
    EXPECT_FALSE(rule.HasTimeRange());
}

}  // namespace
}  // namespace ZyrBACnetStack
