#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrPlatform {

// An IPv4 address or mask, first octet first.
using Ipv4Octets = std::array<std::uint8_t, 4>;

// One IPv4 address of one network adapter. An adapter with several IPv4
// addresses gives several records with the same name.
struct AdapterAddress {
    std::string name;         // the adapter's name as the system shows it, UTF-8
    std::string description;  // its hardware name, UTF-8; may be empty
    Ipv4Octets address{};
    Ipv4Octets mask{};
    bool up = false;          // the adapter is up and running
};

// The network adapters of the computer.
class NetworkAdapters {
public:
    virtual ~NetworkAdapters() = default;

    // The IPv4 addresses of every adapter but the loopback, in the order the
    // system reports them; empty when the system cannot be asked.
    virtual std::vector<AdapterAddress> ListIPv4() = 0;
};

// The adapters of this computer.
NetworkAdapters& ProcessNetworkAdapters();

}  // namespace ZyrPlatform
