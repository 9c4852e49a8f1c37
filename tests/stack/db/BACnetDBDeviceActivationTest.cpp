/*
 * Follows changes that were written to network ports but wait for a device reinitialization before
 * they count. For network numbers the device first checks, then has the host confirm each number
 * through its set callback, and takes the numbers over when every port was confirmed. For secure
 * connect ports the pending settings are put in force at once, with a restart request when
 * something differs. A write to a certificate file makes the ports that name the file pending as
 * well. Both fixtures pair one BACnetDBDevice with a FakePropertyHost that records the calls it
 * gets.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Level = BACnetProtocolLevel;
using State = BACnetReinitializedStateOfDevice;
using ZyrTest::FakePropertyHost;
// 4194303 is 2^22 - 1, the largest number that fits the 22-bit instance part of an object
// identifier. It is passed where a port could name another port and here names none.
constexpr std::uint32_t kNoPort = 4194303;

BACnetPrimitiveObjectIdentifier File(std::uint32_t instance) {
    return BACnetPrimitiveObjectIdentifier(ObjectType::kFile, instance);
}

// Three B/IP ports 1 to 3 on networks 1 to 3, each with a pending number
// 11 to 13, behind a host that takes Network_Number.
class PendingNetworkNumbers : public ::testing::Test {
protected:
    // The setup uses EXPECT because an ASSERT returns from the function, which a constructor does
    // not allow.
    PendingNetworkNumbers() : device_(9, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        for (std::uint32_t port = 1; port <= 3; ++port) {
            // The port's own instance doubles as its network number, so a number that ends up on
            // the wrong port shows in Numbers().
            EXPECT_TRUE(device_.EnableNetworkPortIPv4Properties(port, Level::kBacnetApplication,
                                                                static_cast<std::uint16_t>(port), 3, kNoPort));
            // Port 1 gets 11, port 2 gets 12, port 3 gets 13. The number in force is left as it
            // was until activation.
            EXPECT_TRUE(Port(port).SetPendingNetworkNumber(static_cast<std::uint16_t>(10 + port)));
            host_.Hold(ObjectType::kNetworkPort, port, Property::kNetworkNumber, FakePropertyHost::UInt{port});
        }
    }
    // Dereferences without a check, so it may be called just for ports that the constructor
    // enabled, 1 to 3.
    BACnetStackNetworkPortBase& Port(std::uint32_t instance) { return *device_.GetNetworkPort(instance); }
    std::vector<std::uint16_t> Numbers() {
        return {Port(1).GetNetworkNumber(), Port(2).GetNetworkNumber(), Port(3).GetNetworkNumber()};
    }

    FakePropertyHost host_;
    BACnetDBDevice device_;
};

// Checks both gates before activation: the requested state, and a host able to take the numbers.
// With another state such as kEndBackup all three calls succeed without doing anything, and the
// pending numbers stay.
TEST_F(PendingNetworkNumbers, OnlyWarmstartAndActivateChangesActivate) {
    EXPECT_TRUE(device_.CheckPendingNetworkNumbers(State::kEndBackup, &host_.Callbacks()));
    EXPECT_TRUE(device_.ApplyPendingNetworkPortChanges(State::kEndBackup, &host_.Callbacks()));
    EXPECT_TRUE(device_.ApplyPendingSecureConnectNetworkPortChanges(State::kEndBackup, &host_.Callbacks()));
    EXPECT_EQ(Numbers(), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_TRUE(Port(1).HasPendingNetworkNumber());
    EXPECT_TRUE(host_.Calls().empty());

    // With no set callback the host cannot confirm anything. The check refuses, and so does the
    // apply call, which runs the check again by itself, as the second log message shows. Neither
    // reaches the host.
    host_.Callbacks().CallbackSetPropertyUInt = nullptr;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device_.CheckPendingNetworkNumbers(State::kActivateChanges, &host_.Callbacks()));
    EXPECT_FALSE(device_.ApplyPendingNetworkPortChanges(State::kWarmstart, &host_.Callbacks()));
    EXPECT_TRUE(log.Contains("CallbackSetPropertyUInt does not exist, unable to activate the pending network number "
                             "changes"));
    EXPECT_TRUE(log.Contains("the stack's re-check refused the pending network number changes at activation"));
    EXPECT_TRUE(host_.Calls().empty());
}

TEST_F(PendingNetworkNumbers, TheHostConfirmsEachNumber) {
    // Replaces the 13 from the fixture. Zero is allowed as a pending number and leads to the
    // quality kUnknown after activation, whereas 11 and 12 lead to kConfigured.
    ASSERT_TRUE(Port(3).SetPendingNetworkNumber(0));
    // The check is a dry run, so the host has seen no call afterwards.
    ASSERT_TRUE(device_.CheckPendingNetworkNumbers(State::kActivateChanges, &host_.Callbacks()));
    EXPECT_TRUE(host_.Calls().empty());
    ASSERT_TRUE(device_.ApplyPendingNetworkPortChanges(State::kActivateChanges, &host_.Callbacks()));
    // Object type 56 is Network Port and property 425 is Network_Number. The ports are confirmed
    // in the order of their instances.
    EXPECT_EQ(host_.CallsStartingWith("Set"),
              (std::vector<std::string>{"SetUInt 56:1 425 p0 = 11", "SetUInt 56:2 425 p0 = 12",
                                        "SetUInt 56:3 425 p0 = 0"}));
    EXPECT_EQ(Numbers(), (std::vector<std::uint16_t>{11, 12, 0}));
    EXPECT_EQ(Port(1).GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kConfigured);
    EXPECT_EQ(Port(3).GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kUnknown);
    EXPECT_FALSE(Port(1).HasPendingNetworkNumber());
    // Nothing is left to activate.
    host_.ClearCalls();
    EXPECT_TRUE(device_.ApplyPendingNetworkPortChanges(State::kActivateChanges, &host_.Callbacks()));
    EXPECT_TRUE(host_.Calls().empty());
}

// Activation is all or nothing. Port 1 is confirmed with 11, port 2 is refused with 12, so port 1
// is set back to 1 at the host and port 3 is not asked at all.
TEST_F(PendingNetworkNumbers, AHostRefusalGivesBackWhatItHadConfirmed) {
    host_.Refuse(ObjectType::kNetworkPort, 2, Property::kNetworkNumber, BACnetErrorCode::kValueOutOfRange);
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device_.ApplyPendingNetworkPortChanges(State::kActivateChanges, &host_.Callbacks()));
    EXPECT_TRUE(log.Contains("networkPort 2: the host refused the pending network number 12 at activation: [37]"));
    EXPECT_EQ(host_.CallsStartingWith("Set"),
              (std::vector<std::string>{"SetUInt 56:1 425 p0 = 11", "SetUInt 56:2 425 p0 = 12",
                                        "SetUInt 56:1 425 p0 = 1"}));
    EXPECT_EQ(Numbers(), (std::vector<std::uint16_t>{1, 2, 3}));
    // The failed attempt keeps the pending number, so a later activation can try again.
    EXPECT_TRUE(Port(1).HasPendingNetworkNumber());
    EXPECT_EQ(Port(1).GetNetworkNumberQuality(), BACnetNetworkNumberQuality::kConfigured);
}

class PendingSecureConnectChanges : public ::testing::Test {
protected:
    PendingSecureConnectChanges() : device_(9, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        EXPECT_TRUE(device_.AddFileObject(1, true, false, BACnetFileAccessMethod::kStreamAccess));
        EXPECT_TRUE(device_.AddFileObject(2, true, false, BACnetFileAccessMethod::kStreamAccess));
        EXPECT_TRUE(device_.EnableNetworkPortSecureConnectProperties(2, Level::kBacnetApplication, 0, 0, kNoPort));
        // Each flag says whether the file after it is present. The port thus names files 1, 3 and
        // 4, while file 2 exists in the device but is named by no port.
        EXPECT_TRUE(Sc().SetCertificateFilesInForce(true, File(1), false, File(0), {File(3), File(4)}));
    }
    BACnetStackNetworkPortSC& Sc() { return *device_.GetNetworkPort(2)->AsSecureConnect(); }

    FakePropertyHost host_;
    BACnetDBDevice device_;
};

TEST_F(PendingSecureConnectChanges, ActivationPutsTheSettingsInForceAndRestartsThePort) {
    // Sets the restore point, so it has to come before the setting is changed.
    ASSERT_TRUE(Sc().BeginPendingChanges());
    ASSERT_TRUE(Sc().SetSCHeartbeatTimeout(45));
    EXPECT_TRUE(device_.ApplyPendingSecureConnectNetworkPortChanges(State::kActivateChanges, &host_.Callbacks()));
    EXPECT_FALSE(Sc().GetChangesPending());
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 45);
    // Asking also clears the request. Otherwise the last line of this test would still find the
    // one from the first activation.
    EXPECT_TRUE(Sc().ConsumeRestartRequest());
    // Pending changes that change nothing take effect without a restart.
    ASSERT_TRUE(Sc().BeginPendingChanges());
    EXPECT_TRUE(device_.ApplyPendingSecureConnectNetworkPortChanges(State::kWarmstart, &host_.Callbacks()));
    EXPECT_FALSE(Sc().GetChangesPending());
    EXPECT_FALSE(Sc().ConsumeRestartRequest());
}

TEST_F(PendingSecureConnectChanges, AWrittenCertificateFileMarksThePortsThatNameIt) {
    // The call succeeds even though no port names file 2, so its result does not tell whether a
    // port was marked.
    EXPECT_TRUE(device_.MarkSCNetworkPortsChangesPendingForFile(2));
    EXPECT_FALSE(Sc().GetChangesPending());
    for (const std::uint32_t file : {1u, 3u}) {
        // Clears the mark from the round before, so that file 3 is tested on its own. In the first
        // round nothing is pending and the call must still succeed.
        ASSERT_TRUE(Sc().DiscardPendingChanges());
        EXPECT_TRUE(device_.MarkSCNetworkPortsChangesPendingForFile(file));
        EXPECT_TRUE(Sc().GetChangesPending()) << file;
    }
    // Marked again while pending, the first restore point stays.
    ASSERT_TRUE(Sc().SetSCHeartbeatTimeout(50));
    // A new restore point taken here would hold 50, and the discard below would then bring back 50
    // and not the original 30.
    EXPECT_TRUE(device_.MarkSCNetworkPortsChangesPendingForFile(3));
    ASSERT_TRUE(Sc().DiscardPendingChanges());
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 30);

    // A File_Size the host takes marks the port too.
    host_.Hold(ObjectType::kFile, 1, Property::kFileSize, FakePropertyHost::UInt{0});
    BACnetAbstractSyntaxType size(new BACnetPrimitiveUINT(0));
    BACnetStackErrorContainer error;
    // Takes the ordinary write path and not the marking call itself. The port was left without
    // pending changes by the discard above, so the mark can only come from this write.
    ASSERT_TRUE(BACnetBusinessLogic::SetProperty(&device_, ObjectType::kFile, 1, Property::kFileSize, false, 0, 0,
                                                 &size, &host_.Callbacks(), &error, false, nullptr, nullptr));
    EXPECT_TRUE(Sc().GetChangesPending());
}

}  // namespace
}  // namespace ZyrBACnetStack
