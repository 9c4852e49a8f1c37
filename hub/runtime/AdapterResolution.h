#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "platform/NetworkAdapters.h"

namespace ZyrSc {

// The network adapter the hub advertises in its hub URI: chosen with
// --ip-address (an IPv4 address of the computer or an adapter's name), else
// the first usable local address.

using AdapterAddress = ZyrPlatform::AdapterAddress;
using ZyrPlatform::Ipv4Octets;

// An address as HubSettings keeps it: the first octet in the top byte.
std::uint32_t PackIPv4(const Ipv4Octets& octets);
Ipv4Octets UnpackIPv4(std::uint32_t packed);

// "192.168.1.20".
std::string FormatIPv4(const Ipv4Octets& octets);
// Every ASCII upper-case letter lowered; every other byte as it stands.
std::string ToLowerAscii(std::string_view text);
// The name, a blank, the address, "/" and the mask: "Ethernet 192.168.1.20/255.255.255.0".
std::string DescribeAdapter(const AdapterAddress& adapter);

// The IPv4 addresses of the computer's adapters but the loopback, in the
// system's order; empty when they cannot be read.
std::vector<AdapterAddress> ListIPv4Adapters(ZyrPlatform::NetworkAdapters& adapters);

// The adapter address that `text` names: the first whose address is the text
// exactly, else the one whose name or description is the text in any ASCII
// case. False with the reason and the list of every adapter in `error` when
// none matches, or when the name matches more than one address.
bool ResolveIpAddressOption(ZyrPlatform::NetworkAdapters& adapters, std::string_view text, AdapterAddress& result,
                            std::string& error);

// The start-up's choice of the adapter from settings.ipAddress: when one is
// given, it is resolved, kept in the settings with adapterChosen set and
// logged; a name that resolves to nothing ends the start-up (false, after
// the ERROR line "--ip-address: ..."). Nothing when none is given.
bool ApplyAdapterChoice(ZyrPlatform::NetworkAdapters& adapters, HubSettings& settings, LogSink& log);

// When no adapter was chosen, the first usable local address and its mask
// go into the settings; without one the start-up goes on with a warning.
void ReadLocalAdapter(ZyrPlatform::NetworkAdapters& adapters, HubSettings& settings, LogSink& log);

}  // namespace ZyrSc
