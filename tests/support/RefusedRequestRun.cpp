#include "tests/support/RefusedRequestRun.h"

#include <cstdint>

#include "tests/support/ApduTestMessages.h"
#include "tests/support/OctetText.h"
#include "tests/support/RefusedRequestCases.h"

namespace ZyrTest::RefusedRequests {

std::vector<std::string> Mismatches(ScTestDevice& device, std::optional<BvlcSc::Vmac> to) {
    constexpr std::uint16_t kObjectAnalogInput = 0;
    constexpr std::uint32_t kPropertyPresentValue = 85;
    // Probes use invoke ids the table's requests do not.
    std::uint8_t probe = 0x80;
    const auto probeRequest = [&] { return Apdu::ReadProperty(++probe, kObjectAnalogInput, 1, kPropertyPresentValue); };
    std::vector<std::string> mismatches;
    if (const auto unsolicited = device.ApdusBefore(probeRequest(), to); !unsolicited) {
        return {"the first probe was not answered"};
    }
    for (const Case& c : kCases) {
        if (!device.SendNpdu(FromHex(c.npdu), to)) {
            return {std::string(c.what) + ": could not be sent"};
        }
        const auto apdus = device.ApdusBefore(probeRequest(), to);
        if (!apdus) {
            mismatches.push_back(std::string(c.what) + ": the connection ended or carried another BVLC-SC message");
            return mismatches;
        }
        const std::vector<std::string> expected =
            *c.answer == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.answer};
        if (*apdus != expected) {
            std::string line = std::string(c.what) + ": answered";
            for (const std::string& apdu : *apdus) {
                line += " [" + apdu + "]";
            }
            mismatches.push_back(line + ", expected [" + c.answer + "]");
        }
    }
    return mismatches;
}

}  // namespace ZyrTest::RefusedRequests
