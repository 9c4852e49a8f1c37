#include "tests/support/FirstSegmentFlood.h"

namespace ZyrTest {

using namespace Apdu;

bool EndsWithAbortOutOfResources(const Octets& npdu) {
    constexpr std::uint8_t kServerAbort = (kAbortPdu << 4) | 0x01;
    constexpr std::uint8_t kOutOfResources = 9;
    return npdu.size() > 3 && npdu[npdu.size() - 3] == kServerAbort && npdu.back() == kOutOfResources;
}

void FloodFirstSegments(ScTestDevice& flooder, std::uint8_t tag, std::uint16_t network, int inFlight,
                        const std::atomic<bool>& flooding, FloodAnswers& answers) {
    const Octets firstSegment = {
        static_cast<std::uint8_t>(kSegmentedMessage | kMoreFollows | kSegmentedResponseAccepted),
        0x75,
        0x01,
        0x00,
        0x01,
        kReadProperty,
        0x0C};
    int unanswered = 0;
    for (std::uint16_t source = 0; flooding; ++source) {
        while (unanswered >= inFlight && flooding) {
            const auto answer = flooder.Receive(std::chrono::milliseconds(10));
            if (answer && answer->function == BvlcSc::kEncapsulatedNpdu) {
                --unanswered;
                ++answers.answered;
                answers.refused += EndsWithAbortOutOfResources(answer->payload) ? 1 : 0;
            }
        }
        const Octets address = {tag, static_cast<std::uint8_t>(source >> 8), static_cast<std::uint8_t>(source)};
        if (!flooder.SendNpdu(RoutedNpdu(firstSegment, network, address, true))) {
            return;
        }
        ++unanswered;
    }
}

int ReadsAnswered(ScTestDevice& device, int reads, std::uint32_t deviceInstance, std::uint8_t& invokeId,
                  std::chrono::milliseconds timeout) {
    int answered = 0;
    for (int read = 0; read < reads; ++read) {
        const std::uint8_t id = ++invokeId;
        if (!device.SendNpdu(Npdu(ReadProperty(id, kObjectDevice, deviceInstance, kPropertyObjectName), true))) {
            break;
        }
        for (auto answer = device.ReceiveApdu(timeout); answer; answer = device.ReceiveApdu(timeout)) {
            if (answer->invokeId == id && answer->pduType != kConfirmedRequestPdu) {
                answered += answer->pduType == kComplexAckPdu ? 1 : 0;
                break;
            }
        }
    }
    return answered;
}

}  // namespace ZyrTest
