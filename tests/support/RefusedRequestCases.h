#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "tests/support/OctetText.h"

// Requests that a BACnet device refuses, each as the NPDU a directly
// connected peer sends, built from the octets of ANSI/ASHRAE 135 (clause 6,
// clause 20.1 and the productions of clause 21), and the APDU the device
// answers with: Error (property, invalid-data-type) for a value well formed
// by its tags but not of the property's datatype, a Reject with the
// request's invoke id for a malformed confirmed request, nothing for a
// malformed unconfirmed request or a bad NPDU. Each answer stands alone: the
// peer's connection stays as it was.
//
// The requests name objects every hub's device has: Analog Input 1, Network
// Port 2 and File 1, which takes AtomicReadFile and AtomicWriteFile. Any
// test device that carries NPDUs to such a device can run the table.
namespace ZyrTest::RefusedRequests {

struct Case {
    const char* what;
    const char* npdu;    // hex
    const char* answer;  // the APDU answered, hex; empty: none
};

inline constexpr Case kCases[] = {
    // WriteProperty (15): objectIdentifier [0], propertyIdentifier [1], value [3].
    {"a REAL written to Out_Of_Service", "01 04 00 05 01 0F 0C 00 00 00 01 19 51 3E 44 41 F0 00 00 3F",
     "50 01 0F 91 02 91 09"},
    {"an Unsigned written to Description", "01 04 00 05 02 0F 0C 00 00 00 01 19 1C 3E 21 05 3F",
     "50 02 0F 91 02 91 09"},
    {"a character string written to SC_Connect_Wait_Timeout",
     "01 04 00 05 03 0F 0C 0E 00 00 02 1B 40 00 04 3E 75 03 00 34 35 3F", "50 03 0F 91 02 91 09"},
    {"WriteProperty without its value", "01 04 00 05 04 0F 0C 00 00 00 01 19 55", "60 04 05"},
    {"WriteProperty whose value is not closed", "01 04 00 05 05 0F 0C 00 00 00 01 19 55 3E 44 41 F0 00 00", "60 05 04"},
    // ReadProperty (12) and ReadPropertyMultiple (14).
    {"ReadProperty without parameters", "01 04 00 05 06 0C", "60 06 05"},
    {"ReadProperty with a cut object identifier", "01 04 00 05 07 0C 0C 00 00", "60 07 04"},
    {"ReadProperty with a cut array index", "01 04 00 05 08 0C 0C 00 00 00 01 19 55 29", "60 08 04"},
    {"ReadPropertyMultiple without its property list", "01 04 00 05 09 0E 0C 00 00 00 01", "60 09 05"},
    {"ReadPropertyMultiple whose property list is not closed", "01 04 00 05 0A 0E 0C 00 00 00 01 1E 09 55", "60 0A 04"},
    // DeviceCommunicationControl (17) and ReinitializeDevice (20).
    {"DeviceCommunicationControl without parameters", "01 04 00 05 0B 11", "60 0B 05"},
    {"DeviceCommunicationControl with a cut enable-disable", "01 04 00 05 0C 11 19", "60 0C 04"},
    {"ReinitializeDevice without parameters", "01 04 00 05 0D 14", "60 0D 05"},
    // AtomicReadFile (6) and AtomicWriteFile (7) of File 1.
    {"AtomicReadFile without its access method", "01 04 00 05 0E 06 C4 02 80 00 01", "60 0E 05"},
    {"AtomicWriteFile whose stream access is not closed", "01 04 00 05 0F 07 C4 02 80 00 01 0E 31 00", "60 0F 04"},
    // No such service.
    {"the unknown confirmed service 47", "01 04 00 05 10 2F", "60 10 09"},
    // Never answered.
    {"a Who-Is with one limit only", "01 00 10 08 09 05", ""},
    {"an NPDU of protocol version 2", "02 04 00 05 11 0C 0C 00 00 00 01 19 55", ""},
    {"an NPDU cut inside its destination", "01 24 00", ""},
};

// The APDU of an NPDU (clause 6.2); nothing for a network-layer message or
// octets that are no NPDU.
inline std::optional<Octets> ApduOf(std::span<const std::uint8_t> npdu) {
    constexpr std::uint8_t kNetworkLayerMessage = 0x80;
    constexpr std::uint8_t kDestination = 0x20;
    constexpr std::uint8_t kSource = 0x08;
    if (npdu.size() < 2 || npdu[0] != 0x01 || (npdu[1] & kNetworkLayerMessage) != 0) {
        return std::nullopt;
    }
    std::size_t at = 2;
    const auto skipAddress = [&] {
        if (npdu.size() < at + 3) {
            return false;
        }
        at += 3u + npdu[at + 2];
        return npdu.size() >= at;
    };
    if ((npdu[1] & kDestination) != 0 && !skipAddress()) {
        return std::nullopt;
    }
    if ((npdu[1] & kSource) != 0 && !skipAddress()) {
        return std::nullopt;
    }
    if ((npdu[1] & kDestination) != 0) {
        ++at;  // the hop count
    }
    if (npdu.size() <= at) {
        return std::nullopt;
    }
    return Octets(npdu.begin() + static_cast<std::ptrdiff_t>(at), npdu.end());
}

}  // namespace ZyrTest::RefusedRequests
