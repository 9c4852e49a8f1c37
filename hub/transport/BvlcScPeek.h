#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The little the transport reads of a BVLC-SC message for its audit lines.
namespace ZyrSc {

inline constexpr std::uint8_t kBvlcScResult = 0x00;
inline constexpr std::uint8_t kBvlcScConnectRequest = 0x06;
inline constexpr std::uint8_t kBvlcScConnectAccept = 0x07;

// Length of the header with its VMACs and header options; 0 when malformed
// or longer than the message.
std::size_t BvlcScHeaderLength(const std::uint8_t* octets, std::size_t length);

inline constexpr std::uint8_t kBvlcScEncapsulatedNpdu = 0x01;

// An Encapsulated-NPDU to the Local Broadcast VMAC: a message for every
// node, as the hub function relays it to each.
bool IsBvlcScBroadcast(const std::uint8_t* octets, std::size_t length);

// A BVLC-Result NAK: the function it answers, its error and its details
// (the message's own octets).
struct BvlcScNak {
    std::uint8_t function = 0;
    std::uint16_t errorClass = 0;
    std::uint16_t errorCode = 0;
    std::string_view details;
};

// The NAK the message is; nothing for any other message.
std::optional<BvlcScNak> PeekBvlcScNak(const std::uint8_t* octets, std::size_t length);

// A NAK for a Connect-Request or Connect-Accept that came without the Hello
// option, as a peer of the standard's 2020 revision sends them.
bool RefusesMissingHello(const BvlcScNak& nak);

// Each octet as two lower-case hex digits, `separator` between neighbours.
std::string HexOctets(const std::uint8_t* octets, std::size_t count, std::string_view separator);

// 16 octets as 8-4-4-4-12 lower-case hex.
std::string FormatUuid(const std::uint8_t* octets);

}  // namespace ZyrSc
