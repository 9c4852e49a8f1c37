#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ApduTestMessages.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {

// The built hub, listening, with one device connected to it over TLS that
// asks the hub's own device; q ends the hub after each test, which must
// exit cleanly. For the end-to-end tests (ZYR_BINARY_DIR names the build).
struct HubDeviceFixture : ::testing::Test {
    HubTestBed bed{ZYR_BINARY_DIR "/hub/bacnet-sc-hub"};
    ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0D}, BvlcSc::Uuid{0xD1}};
    std::uint8_t invokeId = 0;

    // Options the hub starts with besides the test bed's own.
    virtual std::vector<std::string> ExtraOptions() const { return {}; }

    void SetUp() override {
        ASSERT_TRUE(bed.StartListening(ExtraOptions()));
        ASSERT_TRUE(device.Join(bed, bed.deviceCert));
    }
    void TearDown() override { EXPECT_EQ(bed.Quit(), 0); }

    // The value a ReadProperty of the hub's device answers; nothing for any other answer.
    std::optional<Apdu::Octets> Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        const auto answer = device.Ask(Apdu::ReadProperty(++invokeId, type, instance, property));
        if (!answer || answer->pduType != Apdu::kComplexAckPdu || answer->service != Apdu::kReadProperty) {
            return std::nullopt;
        }
        return Apdu::ParseReadPropertyAck(answer->body);
    }
};

}  // namespace ZyrTest
