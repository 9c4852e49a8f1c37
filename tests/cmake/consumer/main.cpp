// A host of the installed stack: it adds a device with an MS/TP port,
// hands the stack a ReadProperty of the device's object identifier and
// checks that the answer is the Complex-ACK, not the Reject of a service
// the stack would not know. The device is added only when the object
// factory has a class for every datatype it builds, so an added device also
// shows that no value class was left out of the link. Exit status 0 when
// the device was added without an error line and the request was answered.
#include "stack/api/BACnetStackAPI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kDevice = 5;
constexpr std::uint32_t kPort = 3;
constexpr std::uint8_t kMstp = 2;
constexpr std::uint8_t kBacnetApplication = 2;
constexpr std::uint32_t kReadPropertyBit = 12;

// NPDU, then ReadProperty (invoke id 1) of Device 5's Object_Identifier.
const std::vector<std::uint8_t> kRequest = {0x01, 0x04, 0x00, 0x05, 0x01, 0x0C, 0x0C,
                                            0x02, 0x00, 0x00, 0x05, 0x19, 0x4B};
// NPDU, then the Complex-ACK's header for invoke id 1 and ReadProperty.
const std::vector<std::uint8_t> kAckHeader = {0x01, 0x00, 0x30, 0x01, 0x0C};

bool given = false;
unsigned errorLines = 0;
std::vector<std::uint8_t> answer;

std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                      std::uint8_t* connectionStringLength, std::uint8_t* matchString, std::uint8_t* matchStringLength,
                      std::uint8_t /*maxStringLength*/, std::uint32_t* networkPortInstance) {
    if (given || kRequest.size() > capacity) {
        return 0;
    }
    given = true;
    std::copy(kRequest.begin(), kRequest.end(), message);
    connectionString[0] = 0x05;
    *connectionStringLength = 1;
    matchString[0] = 0x01;
    *matchStringLength = 1;
    *networkPortInstance = kPort;
    return static_cast<std::uint16_t>(kRequest.size());
}

std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* /*connection*/,
                   std::uint8_t /*connectionLength*/, std::uint32_t /*port*/, bool /*broadcast*/) {
    answer.assign(message, message + length);
    return length;
}

std::uint64_t Now() {
    return 1000;
}

void Log(void* /*context*/, std::uint8_t level, const char* line, std::uint32_t /*length*/) {
    if (level == ZyrBACnetStack::BACnetStackConstants::kLogLineError) {
        ++errorLines;
        std::fprintf(stderr, "%s\n", line);
    }
}

}  // namespace

int main() {
    BACnetStack_SetLogLineSink(&Log, nullptr);
    if (!BACnetStack_AddDevice(kDevice) ||
        !BACnetStack_AddNetworkPortObject(kDevice, kPort, kMstp, kBacnetApplication, 0, 0,
                                          ZyrBACnetStack::BACnetStackConstants::kNoInstance) ||
        !BACnetStack_SetServiceEnabled(kDevice, kReadPropertyBit, true)) {
        std::fprintf(stderr, "the stack refused its device\n");
        return 1;
    }
    if (errorLines != 0) {
        std::fprintf(stderr, "the stack logged %u error lines while adding its device\n", errorLines);
        return 1;
    }
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    BACnetStack_RegisterCallbackSendMessageForPort(&Send);
    BACnetStack_RegisterCallbackGetSystemTime(&Now);
    BACnetStack_Tick();
    std::printf("answer:");
    for (const std::uint8_t octet : answer) {
        std::printf(" %02X", static_cast<unsigned>(octet));
    }
    std::printf("\n");
    const bool acknowledged =
        answer.size() > kAckHeader.size() && std::equal(kAckHeader.begin(), kAckHeader.end(), answer.begin());
    return acknowledged ? 0 : 1;
}
