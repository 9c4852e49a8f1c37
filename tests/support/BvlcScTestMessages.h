#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// BVLC-SC messages built by hand for tests (ANSI/ASHRAE 135 Annex AB layout).
namespace ZyrTest::BvlcSc {

using Vmac = std::array<std::uint8_t, 6>;
using Uuid = std::array<std::uint8_t, 16>;

enum Function : std::uint8_t {
    kBvlcResult = 0x00,
    kEncapsulatedNpdu = 0x01,
    kAddressResolution = 0x02,
    kAddressResolutionAck = 0x03,
    kAdvertisement = 0x04,
    kAdvertisementSolicitation = 0x05,
    kConnectRequest = 0x06,
    kConnectAccept = 0x07,
    kDisconnectRequest = 0x08,
    kDisconnectAck = 0x09,
    kHeartbeatRequest = 0x0A,
    kHeartbeatAck = 0x0B,
    kProprietaryMessage = 0x0C,
};

// The Hello header option (a destination option of the Connect messages)
// and the capabilities octet it carries; the Secure Path and the
// Proprietary header options.
inline constexpr std::uint8_t kHelloOption = 2;
inline constexpr std::uint8_t kSecurePathOption = 1;
inline constexpr std::uint8_t kProprietaryOption = 31;

struct HeaderOption {
    std::uint8_t type = 31;  // proprietary
    bool mustUnderstand = false;
    std::optional<std::vector<std::uint8_t>> data;  // present: the has-data bit and a length
};

struct Addressing {
    std::optional<Vmac> originating;
    std::optional<Vmac> destination;
    std::vector<HeaderOption> destinationOptions;
    std::vector<HeaderOption> dataOptions;
};

std::vector<std::uint8_t> Message(std::uint8_t function, std::uint16_t messageId, std::span<const std::uint8_t> payload,
                                  const Addressing& addressing = {});

std::vector<std::uint8_t> ConnectRequest(const Vmac& vmac, const Uuid& uuid, std::uint16_t messageId = 1,
                                         const Addressing& addressing = {});
std::vector<std::uint8_t> ConnectAccept(const Vmac& vmac, const Uuid& uuid, std::uint16_t messageId = 1,
                                        const Addressing& addressing = {});
std::vector<std::uint8_t> ResultNak(std::uint8_t forFunction, std::uint16_t messageId, std::uint16_t errorClass,
                                    std::uint16_t errorCode, std::string_view details);
std::vector<std::uint8_t> EncapsulatedNpdu(std::span<const std::uint8_t> npdu, std::uint16_t messageId = 1,
                                           const Addressing& addressing = {});
// Addressing with the Hello destination option (no capabilities).
Addressing WithHello();

// A received message read back: the header's fields, its header options
// and what follows them.
struct Parsed {
    std::uint8_t function = 0;
    std::uint16_t messageId = 0;
    std::optional<Vmac> originating;
    std::optional<Vmac> destination;
    std::vector<HeaderOption> destinationOptions;
    std::vector<HeaderOption> dataOptions;
    std::vector<std::uint8_t> payload;
};
// Nothing when the octets are no whole BVLC-SC message.
std::optional<Parsed> Parse(std::span<const std::uint8_t> octets);
// Whether the message carries a header option of a type other than Secure
// Path and Proprietary, the only ones a strict node of the revision before
// the Hello option takes.
bool HasOptionAStrictNodeRefuses(const Parsed& message);

}  // namespace ZyrTest::BvlcSc
