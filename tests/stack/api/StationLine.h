#pragma once

#include "stack/api/BACnetStackAPI.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrTest {

// An MS/TP line from station 05 to the stack's one instance, as the tests
// of the function API drive it: the frames the host has for the stack, and
// those the stack sent, as hex. Frames arrive on Network Port `kPort` of
// Device `kDevice`.
struct StationLine {
    static constexpr std::uint32_t kDevice = 5;
    static constexpr std::uint32_t kPort = 3;

    // BACnetNetworkType MS/TP, BACnetProtocolLevel bacnet-application, and
    // the BACnetServicesSupported bits of ReadProperty, ReadPropertyMultiple
    // and WriteProperty.
    static constexpr std::uint8_t kMstp = 2;
    static constexpr std::uint8_t kBacnetApplication = 2;
    static constexpr std::uint32_t kReadPropertyBit = 12;
    static constexpr std::uint32_t kReadPropertyMultipleBit = 14;
    static constexpr std::uint32_t kWritePropertyBit = 15;

    // The device, its port and the three services, made once (the stack's
    // one instance keeps its device for the whole program), and the line's
    // callbacks registered.
    static bool MakeDevice() {
        static const bool made = BACnetStack_AddDevice(kDevice) &&
                                 BACnetStack_AddNetworkPortObject(kDevice, kPort, kMstp, kBacnetApplication, 0, 0,
                                                                  ZyrBACnetStack::BACnetStackConstants::kNoInstance) &&
                                 BACnetStack_SetServiceEnabled(kDevice, kReadPropertyBit, true) &&
                                 BACnetStack_SetServiceEnabled(kDevice, kReadPropertyMultipleBit, true) &&
                                 BACnetStack_SetServiceEnabled(kDevice, kWritePropertyBit, true);
        if (made) {
            BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
            BACnetStack_RegisterCallbackSendMessageForPort(&Send);
            BACnetStack_RegisterCallbackGetSystemTime(&Now);
        }
        return made;
    }

    static inline std::vector<Octets> queued;
    static inline std::vector<std::string> sent;

    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                 std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                                 std::uint32_t* networkPortInstance) {
        if (queued.empty() || queued.front().size() > capacity) {
            return 0;
        }
        const Octets frame = queued.front();
        queued.erase(queued.begin());
        std::copy(frame.begin(), frame.end(), message);
        connectionString[0] = 0x05;
        *connectionStringLength = 1;
        matchString[0] = 0x01;
        *matchStringLength = 1;
        *networkPortInstance = kPort;
        return static_cast<std::uint16_t>(frame.size());
    }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* /*connection*/,
                              std::uint8_t /*connectionLength*/, std::uint32_t /*port*/, bool /*broadcast*/) {
        sent.push_back(Hex(message, length));
        return length;
    }
    static std::uint64_t Now() { return 1000; }

    // The frames the stack sends for `frame` (an NPDU), within one tick.
    static std::vector<std::string> Answer(const std::string& frame) {
        queued.push_back(FromHex(frame));
        sent.clear();
        EXPECT_TRUE(BACnetStack_Tick());
        return sent;
    }
};

}  // namespace ZyrTest
