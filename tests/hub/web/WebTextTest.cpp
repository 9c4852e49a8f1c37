/*
 * Checks the text helpers behind the hub's web side and its upload limiter from the outside, by
 * feeding values in and comparing results. The host, address and URL tests are tables of accepted
 * and refused spellings, so a new edge case is one more entry. The limiter test is a sequence
 * instead: it moves a fake clock by hand, and each step depends on the tokens and clients left by
 * the steps before it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "hub/web/HttpText.h"
#include "hub/web/UploadRateLimiter.h"
#include "platform/HttpUrl.h"
#include "platform/fake/FakeClock.h"

namespace ZyrTest {
namespace {

TEST(HttpText, LoopbackPeersUrlDecodingAndLoopbackHosts) {
    // The peer address is compared as written, so "LOCALHOST" fails here although the host check
    // below ignores case. The 127 block must start the text: "1127.0.0.1" is refused.
    for (const auto& [address, loopback] : std::vector<std::pair<std::string, bool>>{{"127.0.0.1", true},
                                                                                     {"127.9.9.9", true},
                                                                                     {"::1", true},
                                                                                     {"::ffff:127.0.0.5", true},
                                                                                     {"localhost", true},
                                                                                     {"LOCALHOST", false},
                                                                                     {"192.0.2.1", false},
                                                                                     {"::ffff:10.0.0.1", false},
                                                                                     {"1127.0.0.1", false},
                                                                                     {"", false}}) {
        EXPECT_EQ(ZyrSc::IsLoopbackAddress(address), loopback) << address;
    }
    // Incomplete or non-hex escapes are kept as they stand. In "%41+%4" the first escape becomes
    // A, the plus a space, and the cut-off "%4" stays.
    for (const auto& [text, decoded] : std::vector<std::pair<std::string, std::string>>{
             {"%41+%4", "A %4"}, {"a%2", "a%2"}, {"%", "%"}, {"%zz", "%zz"}, {"%2f%2F", "//"}, {"x+y+", "x y "}}) {
        EXPECT_EQ(ZyrSc::UrlDecode(text), decoded) << text;
    }
    for (const std::string host : {"localhost", "LocalHost:8080", "127.0.0.1", "127.000.0.1:1", "127.255.255.255",
                                   "::1", "[::1]", "[::1]:65535"}) {
        EXPECT_TRUE(ZyrSc::IsLoopbackHost(host)) << host;
    }
    // A loopback name as a mere prefix is not enough, and a colon needs a port of acceptable
    // length after it.
    for (const std::string host : {"", "localhost:", "localhost:123456", "127.0.0", "127.0.0.256", "127.0.0.1.5",
                                   "128.0.0.1", "[::1", "[::1]x", "localhost.evil.com", "::2", "127..0.1"}) {
        EXPECT_FALSE(ZyrSc::IsLoopbackHost(host)) << host;
    }
}

TEST(HttpUrl, TakesApartOnlyHttpUrlsWithAHost) {
    ZyrPlatform::HttpUrl url;
    ASSERT_TRUE(ZyrPlatform::HttpUrl::Parse("HTTPS://updates.example.com", url));
    EXPECT_EQ(url.scheme, "https");
    EXPECT_EQ(url.host, "updates.example.com");
    EXPECT_EQ(url.port, 443);
    EXPECT_EQ(url.path, "/");
    // The brackets are taken off for the host and put back by Text(), while the fragment is
    // dropped for good.
    ASSERT_TRUE(ZyrPlatform::HttpUrl::Parse("https://[::1]:8443/a?b=1#frag", url));
    EXPECT_EQ(url.host, "::1");
    EXPECT_EQ(url.port, 8443);
    EXPECT_EQ(url.path, "/a?b=1");
    EXPECT_EQ(url.Text(), "https://[::1]:8443/a?b=1");
    ASSERT_TRUE(ZyrPlatform::HttpUrl::Parse("http://127.0.0.1:?x", url));
    EXPECT_EQ(url.port, 80) << "a colon without digits keeps the default";
    EXPECT_EQ(url.path, "/?x");
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535.
    for (const std::string bad : {"ftp://host/", "https://user@host/", "https://[::1]x/", "https://host:0/",
                                  "https://host:65536/", "https://host:80x/", "https:///path", "https://ho st/",
                                  "https://host/a b", "https://ho\\st/", "//host/", "ab"}) {
        EXPECT_FALSE(ZyrPlatform::HttpUrl::Parse(bad, url)) << bad;
    }
    EXPECT_TRUE(ZyrPlatform::IsLoopbackHttpHost("LOCALHOST"));
    EXPECT_TRUE(ZyrPlatform::IsLoopbackHttpHost("127.0.0.9"));
    EXPECT_FALSE(ZyrPlatform::IsLoopbackHttpHost("192.168.1.10"));
}

TEST(UploadRateLimiter, KeepsABoundedMapAndSharesTheTotalBucketWhenFull) {
    ZyrPlatform::FakeClock clock;
    ZyrSc::UploadRateLimiter limiter(clock);
    const char* reason = "";
    // Each call uses a new client name and the clock stands still, so only the shared total can
    // run out, after 30 uploads.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(limiter.Allow(std::string("c").append(std::to_string(i)), reason)) << i;
    }
    EXPECT_FALSE(limiter.Allow("c30", reason));
    EXPECT_STREQ(reason, "total");
    EXPECT_FALSE(limiter.Allow("c30", reason)) << "the refused attempt still used the client's token";
    clock.Advance(std::chrono::seconds(2));  // one token back in the total bucket
    EXPECT_TRUE(limiter.Allow("c31", reason));

    // 256 clients fill the map; while none is idle for a minute a new one meets the total bucket only.
    ZyrSc::UploadRateLimiter full(clock);
    // At 100 ms a step, 256 clients take 25.6 seconds, so the first is not yet idle for a minute
    // when the last arrives. Allow's answer is ignored because only the client count matters here.
    for (int i = 0; full.ClientCount() < ZyrSc::UploadRateLimiter::kMaxClients; ++i) {
        clock.Advance(std::chrono::milliseconds(100));
        full.Allow(std::string("k").append(std::to_string(i)), reason);
    }
    clock.Advance(std::chrono::seconds(2));
    EXPECT_TRUE(full.Allow("newcomer", reason));
    EXPECT_EQ(full.ClientCount(), ZyrSc::UploadRateLimiter::kMaxClients);
    // Everyone is now idle, so the one client left is "later" itself.
    clock.Advance(std::chrono::minutes(10));
    EXPECT_TRUE(full.Allow("later", reason));
    EXPECT_EQ(full.ClientCount(), 1U) << "the idle ones were forgotten";
}

}  // namespace
}  // namespace ZyrTest
