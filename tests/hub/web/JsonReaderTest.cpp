/*
 * Pins down a JSON reader that accepts a text holding exactly one object and returns its top-level
 * scalar members as strings. Nested arrays and objects have to be well formed but are left out of
 * the result. Tables of good and bad inputs go through ParseObject, which replaces the map on
 * success and leaves it alone on failure, and a helper builds deep inputs for the limits.
 */
#include "hub/web/JsonReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ZyrTest {
namespace {

using Members = std::map<std::string, std::string>;

// Wraps `inner` in the given number of arrays: Nested(2, "1") gives {"a":[[1]],"d":1}. Finding "d"
// afterwards shows that the reader came out of the nesting at the right place.
std::string Nested(int arrays, const std::string& inner) {
    return "{\"a\":" + std::string(static_cast<std::size_t>(arrays), '[') + inner +
           std::string(static_cast<std::size_t>(arrays), ']') + ",\"d\":1}";
}

TEST(JsonReader, ReadsTheScalarMembersOfOneObject) {
    struct Case {
        std::string input;
        Members members;
    };
    // The last of two equal names wins. Numbers keep their spelling, so one too large for 64 bits
    // survives, and the text "true" reads the same as the literal.
    for (const Case& c : std::vector<Case>{
             {"{}", {}},
             {"\xEF\xBB\xBF{}", {}},
             {" \r\n\t{ }\n", {}},
             {R"({"a":"x","a":"y"})", {{"a", "y"}}},
             {R"({"a":{"b":1},"c":[1,2],"d":2})", {{"d", "2"}}},
             {R"({"n":-1.5e3,"t":true,"z":null,"f":false})",
              {{"n", "-1.5e3"}, {"t", "true"}, {"z", "null"}, {"f", "false"}}},
             {R"({"t":"true"})", {{"t", "true"}}},
             {R"({"e":"\u00e9","s":"\ud83d\ude00","q":"\"\\\/\b\f\n\r\t"})",
              {{"e", "\xC3\xA9"}, {"s", "\xF0\x9F\x98\x80"}, {"q", "\"\\/\b\f\n\r\t"}}},
             {R"({"big":18446744073709551616,"neg":-7})", {{"big", "18446744073709551616"}, {"neg", "-7"}}},
         }) {
        // A leftover member shows that success replaces the map and does not add to it.
        Members members{{"stale", "1"}};
        ASSERT_TRUE(ZyrSc::JsonReader::ParseObject(c.input, members)) << c.input;
        EXPECT_EQ(members, c.members) << c.input;
    }
}

TEST(JsonReader, RefusesAnythingButOneWellFormedObject) {
    // Includes raw control characters inside strings, halves of surrogate pairs, a leading zero
    // and a byte that is not UTF-8.
    for (const std::string bad : {"",
                                  "  ",
                                  "[]",
                                  "\"x\"",
                                  "{} x",
                                  "{}{}",
                                  R"({"a":+1})",
                                  R"({"a":.5})",
                                  R"({"a":-})",
                                  R"({"a":tru})",
                                  R"({"a":True})",
                                  R"({"a":1,})",
                                  R"({"a" 1})",
                                  R"({"a":"x)",
                                  "{\"a\":\"x\ny\"}",
                                  "{\"a\":\"\t\"}",
                                  R"({"a":"\ud83d"})",
                                  R"({"a":"\ude00"})",
                                  R"({"a":"\x"})",
                                  R"({"a":01})",
                                  "{\"a\":\"\xFF\"}",
                                  "{1:2}"}) {
        Members members{{"kept", "1"}};
        EXPECT_FALSE(ZyrSc::JsonReader::ParseObject(bad, members)) << bad;
        EXPECT_EQ(members, (Members{{"kept", "1"}})) << "untouched after " << bad;
    }
}

TEST(JsonReader, BoundsNestingAndInputSize) {
    Members members;
    // A scalar inside 64 arrays is the deepest allowed. A 65th array passes only while it is
    // empty, as it then holds no value one level further down.
    EXPECT_TRUE(ZyrSc::JsonReader::ParseObject(Nested(64, "1"), members)) << "a value at depth 64";
    EXPECT_EQ(members, (Members{{"d", "1"}}));
    EXPECT_TRUE(ZyrSc::JsonReader::ParseObject(Nested(65, ""), members)) << "an empty array at depth 64";
    EXPECT_TRUE(ZyrSc::JsonReader::ParseObject(Nested(64, "{}"), members)) << "an empty object at depth 64";
    EXPECT_FALSE(ZyrSc::JsonReader::ParseObject(Nested(65, "1"), members));
    EXPECT_FALSE(ZyrSc::JsonReader::ParseObject(Nested(100000, "1"), members)) << "deep input stays bounded";

    // The 8 is the frame: six characters before the filler and two after it. One trailing space,
    // otherwise harmless, then goes over the limit.
    const std::string filler = "{\"a\":\"" + std::string(ZyrSc::JsonReader::kMaxInput - 8, 'x') + "\"}";
    ASSERT_EQ(filler.size(), ZyrSc::JsonReader::kMaxInput);
    EXPECT_TRUE(ZyrSc::JsonReader::ParseObject(filler, members));
    EXPECT_FALSE(ZyrSc::JsonReader::ParseObject(filler + " ", members));
}

}  // namespace
}  // namespace ZyrTest
