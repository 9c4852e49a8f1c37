/*
 * Turns received BACnet/SC frames into answers and forwarded copies, all built in the one buffer
 * `out_`. `Pass` services the transport, drains the connection statuses, then hands each frame to
 * `Handle`, which answers it or gives an NPDU to `Relay`. Two maps tie the steps together: a
 * Connect-Request fills both, `vmacOf_` gives a connection's VMAC and `byVmac_` leads from a VMAC
 * back to the connection. Because `out_` is shared, a message must be written and sent before the
 * next one is built.
 */
#include "bench/load/ScMinimalRelay.h"

#include <cstring>

namespace ZyrBench {
namespace {

// Octet 0 is the message type, octet 1 the control flags and octets 2 and 3 the message id; the
// optional addresses start after them.
constexpr std::size_t kHeader = 4;
constexpr std::size_t kVmacLength = 6;

}  // namespace

std::uint64_t ScMinimalRelay::Key(const std::uint8_t* vmac) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kVmacLength; ++i) {
        // The first octet ends up highest, so 02 48 55 42 00 01 becomes 0x024855420001; six octets
        // fill 48 of the 64 bits, and different VMACs get different keys.
        key = key << 8 | vmac[i];
    }
    return key;
}

bool ScMinimalRelay::Pass() {
    transport_.ServiceListener();
    // Statuses go first, so a frame still queued from a connection forgotten here finds no sender
    // in `Handle` and is not relayed.
    while (transport_.PopWebSocketStatus(&status_)) {
        const auto found = vmacOf_.find(status_.connection);
        if (found != vmacOf_.end()) {
            byVmac_.erase(Key(found->second.data()));
            vmacOf_.erase(found);
        }
    }
    bool received = false;
    while (transport_.PopReceivedFrame(&frame_)) {
        received = true;
        Handle(frame_);
    }
    return received;
}

void ScMinimalRelay::Send(const std::string& connection, std::size_t length) {
    transport_.SendFrame(connection, out_.data(), static_cast<std::uint16_t>(length));
}

void ScMinimalRelay::Handle(const ZyrSc::ScReceivedFrame& frame) {
    const std::vector<std::uint8_t>& message = frame.payload;
    const std::size_t header = ScHeaderLength(message.data(), message.size());
    if (header == 0) {
        return;
    }
    // The id is big-endian, 0x12 0x34 giving 0x1234, and goes back in each answer so that the peer
    // can match it to its request.
    const auto messageId = static_cast<std::uint16_t>(message[2] << 8 | message[3]);
    switch (message[0]) {
    case kScConnectRequest: {
        if (message.size() < header + kVmacLength) {
            return;
        }
        ScVmac vmac;
        std::memcpy(vmac.data(), message.data() + header, kVmacLength);
        byVmac_[Key(vmac.data())] = frame.connection;
        vmacOf_[frame.connection] = vmac;
        Send(frame.connection, WriteConnectMessage(out_.data(), kScConnectAccept, messageId, hubVmac_, hubUuid_));
        break;
    }
    case kScHeartbeatRequest:
        Send(frame.connection, WriteControlMessage(out_.data(), kScHeartbeatAck, messageId));
        break;
    case kScDisconnectRequest:
        Send(frame.connection, WriteControlMessage(out_.data(), kScDisconnectAck, messageId));
        // The acknowledgement is handed over before the disconnect. The map entries stay until
        // `Pass` pops a status for this connection.
        transport_.Disconnect(frame.connection);
        break;
    case kScEncapsulatedNpdu: {
        const auto sender = vmacOf_.find(frame.connection);
        if (sender != vmacOf_.end()) {
            Relay(frame, sender->second);
        }
        break;
    }
    default:
        break;
    }
}

// Destination options are not relayed: this relay drops such messages.
void ScMinimalRelay::Relay(const ZyrSc::ScReceivedFrame& frame, const ScVmac& sender) {
    const std::vector<std::uint8_t>& message = frame.payload;
    const std::uint8_t control = message[1];
    if ((control & kScFlagDestination) == 0 || (control & kScFlagDestinationOptions) != 0) {
        return;
    }
    const std::size_t destinationAt = kHeader + ((control & kScFlagOriginating) != 0 ? kVmacLength : 0);
    const std::size_t restAt = destinationAt + kVmacLength;
    // The first test keeps the unsigned subtraction from wrapping. With an originating address
    // present, `restAt` is 4 + 6 + 6 = 16, and a 100-octet message goes out as 84 + 10 = 94
    // octets.
    if (message.size() < restAt || message.size() - restAt + kHeader + kVmacLength > out_.size()) {
        return;
    }
    out_[0] = kScEncapsulatedNpdu;
    // The data options flag must survive because the options themselves travel in the copied rest.
    out_[1] = static_cast<std::uint8_t>(kScFlagOriginating | (control & kScFlagDataOptions));
    out_[2] = message[2];
    out_[3] = message[3];
    std::memcpy(out_.data() + kHeader, sender.data(), kVmacLength);
    std::memcpy(out_.data() + kHeader + kVmacLength, message.data() + restAt, message.size() - restAt);
    const std::size_t length = kHeader + kVmacLength + message.size() - restAt;
    const std::uint8_t* destination = message.data() + destinationAt;
    if (std::memcmp(destination, kScBroadcastVmac.data(), kVmacLength) != 0) {
        // A unicast to a VMAC that is not connected is dropped without an answer.
        const auto found = byVmac_.find(Key(destination));
        if (found != byVmac_.end()) {
            Send(found->second, length);
        }
        return;
    }
    for (const auto& [key, connection] : byVmac_) {
        if (connection != frame.connection) {
            Send(connection, length);
        }
    }
}

}  // namespace ZyrBench
