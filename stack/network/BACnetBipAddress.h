#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// A B/IP address of Annex J: the IPv4 address in network order, then the
// UDP port, most significant octet first.
inline constexpr std::uint8_t kBipAddressLength = 6;
inline constexpr std::uint8_t kBipIpv4Length = 4;
// A broadcast distribution mask: four octets in network order.
inline constexpr std::uint8_t kBipMaskLength = 4;

using BipAddress = std::array<std::uint8_t, kBipAddressLength>;

// The UDP port of BACnet/IP unless configured otherwise (0xBAC0).
inline constexpr std::uint16_t kBipDefaultUdpPort = 47808;
// 255.255.255.255 on the default UDP port: where a local broadcast goes
// while a port's own subnet is not known.
inline constexpr BipAddress kBipLimitedBroadcast{
    0xFF, 0xFF, 0xFF, 0xFF, kBipDefaultUdpPort >> 8, kBipDefaultUdpPort & 0xFF};

// "192.168.1.10:47808": the four octets in decimal joined by full stops, a
// colon and the port in decimal.
std::string FormatBipAddress(const std::uint8_t* address);

// Two upper-case hexadecimal digits per octet, no separators ("FFFFFF00").
std::string FormatOctetsUpperHex(const std::uint8_t* octets, std::size_t length);

// Whether the address can be answered: its IPv4 part is neither 0.0.0.0 nor
// 255.255.255.255 nor a multicast address (224 to 239), and its port is not 0.
bool IsUsableBipAddress(const std::uint8_t* address);

// Copies `count` octets from `from` to `to` when both are there and
// `length` (the caller's side of the copy) holds them; else logs `nullText`
// or `shortText` at `site`.
bool CopyCheckedOctets(const std::uint8_t* from, std::uint8_t* to, std::uint16_t length, std::size_t count,
                       const char* nullText, const char* shortText, BACnetLogSite site);

}  // namespace ZyrBACnetStack
