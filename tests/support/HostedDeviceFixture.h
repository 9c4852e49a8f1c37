#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "tests/support/ApduTestMessages.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScHostedDevice.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {

// The built hub, listening, with a hosted test device behind it (an
// ScHostedDevice with the bed's "device2" certificate) and a client device
// connected over TLS with the "device" certificate, which asks the hosted
// device through the hub; q ends the hub after each test, which must exit
// cleanly. For the end-to-end tests (ZYR_BINARY_DIR names the build).
struct HostedDeviceFixture : ::testing::Test {
    static constexpr std::uint32_t kHostedDevice = 3100;

    HubTestBed bed{ZYR_BINARY_DIR "/hub/bacnet-sc-hub"};
    ScTestDevice client{{0x02, 0, 0, 0, 0, 0x0D}, BvlcSc::Uuid{0xD1}};
    std::unique_ptr<ScHostedDevice> hosted;
    std::uint8_t invokeId = 0;

    void SetUp() override {
        ASSERT_TRUE(bed.StartListening());
        const BvlcSc::Uuid uuid{0x48, 0x6F, 0x73, 0x74, 0x65, 0x64, 0x4E, 0x6F,
                                0x8D, 0x65, 0x02, 0x00, 0x00, 0x00, 0x48, 0x01};
        hosted = std::make_unique<ScHostedDevice>(bed, bed.device2Cert, kHostedDevice, uuid);
        ASSERT_TRUE(hosted->WaitUntilOnHub()) << bed.process.Output();
        ASSERT_TRUE(client.Join(bed, bed.deviceCert));
    }
    void TearDown() override {
        hosted.reset();
        EXPECT_EQ(bed.Quit(), 0);
    }

    // A confirmed request to the hosted device and its answer.
    std::optional<Apdu::Received> Ask(const Apdu::Octets& request) { return client.Ask(request, hosted->Vmac()); }
    // The value a ReadProperty of the hosted device answers; nothing for any other answer.
    std::optional<Apdu::Octets> Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        const auto answer = Ask(Apdu::ReadProperty(++invokeId, type, instance, property));
        if (!answer || answer->pduType != Apdu::kComplexAckPdu || answer->service != Apdu::kReadProperty) {
            return std::nullopt;
        }
        return Apdu::ParseReadPropertyAck(answer->body);
    }
    std::optional<Apdu::Received> Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                                        const Apdu::Octets& value) {
        return Ask(Apdu::WriteProperty(++invokeId, type, instance, property, value));
    }
};

}  // namespace ZyrTest
