#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The BVLC-SC messages of the load generator, written into and read from
// caller-owned octets so that a message costs no allocation. The NPDU is an
// UnconfirmedPrivateTransfer whose parameter octet string carries the
// stream, the sequence number, the send time and filler octets that follow
// from the first two, so that a receiver can check every octet it gets.
namespace ZyrBench {

using ScVmac = std::array<std::uint8_t, 6>;

inline constexpr std::uint8_t kScResult = 0x00;
inline constexpr std::uint8_t kScEncapsulatedNpdu = 0x01;
inline constexpr std::uint8_t kScConnectRequest = 0x06;
inline constexpr std::uint8_t kScConnectAccept = 0x07;
inline constexpr std::uint8_t kScDisconnectRequest = 0x08;
inline constexpr std::uint8_t kScDisconnectAck = 0x09;
inline constexpr std::uint8_t kScHeartbeatRequest = 0x0A;
inline constexpr std::uint8_t kScHeartbeatAck = 0x0B;

inline constexpr std::uint8_t kScFlagOriginating = 0x08;
inline constexpr std::uint8_t kScFlagDestination = 0x04;
inline constexpr std::uint8_t kScFlagDestinationOptions = 0x02;
inline constexpr std::uint8_t kScFlagDataOptions = 0x01;

inline constexpr ScVmac kScBroadcastVmac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// NPDU lengths the load messages can have: room for the stream, the
// sequence, the time and eight filler octets, up to the longest NPDU a
// BACnet/SC node takes. 266 and 267 cannot be made: the octet string's
// length takes one octet up to 253 octets, three beyond.
inline constexpr std::size_t kMinLoadNpdu = 40;
inline constexpr std::size_t kMaxLoadNpdu = 1497;
// The longest load message: header with a destination VMAC and the NPDU.
inline constexpr std::size_t kMaxLoadMessage = 10 + kMaxLoadNpdu;

// Whether load messages can have an NPDU of that length.
bool IsLoadNpduLength(std::size_t npduLength);

// Octets of an Encapsulated-NPDU to `destination` carrying the load NPDU of
// `npduLength` octets; returns the message length.
std::size_t WriteLoadMessage(std::uint8_t* out, const ScVmac& destination, std::uint32_t stream, std::uint64_t sequence,
                             std::uint64_t sendNs, std::size_t npduLength);

// What a received message came to.
struct ScLoadDelivery {
    bool valid = false;  // an Encapsulated-NPDU from the stream's sender with every octet as sent
    std::uint32_t stream = 0;
    std::uint64_t sequence = 0;
    std::uint64_t sendNs = 0;
};

// Checks a relayed Encapsulated-NPDU against what WriteLoadMessage wrote.
// `sender` is the expected originating VMAC, looked up by the stream read
// from the message (null: unknown stream).
using ScStreamSender = const ScVmac* (*)(const void* context, std::uint32_t stream);
ScLoadDelivery CheckLoadMessage(const std::uint8_t* octets, std::size_t length, std::size_t npduLength,
                                ScStreamSender sender, const void* context);

// Length of a BVLC-SC header with its VMACs and options; 0 when malformed.
std::size_t ScHeaderLength(const std::uint8_t* octets, std::size_t length);

// A message without VMACs or payload: Heartbeat-Request, Disconnect-Request, the ACKs.
std::size_t WriteControlMessage(std::uint8_t* out, std::uint8_t function, std::uint16_t messageId);

// A Connect-Request (or Connect-Accept) of `vmac` and `uuid` with the Hello
// destination option (no capabilities); returns kConnectMessageLength.
std::size_t WriteConnectMessage(std::uint8_t* out, std::uint8_t function, std::uint16_t messageId, const ScVmac& vmac,
                                const std::array<std::uint8_t, 16>& uuid);
inline constexpr std::size_t kConnectMessageLength = 34;

}  // namespace ZyrBench
