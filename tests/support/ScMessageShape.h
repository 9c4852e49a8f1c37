#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The addressing a BVLC-SC message must carry on the way it travels, the one
// place the tests check it (ANSI/ASHRAE 135 Annex AB.2.2 and AB.5.3).
namespace ZyrTest::BvlcSc {

enum class SendPath {
    // From a hub (its hub function, or the hub's own device) to a node
    // connected to it: an Encapsulated-NPDU carries the Originating Virtual
    // Address, and a Destination Virtual Address only when it is the
    // broadcast VMAC.
    kToHubFunctionPeer,
    // From a node to the hub it is connected to: an Encapsulated-NPDU
    // carries the Destination Virtual Address and no Originating Virtual
    // Address (the hub adds it when it relays).
    kToRemoteHub,
};

// What is wrong with the shape of an Encapsulated-NPDU sent along `path`, or
// nothing when it has the shape the standard requires. Messages of other
// functions are answers between the two ends of one connection and carry no
// virtual addresses at all.
std::optional<std::string> MessageShapeFault(std::span<const std::uint8_t> octets, SendPath path);

}  // namespace ZyrTest::BvlcSc
