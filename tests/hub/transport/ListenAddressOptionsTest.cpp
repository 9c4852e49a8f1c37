#include "hub/transport/ListenAddressOptions.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <optional>
#include <string>

#include "platform/SocketAddress.h"
#include "tests/support/ScTransportTestBed.h"
#include "tests/support/TestSockets.h"

namespace ZyrSc {
namespace {

int NoEvents(lws*, lws_callback_reasons, void*, void*, std::size_t) {
    return 0;
}

// A libwebsockets context that listens on `host` and `port` as a listener of
// the hub does; null when the library made none.
class ListeningContext {
public:
    ListeningContext(const std::string& host, std::uint16_t port) : iface_(ListenInterface(host)) {
        lws_set_log_level(LLL_ERR, nullptr);
        lws_context_creation_info info{};
        info.iface = !iface_ || iface_->empty() ? nullptr : iface_->c_str();
        info.port = port;
        info.options = ListenAddressOptions(info.iface);
        info.protocols = protocols_;
        info.gid = -1;
        info.uid = -1;
        context_ = lws_create_context(&info);
    }
    ~ListeningContext() {
        if (context_ != nullptr) {
            lws_context_destroy(context_);
        }
    }
    ListeningContext(const ListeningContext&) = delete;
    ListeningContext& operator=(const ListeningContext&) = delete;

    bool Made() const { return context_ != nullptr; }

private:
    std::optional<std::string> iface_;
    lws_protocols protocols_[2] = {{"raw", NoEvents, 0, 0, 0, nullptr, 0}, {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    lws_context* context_ = nullptr;
};

// Whether a TCP connection to `address` and `port` is taken: a listener's
// backlog takes it at once, without a service pass.
bool Connects(const std::string& address, std::uint16_t port) {
    sockaddr_storage storage{};
    const ZyrTest::TestSocketLength length = ZyrTest::TestSocketAddress(address, port, storage);
    const int fd = ZyrTest::OpenTestTcpSocket(storage.ss_family);
    const bool connected = ZyrTest::ConnectTestSocket(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0;
    ZyrTest::CloseTestSocket(fd);
    return connected;
}

TEST(ListenAddressOptions, TheInterfaceIsAnIpAddressOrEveryAddress) {
    struct Case {
        const char* host;
        std::optional<std::string> iface;
    };
    const Case cases[] = {
        {"", ""},
        {"0.0.0.0", ""},
        {"::", ""},
        {"127.0.0.1", "127.0.0.1"},
        {"192.0.2.7", "192.0.2.7"},
        {"::1", "::1"},
        {"2001:db8::7", "2001:db8::7"},
        {"999.1.1.1", std::nullopt},
        {"localhost", std::nullopt},
        {"lo", std::nullopt},
        {"hub.example.com", std::nullopt},
        {"[::1]", std::nullopt},
        {" 127.0.0.1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListenInterface(c.host), c.iface) << '"' << c.host << '"';
    }
}

// Each address form over real sockets: an IPv4 address takes IPv4 peers
// only, an IPv6 address IPv6 peers only, and every address both.
TEST(ListenAddressOptions, EachAddressFormListensOnExactlyThatAddress) {
    struct Case {
        const char* host;
        const char* listensOn;  // as ProcessListensOn names it
        bool ipv4;
        bool ipv6;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", true, false},
        {"::1", "::1", false, true},
        {"0.0.0.0", "", true, true},
        {"::", "", true, true},
        {"", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.host + "\"");
        const std::uint16_t port = ZyrTest::FreeTcpPort();
        const ListeningContext context(c.host, port);
        ASSERT_TRUE(context.Made());
        EXPECT_TRUE(ZyrPlatform::ProcessListensOn(c.listensOn, port));
        EXPECT_EQ(Connects("127.0.0.1", port), c.ipv4);
        EXPECT_EQ(Connects("::1", port), c.ipv6);
    }
}

// An address of no adapter of this computer fails the context rather than
// leaving one that listens nowhere.
TEST(ListenAddressOptions, AnAddressThatCannotBeBoundMakesNoContext) {
    for (const char* host : {"192.0.2.7", "2001:db8::7"}) {
        SCOPED_TRACE(host);
        const std::uint16_t port = ZyrTest::FreeTcpPort();
        const ListeningContext context(host, port);
        EXPECT_FALSE(context.Made());
        EXPECT_FALSE(ZyrPlatform::ProcessListensOn(host, port));
    }
}

}  // namespace
}  // namespace ZyrSc
