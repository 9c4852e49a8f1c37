/*
 * Pins down the JSON writer from the bottom up: first the escaping of one string, then the joining
 * of members and items and their wrapping into objects and arrays. The pieces are plain strings
 * that callers nest by hand.
 */
#include "hub/runtime/JsonWriter.h"

#include <gtest/gtest.h>

namespace ZyrSc {
namespace {

TEST(JsonWriterTest, JsonString) {
    struct Case {
        std::string text;
        std::string json;
    };
    // Each invalid byte becomes one replacement character: the cut-off E2 82 before x gives two,
    // and x survives. The NUL case needs an explicit length, or the string would be empty.
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\n\r\t", R"("\n\r\t")"},
        {"\x01", R"("\u0001")"},
        {"\x7f", R"("\u007f")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x1f/", R"("\u001f/")"},
        {"\xc3\xa9", "\"\xc3\xa9\""},
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xe2\x82\xac\xf0\x9f\x98\x80\""},
        {"\xc3", R"("\ufffd")"},        // cut at the end of the text
        {"\xc3" "A", R"("\ufffdA")"},   // one byte consumed, A kept
        {"\xff", R"("\ufffd")"},
        {"\x80\x80", R"("\ufffd\ufffd")"},
        {"\xe2\x82" "x", R"("\ufffd\ufffdx")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonString(c.text), c.json) << testing::PrintToString(c.text);
    }
}

TEST(JsonWriterTest, MembersItemsAndWrappers) {
    std::string members;
    // The comma appears only once the string has content. Keys are escaped, but values go in as
    // finished JSON, hence JsonString around x.
    JsonAppendMember(members, "a", "1");
    EXPECT_EQ(members, R"("a":1)");
    JsonAppendMember(members, "b\"", JsonString("x"));
    EXPECT_EQ(members, R"("a":1,"b\"":"x")");

    std::string items;
    JsonAppendItem(items, JsonObject(members));
    JsonAppendItem(items, "true");
    JsonAppendItem(items, JsonArray(""));
    EXPECT_EQ(JsonArray(items), R"([{"a":1,"b\"":"x"},true,[]])");
    EXPECT_EQ(JsonObject(""), "{}");
    EXPECT_EQ(JsonArray(""), "[]");

    std::string appended = "[";
    AppendJsonString(appended, "q\"");
    EXPECT_EQ(appended, "[\"q\\\"\"");
}

}  // namespace
}  // namespace ZyrSc
