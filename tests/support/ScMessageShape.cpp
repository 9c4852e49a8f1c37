/*
 * Checks the addressing of one BVLC-SC message by parsing it and returning a text for the first
 * rule it breaks, or nothing when it keeps them; no state is held between calls.
 */
#include "tests/support/ScMessageShape.h"

#include <algorithm>

#include "tests/support/BvlcScTestMessages.h"

namespace ZyrTest::BvlcSc {

std::optional<std::string> MessageShapeFault(std::span<const std::uint8_t> octets, SendPath path) {
    const std::optional<Parsed> parsed = Parse(octets);
    if (!parsed) {
        return "not a whole BVLC-SC message";
    }
    const bool originating = parsed->originating.has_value();
    const bool destination = parsed->destination.has_value();
    // Decided before `path` is looked at, so the rule for messages other than Encapsulated-NPDU is
    // the same in both directions.
    if (parsed->function != kEncapsulatedNpdu) {
        if (originating || destination) {
            return "function " + std::to_string(parsed->function) +
                   " between the two ends of a connection carries a "
                   "virtual address";
        }
        return std::nullopt;
    }
    if (path == SendPath::kToHubFunctionPeer) {
        if (!originating) {
            return "Encapsulated-NPDU from the hub lacks the Originating Virtual Address";
        }
        // Testing `destination` first keeps an absent address from being read. FF FF FF FF FF FF
        // counts as broadcast and passes, while FF FF FF FF FF FE is reported as unicast.
        const bool broadcast = destination && std::all_of(parsed->destination->begin(), parsed->destination->end(),
                                                          [](std::uint8_t octet) { return octet == 0xFF; });
        if (destination && !broadcast) {
            return "unicast Encapsulated-NPDU from the hub carries a Destination Virtual Address";
        }
        return std::nullopt;
    }
    if (originating) {
        return "Encapsulated-NPDU to the hub carries an Originating Virtual Address";
    }
    if (!destination) {
        return "Encapsulated-NPDU to the hub lacks the Destination Virtual Address";
    }
    return std::nullopt;
}

}  // namespace ZyrTest::BvlcSc
