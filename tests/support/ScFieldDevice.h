#pragma once

#include <string>
#include <vector>

#include "tests/support/ScTestDevice.h"

namespace ZyrTest {

// A BACnet/SC device of one of the two kinds met in the field, built from
// the standard's octets and connected to a hub as its node:
// - kStrict, as a widely used implementation is: its Connect-Request carries
//   no Hello option; it refuses a message with a header option of any type
//   other than Secure Path and Proprietary, and a unicast from its hub that
//   carries a Destination Virtual Address;
// - kAnnexAB, as ANSI/ASHRAE 135 Annex AB has it: its Connect-Request carries
//   a Hello option; it ignores the header options it does not know unless
//   they must be understood, and refuses those.
// A refused message is dropped, and answered with a BVLC-Result NAK unless
// it is a broadcast or a response. A Heartbeat-Request from the hub is
// answered with Heartbeat-ACK, a Disconnect-Request with Disconnect-ACK. Every message it receives is also checked
// for the shape a hub's node is sent (ScMessageShape.h). What it refused and
// every shape fault are kept as faults.
class ScFieldDevice : public ScTestDevice {
public:
    enum class Kind { kStrict, kAnnexAB };

    ScFieldDevice(Kind kind, BvlcSc::Vmac vmac, BvlcSc::Uuid uuid) : ScTestDevice(vmac, uuid), kind_(kind) {}

    bool Join(HubTestBed& bed, const TestCertificate& certificate) {
        return ScTestDevice::Join(bed, certificate, kind_ == Kind::kAnnexAB);
    }
    Kind GetKind() const { return kind_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    // Whether the hub asked it to disconnect.
    bool AskedToDisconnect() const { return askedToDisconnect_; }
    // No Disconnect-ACK from here on, as a device that hangs.
    void StopAnswering() { answers_ = false; }

protected:
    bool Takes(const BvlcSc::Parsed& message, std::span<const std::uint8_t> octets) override;

private:
    // Why the device refuses a message, and the error code of its NAK.
    struct Refusal {
        std::string details;
        std::uint16_t errorCode = 0;
    };
    // Nothing when the device takes the message.
    std::optional<Refusal> RefusalOf(const BvlcSc::Parsed& message) const;

    Kind kind_;
    std::vector<std::string> faults_;
    bool askedToDisconnect_ = false;
    bool answers_ = true;
};

}  // namespace ZyrTest
