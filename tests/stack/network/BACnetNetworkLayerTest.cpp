#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

constexpr std::uint32_t kMainDevice = 1;
constexpr std::uint32_t kScPort = 2;

// A stack with a main device whose one BACnet/SC Network Port has the given
// network number and quality, and a second device.
class NetworkLayerTest : public testing::Test {
protected:
    void SetUp() override { Build(0, BACnetNetworkNumberQuality::kUnknown); }

    void Build(std::uint16_t networkNumber, std::uint8_t quality) {
        database_ = std::make_unique<BACnetDatabase>(ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        ASSERT_TRUE(database_->AddDevice(kMainDevice));
        ASSERT_TRUE(database_->AddDevice(7));
        ASSERT_TRUE(database_->AddNetworkPortObject(kMainDevice, kScPort, BACnetNetworkType::kSecureConnect,
                                                    BACnetProtocolLevel::kBacnetApplication, networkNumber, quality,
                                                    4194303));
        layer_ = BACnetNetworkLayer();
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, database_.get()));
        parameters_.Reset();
        parameters_.SetNetworkType(BACnetStackNetworkType::kSC);
    }

    BACnetStackNetworkPortBase& Port() { return *database_->GetMainDevice()->GetNetworkPort(kScPort); }

    std::uint8_t Receive(const std::string& hex) {
        const Octets octets = FromHex(hex);
        incoming_.Reset();
        incoming_.SetAPDUFactory(&BACnetAPDUFactory);
        response_.Reset();
        return layer_.ProcessingIncomingNPDU(octets.data(), static_cast<std::uint16_t>(octets.size()), &incoming_,
                                             &parameters_, &response_, &error_);
    }

    std::string ResponseHex() {
        std::array<std::uint8_t, 64> out{};
        BACnetStackErrorContainer error;
        return Hex(out.data(), response_.Encode(out.data(), 64, &error));
    }

    // The devices of the database the received NPDU is addressed to.
    std::vector<BACnetDBDevice*> DevicesToRespond() {
        std::vector<BACnetDBDevice*> devices;
        switch (layer_.AddressedDevices(&incoming_.GetNPDU())) {
            case BACnetNetworkLayer::Addressed::kMainDevice:
                devices.push_back(database_->GetMainDevice());
                break;
            case BACnetNetworkLayer::Addressed::kEveryDevice:
                database_->GetDevices(devices);
                break;
            case BACnetNetworkLayer::Addressed::kNone:
                break;
        }
        return devices;
    }

    BACnetStackCallbackTable callbacks_;
    std::unique_ptr<BACnetDatabase> database_;
    BACnetNetworkLayer layer_;
    BACnetNetworkParameters parameters_;
    BACnetPacket incoming_;
    BACnetPacket response_;
    BACnetStackErrorContainer error_;
};

TEST_F(NetworkLayerTest, WhichDevicesAnswer) {
    struct Case {
        const char* what;
        const char* hex;
        bool broadcast;
        std::vector<std::uint32_t> devices;
    } cases[] = {
        {"no DNET: the main device", "01 00 10 08", false, {kMainDevice}},
        {"DNET 65535: every device", "01 20 FF FF 00 FF 10 08", true, {kMainDevice, 7}},
        {"every station of another DNET: none", "01 20 00 05 00 FF 10 08", true, {}},
        {"a station on another DNET: none", "01 20 00 05 01 09 FF 10 08", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parameters_.Reset();
        ASSERT_EQ(Receive(c.hex), BACnetNetworkLayer::kContinue);
        EXPECT_EQ(parameters_.IsBroadcast(), c.broadcast);
        ASSERT_NE(incoming_.GetAPDU(), nullptr);
        std::vector<std::uint32_t> instances;
        for (const BACnetDBDevice* device : DevicesToRespond()) {
            instances.push_back(device->GetDeviceInstance());
        }
        EXPECT_EQ(instances, c.devices);
    }
}

TEST_F(NetworkLayerTest, TheSendersAddressAddressesTheReply) {
    ASSERT_EQ(Receive("01 0B 00 09 01 07 10 08"), BACnetNetworkLayer::kContinue);
    EXPECT_EQ(parameters_.GetSourceNetwork(), 9);
    EXPECT_EQ(Hex(parameters_.GetSourceAddress(), parameters_.GetSourceAddressLength()), "07");
    EXPECT_EQ(parameters_.GetNpduPriority(), 3);
    EXPECT_EQ(parameters_.GetDestinationNetwork(), 0);

    BACnetNPDU reply;
    ASSERT_TRUE(layer_.PrepareOutgoingNPDU(&parameters_, database_->GetMainDevice(), &reply, false));
    std::array<std::uint8_t, 16> out{};
    BACnetStackErrorContainer error;
    EXPECT_EQ(Hex(out.data(), reply.Encode(out.data(), 16, &error)), "01 23 00 09 01 07 FF");

    // A header that is valid already is left alone.
    BACnetNPDU ready;
    ASSERT_TRUE(ready.SetDestination(4, nullptr, 0, 9));
    ASSERT_TRUE(layer_.PrepareOutgoingNPDU(&parameters_, database_->GetMainDevice(), &ready, false));
    EXPECT_EQ(Hex(out.data(), ready.Encode(out.data(), 16, &error)), "01 20 00 04 00 09");
}

TEST_F(NetworkLayerTest, RefusedNpduOrApdu) {
    struct Case {
        const char* what;
        const char* hex;
        bool recorded;
        const char* log;
    } cases[] = {
        {"reserved message type", "01 80 20", true, "Failed to decode the incoming NPDU"},
        {"no APDU behind the header", "01 00", false, "Failed to decode the apdu"},
        {"no APDU of that type", "01 00 80 00", false, "Invalid PDU Type"},
        {"APDU cut short", "01 00 00 05", false, "Not enough bytes to decode a confirmed request pdu"},
        {"segmented request cut short", "01 00 08 05 01 00", true, "too short for its header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        EXPECT_EQ(Receive(c.hex), BACnetNetworkLayer::kFailed);
        EXPECT_EQ(error_.IsSet(), c.recorded);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    StackLogCapture log;
    EXPECT_EQ(layer_.ProcessingIncomingNPDU(nullptr, 0, &incoming_, &parameters_, &response_, &error_), 0);
    EXPECT_EQ(layer_.ProcessNPDU(&incoming_, nullptr, nullptr, 0, &response_, &error_), 0);
    EXPECT_TRUE(log.Contains("Buffer is empty"));
    EXPECT_TRUE(log.Contains("NetworkParameters is NULL"));
}

TEST_F(NetworkLayerTest, OtherNetworkLayerMessagesAreIgnored) {
    for (const char* hex :
         {"01 80 00", "01 80 01 00 05", "01 80 03 01 00 07", "01 80 06 00", "01 80 80 00 07 AA", "01 80 0A"}) {
        SCOPED_TRACE(hex);
        StackLogCapture log;
        EXPECT_EQ(Receive(hex), BACnetNetworkLayer::kHandled);
        EXPECT_TRUE(
            log.Contains("FYI: Received NPDU network layer message and this device is not a BACnetRouter or "
                         "VirtualRouter, ignore"));
        EXPECT_FALSE(response_.IsValid());
    }
}

TEST_F(NetworkLayerTest, NetworkNumberIsQualityRules) {
    using Quality = BACnetNetworkNumberQuality;
    struct Case {
        std::uint8_t quality;
        std::uint16_t number;
        const char* message;  // the announced number and flag
        std::uint8_t result;
        std::uint16_t numberAfter;
        std::uint8_t qualityAfter;
        const char* log;
    } cases[] = {
        {Quality::kUnknown, 0, "00 07 01", 2, 7, Quality::kLearnedConfigured, "learned network number 7"},
        {Quality::kUnknown, 0, "00 07 00", 2, 7, Quality::kLearned, "quality=1"},
        {Quality::kLearned, 5, "00 07 00", 2, 7, Quality::kLearned, "learned network number 7"},
        {Quality::kLearned, 5, "00 07 01", 2, 7, Quality::kLearnedConfigured, "quality=2"},
        {Quality::kLearnedConfigured, 5, "00 07 00", 1, 5, Quality::kLearnedConfigured, nullptr},
        {Quality::kLearnedConfigured, 5, "00 07 01", 2, 7, Quality::kLearnedConfigured, "quality=2"},
        {Quality::kConfigured, 5, "00 07 00", 1, 5, Quality::kConfigured, nullptr},
        {Quality::kConfigured, 5, "00 05 01", 1, 5, Quality::kConfigured, nullptr},
        {Quality::kConfigured, 5, "00 07 01", 1, 5, Quality::kConfigured,
         "FYI: NetworkNumberIs: received configured number 7 conflicts with locally configured number 5 - ignoring"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quality) + " " + c.message);
        Build(c.number, c.quality);
        StackLogCapture log;
        EXPECT_EQ(Receive(std::string("01 80 13 ") + c.message), c.result);
        EXPECT_EQ(Port().GetNetworkNumber(), c.numberAfter);
        EXPECT_EQ(Port().GetNetworkNumberQuality(), c.qualityAfter);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST_F(NetworkLayerTest, NetworkNumberMessagesWithRoutingInformationAreIgnored) {
    for (const char* hex : {"01 88 00 09 01 07 13 00 07 01", "01 A0 FF FF 00 FF 13 00 07 01"}) {
        SCOPED_TRACE(hex);
        StackLogCapture log;
        EXPECT_EQ(Receive(hex), BACnetNetworkLayer::kHandled);
        EXPECT_TRUE(log.Contains("Received NetworkNumberIs with source/destination routing information, ignore"));
        EXPECT_EQ(Port().GetNetworkNumber(), 0);
    }
    StackLogCapture log;
    EXPECT_EQ(Receive("01 88 00 09 01 07 12"), BACnetNetworkLayer::kHandled);
    EXPECT_TRUE(log.Contains("Received WhatIsNetworkNumber message with source/destination routing information"));
    EXPECT_FALSE(response_.IsValid());
}

TEST_F(NetworkLayerTest, WhatIsNetworkNumberIsAnsweredByAPortThatKnowsIt) {
    {
        StackLogCapture log;
        EXPECT_EQ(Receive("01 80 12"), BACnetNetworkLayer::kHandled);
        EXPECT_TRUE(log.Contains("the network number quality is unknown"));
        EXPECT_FALSE(response_.IsValid());
    }
    struct Case {
        std::uint8_t quality;
        const char* answer;
    } cases[] = {
        {BACnetNetworkNumberQuality::kLearned, "01 80 13 00 05 00"},
        {BACnetNetworkNumberQuality::kLearnedConfigured, "01 80 13 00 05 01"},
        {BACnetNetworkNumberQuality::kConfigured, "01 80 13 00 05 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        Build(5, c.quality);
        ASSERT_EQ(Receive("01 80 12"), BACnetNetworkLayer::kContinue);
        ASSERT_TRUE(response_.IsValid());
        EXPECT_EQ(ResponseHex(), c.answer);
    }
}

TEST_F(NetworkLayerTest, NetworkNumberMessagesNeedTheReceivingPort) {
    database_ = std::make_unique<BACnetDatabase>(ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    layer_ = BACnetNetworkLayer();
    ASSERT_TRUE(layer_.InitializeServices(&callbacks_, database_.get()));
    {
        StackLogCapture log;
        EXPECT_EQ(Receive("01 80 12"), BACnetNetworkLayer::kFailed);
        EXPECT_TRUE(log.Contains("Failed to get the device from the database"));
    }
    ASSERT_TRUE(database_->AddDevice(kMainDevice));
    StackLogCapture log;
    EXPECT_EQ(Receive("01 80 13 00 07 01"), BACnetNetworkLayer::kFailed);
    EXPECT_TRUE(log.Contains("Failed to get the NetworkPortObject instance from the network parameters"));
}

TEST_F(NetworkLayerTest, ProcessNPDUOnlyLeavesTheApduToTheCaller) {
    const Octets octets = FromHex("01 20 FF FF 00 FF 10 08");
    BACnetStackErrorContainer error;
    const std::uint16_t header = incoming_.DecodeNPDU(octets.data(), 8, &error);
    ASSERT_EQ(header, 6);
    EXPECT_EQ(layer_.ProcessNPDUOnly(&incoming_, &parameters_, &response_, &error, octets.data() + header, 2),
              BACnetNetworkLayer::kContinue);
    EXPECT_TRUE(parameters_.IsBroadcast());
    EXPECT_EQ(incoming_.GetAPDU(), nullptr);
}

TEST_F(NetworkLayerTest, RejectMessageResponse) {
    BACnetStackErrorContainer unknownMessage;
    unknownMessage.SetError(BACnetErrorClass::kCommunication, BACnetErrorCode::kUnknownNetworkMessage);
    BACnetPacket reject;
    reject.GetNPDU().SetNetworkLayerMessageAndTakeControl(0x03, new BACnetRejectMessageToNetwork(3, 5));
    reject.SetValid(true);
    EXPECT_TRUE(layer_.HasRejectMessageResponse(&unknownMessage, &reject));

    BACnetStackErrorContainer otherError;
    otherError.SetError(BACnetErrorClass::kCommunication, BACnetErrorCode::kMissingRequiredParameter);
    BACnetStackErrorContainer abort;
    abort.SetAbort(112);
    EXPECT_FALSE(layer_.HasRejectMessageResponse(&otherError, &reject));
    EXPECT_FALSE(layer_.HasRejectMessageResponse(&abort, &reject));
    EXPECT_FALSE(layer_.HasRejectMessageResponse(&unknownMessage, nullptr));
    BACnetPacket notReject;
    notReject.GetNPDU().SetNetworkLayerMessageAndTakeControl(0x12, new BACnetWhoIsRouterToNetwork());
    EXPECT_FALSE(layer_.HasRejectMessageResponse(&unknownMessage, &notReject));
}

TEST(BACnetRouters, ANewStackHasNoRouterAndNoVirtualDevices) {
    BACnetNetworkLayer layer;
    BACnetPhysicalRouter& router = *layer.GetPhysicalRouter();
    EXPECT_EQ(router.GetPortCount(), 0);
    EXPECT_FALSE(router.IsActive());
    BACnetPhysicalRouter::Port port;
    EXPECT_FALSE(router.GetPort(0, port));
    std::uint8_t portId = 0;
    EXPECT_FALSE(router.FindPortByNetworkType(2, &portId));
    EXPECT_FALSE(router.IsPortNetwork(5));
    BACnetPhysicalRouter::Route route;
    EXPECT_EQ(router.GetRouteCount(), 0);
    EXPECT_FALSE(router.GetRouteEntry(0, route));
    {
        StackLogCapture log;
        EXPECT_FALSE(router.CanUpdatePortNetworkNumber(5, 6));
        EXPECT_FALSE(router.UpdatePortNetworkNumber(5, 6));
        EXPECT_EQ(log.Text(), "");
    }
    EXPECT_FALSE(router.IsAnnouncementPending());
    router.SetAnnouncementPending(1);
    EXPECT_TRUE(router.IsAnnouncementPending());

    for (const std::uint32_t instance : {0u, 1u, 4194302u}) {
        EXPECT_FALSE(layer.IsVirtualDevice(instance));
    }
    BACnetVirtualRouter& virtualRouter = *layer.GetVirtualRouter();
    EXPECT_FALSE(virtualRouter.HasVirtualNetwork(5));
    EXPECT_EQ(virtualRouter.GetVirtualNetworkOfDevice(1), 0);
    StackLogCapture log;
    EXPECT_FALSE(layer.UpdateVirtualDeviceInstance(1, 4194304));
    EXPECT_FALSE(layer.UpdateVirtualDeviceInstance(1, 2));
    EXPECT_FALSE(virtualRouter.UpdateVirtualNetworkNumber(5, 6));
    EXPECT_FALSE(virtualRouter.InitializeServices(nullptr));
    EXPECT_TRUE(
        log.Contains("invalid newDeviceInstance=[4194304] exceeds the 22-bit maximum device instance [4194303]"));
    EXPECT_TRUE(log.Contains("device with instance=[1] does not exist, cannot update it"));
    EXPECT_TRUE(log.Contains("The old network number does not exist in the virtual router."));
    EXPECT_TRUE(log.Contains("Database is NULL"));
}

TEST(BACnetNetworkLayerSetUp, RefusesMissingServices) {
    BACnetNetworkLayer layer;
    BACnetStackCallbackTable callbacks;
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    StackLogCapture log;
    EXPECT_FALSE(layer.InitializeServices(nullptr, &database));
    EXPECT_FALSE(layer.InitializeServices(&callbacks, nullptr));
    EXPECT_TRUE(log.Contains("Callbacks is null"));
    EXPECT_TRUE(log.Contains("Database is null"));
    BACnetNPDU npdu;
    EXPECT_EQ(layer.AddressedDevices(&npdu), BACnetNetworkLayer::Addressed::kNone);
}

}  // namespace
}  // namespace ZyrBACnetStack
