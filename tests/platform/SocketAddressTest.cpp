/*
 * Checks how address texts are classified and whether this process is found listening on an
 * address and port. The second test opens real sockets through TestListener, which binds to a port
 * the system picks and reports it, so the question can be asked about a port known to be in use.
 * Tables of cases drive both tests; a few sockets outside the table cover another port, a closed
 * one and an IPv6-only one.
 */
#include "platform/SocketAddress.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSockets.h"

namespace ZyrPlatform {
namespace {

TEST(SocketAddressTest, FamilyOfNumericAddress) {
    struct Case {
        const char* text;
        NumericAddressFamily family;
    };
    // The whole text must be a numeric address: a trailing space, brackets or a missing part gives
    // kNone, and so does a name. An IPv4 address mapped into IPv6 counts as IPv6.
    const Case cases[] = {
        {"192.0.2.1", NumericAddressFamily::kIpv4},
        {"0.0.0.0", NumericAddressFamily::kIpv4},
        {"::", NumericAddressFamily::kIpv6},
        {"::1", NumericAddressFamily::kIpv6},
        {"2001:db8::1", NumericAddressFamily::kIpv6},
        {"::ffff:127.0.0.1", NumericAddressFamily::kIpv6},
        {"", NumericAddressFamily::kNone},
        {"999.1.1.1", NumericAddressFamily::kNone},
        {"1.2.3", NumericAddressFamily::kNone},
        {"127.0.0.1 ", NumericAddressFamily::kNone},
        {"localhost", NumericAddressFamily::kNone},
        {"lo", NumericAddressFamily::kNone},
        {"[::1]", NumericAddressFamily::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FamilyOfNumericAddress(c.text), c.family) << '"' << c.text << '"';
    }
}

// A TCP socket of this process on `address` and a port the system picks,
// listening unless told otherwise; closed with the object.
class TestListener {
public:
    TestListener(const std::string& address, bool listen = true, bool ipv6Only = false) {
        sockaddr_storage storage{};
        const ZyrTest::TestSocketLength length = ZyrTest::TestSocketAddress(address, 0, storage);
        fd_ = ZyrTest::OpenTestTcpSocket(storage.ss_family);
        if (storage.ss_family == AF_INET6) {
            // Set either way, since the system's default can differ; with 0, a socket on "::"
            // takes IPv4 peers too.
            ZyrTest::SetTestSocketOption(fd_, IPPROTO_IPV6, IPV6_V6ONLY, ipv6Only ? 1 : 0);
        }
        ZyrTest::TestSocketLength named = sizeof storage;
        // Bound with port 0; reading the socket's name back overwrites storage with the port
        // actually given, which is taken from there below.
        ready_ = ZyrTest::BindTestSocket(fd_, reinterpret_cast<sockaddr*>(&storage), length) == 0 &&
                 (!listen || ZyrTest::ListenTestSocket(fd_, 4) == 0) &&
                 ZyrTest::TestSocketName(fd_, reinterpret_cast<sockaddr*>(&storage), &named) == 0;
        port_ = ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(storage).sin6_port
                                                    : reinterpret_cast<const sockaddr_in&>(storage).sin_port);
    }
    ~TestListener() { ZyrTest::CloseTestSocket(fd_); }
    // A copy would close the same descriptor a second time.
    TestListener(const TestListener&) = delete;
    TestListener& operator=(const TestListener&) = delete;

    bool Ready() const { return ready_; }
    std::uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    bool ready_ = false;
    std::uint16_t port_ = 0;
};

TEST(SocketAddressTest, ProcessListensOnExactlyTheAddressOfItsListener) {
    struct Case {
        const char* bound;
        bool listening;
        const char* asked;
        bool found;
    };
    const Case cases[] = {
        {"127.0.0.1", true, "127.0.0.1", true},
        {"127.0.0.1", true, "", false},
        {"127.0.0.1", true, "127.0.0.2", false},
        {"127.0.0.1", true, "::ffff:127.0.0.1", false},
        {"127.0.0.1", true, "localhost", false},
        {"127.0.0.1", false, "127.0.0.1", false},
        {"::1", true, "::1", true},
        {"::1", true, "", false},
        {"::", true, "", true},
        {"::", true, "::1", false},
        {"::", true, "127.0.0.1", false},
        {"0.0.0.0", true, "", true},
        {"0.0.0.0", true, "127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bound) + (c.listening ? " listening, asked " : " bound, asked ") + c.asked);
        const TestListener listener(c.bound, c.listening);
        ASSERT_TRUE(listener.Ready());
        EXPECT_EQ(ProcessListensOn(c.asked, listener.Port()), c.found);
    }
    std::uint16_t closed = 0;
    {
        const TestListener listener("127.0.0.1");
        closed = listener.Port();
        // The cast wraps the sum into the port range: 65535 + 1 becomes 0.
        EXPECT_FALSE(ProcessListensOn("127.0.0.1", static_cast<std::uint16_t>(closed + 1))) << "another port";
    }
    EXPECT_FALSE(ProcessListensOn("127.0.0.1", closed)) << "closed";
#if !defined(_WIN32)
    const TestListener ipv6Only("::", true, true);
    ASSERT_TRUE(ipv6Only.Ready());
    EXPECT_FALSE(ProcessListensOn("", ipv6Only.Port())) << "it takes no IPv4 peers";
#endif
}

}  // namespace
}  // namespace ZyrPlatform
