/*
 * Checks the addresses the hub shows to others: the hub URI, made from the settings and the
 * adapters, and the host and URL of the status page, made from the bind address. The adapters are
 * fakes, so the results do not depend on the computer.
 */
#include "hub/runtime/HubAddresses.h"

#include <gtest/gtest.h>

#include "hub/runtime/AdapterResolution.h"
#include "platform/fake/FakeNetworkAdapters.h"

namespace ZyrSc {
namespace {

TEST(HubAddressesTest, TheHubUriNamesTheChosenTheLocalOrTheLoopbackAddress) {
    ZyrPlatform::FakeNetworkAdapters adapters;
    adapters.adapters = {{"eth0", "", {192, 168, 1, 20}, {255, 255, 255, 0}, true}};
    HubSettings settings;
    settings.scPort = 47819;
    EXPECT_EQ(FormatHubUri(settings, adapters), "wss://192.168.1.20:47819/");
    settings.adapterChosen = true;
    // No adapter in the list has this address; the choice still wins over 192.168.1.20.
    settings.adapterAddress = PackIPv4({10, 0, 0, 5});
    EXPECT_EQ(FormatHubUri(settings, adapters), "wss://10.0.0.5:47819/");

    ZyrPlatform::FakeNetworkAdapters none;
    HubSettings alone;
    EXPECT_EQ(FormatHubUri(alone, none), "wss://127.0.0.1:4443/");
}

TEST(HubAddressesTest, TheStatusPageHostIsOneABrowserHereReaches) {
    struct Case {
        const char* bind;
        const char* host;
    };
    // Empty and wildcard binds turn into loopback, as they name no single host to open. IPv6
    // addresses get the brackets that a URL needs.
    const Case cases[] = {
        {"", "127.0.0.1"},          {"0.0.0.0", "127.0.0.1"},
        {"::", "127.0.0.1"},        {"192.168.1.20", "192.168.1.20"},
        {"::1", "[::1]"},           {"fe80::1%eth0", "[fe80::1%eth0]"},
        {"hub.local", "hub.local"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusPageHost(c.bind), c.host) << c.bind;
    }
    HubSettings settings;
    EXPECT_EQ(StatusPageUrl(settings), "http://127.0.0.1:8080/");
    settings.httpTls = true;
    settings.httpBind = "2001:db8::7";
    settings.httpPort = 9443;
    EXPECT_EQ(StatusPageUrl(settings), "https://[2001:db8::7]:9443/");
}

}  // namespace
}  // namespace ZyrSc
