#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/HubTestBed.h"
#include "tests/support/RefusedRequestRun.h"
#include "tests/support/ScFieldDevice.h"

// The built hub with the two kinds of BACnet/SC devices met in the field:
// strict ones and ones that follow Annex AB (ScFieldDevice). With each kind,
// every check of one table runs against a hub of its own; neither device
// may refuse anything the hub sends it, nor see a message of the wrong
// shape.
namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;
using BvlcSc::Vmac;
using Kind = ScFieldDevice::Kind;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint32_t kDevice = HubTestBed::kDevice;

BvlcSc::Uuid UuidOf(std::uint8_t seed) {
    BvlcSc::Uuid uuid{};
    uuid.fill(seed);
    return uuid;
}

// The hub, taking devices without Hello, and two devices of one kind on it.
struct FieldPair {
    HubTestBed bed{kHub};
    ScFieldDevice a;
    ScFieldDevice b;
    std::uint8_t invokeId = 0;

    explicit FieldPair(Kind kind)
        : a(kind, {0x02, 0, 0, 0, 0x20, 0x0A}, UuidOf(0x2A)), b(kind, {0x02, 0, 0, 0, 0x20, 0x0B}, UuidOf(0x2B)) {}

    bool Start() {
        return bed.StartListening({"--sc-accept-device-without-hello", "on"}) && a.Join(bed, bed.deviceCert) &&
               b.Join(bed, bed.device2Cert);
    }
    // A confirmed request of device a to the hub's device, addressed as the
    // device addresses what it found: to the VMAC the hub's device sends from.
    std::optional<Received> Ask(const Octets& request) { return a.Ask(request, a.HubVmac()); }
    std::uint8_t NextInvokeId() { return ++invokeId; }
};

void WhoIsFindsTheHubsDevice(FieldPair& pair) {
    ASSERT_TRUE(pair.a.SendNpdu(Npdu(WhoIs(), false), kBroadcast));
    const auto answer = pair.a.ReceiveApdu();
    ASSERT_TRUE(answer);
    const auto iAm = ParseIAm(*answer);
    ASSERT_TRUE(iAm);
    EXPECT_EQ(iAm->device, kDevice);
}

void EveryObjectAnswersItsReads(FieldPair& pair) {
    const auto listAnswer = pair.Ask(ReadProperty(pair.NextInvokeId(), kObjectDevice, kDevice, kPropertyObjectList));
    ASSERT_TRUE(listAnswer);
    ASSERT_EQ(listAnswer->pduType, kComplexAckPdu);
    const auto list = ParseReadPropertyAck(listAnswer->body);
    ASSERT_TRUE(list);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> objects;
    TagReader reader(*list);
    while (const auto tag = reader.Next()) {
        objects.emplace_back(tag->ObjectType(), tag->ObjectInstance());
    }
    ASSERT_GE(objects.size(), 7u) << "Device, Analog Input 1, Network Port 2 and Files 1 to 4";
    for (const auto& [type, instance] : objects) {
        SCOPED_TRACE("object " + std::to_string(type) + ":" + std::to_string(instance));
        const auto name = pair.Ask(ReadProperty(pair.NextInvokeId(), type, instance, kPropertyObjectName));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->pduType, kComplexAckPdu);
        const auto all = pair.Ask(ReadPropertyMultiple(pair.NextInvokeId(), type, instance, {kPropertyAll}));
        ASSERT_TRUE(all);
        ASSERT_EQ(all->pduType, kComplexAckPdu);
        const auto results = ParseReadPropertyMultipleAck(all->body);
        ASSERT_TRUE(results);
        EXPECT_EQ(results->size(), 1u);
    }
}

void TheTwoDevicesRelayToEachOther(FieldPair& pair) {
    const Octets npdu = Npdu({0x10, 0x99, 0x01}, false);  // an unconfirmed service the hub does not know
    for (auto [from, to] : {std::pair{&pair.a, &pair.b}, std::pair{&pair.b, &pair.a}}) {
        ASSERT_TRUE(from->SendNpdu(npdu, to->Vmac()));
        const auto unicast = to->Receive();
        ASSERT_TRUE(unicast);
        EXPECT_EQ(unicast->originating, from->Vmac());
        EXPECT_EQ(unicast->payload, npdu);
    }
    ASSERT_TRUE(pair.a.SendNpdu(npdu, kBroadcast));
    const auto broadcast = pair.b.Receive();
    ASSERT_TRUE(broadcast);
    EXPECT_EQ(broadcast->originating, pair.a.Vmac());
    EXPECT_EQ(broadcast->payload, npdu);
}

void MacAddressIsTheVmacTheHubsDeviceSendsFrom(FieldPair& pair) {
    constexpr std::uint32_t kPropertyMacAddress = 423;
    constexpr std::uint8_t kOctetStringTag = 6;
    const auto answer = pair.Ask(ReadProperty(pair.NextInvokeId(), kObjectNetworkPort, 2, kPropertyMacAddress));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->pduType, kComplexAckPdu);
    const auto value = ParseReadPropertyAck(answer->body);
    ASSERT_TRUE(value);
    TagReader reader(*value);
    const auto mac = reader.Next();
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->number, kOctetStringTag);
    EXPECT_EQ(mac->data, Octets(pair.a.HubVmac().begin(), pair.a.HubVmac().end()));
}

void RefusedRequestsGetTheirBACnetAnswers(FieldPair& pair) {
    EXPECT_EQ(RefusedRequests::Mismatches(pair.a, pair.a.HubVmac()), std::vector<std::string>{});
}

// One row a check.
const struct FieldCheck {
    const char* name;
    void (*run)(FieldPair&);
} kChecks[] = {
    {"WhoIsFindsTheHubsDevice", WhoIsFindsTheHubsDevice},
    {"EveryObjectAnswersItsReads", EveryObjectAnswersItsReads},
    {"TheTwoDevicesRelayToEachOther", TheTwoDevicesRelayToEachOther},
    {"MacAddressIsTheVmacTheHubsDeviceSendsFrom", MacAddressIsTheVmacTheHubsDeviceSendsFrom},
    {"RefusedRequestsGetTheirBACnetAnswers", RefusedRequestsGetTheirBACnetAnswers},
};

struct FieldDevices : ::testing::TestWithParam<std::tuple<Kind, std::size_t>> {};

TEST_P(FieldDevices, Check) {
    FieldPair pair(std::get<0>(GetParam()));
    ASSERT_TRUE(pair.Start()) << "both devices admitted";
    kChecks[std::get<1>(GetParam())].run(pair);
    EXPECT_EQ(pair.a.Faults(), std::vector<std::string>{});
    EXPECT_EQ(pair.b.Faults(), std::vector<std::string>{});
    EXPECT_EQ(pair.bed.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Checks, FieldDevices,
                         ::testing::Combine(::testing::Values(Kind::kStrict, Kind::kAnnexAB),
                                            ::testing::Range<std::size_t>(0, std::size(kChecks))),
                         [](const ::testing::TestParamInfo<FieldDevices::ParamType>& param) {
                             return std::string(std::get<0>(param.param) == Kind::kStrict ? "Strict" : "AnnexAB") +
                                    kChecks[std::get<1>(param.param)].name;
                         });

// When the hub stops, each device is asked to disconnect, so that it does
// not take the end for a failure; a device that never answers holds the
// hub up for a moment only.
TEST(FieldDevicesAtShutdown, EachDeviceIsAskedToDisconnect) {
    FieldPair pair(Kind::kStrict);
    ASSERT_TRUE(pair.Start());
    pair.b.StopAnswering();
    ASSERT_TRUE(pair.bed.process.Type("q"));
    for (ScFieldDevice* device : {&pair.a, &pair.b}) {
        while (!device->AskedToDisconnect() && device->Receive(20s)) {
        }
        EXPECT_TRUE(device->AskedToDisconnect());
    }
    EXPECT_TRUE(pair.a.Peer().WaitForEnd(20s)) << "the hub closes the connection once it is answered";
    EXPECT_EQ(pair.bed.process.WaitForExit(), 0);
    EXPECT_EQ(pair.a.Faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ZyrTest
