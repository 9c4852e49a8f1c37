/*
 * Builds BVLC-SC messages octet by octet and reads them back into fields. The named builders form
 * a payload and hand it to Message, which writes function, control flags, message id, addresses,
 * the two option lists and the payload in that order. Parse walks the same order with one running
 * offset and gives nothing once a field would pass the end. Message does not check that the parts
 * suit the function, so a test can also build odd combinations.
 */
#include "tests/support/BvlcScTestMessages.h"

#include <algorithm>
#include <utility>

namespace ZyrTest::BvlcSc {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Writes a list of options, each as a marker octet and, if it has data, a 16-bit length and the
// data. The option of WithHello alone gives 22 00 01 00: type 2 with the has-data bit 0x20, length
// 1, one octet.
void PutOptions(std::vector<std::uint8_t>& out, const std::vector<HeaderOption>& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        const HeaderOption& option = options[i];
        unsigned marker = option.type & 0x1Fu;
        // The top bit says that another option follows, so the last one has it clear; Parse ends
        // the list there.
        marker |= i + 1 < options.size() ? 0x80u : 0u;
        marker |= option.mustUnderstand ? 0x40u : 0u;
        // Data that is present but empty still sets the bit and writes length 0, unlike no data at
        // all.
        marker |= option.data ? 0x20u : 0u;
        out.push_back(static_cast<std::uint8_t>(marker));
        if (option.data) {
            PutU16(out, static_cast<std::uint16_t>(option.data->size()));
            out.insert(out.end(), option.data->begin(), option.data->end());
        }
    }
}

// The payload shared by Connect-Request and Connect-Accept: 6 + 16 + 2 + 2 = 26 octets.
std::vector<std::uint8_t> ConnectPayload(const Vmac& vmac, const Uuid& uuid) {
    std::vector<std::uint8_t> payload(vmac.begin(), vmac.end());
    payload.insert(payload.end(), uuid.begin(), uuid.end());
    PutU16(payload, 1600);  // maximum BVLC length
    PutU16(payload, 1497);  // maximum NPDU length
    return payload;
}

}  // namespace

std::vector<std::uint8_t> Message(std::uint8_t function, std::uint16_t messageId, std::span<const std::uint8_t> payload,
                                  const Addressing& addressing) {
    // The flags come from the same fields that are written below, so they agree with what follows.
    // A Connect-Request with WithHello has control 0x02 and is 4 + 4 + 26 = 34 octets long.
    unsigned control = 0;
    control |= addressing.originating ? 0x08u : 0u;
    control |= addressing.destination ? 0x04u : 0u;
    control |= addressing.destinationOptions.empty() ? 0u : 0x02u;
    control |= addressing.dataOptions.empty() ? 0u : 0x01u;
    std::vector<std::uint8_t> out{function, static_cast<std::uint8_t>(control)};
    PutU16(out, messageId);
    if (addressing.originating) {
        out.insert(out.end(), addressing.originating->begin(), addressing.originating->end());
    }
    if (addressing.destination) {
        out.insert(out.end(), addressing.destination->begin(), addressing.destination->end());
    }
    PutOptions(out, addressing.destinationOptions);
    PutOptions(out, addressing.dataOptions);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> ConnectRequest(const Vmac& vmac, const Uuid& uuid, std::uint16_t messageId,
                                         const Addressing& addressing) {
    return Message(kConnectRequest, messageId, ConnectPayload(vmac, uuid), addressing);
}

std::vector<std::uint8_t> ConnectAccept(const Vmac& vmac, const Uuid& uuid, std::uint16_t messageId,
                                        const Addressing& addressing) {
    return Message(kConnectAccept, messageId, ConnectPayload(vmac, uuid), addressing);
}

std::vector<std::uint8_t> ResultNak(std::uint8_t forFunction, std::uint16_t messageId, std::uint16_t errorClass,
                                    std::uint16_t errorCode, std::string_view details) {
    std::vector<std::uint8_t> payload{forFunction, 0x01, 0x00};  // result code NAK, error header marker
    PutU16(payload, errorClass);
    PutU16(payload, errorCode);
    // The details run to the end of the message with no length before them; without any, the
    // payload is seven octets.
    payload.insert(payload.end(), details.begin(), details.end());
    return Message(kBvlcResult, messageId, payload);
}

std::vector<std::uint8_t> EncapsulatedNpdu(std::span<const std::uint8_t> npdu, std::uint16_t messageId,
                                           const Addressing& addressing) {
    return Message(kEncapsulatedNpdu, messageId, npdu, addressing);
}

Addressing WithHello() {
    Addressing addressing;
    addressing.destinationOptions.push_back({kHelloOption, false, std::vector<std::uint8_t>{0x00}});
    return addressing;
}

std::optional<Parsed> Parse(std::span<const std::uint8_t> octets) {
    // Function, control and the two octets of the message id are in every message.
    if (octets.size() < 4) {
        return std::nullopt;
    }
    Parsed parsed;
    parsed.function = octets[0];
    const std::uint8_t control = octets[1];
    parsed.messageId = static_cast<std::uint16_t>((octets[2] << 8) | octets[3]);
    std::size_t at = 4;
    // Reads an address at the offset and moves past it, or leaves the offset alone and gives
    // nothing when fewer than six octets are left.
    const auto vmac = [&]() -> std::optional<Vmac> {
        if (octets.size() < at + 6) {
            return std::nullopt;
        }
        Vmac address{};
        std::copy(octets.begin() + static_cast<std::ptrdiff_t>(at), octets.begin() + static_cast<std::ptrdiff_t>(at + 6),
                  address.begin());
        at += 6;
        return address;
    };
    // The address is read only if its flag is set; an address that is flagged but cut short fails
    // the whole message.
    if ((control & 0x08) != 0 && !(parsed.originating = vmac())) {
        return std::nullopt;
    }
    if ((control & 0x04) != 0 && !(parsed.destination = vmac())) {
        return std::nullopt;
    }
    // Destination options come before data options on the wire. Both lists move the same offset,
    // so this order matters.
    const std::pair<std::uint8_t, std::vector<HeaderOption>*> lists[] = {{0x02, &parsed.destinationOptions},
                                                                         {0x01, &parsed.dataOptions}};
    for (const auto& [listed, options] : lists) {
        if ((control & listed) == 0) {
            continue;
        }
        // Runs at least once: a set control bit promises an option, so a message that ends there
        // is refused.
        for (bool more = true; more;) {
            if (at >= octets.size()) {
                return std::nullopt;
            }
            const std::uint8_t marker = octets[at++];
            more = (marker & 0x80) != 0;
            HeaderOption option{static_cast<std::uint8_t>(marker & 0x1F), (marker & 0x40) != 0, std::nullopt};
            if ((marker & 0x20) != 0) {
                if (octets.size() < at + 2) {
                    return std::nullopt;
                }
                const auto length = static_cast<std::size_t>((octets[at] << 8) | octets[at + 1]);
                at += 2;
                // The length comes from the message itself, so it is checked before the data is
                // copied.
                if (at + length > octets.size()) {
                    return std::nullopt;
                }
                option.data.emplace(octets.begin() + static_cast<std::ptrdiff_t>(at),
                                    octets.begin() + static_cast<std::ptrdiff_t>(at + length));
                at += length;
            }
            options->push_back(std::move(option));
        }
    }
    // The checks above keep the offset within the octets; when it equals their count the payload
    // is empty.
    parsed.payload.assign(octets.begin() + static_cast<std::ptrdiff_t>(at), octets.end());
    return parsed;
}

// Goes by type alone, whatever the must-understand bit says. A message from WithHello gives true,
// for type 2; one without options gives false.
bool HasOptionAStrictNodeRefuses(const Parsed& message) {
    const auto refused = [](const HeaderOption& option) {
        return option.type != kSecurePathOption && option.type != kProprietaryOption;
    };
    return std::any_of(message.destinationOptions.begin(), message.destinationOptions.end(), refused) ||
           std::any_of(message.dataOptions.begin(), message.dataOptions.end(), refused);
}

}  // namespace ZyrTest::BvlcSc
