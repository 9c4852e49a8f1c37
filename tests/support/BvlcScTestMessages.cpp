#include "tests/support/BvlcScTestMessages.h"

namespace ZyrTest::BvlcSc {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void PutOptions(std::vector<std::uint8_t>& out, const std::vector<HeaderOption>& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        const HeaderOption& option = options[i];
        unsigned marker = option.type & 0x1Fu;
        marker |= i + 1 < options.size() ? 0x80u : 0u;
        marker |= option.mustUnderstand ? 0x40u : 0u;
        marker |= option.data ? 0x20u : 0u;
        out.push_back(static_cast<std::uint8_t>(marker));
        if (option.data) {
            PutU16(out, static_cast<std::uint16_t>(option.data->size()));
            out.insert(out.end(), option.data->begin(), option.data->end());
        }
    }
}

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

std::vector<std::uint8_t> ConnectAccept(const Vmac& vmac, const Uuid& uuid, std::uint16_t messageId) {
    return Message(kConnectAccept, messageId, ConnectPayload(vmac, uuid));
}

std::vector<std::uint8_t> ResultNak(std::uint8_t forFunction, std::uint16_t messageId, std::uint16_t errorClass,
                                    std::uint16_t errorCode, std::string_view details) {
    std::vector<std::uint8_t> payload{forFunction, 0x01, 0x00};  // result code NAK, error header marker
    PutU16(payload, errorClass);
    PutU16(payload, errorCode);
    payload.insert(payload.end(), details.begin(), details.end());
    return Message(kBvlcResult, messageId, payload);
}

std::vector<std::uint8_t> EncapsulatedNpdu(std::span<const std::uint8_t> npdu, std::uint16_t messageId,
                                           const Addressing& addressing) {
    return Message(kEncapsulatedNpdu, messageId, npdu, addressing);
}

}  // namespace ZyrTest::BvlcSc
