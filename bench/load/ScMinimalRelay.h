#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/load/ScLoadMessages.h"
#include "hub/transport/ScTransport.h"

namespace ZyrBench {

// The least a hub does, over the hub's own transport: it accepts every
// Connect-Request, answers heartbeats and disconnects, and relays
// Encapsulated-NPDUs by destination VMAC, a broadcast to every other peer,
// with the sender's VMAC as originating address. A yardstick for the
// transport, beside the hub program.
class ScMinimalRelay {
public:
    explicit ScMinimalRelay(ZyrSc::ScTransport& transport) : transport_(transport), out_(kMaxOutgoing) {}

    // One pass: the transport serviced, then everything it received handled.
    // False when nothing was received.
    bool Pass();

private:
    static constexpr std::size_t kMaxOutgoing = 1600 + 6;
    static std::uint64_t Key(const std::uint8_t* vmac);
    void Handle(const ZyrSc::ScReceivedFrame& frame);
    void Relay(const ZyrSc::ScReceivedFrame& frame, const ScVmac& sender);
    void Send(const std::string& connection, std::size_t length);

    ZyrSc::ScTransport& transport_;
    ZyrSc::ScReceivedFrame frame_;
    ZyrSc::ScWebSocketStatus status_;
    std::unordered_map<std::uint64_t, std::string> byVmac_;
    std::unordered_map<std::string, ScVmac> vmacOf_;
    std::vector<std::uint8_t> out_;
    const ScVmac hubVmac_ = {0x02, 0x48, 0x55, 0x42, 0x00, 0x01};
    const std::array<std::uint8_t, 16> hubUuid_ = {0x48, 0x55, 0x42, 0x00, 0x00, 0x00, 0x40, 0x00,
                                                   0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
};

}  // namespace ZyrBench
