// The transport's pure helpers: URI parsing, subprotocol lists, socket
// address texts, the BVLC-SC header walk and the token buckets.
#include "hub/transport/BvlcScPeek.h"
#include "hub/transport/ParseWssUri.h"
#include "hub/transport/ScConnectionText.h"
#include "hub/transport/ScRateLimiter.h"
#include "tests/support/BvlcScTestMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <utility>

#include <optional>

namespace ZyrSc {
namespace {

TEST(ParseWssUri, AcceptsAndRefuses) {
    struct Case {
        const char* uri;
        bool ok;
        const char* host;
        std::uint16_t port;
        const char* path;  // nullptr: the path stays untouched
    } cases[] = {
        {"wss://0.0.0.0:4443/", true, "0.0.0.0", 4443, "/"},
        {"wss://0.0.0.0:4443", true, "0.0.0.0", 4443, "/"},
        {"wss://hub.example:443/a/b?c", true, "hub.example", 443, "/a/b?c"},
        {"wss://:4443/", true, "", 4443, "/"},
        {"wss://[::1]:4443/", true, "[::1]", 4443, "/"},
        {"wss://h:65535/", true, "h", 65535, "/"},
        {"WSS://Hub:4443/", true, "Hub", 4443, "/"},  // a scheme is case-insensitive
        {"Wss://h:08/", true, "h", 8, "/"},
        {"wss://h: 8/", false, "", 0, nullptr},  // no blank anywhere
        {"wss://hub example:4443/", false, "", 0, nullptr},
        {"wss://hub:4443/a b", false, "", 0, nullptr},
        {"wss://hub\x7f:4443/", false, "", 0, nullptr},
        {"wss://h:+8/", false, "", 0, "/"},
        {"wss://h:000004443/", false, "", 0, "/"},
        {"ws://h:4443/", false, "", 0, nullptr},
        {"hub.example.org:4443", false, "", 0, nullptr},
        {"wss://h/", false, "", 0, "/"},
        {"wss://h:/", false, "", 0, "/"},
        {"wss://h:0/", false, "", 0, "/"},
        {"wss://h:65536/", false, "", 0, "/"},
        {"wss://h:44x3/", false, "", 0, "/"},
        {"wss://h:4443x", false, "", 0, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        // Values that no row expects as a result, so that an output left alone can be told from
        // one that was written.
        std::string host = "untouched";
        std::uint16_t port = 7;
        std::string path = "untouched";
        EXPECT_EQ(ParseWssUri(c.uri, host, port, &path), c.ok);
        EXPECT_EQ(host, c.ok ? c.host : "untouched");
        EXPECT_EQ(port, c.ok ? c.port : 7);
        EXPECT_EQ(path, c.path != nullptr ? c.path : "untouched");
    }
}

TEST(SubprotocolListContains, ItemsAreTrimmedAndCompareExactly) {
    // Blanks and tabs around an item are dropped, after which the item must match in full and in
    // case; an empty list contains nothing.
    const char* name = "hub.bsc.bacnet.org";
    EXPECT_TRUE(SubprotocolListContains("hub.bsc.bacnet.org", name));
    EXPECT_TRUE(SubprotocolListContains(" x ,\t hub.bsc.bacnet.org \t, y", name));
    EXPECT_FALSE(SubprotocolListContains("Hub.bsc.bacnet.org", name));
    EXPECT_FALSE(SubprotocolListContains("hub.bsc.bacnet.org.x", name));
    EXPECT_FALSE(SubprotocolListContains("hub bsc", name));
    EXPECT_FALSE(SubprotocolListContains("", name));
}

TEST(ConnectionString, WrittenAndReadBackOnlyInTheTransportsOwnForm) {
    std::string text = "an older and longer text";
    AssignConnectionString(text, "wss://0.0.0.0:4443/", 7);
    EXPECT_EQ(text, "wss://0.0.0.0:4443/|client=7");
    // Number 0 stands for a connection without a client number, such as a dialled one, and gives
    // the bare URI.
    AssignConnectionString(text, "wss://hub.example:443/", 0);
    EXPECT_EQ(text, "wss://hub.example:443/");

    const std::string uri = "wss://0.0.0.0:4443/";
    // Reading back accepts only what AssignConnectionString writes: a number from 1 up to the
    // largest 64-bit value in plain digits, without sign, blank or leading zero, after exactly
    // this URI. One connection thus has one spelling, and 18446744073709551616 is refused and does
    // not wrap to 0.
    struct Case {
        std::string connection;
        std::optional<std::uint64_t> number;
    } cases[] = {
        {uri + "|client=1", 1},
        {uri + "|client=18446744073709551615", 18446744073709551615u},
        {uri + "|client=18446744073709551616", std::nullopt},  // beyond 64 bits
        {uri + "|client=0", std::nullopt},
        {uri + "|client=01", std::nullopt},
        {uri + "|client=+1", std::nullopt},
        {uri + "|client= 1", std::nullopt},
        {uri + "|client=1x", std::nullopt},
        {uri + "|client=", std::nullopt},
        {uri + "|Client=1", std::nullopt},
        {uri, std::nullopt},
        {"wss://0.0.0.0:4444/|client=1", std::nullopt},
        {"|client=1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientNumberOfConnection(c.connection, uri), c.number) << c.connection;
    }
}

TEST(FormatSocketAddress, NumericTextWithMappedAddressesShortened) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "192.0.2.7", &v4.sin_addr);
    // An IPv4 peer on an IPv6 socket shows up in this mapped form; it is written as plain IPv4, so
    // one host has one text.
    sockaddr_in6 mapped{};
    mapped.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "::ffff:198.51.100.1", &mapped.sin6_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "2001:db8::1", &v6.sin6_addr);
    // A family other than the two internet ones, and a null pointer, give "?" and no failure.
    sockaddr other{};
    other.sa_family = AF_UNIX;
    EXPECT_EQ(FormatSocketAddress(reinterpret_cast<sockaddr*>(&v4)), "192.0.2.7");
    EXPECT_EQ(FormatSocketAddress(reinterpret_cast<sockaddr*>(&mapped)), "198.51.100.1");
    EXPECT_EQ(FormatSocketAddress(reinterpret_cast<sockaddr*>(&v6)), "2001:db8::1");
    EXPECT_EQ(FormatSocketAddress(&other), "?");
    EXPECT_EQ(FormatSocketAddress(nullptr), "?");

    // With the port, in the one form every line, event and page shows a connection in.
    v4.sin_port = htons(55554);
    // Ports are stored in network byte order, hence htons. An IPv6 address gets brackets once a
    // port follows, as its own colons would hide where the port begins.
    mapped.sin6_port = htons(4443);
    v6.sin6_port = htons(1);
    EXPECT_EQ(FormatSocketAddressAndPort(reinterpret_cast<sockaddr*>(&v4)), "192.0.2.7:55554");
    EXPECT_EQ(FormatSocketAddressAndPort(reinterpret_cast<sockaddr*>(&mapped)), "198.51.100.1:4443");
    EXPECT_EQ(FormatSocketAddressAndPort(reinterpret_cast<sockaddr*>(&v6)), "[2001:db8::1]:1");
    EXPECT_EQ(FormatSocketAddressAndPort(nullptr), "?:?");
    for (const auto& [connection, host] :
         {std::pair{"192.0.2.7:55554", "192.0.2.7"}, std::pair{"[2001:db8::1]:1", "2001:db8::1"},
          std::pair{"::ffff:198.51.100.1:4443", "198.51.100.1"}, std::pair{"?:?", "?"}}) {
        EXPECT_EQ(RemoteHost(connection), host) << connection;
    }
}

TEST(BvlcScHeaderLength, WalksVmacsAndOptions) {
    namespace Sc = ZyrTest::BvlcSc;
    const std::vector<std::uint8_t> payload{0xAB};
    // Two VMACs of 6 octets after the 4 fixed ones: 4 + 6 + 6 = 16.
    Sc::Addressing both;
    both.originating = Sc::Vmac{1, 2, 3, 4, 5, 6};
    both.destination = Sc::Vmac{6, 5, 4, 3, 2, 1};
    Sc::Addressing options;
    // nullopt is an option of just its marker octet, while a vector adds a 2-octet length even
    // when empty. That gives 1 for the first, 1 + 2 + 3 = 6 for the second and 1 + 2 + 0 = 3 for
    // the third: 14 octets with the fixed header.
    options.destinationOptions.push_back({1, true, std::nullopt});
    options.dataOptions.push_back({31, false, std::vector<std::uint8_t>{9, 9, 9}});
    options.dataOptions.push_back({31, false, std::vector<std::uint8_t>{}});

    // A length of 0 means the header cannot be walked to its end. In the cut rows a marker of 0x3F
    // announces a length field and 0x9F a further option, and neither may be read past the end of
    // the message.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> message;
        std::size_t header;
    } cases[] = {
        {"bare", Sc::Message(1, 1, payload), 4},
        {"two VMACs", Sc::Message(1, 1, payload, both), 16},
        {"options", Sc::Message(1, 1, payload, options), 4 + 1 + 6 + 3},
        {"header only", Sc::Message(1, 1, {}), 4},
        {"too short", {0x01, 0x00, 0x00}, 0},
        {"VMAC past the end", {0x01, 0x08, 0x00, 0x01, 1, 2, 3}, 0},
        {"marker missing", {0x01, 0x01, 0x00, 0x01}, 0},
        {"length cut", {0x01, 0x01, 0x00, 0x01, 0x3F, 0x00}, 0},
        {"data past the end", {0x01, 0x01, 0x00, 0x01, 0x3F, 0x00, 0x05, 1}, 0},
        {"more options promised", {0x01, 0x01, 0x00, 0x01, 0x9F}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BvlcScHeaderLength(c.message.data(), c.message.size()), c.header) << c.name;
    }
}

// What the transport drops for a peer that cannot take it: only an
// Encapsulated-NPDU to the Local Broadcast VMAC, with or without the
// sender's VMAC before it.
TEST(BvlcScPeek, BroadcastsAreEncapsulatedNpdusToTheLocalBroadcastVmac) {
    namespace Sc = ZyrTest::BvlcSc;
    const std::vector<std::uint8_t> npdu{0x01, 0x00, 0x10, 0x08};
    const Sc::Vmac everyone{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Differs from the broadcast address in the last bit only, so a check of fewer than all six
    // octets would fail the unicast row.
    const Sc::Vmac one{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
    Sc::Addressing relayed;
    relayed.originating = Sc::Vmac{1, 2, 3, 4, 5, 6};
    relayed.destination = everyone;
    Sc::Addressing sent;
    sent.destination = everyone;
    Sc::Addressing toOne;
    toOne.originating = relayed.originating;
    toOne.destination = one;
    // All ones in the originating place only: the check must tell from the flags which VMAC it is
    // looking at.
    Sc::Addressing fromOnly;
    fromOnly.originating = everyone;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> message;
        bool broadcast;
    } cases[] = {
        {"relayed broadcast", Sc::Message(Sc::kEncapsulatedNpdu, 1, npdu, relayed), true},
        {"broadcast as a node sends it", Sc::Message(Sc::kEncapsulatedNpdu, 1, npdu, sent), true},
        {"unicast", Sc::Message(Sc::kEncapsulatedNpdu, 1, npdu, toOne), false},
        {"originating VMAC only", Sc::Message(Sc::kEncapsulatedNpdu, 1, npdu, fromOnly), false},
        {"no VMAC", Sc::Message(Sc::kEncapsulatedNpdu, 1, npdu), false},
        {"another function", Sc::Message(Sc::kAdvertisementSolicitation, 1, {}, sent), false},
        {"cut in the VMAC", {0x01, 0x04, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"cut in the header", {0x01, 0x04}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBvlcScBroadcast(c.message.data(), c.message.size()), c.broadcast) << c.name;
    }
}

TEST(BvlcScPeek, HexAndUuidTexts) {
    const std::uint8_t octets[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(HexOctets(octets, 3, ":"), "00:11:22");
    EXPECT_EQ(HexOctets(octets, 0, ":"), "");
    EXPECT_EQ(FormatUuid(octets), "00112233-4455-6677-8899-aabbccddeeff");
}

// Allow is given the time, in nanoseconds, so the tests step it without waiting.
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kStart = 1000 * kSecond;

TEST(ScRateLimiter, PerAddressBucketStartsFullAndRefills) {
    ScRateLimiter limiter;
    // Ten per second for each address and 0 for no total limit. A bucket starts with 10 tokens; a
    // tenth of a second later 10 x 0.1 = 1 has come back, enough for one more call and not two.
    limiter.SetLimits(10, 0);
    const char* name = "";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(limiter.Allow("192.0.2.1", kStart, name)) << i;
    }
    EXPECT_FALSE(limiter.Allow("192.0.2.1", kStart, name));
    EXPECT_STREQ(name, "per-address");
    EXPECT_TRUE(limiter.Allow("192.0.2.2", kStart, name));  // another address has its own bucket
    EXPECT_TRUE(limiter.Allow("192.0.2.1", kStart + kSecond / 10, name));
    EXPECT_FALSE(limiter.Allow("192.0.2.1", kStart + kSecond / 10, name));
}

TEST(ScRateLimiter, TotalLimitKeepsThePerAddressTokenTaken) {
    ScRateLimiter limiter;
    limiter.SetLimits(2, 3);
    const char* name = "";
    EXPECT_TRUE(limiter.Allow("a", kStart, name));
    EXPECT_TRUE(limiter.Allow("b", kStart, name));
    EXPECT_TRUE(limiter.Allow("c", kStart, name));
    // a, b and c have used up the total of 3. The address bucket is asked first and its token is
    // not given back, so d goes from 2 to 1 to 0 in two calls refused by the total, and the third
    // is refused by the address.
    EXPECT_FALSE(limiter.Allow("d", kStart, name));
    EXPECT_STREQ(name, "total");
    EXPECT_FALSE(limiter.Allow("d", kStart, name));
    EXPECT_STREQ(name, "total");
    EXPECT_FALSE(limiter.Allow("d", kStart, name));  // d's two tokens went in the refused attempts
    EXPECT_STREQ(name, "per-address");
}

TEST(ScRateLimiter, NoLimitsMakeNoBucketsAndTheTableStaysBounded) {
    ScRateLimiter limiter;
    const char* name = "";
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(limiter.Allow(std::to_string(i), kStart, name));
    }
    EXPECT_EQ(limiter.AddressBucketCount(), 0u);

    limiter.SetLimits(1, 0);
    // The keys are plain text to the limiter, so numbers above 255 do not matter. Ten addresses
    // more than the table holds are still allowed, without a bucket of their own.
    for (std::size_t i = 0; i < ScRateLimiter::kMaxAddressBuckets + 10; ++i) {
        EXPECT_TRUE(limiter.Allow("10.0.0." + std::to_string(i), kStart, name));
    }
    EXPECT_EQ(limiter.AddressBucketCount(), ScRateLimiter::kMaxAddressBuckets);
    // Still full of active addresses: a known one stays limited, a new one is not limited on its own.
    EXPECT_FALSE(limiter.Allow("10.0.0.0", kStart, name));
    EXPECT_TRUE(limiter.Allow("new", kStart, name));
    // A second later the idle buckets are pruned when a new address arrives.
    EXPECT_TRUE(limiter.Allow("later", kStart + kSecond, name));
    // At 1 per second the old buckets are full again after a second and count as idle; what
    // remains is the one made for "later".
    EXPECT_EQ(limiter.AddressBucketCount(), 1u);
}

}  // namespace
}  // namespace ZyrSc
