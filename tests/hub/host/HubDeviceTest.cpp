/*
 * Checks how CreateHubDevice() builds the hub's BACnet device, using a fake stack that records
 * each call as text and a fake log. The fixture holds the settings, and a test changes them before
 * it calls Create(). One test pins the full sequence of calls and log lines, one refuses a call of
 * each kind in turn, and one switches optional settings on and off. Within a test the fakes keep
 * their records from run to run, so they are cleared where a check must see one run only.
 */
#include "hub/host/HubDevice.h"

#include <gtest/gtest.h>

#include "hub/host/HubDeviceUuid.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStackApi.h"

namespace ZyrTest {
namespace {

using ZyrSc::LogStream;

struct Device : ::testing::Test {
    FakeStackApi stack;
    FakeLogSink log;
    ZyrSc::HubSettings settings;
    // Dereferenced without a check, so the text must be a valid UUID. Its last six octets return
    // as the VMAC in OptionalStepsFollowTheSettings.
    const ZyrSc::DeviceUuid uuid = *ZyrSc::ParseUuid("00112233-4455-4677-8899-aabbccddeeff");

    void SetUp() override {
        // Only these three settings are given; the others keep their defaults, which is why the
        // first test sees a limit of 1000 references and no hub connector.
        settings.deviceInstance = 260001;
        settings.acceptUri = "wss://0.0.0.0:4443/";
        settings.certDir = "./certs";
    }
    bool Create() { return ZyrSc::CreateHubDevice(stack, settings, uuid, log); }
};

TEST_F(Device, TheDeviceIsBuiltInItsOrder) {
    ASSERT_TRUE(Create());
    // The whole text is compared, so a call that is added, dropped or moved fails the test. The
    // order carries dependencies: Network Port 2 exists before its accept URI and hub function are
    // set, and File objects 1 to 4 exist before the port is bound to them.
    EXPECT_EQ(stack.TakeCalls(),
              "AddDevice(260001)\n"
              "SetServiceEnabled(260001, 12, true)\n"
              "SetServiceEnabled(260001, 14, true)\n"
              "SetServiceEnabled(260001, 17, true)\n"
              "SetServiceEnabled(260001, 6, true)\n"
              "SetServiceEnabled(260001, 15, true)\n"
              "SetServiceEnabled(260001, 7, true)\n"
              "SetServiceEnabled(260001, 20, true)\n"
              "SetServiceEnabled(260001, 34, true)\n"
              "SetServiceEnabled(260001, 26, true)\n"
              "SetServiceEnabled(260001, 33, true)\n"
              "SetServiceEnabled(260001, 27, true)\n"
              "SetServiceEnabled(260001, 5, true)\n"
              "SetServiceEnabled(260001, 38, true)\n"
              "SetServiceEnabled(260001, 41, true)\n"
              "SetCOVMultipleReferenceLimit(260001, 1000)\n"
              "AddObject(260001, 0, 1)\n"
              "AddNetworkPortObject(260001, 2, 11, 2, 0, 0, 4194303)\n"
              "SetBACnetSCUuid(00112233445546778899aabbccddeeff)\n"
              "AddBACnetSCAcceptUri(260001, 2, 0, \"wss://0.0.0.0:4443/\")\n"
              "SetBACnetSCHubFunctionConfig(260001, 2, true, 4)\n"
              "AddFileObject(260001, 1, true, false, 1)\n"
              "AddFileObject(260001, 2, false, false, 1)\n"
              "AddFileObject(260001, 3, true, false, 1)\n"
              "AddFileObject(260001, 4, true, false, 1)\n"
              "SetBACnetSCCertificateFileObjects(260001, 2, true, 1, true, 2, [3 4])\n"
              "SetPropertyEnabled(260001, 8, 260001, 28, true)\n"
              "SetPropertyEnabled(260001, 0, 1, 28, true)\n"
              "SetPropertyEnabled(260001, 56, 2, 28, true)\n"
              "SetPropertyEnabled(260001, 10, 1, 28, true)\n"
              "SetPropertyEnabled(260001, 10, 2, 28, true)\n"
              "SetPropertyEnabled(260001, 10, 3, 28, true)\n"
              "SetPropertyEnabled(260001, 10, 4, 28, true)\n"
              "SetPropertySubscribable(260001, 0, 1, 85, true)\n");
    EXPECT_EQ(log.Text(),
              "[OK] Device 260001 (\"Brenvik BACnet SC Hub\") ready. Vendor ID 1313.\n"
              "[INFO] FYI: BACnet/SC hub function is CONFIGURED on Network Port 2 (BACnet SC), accept URI "
              "wss://0.0.0.0:4443/. Certificates: ./certs. See docs/manual.md \"BACnet/SC support\" for how to get "
              "the hub certificate.\n");
}

TEST_F(Device, TheFirstRefusedCallEndsItWithItsLine) {
    struct Case {
        const char* call;
        std::string line;
    };
    // A name stands for all calls of that kind, and the first of them ends the build. So the lines
    // speak of the first item only: ReadProperty among the services, File 1 among the files, and
    // the device itself, object type 8, among the descriptions.
    const Case cases[] = {
        {"AddDevice", "[ERROR] Failed to add the Device 260001.\n"},
        {"SetServiceEnabled", "[ERROR] Failed to enable the ReadProperty service.\n"},
        {"SetCOVMultipleReferenceLimit",
         "[ERROR] Failed to limit the COV-multiple subscriptions to 1000 references.\n"},
        {"AddObject", "[ERROR] Failed to add Analog Input 1 (Bronze).\n"},
        {"AddNetworkPortObject", "[ERROR] Failed to add Network Port 2 (BACnet SC, BACnet/SC).\n"},
        {"SetBACnetSCUuid", "[ERROR] Failed to set the BACnet/SC device UUID.\n"},
        {"AddBACnetSCAcceptUri",
         "[ERROR] cannot start listening: failed to add the BACnet/SC hub accept URI wss://0.0.0.0:4443/.\n"},
        {"SetBACnetSCHubFunctionConfig", "[ERROR] Failed to enable the BACnet/SC hub function.\n"},
        {"AddFileObject", "[ERROR] Failed to add File 1 (Operational Certificate, operational certificate).\n"},
        {"SetBACnetSCCertificateFileObjects", "[ERROR] Failed to bind Network Port 2's SC certificate File objects.\n"},
        {"SetPropertyEnabled", "[ERROR] Failed to enable Description on object type 8 instance 260001.\n"},
        {"SetPropertySubscribable", "[ERROR] Failed to open Analog Input 1's Present_Value to COV subscriptions.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        stack.failing = c.call;
        log.Clear();
        EXPECT_FALSE(Create());
        EXPECT_EQ(log.Text(), c.line);
        // Searching backwards from position 0 matches only at the start, so this asks whether the
        // last recorded call begins with the refused name. The fake records a call even when it
        // refuses it.
        EXPECT_EQ(stack.calls.back().rfind(c.call, 0), 0u) << "nothing after the refused call";
        stack.calls.clear();
    }
}

TEST_F(Device, OptionalStepsFollowTheSettings) {
    settings.acceptHubWithoutHello = true;
    settings.acceptDeviceWithoutHello = true;
    settings.scNetworkNumber = 7;
    settings.hubUri = "wss://primary.example:4443/";
    settings.covMultipleMaxReferences = 25;
    ASSERT_TRUE(Create());
    const std::string calls = stack.TakeCalls();
    EXPECT_NE(calls.find("SetCOVMultipleReferenceLimit(260001, 25)\n"), std::string::npos);
    // In the first test, with no network number set, the same two arguments are 0 and 0; with 7
    // configured they become 7 and 3.
    EXPECT_NE(calls.find("AddNetworkPortObject(260001, 2, 11, 2, 7, 3, 4194303)\n"), std::string::npos)
        << "a network number is configured";
    // Both settings for peers without a hello are on, which gives the combined value 3.
    EXPECT_NE(calls.find("SetBACnetSCCompatibilityFlags(3)\n"), std::string::npos);
    // The last argument is the failover URI, still empty here.
    EXPECT_NE(calls.find("SetBACnetSCHubConnector(260001, 2, aabbccddeeff, \"wss://primary.example:4443/\", \"\")\n"),
              std::string::npos)
        << "the VMAC is the UUID's last six octets";
    const std::string warnings = log.Lines(ZyrSc::kLogWarning);
    EXPECT_NE(warnings.find("(sc-accept-hub-without-hello)"), std::string::npos);
    EXPECT_NE(warnings.find("(sc-accept-device-without-hello)"), std::string::npos);
    EXPECT_NE(log.Lines(ZyrSc::kLogInfo)
                  .find("FYI: BACnet/SC hub CONNECTOR is CONFIGURED on Network Port 2, dialing primary hub "
                        "wss://primary.example:4443/.\n"),
              std::string::npos);

    settings.failoverUri = "wss://failover.example:4443/";
    // The log is emptied so that the search below cannot find the line of the run before, which
    // had no failover.
    log.Clear();
    ASSERT_TRUE(Create());
    EXPECT_NE(log.Lines(ZyrSc::kLogInfo)
                  .find("dialing primary hub wss://primary.example:4443/ (failover wss://failover.example:4443/).\n"),
              std::string::npos);
    stack.failing = "SetBACnetSCHubConnector";
    log.Clear();
    EXPECT_FALSE(Create());
    EXPECT_NE(log.Text().find(
                  "Failed to configure the BACnet/SC hub connector (--sc-hub-uri \"wss://primary.example:4443/\").\n"),
              std::string::npos);

    settings.hubUri.clear();  // a failover URI alone is unused
    stack.failing.clear();
    // The earlier runs left connector calls in the record, and the search below must find none
    // from this run.
    stack.calls.clear();
    log.Clear();
    ASSERT_TRUE(Create());
    EXPECT_EQ(stack.TakeCalls().find("SetBACnetSCHubConnector"), std::string::npos);
    EXPECT_EQ(log.Text().find("CONNECTOR"), std::string::npos);
    // Both hello settings are still on from the start of the test, so the flags call is made again
    // and can be refused, with its value 0x03 in the message.
    stack.failing = "SetBACnetSCCompatibilityFlags";
    log.Clear();
    EXPECT_FALSE(Create());
    EXPECT_NE(log.Text().find("Failed to set the BACnet/SC compatibility flags (0x03).\n"), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
