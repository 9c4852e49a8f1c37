#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/ApduTestMessages.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestPeer.h"

namespace ZyrTest {

// A BACnet/SC device of a test, connected to a hub as ANSI/ASHRAE 135 Annex
// AB says: TLS, the WebSocket upgrade, then Connect-Request and
// Connect-Accept. Its messages are built from the standard's octets.
class ScTestDevice {
public:
    ScTestDevice(BvlcSc::Vmac vmac, BvlcSc::Uuid uuid) : vmac_(vmac), uuid_(uuid) {}
    virtual ~ScTestDevice() = default;

    // Connects (from the address `from`, empty: the system's choice) and is
    // admitted; false when the hub did not accept it. The Connect-Request
    // carries a Hello option unless `hello` is false.
    bool Join(HubTestBed& bed, const TestCertificate& certificate, bool hello = true, const std::string& from = {});

    const BvlcSc::Vmac& Vmac() const { return vmac_; }
    // The hub's VMAC from its Connect-Accept.
    const BvlcSc::Vmac& HubVmac() const { return hubVmac_; }
    ScTestPeer& Peer() { return *peer_; }

    bool Send(const std::vector<std::uint8_t>& message);
    // An Encapsulated-NPDU to a VMAC (none: for the hub's own device).
    bool SendNpdu(const Apdu::Octets& npdu, std::optional<BvlcSc::Vmac> destination = std::nullopt);
    // The next BVLC-SC message the device takes; nothing within the time.
    std::optional<BvlcSc::Parsed> Receive(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The next Encapsulated-NPDU's APDU, other messages skipped.
    std::optional<Apdu::Received> ReceiveApdu(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // A confirmed request to the hub's device and its answer; the request
    // goes to `to`, or without a Destination VMAC.
    std::optional<Apdu::Received> Ask(const Apdu::Octets& request, std::optional<BvlcSc::Vmac> to = std::nullopt);

    // Sends `probe`, a confirmed request to the hub's device (to `to`, or
    // without a Destination VMAC), and gives the APDUs (hex) of every
    // Encapsulated-NPDU received before the probe's answer: what the hub
    // said to the messages sent before it, since it answers one
    // connection's messages in order. Nothing when the connection ends or
    // carries any other BVLC-SC message first.
    std::optional<std::vector<std::string>> ApdusBefore(const Apdu::Octets& probe,
                                                        std::optional<BvlcSc::Vmac> to = std::nullopt);

    std::uint16_t NextMessageId() { return ++messageId_; }

protected:
    // Whether the device takes a message it received, as `octets` and read
    // back; one it does not take is passed over by Receive. All of them.
    virtual bool Takes(const BvlcSc::Parsed& /*message*/, std::span<const std::uint8_t> /*octets*/) { return true; }

private:
    BvlcSc::Vmac vmac_;
    BvlcSc::Uuid uuid_;
    BvlcSc::Vmac hubVmac_{};
    std::unique_ptr<ScTestPeer> peer_;
    std::uint16_t messageId_ = 0;
};

}  // namespace ZyrTest
