#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

inline constexpr std::uint32_t kDevice = 1;
inline constexpr std::uint32_t kPort = 3;
// The NPDU in front of every answer to a peer on the local network.
inline const std::string kNpdu = "01 00 ";

// The host: a clock, the frames sent, and the Device properties it supplies.
struct Host {
    static inline std::vector<std::string> sent;
    static inline std::uint64_t now = 1000;
    static inline std::optional<std::uint32_t> apduTimeout;
    static inline std::optional<std::uint32_t> apduRetries;

    static void Clear() {
        sent.clear();
        now = 1000;
        apduTimeout.reset();
        apduRetries.reset();
    }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* /*connection*/,
                              std::uint8_t /*connectionLength*/, std::uint32_t /*port*/, bool /*broadcast*/) {
        // What follows the BVLL of a BACnet/IP frame: the NPDU and the APDU.
        constexpr std::uint16_t kBvll = 4;
        const bool framed = length >= kBvll && message[0] == BACnetBVLLBase::kTypeBACnetIP;
        sent.push_back(framed ? Hex(message + kBvll, length - kBvll) : Hex(message, length));
        return length;
    }
    static std::uint64_t Now() { return now; }
    static bool GetUInt(std::uint32_t /*device*/, std::uint16_t /*objectType*/, std::uint32_t /*instance*/,
                        std::uint32_t property, std::uint32_t* value, bool /*useIndex*/, std::uint32_t /*index*/,
                        std::uint32_t* /*errorCode*/) {
        const std::optional<std::uint32_t>& answer = property == BACnetPropertyIdentifier::kApduTimeout ? apduTimeout
                                                     : property == BACnetPropertyIdentifier::kNumberOfApduRetries
                                                         ? apduRetries
                                                         : std::nullopt;
        if (!answer) {
            return false;
        }
        *value = *answer;
        return true;
    }
    // The frames sent since the last call.
    static std::vector<std::string> Take() { return std::exchange(sent, {}); }
};

// A data link of BACnet/IP's network type that sends every packet as an
// Original-Unicast-NPDU through the shared send path; the host keeps the
// NPDU and APDU behind the BVLL.
class FakeDataLink : public BACnetDataLink {
public:
    std::uint8_t GetDataLinkType() const override { return BACnetStackNetworkType::kIPv4; }
    bool ProcessIncomingPacket(const std::uint8_t*, std::uint16_t, const std::uint8_t*, std::uint8_t,
                               const std::uint8_t*, std::uint8_t) override {
        return false;
    }
    bool ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override {
        if (auto* ip = dynamic_cast<BACnetIPPacket*>(packet); ip != nullptr && !ip->GetBVLL().IsValid()) {
            BACnetBVLL bvll;
            bvll.SetOriginalUnicastNPDU(0);
            ip->GetBVLL() = bvll;
        }
        return BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet) &&
               SendOutgoingPacket(networkParameters, device, packet, false);
    }
};

// A packet carrying `apdu` (hex) behind a local NPDU, as a data link
// decodes it.
inline std::unique_ptr<BACnetPacket> PacketWithApdu(const std::string& apdu, const std::string& npdu = kNpdu) {
    auto packet = std::make_unique<BACnetPacket>();
    packet->SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    const Octets octets = FromHex(npdu + apdu);
    EXPECT_NE(packet->Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0) << apdu;
    return packet;
}

// One local device behind the fake data link, with its own responding state
// machine; PDUs from peers enter where every data link hands them on.
class ResponderTestBed : public testing::Test {
protected:
    void SetUp() override {
        Host::Clear();
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        callbacks_.CallbackGetPropertyUInt = &Host::GetUInt;
        ASSERT_TRUE(database_.AddDevice(kDevice));
        for (std::uint32_t service :
             {BACnetConfirmedServiceChoice::kReadProperty, BACnetConfirmedServiceChoice::kDeviceCommunicationControl,
              BACnetConfirmedServiceChoice::kReinitializeDevice}) {
            ASSERT_TRUE(database_.SetServiceEnabled(kDevice, service, true));
        }
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(machine_.InitializeServices(&callbacks_, &services_));
        entry_.InitializeServices(&database_, &services_, &machine_, nullptr);
        ASSERT_TRUE(link_.InitializeServices(&callbacks_, &database_, &networkLayer_, &entry_, &BACnetAPDUFactory));
        machine_.SetStateChangeObserver([this](std::uint8_t, std::uint32_t record, std::uint8_t, std::uint8_t to) {
            changes_.emplace_back(record, to);
        });
    }

    BACnetDBDevice* Device() { return database_.GetMainDevice(); }

    // What a received message from peer `mac` is addressed by.
    static BACnetNetworkParameters PeerRecord(const std::string& mac = "05") {
        BACnetNetworkParameters record;
        const Octets octets = FromHex(mac);
        record.SetConnectionString(octets.data(), static_cast<std::uint8_t>(octets.size()));
        record.SetNetworkType(BACnetStackNetworkType::kIPv4);
        return record;
    }

    // A PDU (hex) from peer `mac`, through the application-layer entry.
    void Receive(const std::string& apdu, const std::string& mac = "05", bool broadcast = false,
                 std::span<const BACnetSCHeaderOption> options = {}) {
        ReceiveAs(apdu, PeerRecord(mac), broadcast, options);
    }

    // A PDU (hex) addressed by `record` (sent to everyone when `broadcast`),
    // through the application-layer entry.
    void ReceiveAs(const std::string& apdu, BACnetNetworkParameters record, bool broadcast = false,
                   std::span<const BACnetSCHeaderOption> options = {}) {
        const auto packet = PacketWithApdu(apdu);
        record.SetBroadcast(broadcast);
        BACnetPacket response;
        EXPECT_TRUE(link_.ProcessAPDU(packet.get(), &record, &response, options));
    }

    // A transaction of peer `mac` whose request was handed to the
    // application and whose answer has not come: as the machine leaves it.
    BACnetStackRespondingStateMachineCurrentState* Await(std::uint8_t invokeId, std::uint8_t maxApduCode = 5,
                                                         std::uint8_t maxSegmentsCode = 4,
                                                         bool segmentedResponse = true, const std::string& mac = "05") {
        request_ = PeerRecord(mac);
        request_.SetInvokeId(invokeId);
        request_.SetMaxApduLengthAccepted(maxApduCode);
        request_.SetMaxSegmentsAccepted(maxSegmentsCode);
        request_.SetSegmentedResponseAccepted(segmentedResponse);
        auto* record =
            machine_.GetTransactionCurrentState(BACnetStackDeviceNetworkKey(kDevice, &request_), true, invokeId, true);
        if (record == nullptr) {
            ADD_FAILURE() << "no record for invoke id " << static_cast<int>(invokeId);
            return nullptr;
        }
        record->SetCurrentState(BACnetStackRespondingStateMachineCurrentState::kAwaitResponse);
        record->InsertIncomingPacketAndTakeOwnership(PacketWithApdu("00 05 01 0C 0C 02 00 00 01 19 4D").release());
        record->SetServices(Device(), &link_, &request_);
        record->SetReplyDeadline(machine_.ReplyTimerDeadline(Device()));
        return record;
    }

    // The application's answer to the transaction of the last Await.
    void Answer(BACnetPDU* apdu) {
        BACnetPacket answer;
        ASSERT_TRUE(answer.InsertAPDUAndTakeOwnership(apdu));
        entry_.TransmitOutgoingPacket(link_, Device(), &request_, &answer, false);
    }

    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetRespondingStateMachine machine_;
    BACnetApplicationEntry entry_;
    FakeDataLink link_;
    BACnetNetworkParameters request_;
    // (record number, new state) of every state change.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> changes_;
};

}  // namespace ZyrBACnetStack::ResponderTest
