#include <gtest/gtest.h>

#include <string>

#include "hub/log/LogText.h"
#include "hub/runtime/InspectionOutput.h"
#include "hub/runtime/JsonWriter.h"
#include "hub/runtime/TextFunctions.h"

// A name from outside reads the same in the log, a JSON document (as its
// reader's parser gives it back) and a page: the bidirectional and format
// controls, which would reorder or hide what follows them, are shown as
// \uNNNN in all of them; their neighbours in Unicode are left alone.
namespace ZyrSc {
namespace {

TEST(FormatControlEscapeTest, TheLogJsonAndPagesShowTheControlsAlike) {
    struct Case {
        std::string bytes;
        std::string shown;  // the log's and the page's text, and the JSON string's value
    };
    const Case cases[] = {
        {"\xd8\x9c", "\\u061c"},
        {"\xe2\x80\x8e", "\\u200e"},
        {"\xe2\x80\x8f", "\\u200f"},
        {"\xe2\x80\xaa", "\\u202a"},
        {"\xe2\x80\xab", "\\u202b"},
        {"\xe2\x80\xac", "\\u202c"},
        {"\xe2\x80\xad", "\\u202d"},
        {"\xe2\x80\xae", "\\u202e"},
        {"\xe2\x81\xa6", "\\u2066"},
        {"\xe2\x81\xa7", "\\u2067"},
        {"\xe2\x81\xa8", "\\u2068"},
        {"\xe2\x81\xa9", "\\u2069"},
        // A certificate named to read as "invoiceexe.pdf".
        {"invoice\xe2\x80\xae"
         "fdp.exe",
         "invoice\\u202efdp.exe"},
        {"\xe2\x81\xa6\xe2\x80\xae"
         "ab\xe2\x81\xa9",
         "\\u2066\\u202eab\\u2069"},
        // Neighbours that are no such control stay as they are.
        {"\xe2\x80\x8d", "\xe2\x80\x8d"},  // U+200D zero width joiner
        {"\xe2\x80\xa9", "\xe2\x80\xa9"},  // U+2029 paragraph separator
        {"\xe2\x80\xaf", "\xe2\x80\xaf"},  // U+202F narrow no-break space
        {"\xe2\x81\xa5", "\xe2\x81\xa5"},  // U+2065, unassigned
        {"\xe2\x81\xaa", "\xe2\x81\xaa"},  // U+206A
        {"\xd8\x9b", "\xd8\x9b"},          // U+061B Arabic semicolon
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(EscapeForLog(c.bytes, 200), c.shown);
        EXPECT_EQ(HoldsControlBytes(c.bytes), c.shown != c.bytes);
        EXPECT_EQ(HtmlEscape(c.bytes), c.shown);
        EXPECT_EQ(CertInspect::ConsoleSafe(c.bytes), c.shown);
        // In JSON the backslash is escaped, so that the parsed value is the text shown.
        std::string json = "\"";
        for (const char ch : c.shown) {
            json += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        }
        EXPECT_EQ(JsonString(c.bytes), json + "\"");
    }
}

TEST(FormatControlEscapeTest, ACutSequenceIsNoControl) {
    const std::string cut = "a\xe2\x80";  // the first two bytes of U+202E, at the end
    EXPECT_EQ(EscapeForLog(cut, 10), cut);
    EXPECT_EQ(JsonString(cut), R"("a\ufffd\ufffd")");
    EXPECT_EQ(HtmlEscape(cut), cut);
    // The maximum is checked before each character: a control begun below it is shown whole.
    EXPECT_EQ(EscapeForLog("abcdefghi\xe2\x80\xae", 10), "abcdefghi\\u202e");
    EXPECT_EQ(EscapeForLog("abcdefghij\xe2\x80\xae", 10), "abcdefghij...");
}

}  // namespace
}  // namespace ZyrSc
