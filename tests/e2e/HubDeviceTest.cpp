#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/FirstSegmentFlood.h"
#include "tests/support/HubDeviceFixture.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/RefusedRequestRun.h"
#include "tests/support/ScTestDevice.h"
#include "tests/support/TestHttpExchange.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
constexpr std::uint32_t kDevice = HubTestBed::kDevice;

// The built hub with one device connected to it, which asks the hub's own device.
using HubDevice = HubDeviceFixture;

constexpr std::uint32_t kPropertyClass = 2;

TEST_F(HubDevice, ThePeerReadsTheHubsObjects) {
    EXPECT_EQ(TextOf(Read(kObjectDevice, kDevice, kPropertyObjectName).value_or(Octets{})),
              std::optional<std::string>("Brenvik BACnet SC Hub"));
    EXPECT_EQ(RealOf(Read(kObjectAnalogInput, 1, kPropertyPresentValue).value_or(Octets{})),
              std::optional<float>(21.5f));
    EXPECT_EQ(TextOf(Read(kObjectNetworkPort, 2, kPropertyObjectName).value_or(Octets{})),
              std::optional<std::string>("BACnet SC"));

    const auto all = device.Ask(ReadPropertyMultiple(++invokeId, kObjectDevice, kDevice, {kPropertyAll}));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->pduType, kComplexAckPdu);
    const auto objects = ParseReadPropertyMultipleAck(all->body);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 1u);
    std::optional<std::string> name;
    for (const PropertyResult& result : objects->front().results) {
        if (result.property == kPropertyObjectName && result.value) {
            name = TextOf(*result.value);
        }
    }
    EXPECT_EQ(name, std::optional<std::string>("Brenvik BACnet SC Hub"));
}

// The hub's device holds its seven objects and no more: no Trend Log and
// no Notification Class, and Analog Input 1 has no intrinsic reporting.
TEST_F(HubDevice, ItListsExactlyItsSevenObjects) {
    const std::optional<Octets> list = Read(kObjectDevice, kDevice, kPropertyObjectList);
    ASSERT_TRUE(list);
    std::set<std::pair<std::uint16_t, std::uint32_t>> objects;
    TagReader reader(*list);
    while (const auto tag = reader.Next()) {
        ASSERT_EQ(tag->number, 12) << "object identifiers";
        EXPECT_TRUE(objects.emplace(tag->ObjectType(), tag->ObjectInstance()).second) << "listed once";
    }
    constexpr std::uint16_t kObjectFile = 10;
    const std::set<std::pair<std::uint16_t, std::uint32_t>> seven = {
        {kObjectDevice, kDevice}, {kObjectAnalogInput, 1}, {kObjectNetworkPort, 2}, {kObjectFile, 1},
        {kObjectFile, 2},         {kObjectFile, 3},        {kObjectFile, 4}};
    EXPECT_EQ(objects, seven);
}

// What a peer could once change without the password is not there to
// change: the writes that would stop the trend, rewrite the recipients or
// turn off the alarm detection are refused.
TEST_F(HubDevice, WritesToTheAlarmAndTrendObjectsFindNone) {
    constexpr std::uint32_t kObjectClass = 1;
    constexpr std::uint32_t kUnknownObject = 31;
    constexpr std::uint32_t kUnknownProperty = 32;
    constexpr std::uint32_t kPropertyEventDetectionEnable = 353;
    constexpr std::uint32_t kPropertyNotifyType = 72;
    struct Case {
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        Octets value;
        std::pair<std::uint32_t, std::uint32_t> error;
    };
    const Case cases[] = {
        {kObjectNotificationClass, 1, kPropertyRecipientList, Octets{}, {kObjectClass, kUnknownObject}},
        {kObjectTrendLog, 1, kPropertyEnable, Boolean(false), {kObjectClass, kUnknownObject}},
        {kObjectTrendLog, 1, kPropertyRecordCount, Unsigned(0), {kObjectClass, kUnknownObject}},
        {kObjectAnalogInput,
         1,
         kPropertyEventEnable,
         BitString({false, false, false}),
         {kPropertyClass, kUnknownProperty}},
        {kObjectAnalogInput, 1, kPropertyEventDetectionEnable, Boolean(false), {kPropertyClass, kUnknownProperty}},
        {kObjectAnalogInput, 1, kPropertyNotifyType, Enumerated(1), {kPropertyClass, kUnknownProperty}},
        {kObjectAnalogInput, 1, kPropertyFaultHighLimit, Real(99.0f), {kPropertyClass, kUnknownProperty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ":" + std::to_string(c.instance) + " " + std::to_string(c.property));
        const auto answer = device.Ask(WriteProperty(++invokeId, c.type, c.instance, c.property, c.value));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->pduType, kErrorPdu) << "pdu type " << int(answer->pduType);
        EXPECT_EQ(ParseError(answer->body), c.error);
    }
}

// The hub names the system it runs on and was built for, and shows the
// certificate commands with its own program: Linux and bacnet-sc-hub here,
// Windows and bacnet-sc-hub.exe for the Windows build under wine.
TEST_F(HubDevice, ItsPagesNameItsOwnPlatformAndProgram) {
    const bool windows = std::getenv("ZYR_E2E_WINDOWS_HUB") != nullptr && std::getenv("ZYR_E2E_WINE") != nullptr;
    TestHttpTarget target;
    target.port = bed.httpPort;
    const auto about = ExchangeHttp(target, HttpRequestText("GET", "/api/about"));
    ASSERT_EQ(about.status, 200) << about.error;
    EXPECT_NE(about.body.find(windows ? R"("platform":"win32/x64","os":"Windows)" : R"("platform":"linux/)"),
              std::string::npos)
        << about.body;
    if (!windows) {
        EXPECT_NE(about.body.find(R"("os":"Linux )"), std::string::npos) << about.body;
    }
    const auto info = ExchangeHttp(target, HttpRequestText("GET", "/api/setup/info"));
    ASSERT_EQ(info.status, 200) << info.error;
    const std::string program = windows ? "bacnet-sc-hub.exe --sc-cert-dir " : "/hub/bacnet-sc-hub --sc-cert-dir ";
    EXPECT_NE(info.body.find(program), std::string::npos) << info.body;
    EXPECT_NE(info.body.find(" --deviceID " + std::to_string(kDevice) + " --generate-csr\""), std::string::npos)
        << info.body;
}

TEST_F(HubDevice, WhoIsIsAnsweredWithIAm) {
    ASSERT_TRUE(device.SendNpdu(Npdu(WhoIs(), false)));
    const auto answer = device.ReceiveApdu();
    ASSERT_TRUE(answer);
    const auto iAm = ParseIAm(*answer);
    ASSERT_TRUE(iAm);
    EXPECT_EQ(iAm->device, kDevice);
    EXPECT_EQ(iAm->vendor, 1313u);
}

constexpr std::uint32_t kWriteAccessDenied = 40;
constexpr std::uint32_t kSecurityClass = 4;
constexpr std::uint32_t kPasswordFailure = 26;
constexpr std::uint32_t kDisableInitiation = 2;
constexpr std::uint32_t kWarmstart = 1;

TEST_F(HubDevice, WithoutADccPasswordRemoteDeviceManagementIsRefused) {
    EXPECT_TRUE(bed.process.WaitForError("[WARNING] hub: remote device management is off until a password is set"));
    for (const std::optional<std::string>& password : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto control = device.Ask(DeviceCommunicationControl(++invokeId, kDisableInitiation, 5, password));
        ASSERT_TRUE(control);
        ASSERT_EQ(control->pduType, kErrorPdu);
        EXPECT_EQ(ParseError(control->body), std::make_pair(kSecurityClass, kPasswordFailure));
        const auto reinitialize = device.Ask(ReinitializeDevice(++invokeId, kWarmstart, password));
        ASSERT_TRUE(reinitialize);
        ASSERT_EQ(reinitialize->pduType, kErrorPdu);
        EXPECT_EQ(ParseError(reinitialize->body), std::make_pair(kSecurityClass, kPasswordFailure));
    }
}

TEST(HubDeviceWithPassword, TheConfiguredDccPasswordOpensDeviceCommunicationControl) {
    HubTestBed bed{kHub};
    const std::string config = bed.folder.Write("hub.conf", "dcc-password = s3cret\n");
    ASSERT_TRUE(bed.StartListening({"--config", config}));
    ScTestDevice device{{0x02, 0, 0, 0, 0, 0x0E}, BvlcSc::Uuid{0xE1}};
    ASSERT_TRUE(device.Join(bed, bed.deviceCert));
    const auto wrong = device.Ask(DeviceCommunicationControl(1, kDisableInitiation, 5, std::string("guess")));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->pduType, kErrorPdu);
    const auto right = device.Ask(DeviceCommunicationControl(2, kDisableInitiation, 5, std::string("s3cret")));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->pduType, kSimpleAckPdu);
    EXPECT_TRUE(
        bed.process.WaitForOutput("DeviceCommunicationControl: disable-initiation (keep responding) for 5 "
                                  "minute(s)"));
    EXPECT_EQ(bed.process.Error().find("remote device management is off"), std::string::npos);
    EXPECT_EQ(bed.process.Output().find("s3cret"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(bed.Quit(), 0);
}

// The hub takes no writes of its example value over BACnet (it changes with
// the console's arrow keys): Analog Input 1 is never out of service, so its
// Present_Value is not writable, and the hub's device says so.
TEST_F(HubDevice, AWriteToAnalogInput1IsAnsweredByTheHub) {
    const std::size_t before = bed.process.Output().size();
    const auto answer =
        device.Ask(WriteProperty(++invokeId, kObjectAnalogInput, 1, kPropertyPresentValue, Real(30.0f)));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->pduType, kErrorPdu);
    EXPECT_EQ(answer->service, kWriteProperty);
    EXPECT_EQ(ParseError(answer->body), std::make_pair(kPropertyClass, kWriteAccessDenied));
    EXPECT_TRUE(bed.process.WaitForOutput("RX ", 5s, before)) << "the hub's RX line";
    EXPECT_EQ(RealOf(Read(kObjectAnalogInput, 1, kPropertyPresentValue).value_or(Octets{})),
              std::optional<float>(21.5f));
}

// A write the hub does not keep is refused, never acknowledged and lost: the
// Archive flag of a certificate File is the hub's own, and stays FALSE.
TEST_F(HubDevice, AWriteTheHubDoesNotKeepIsRefused) {
    constexpr std::uint16_t kObjectFile = 10;
    constexpr std::uint32_t kPropertyArchive = 13;
    const Octets kTrue = {0x11};
    const Octets kFalse = {0x10};
    const auto answer = device.Ask(WriteProperty(++invokeId, kObjectFile, 1, kPropertyArchive, kTrue));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->pduType, kErrorPdu);
    EXPECT_EQ(ParseError(answer->body), std::make_pair(kPropertyClass, kWriteAccessDenied));
    EXPECT_EQ(Read(kObjectFile, 1, kPropertyArchive), std::optional<Octets>(kFalse));
}

// Three connections of one certificate, one after another, stream the
// first segments of segmented requests to the hub's device, each from a
// source address behind a router made up for it, and never send a second
// segment. Another device reading a property of the hub's device meanwhile
// is answered.
TEST_F(HubDevice, AFloodOfFirstSegmentsFromOneCertificateLeavesTheHubsDeviceAnswering) {
    // With the device of the fixture, as many connections as the hub takes here.
    constexpr std::uint8_t kFlooders = 3;
    // Each far more than the hub's device has transactions for.
    constexpr int kFirstSegmentsEach = 400;
    constexpr int kInFlight = 32;
    constexpr int kReads = 40;
    constexpr std::uint16_t kRoutedNetwork = 7;
    // How long a read waits for its answer: the hub device's APDU_Timeout.
    constexpr auto kApduTimeout = 3s;
    std::vector<std::unique_ptr<ScTestDevice>> flooders;
    for (std::uint8_t i = 0; i < kFlooders; ++i) {
        flooders.push_back(std::make_unique<ScTestDevice>(BvlcSc::Vmac{0x02, 0, 0, 0, 0x20, i}, BvlcSc::Uuid{0xF0, i}));
        ASSERT_TRUE(flooders.back()->Join(bed, bed.device2Cert));
    }
    std::atomic<bool> flooding{true};
    std::vector<FloodAnswers> answers(kFlooders);
    const auto flooded = [&] {
        int sum = 0;
        for (const FloodAnswers& a : answers) {
            sum += a.answered;
        }
        return sum;
    };
    std::vector<std::thread> floods;
    for (std::uint8_t i = 0; i < kFlooders; ++i) {
        floods.emplace_back(
            [&, i] { FloodFirstSegments(*flooders[i], i, kRoutedNetwork, kInFlight, flooding, answers[i]); });
        // The next connection starts once this one's flood is answered; all go on while the device reads.
        const auto began = std::chrono::steady_clock::now();
        while (flooded() < (i + 1) * kFirstSegmentsEach && std::chrono::steady_clock::now() - began < 30s) {
            std::this_thread::sleep_for(10ms);
        }
    }
    EXPECT_GE(flooded(), kFlooders * kFirstSegmentsEach);
    const int answered = ReadsAnswered(device, kReads, kDevice, invokeId, kApduTimeout);
    flooding = false;
    for (auto& flood : floods) {
        flood.join();
    }
    EXPECT_GE(answered, kReads * 9 / 10);
    int refused = 0;
    for (const FloodAnswers& a : answers) {
        refused += a.refused;
    }
    EXPECT_GT(refused, 0) << "the flood was refused once over its share";
}

// A refused request is answered as an independent BACnet device answers it,
// or not at all, over the connection as it is: never with a BVLC-Result, and
// the connection stays. A ReadProperty after each shows that nothing else
// came of it (the hub answers one connection's messages in order).
TEST_F(HubDevice, RefusedRequestsGetBACnetAnswersOverAConnectionThatStays) {
    EXPECT_EQ(RefusedRequests::Mismatches(device), std::vector<std::string>{});
}

// As a site survey tool does: every property of every object of the hub's
// device is read, and each read gets a value or an Error (no Reject, Abort
// or silence).
TEST_F(HubDevice, EveryPropertyOfEveryObjectGetsAValueOrAProperError) {
    const auto listAnswer = device.Ask(ReadProperty(++invokeId, kObjectDevice, kDevice, kPropertyObjectList));
    ASSERT_TRUE(listAnswer);
    ASSERT_EQ(listAnswer->pduType, kComplexAckPdu) << "pdu type " << int(listAnswer->pduType);
    const auto list = ParseReadPropertyAck(listAnswer->body);
    ASSERT_TRUE(list);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> objects;
    TagReader reader(*list);
    while (const auto tag = reader.Next()) {
        ASSERT_EQ(tag->number, 12) << "object identifiers";
        objects.emplace_back(tag->ObjectType(), tag->ObjectInstance());
    }
    ASSERT_GE(objects.size(), 7u) << "Device, Analog Input 1, Network Port 2 and Files 1 to 4";

    int reads = 0;
    for (const auto& [type, instance] : objects) {
        SCOPED_TRACE("object " + std::to_string(type) + ":" + std::to_string(instance));
        const auto all = device.Ask(ReadPropertyMultiple(++invokeId, type, instance, {kPropertyAll}));
        ASSERT_TRUE(all);
        ASSERT_EQ(all->pduType, kComplexAckPdu) << "service/reason " << int(all->service);
        const auto results = ParseReadPropertyMultipleAck(all->body);
        ASSERT_TRUE(results);
        ASSERT_EQ(results->size(), 1u);
        for (const PropertyResult& result : results->front().results) {
            SCOPED_TRACE("property " + std::to_string(result.property));
            const auto answer = device.Ask(ReadProperty(++invokeId, type, instance, result.property));
            ASSERT_TRUE(answer) << "no answer";
            if (answer->pduType == kComplexAckPdu) {
                EXPECT_TRUE(ParseReadPropertyAck(answer->body)) << "a well-formed value";
            } else {
                ASSERT_EQ(answer->pduType, kErrorPdu) << "service/reason " << int(answer->service);
                EXPECT_TRUE(ParseError(answer->body));
            }
            ++reads;
        }
    }
    EXPECT_GT(reads, 50);
}

}  // namespace
}  // namespace ZyrTest
