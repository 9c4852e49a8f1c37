/*
 * Pins the exact output of the hub's text helpers: HTML escaping, the UTF-8 check, durations, peer
 * times and the signature of a CRL file. The tests share no state. The first four compare fixed
 * inputs with literal results, so even a change of spacing fails them. The last one works on real
 * files in a temporary folder and sets their modification times itself.
 */
#include "hub/runtime/TextFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

TEST(TextFunctionsTest, HtmlEscape) {
    // The less-than sign comes before the ampersand, so escaping ampersands last would turn its
    // entity into &amp;lt; and fail here.
    EXPECT_EQ(HtmlEscape("a<b&c>d"), "a&lt;b&amp;c&gt;d");
    EXPECT_EQ(HtmlEscape("\"x\""), "&quot;x&quot;");
    EXPECT_EQ(HtmlEscape("it's"), "it&#39;s");
    EXPECT_EQ(HtmlEscape("<a href='x' onclick=\"y\">"),
              "&lt;a href=&#39;x&#39; onclick=&quot;y&quot;&gt;");
    EXPECT_EQ(HtmlEscape("plain \xc3\xa9"), "plain \xc3\xa9");
}

TEST(TextFunctionsTest, IsValidUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    // One literal is written in two pieces because a hex escape takes in every hex digit that
    // follows it, and A is one.
    const Case cases[] = {
        {"", true},
        {"Brenvik BACnet SC Hub", true},
        {"\xc3\xa9", true},
        {"\xe2\x82\xac", true},            // euro sign
        {"\xf0\x9f\x98\x80", true},        // U+1F600
        {"\xf4\x8f\xbf\xbf", true},        // U+10FFFF
        {"\xed\x9f\xbf", true},            // U+D7FF, just below the surrogates
        {"\xe2\x82", false},               // cut 3-byte sequence
        {"\xc3", false},
        {"\xc3" "A", false},
        {"\x80", false},                   // lone continuation byte
        {"\xff", false},
        {"\xf8\x88\x80\x80\x80", false},   // 5-byte form
        {"\xc0\x80", false},               // overlong NUL
        {"\xc1\xbf", false},               // overlong
        {"\xe0\x80\xaf", false},           // overlong slash
        {"\xf0\x80\x80\xaf", false},       // overlong slash
        {"\xed\xa0\x80", false},           // U+D800
        {"\xed\xbf\xbf", false},           // U+DFFF
        {"\xf4\x90\x80\x80", false},       // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    }
}

TEST(TextFunctionsTest, FormatDuration) {
    struct Case {
        std::uint64_t seconds;
        const char* text;
    };
    // Zero units are left out only in front of the largest one: 3600 keeps "0m 0s" but shows no
    // days. The last value is the largest 64-bit count: 213503982334601 days leave 25215 seconds,
    // which is 7h 0m 15s.
    const Case cases[] = {
        {0, "0m 0s"},          {45, "0m 45s"},     {65, "1m 5s"},
        {3725, "1h 2m 5s"},    {3600, "1h 0m 0s"}, {86400, "1d 0h 0m 0s"},
        {90061, "1d 1h 1m 1s"}, {18446744073709551615ull, "213503982334601d 7h 0m 15s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDuration(c.seconds), c.text);
    }
}

TEST(TextFunctionsTest, PeerTimes) {
    using namespace std::chrono;
    // The 900 milliseconds must be dropped, as rounding would give 23:59:59.
    const system_clock::time_point since{seconds{1769903998} + milliseconds{900}};
    EXPECT_EQ(FormatPeerSince(since), "2026-01-31 23:59:58 UTC");
}

TEST(TextFunctionsTest, CrlFileSignatureFollowsSizeAndTime) {
    ZyrTest::TempDir dir;
    EXPECT_EQ(CrlFileSignature(dir.File("missing.crl")), "");
    EXPECT_EQ(CrlFileSignature(dir.Path().string()), "");  // a folder is no file

    const std::string path = dir.Write("iss-1.crl", std::string(512, 'c'));
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    std::filesystem::last_write_time(path, stamp);
    const std::string first = CrlFileSignature(path);
    EXPECT_EQ(first.rfind("512@", 0), 0u) << first;

    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(30));  // touched
    const std::string touched = CrlFileSignature(path);
    EXPECT_NE(touched, first);
    // The text after "512@" is a count of seconds. Comparing differences keeps the test
    // independent of the file clock's epoch.
    EXPECT_EQ(std::stoll(touched.substr(4)) - std::stoll(first.substr(4)), 30);
}

}  // namespace
}  // namespace ZyrSc
