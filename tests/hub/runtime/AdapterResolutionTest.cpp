/*
 * Checks how the hub picks its network adapter, using lists of fake adapters instead of the
 * computer's own. ResolveIpAddressOption turns the option's text into one adapter or an error that
 * lists what there is. ApplyAdapterChoice stores such a choice in the settings, and
 * ReadLocalAdapter, called after it, fills in a local address only where none was chosen. The last
 * test covers the rule for that fallback, GetLocalIPv4, directly.
 */
#include "hub/runtime/AdapterResolution.h"

#include <gtest/gtest.h>

#include "common/LocalIPv4.h"
#include "platform/fake/FakeNetworkAdapters.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrSc {
namespace {

AdapterAddress Adapter(std::string name, std::string description, Ipv4Octets address, Ipv4Octets mask, bool up) {
    return {std::move(name), std::move(description), address, mask, up};
}

// A computer with a wired adapter, a down Wi-Fi adapter and an adapter
// with two addresses.
ZyrPlatform::FakeNetworkAdapters ThreeAdapters() {
    ZyrPlatform::FakeNetworkAdapters adapters;
    adapters.adapters = {
        Adapter("Ethernet", "Intel(R) Ethernet Connection I219-LM", {192, 168, 1, 20}, {255, 255, 255, 0}, true),
        Adapter("Wi-Fi", "", {10, 0, 0, 5}, {255, 255, 240, 0}, false),
        Adapter("Plant", "", {172, 16, 0, 1}, {255, 255, 0, 0}, true),
        Adapter("Plant", "", {172, 16, 0, 2}, {255, 255, 0, 0}, true),
    };
    return adapters;
}

TEST(AdapterResolutionTest, TheOptionNamesAnAddressOrOneAdapter) {
    struct Case {
        const char* text;
        const char* resolved;  // nullptr: refused
    };
    // Names and descriptions match whole and without regard to case; addresses must be equal.
    const Case cases[] = {
        {"192.168.1.20", "Ethernet 192.168.1.20/255.255.255.0"},
        {"10.0.0.5", "Wi-Fi 10.0.0.5/255.255.240.0"},  // a down adapter is taken all the same
        {"ETHERNET", "Ethernet 192.168.1.20/255.255.255.0"},
        {"intel(r) ethernet connection i219-lm", "Ethernet 192.168.1.20/255.255.255.0"},
        {"172.16.0.2", "Plant 172.16.0.2/255.255.0.0"},
        {"plant", nullptr},            // two addresses
        {"127.0.0.1", nullptr},        // the loopback is never listed
        {"192.168.1.2", nullptr},      // an address is matched exactly
        {"", nullptr},                 // an empty description matches nothing
    };
    ZyrPlatform::FakeNetworkAdapters adapters = ThreeAdapters();
    for (const Case& c : cases) {
        AdapterAddress result;
        std::string error;
        const bool resolved = ResolveIpAddressOption(adapters, c.text, result, error);
        EXPECT_EQ(resolved, c.resolved != nullptr) << c.text << ": " << error;
        // A refused case has a null expected text, which must not be compared with a string, so
        // the description is checked only when both sides say resolved.
        if (resolved && c.resolved != nullptr) {
            EXPECT_EQ(DescribeAdapter(result), c.resolved) << c.text;
        }
    }
}

TEST(AdapterResolutionTest, ARefusalListsEveryAdapter) {
    ZyrPlatform::FakeNetworkAdapters adapters = ThreeAdapters();
    AdapterAddress result;
    std::string error;
    // The message quotes the text as it was typed, and its list includes adapters that are down,
    // since those can be chosen too.
    EXPECT_FALSE(ResolveIpAddressOption(adapters, "Plant", result, error));
    EXPECT_EQ(error,
              "\"Plant\" has more than one IPv4 address; give the address instead. This computer's IPv4 adapters:\n"
              "    Ethernet 192.168.1.20/255.255.255.0\n"
              "    Wi-Fi 10.0.0.5/255.255.240.0 (down)\n"
              "    Plant 172.16.0.1/255.255.0.0\n"
              "    Plant 172.16.0.2/255.255.0.0");

    // With no adapters at all the list still gets a line, "(none)".
    ZyrPlatform::FakeNetworkAdapters none;
    EXPECT_FALSE(ResolveIpAddressOption(none, "eth0", result, error));
    EXPECT_EQ(error,
              "no network adapter on this computer has the address or name \"eth0\". This computer's IPv4 "
              "adapters:\n    (none)");
}

TEST(AdapterResolutionTest, TheStartUpKeepsTheChosenOrTheFirstLocalAdapter) {
    ZyrPlatform::FakeNetworkAdapters adapters = ThreeAdapters();
    ZyrTest::FakeLogSink log;
    HubSettings chosen;
    chosen.ipAddress = "wi-fi";
    ASSERT_TRUE(ApplyAdapterChoice(adapters, chosen, log));
    EXPECT_TRUE(chosen.adapterChosen);
    EXPECT_EQ(FormatIPv4(UnpackIPv4(chosen.adapterAddress)), "10.0.0.5");
    EXPECT_EQ(FormatIPv4(UnpackIPv4(chosen.adapterMask)), "255.255.240.0");
    EXPECT_EQ(log.Text(), "[INFO] network adapter: Wi-Fi 10.0.0.5/255.255.240.0 (DOWN)\n");
    ReadLocalAdapter(adapters, chosen, log);  // the choice stands
    EXPECT_EQ(FormatIPv4(UnpackIPv4(chosen.adapterAddress)), "10.0.0.5");

    log.Clear();
    HubSettings refused;
    refused.ipAddress = "eth9";
    EXPECT_FALSE(ApplyAdapterChoice(adapters, refused, log));
    EXPECT_FALSE(refused.adapterChosen);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the adapter list after it open.
    EXPECT_EQ(log.Lines(kLogError).rfind("--ip-address: no network adapter on this computer", 0), 0u);

    HubSettings local;
    // With no address asked for, the call succeeds without choosing; the address comes from
    // ReadLocalAdapter, and adapterChosen stays false.
    ASSERT_TRUE(ApplyAdapterChoice(adapters, local, log));
    ReadLocalAdapter(adapters, local, log);
    EXPECT_FALSE(local.adapterChosen);
    EXPECT_EQ(FormatIPv4(UnpackIPv4(local.adapterAddress)), "192.168.1.20");

    log.Clear();
    ZyrPlatform::FakeNetworkAdapters none;
    HubSettings alone;
    // Finding no address is only a warning here, not an error.
    ReadLocalAdapter(none, alone, log);
    EXPECT_EQ(log.Text(),
              "[WARNING] could not read a local IPv4 address; the hub URI shown in the set-up guide will name "
              "127.0.0.1.\n");
}

TEST(AdapterResolutionTest, TheFirstLocalAddressIsUpAndNeitherZeroNorLoopback) {
    ZyrPlatform::FakeNetworkAdapters adapters;
    // Each of the first three entries breaks one rule: one is down, one has address zero, and one
    // is a loopback address other than 127.0.0.1. Both remaining entries qualify, so the result
    // also shows that list order decides.
    adapters.adapters = {
        Adapter("down", "", {10, 1, 1, 1}, {255, 0, 0, 0}, false),
        Adapter("unset", "", {0, 0, 0, 0}, {0, 0, 0, 0}, true),
        Adapter("lo-alias", "", {127, 0, 1, 1}, {255, 0, 0, 0}, true),
        Adapter("eth1", "", {192, 0, 2, 7}, {255, 255, 255, 128}, true),
        Adapter("eth2", "", {198, 51, 100, 1}, {255, 255, 255, 0}, true),
    };
    Ipv4Octets address{};
    Ipv4Octets mask{};
    ASSERT_TRUE(ZyrCommon::GetLocalIPv4(adapters, address, mask));
    EXPECT_EQ(FormatIPv4(address), "192.0.2.7");
    EXPECT_EQ(FormatIPv4(mask), "255.255.255.128");
    // Keeps only the three unusable entries, so there is nothing left to find.
    adapters.adapters.resize(3);
    EXPECT_FALSE(ZyrCommon::GetLocalIPv4(adapters, address, mask));
}

}  // namespace
}  // namespace ZyrSc
