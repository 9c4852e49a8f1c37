/*
 * Turns the operator's adapter option, or failing that the first local address, into the packed
 * address and mask kept in the settings. ApplyAdapterChoice has to run before ReadLocalAdapter,
 * which looks at the adapterChosen flag the former sets and leaves a chosen adapter alone. The
 * remaining functions convert, format and match addresses for these two.
 */
#include "hub/runtime/AdapterResolution.h"

#include <cstdio>

#include "common/LocalIPv4.h"

namespace ZyrSc {

std::uint32_t PackIPv4(const Ipv4Octets& octets) {
    return (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) | (std::uint32_t{octets[2]} << 8) |
           std::uint32_t{octets[3]};
}

Ipv4Octets UnpackIPv4(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
            static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
}

std::string FormatIPv4(const Ipv4Octets& octets) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

std::string DescribeAdapter(const AdapterAddress& adapter) {
    return adapter.name + " " + FormatIPv4(adapter.address) + "/" + FormatIPv4(adapter.mask);
}

std::vector<AdapterAddress> ListIPv4Adapters(ZyrPlatform::NetworkAdapters& adapters) { return adapters.ListIPv4(); }

bool ResolveIpAddressOption(ZyrPlatform::NetworkAdapters& adapters, std::string_view text,
                            AdapterAddress& result, std::string& error) {
    const std::vector<AdapterAddress> list = ListIPv4Adapters(adapters);
    // Addresses are tried over the whole list before names, so an adapter whose name looks like an
    // address cannot hide the one that has it.
    for (const AdapterAddress& adapter : list) {
        if (FormatIPv4(adapter.address) == text) {
            result = adapter;
            return true;
        }
    }
    const std::string wanted = ToLowerAscii(text);
    // All matches are gathered instead of stopping at the first, because an adapter with two IPv4
    // addresses is listed once for each and the name alone cannot tell them apart. The pointers
    // refer into `list`, which stays unchanged until the function returns.
    std::vector<const AdapterAddress*> named;
    for (const AdapterAddress& adapter : list) {
        if (ToLowerAscii(adapter.name) == wanted ||
            (!adapter.description.empty() && ToLowerAscii(adapter.description) == wanted)) {
            named.push_back(&adapter);
        }
    }
    // `result` is written just on success, and `error` just on failure.
    if (named.size() == 1) {
        result = *named.front();
        return true;
    }

    const std::string quoted = std::string("\"").append(text).append("\"");
    error = named.empty() ? "no network adapter on this computer has the address or name " + quoted
                          : quoted + " has more than one IPv4 address; give the address instead";
    error += ". This computer's IPv4 adapters:";
    for (const AdapterAddress& adapter : list) {
        error += "\n    " + DescribeAdapter(adapter) + (adapter.up ? "" : " (down)");
    }
    if (list.empty()) {
        error += "\n    (none)";
    }
    return false;
}

bool ApplyAdapterChoice(ZyrPlatform::NetworkAdapters& adapters, HubSettings& settings, LogSink& log) {
    if (settings.ipAddress.empty()) {
        return true;
    }
    AdapterAddress adapter;
    std::string error;
    if (!ResolveIpAddressOption(adapters, settings.ipAddress, adapter, error)) {
        log.Line(kLogError, "--ip-address: %s", error.c_str());
        return false;
    }
    settings.adapterAddress = PackIPv4(adapter.address);
    settings.adapterMask = PackIPv4(adapter.mask);
    settings.adapterChosen = true;
    // An adapter that is down is still accepted; the log line marks it.
    log.Line(kLogInfo, "network adapter: %s%s", DescribeAdapter(adapter).c_str(), adapter.up ? "" : " (DOWN)");
    return true;
}

void ReadLocalAdapter(ZyrPlatform::NetworkAdapters& adapters, HubSettings& settings, LogSink& log) {
    if (settings.adapterChosen) {
        return;
    }
    Ipv4Octets address{};
    Ipv4Octets mask{};
    // On failure the settings keep the address and mask they had, and adapterChosen stays false
    // either way.
    if (!ZyrCommon::GetLocalIPv4(adapters, address, mask)) {
        log.Line(kLogWarning,
                 "could not read a local IPv4 address; the hub URI shown in the set-up guide will name 127.0.0.1.");
        return;
    }
    settings.adapterAddress = PackIPv4(address);
    settings.adapterMask = PackIPv4(mask);
}

}  // namespace ZyrSc
