/*
 * Follows writes to Network Port properties to where they end up and checks the error that a
 * refused write leaves. The fixture builds one device with a Secure Connect, an IPv4, an MS/TP and
 * a virtual port, and its Write sums up each error container as a short string. Link settings go
 * to the host's callbacks at once, while network numbers and Secure Connect settings wait in the
 * port, where they block a restart until they are discarded. Some tests enter through
 * BACnetBusinessLogic instead, to cover the way of a property write or read from further out.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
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
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Level = BACnetProtocolLevel;
using Command = BACnetNetworkPortCommand;
using ZyrTest::FakePropertyHost;
constexpr std::uint32_t kNoPort = 4194303;
constexpr std::uint16_t kPortType = ObjectType::kNetworkPort;

// Callers pass a newly allocated object and keep no pointer to it.
std::unique_ptr<BACnetAbstractSyntaxType> Held(BACnetObjectBase* value) {
    return std::make_unique<BACnetAbstractSyntaxType>(value);
}
std::unique_ptr<BACnetAbstractSyntaxType> Unsigned(std::uint32_t value) {
    return Held(new BACnetPrimitiveUINT(value));
}
// Differs from Unsigned only in the primitive type, and that type decides whether a write is
// handled: 5 as UINT sets Max_Info_Frames, 5 as ENUM does not.
std::unique_ptr<BACnetAbstractSyntaxType> Enumerated(std::uint32_t value) {
    return Held(new BACnetPrimitiveENUM(value));
}

// What a write left in the error container: "" when clear, "abort" or
// "class/code".
std::string Outcome(const BACnetStackErrorContainer& error) {
    if (!error.IsSet()) {
        return "";
    }
    if (error.GetKind() == BACnetStackErrorContainer::kAbort) {
        return "abort";
    }
    return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
}

// Numbers from the BACnet error enumerations: class 1 is object, 2 is property and 3 is resources,
// so 2/37 is a property value out of range. The 2/40 spelled out in the tests is write access
// denied, which is also the answer to a refusal that names no code.
const std::string kOutOfRange = "2/37";
const std::string kUnknownObject = "1/31";
const std::string kUnknownProperty = "2/32";
const std::string kInvalidDataType = "2/9";
const std::string kNotSupported = "2/45";
const std::string kWrongState = "2/138";

// The ReinitializeDevice and Network Port command callbacks the fake host
// does not have; the command callback notes its calls and refuses with
// `commandRefusal` when set.
std::vector<std::string> commandCalls;
// The code PortCommand refuses with; empty means that it accepts. The fixture resets it, since it
// outlives a test.
std::optional<std::uint32_t> commandRefusal;

// Does nothing but exist: a network number is only accepted while this callback is registered.
bool Reinitialize(std::uint32_t, std::uint32_t, const char*, std::uint32_t, std::uint32_t*) {
    return true;
}
// Notes the call before deciding, so refused commands appear in commandCalls too. The text is
// device, port and command: "9:2 7" is command 7 for port 2 of device 9. The error code is written
// only on a refusal.
bool PortCommand(std::uint32_t device, std::uint32_t port, std::uint32_t command, std::uint32_t* errorCode) {
    commandCalls.push_back(std::to_string(device) + ":" + std::to_string(port) + " " + std::to_string(command));
    if (commandRefusal.has_value()) {
        *errorCode = *commandRefusal;
        return false;
    }
    return true;
}

// Gives each test a new device and host with four ports of different types. Tests that need a port
// that does not exist use instance 42.
class NetworkPortWrites : public ::testing::Test {
protected:
    static constexpr std::uint32_t kSc = 2;
    static constexpr std::uint32_t kIp = 3;
    static constexpr std::uint32_t kMstp = 4;
    static constexpr std::uint32_t kVirtual = 5;

    // The third argument of the enable calls is the network number in force, so the IPv4 port
    // starts on network 1. The checks are EXPECT because the ASSERT macros return from the
    // function, which a constructor does not allow.
    NetworkPortWrites() : device_(9, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        commandCalls.clear();
        commandRefusal.reset();
        host_.Callbacks().CallbackReinitializeDevice = Reinitialize;
        host_.Callbacks().CallbackNetworkPortCommand = PortCommand;
        EXPECT_TRUE(device_.EnableNetworkPortSecureConnectProperties(kSc, Level::kBacnetApplication, 0, 0, kNoPort));
        EXPECT_TRUE(device_.EnableNetworkPortIPv4Properties(kIp, Level::kBacnetApplication, 1, 3, kNoPort));
        EXPECT_TRUE(device_.EnableNetworkPortMSTPProperties(kMstp, Level::kBacnetApplication, 2, 3, kNoPort));
        EXPECT_TRUE(device_.EnableNetworkPortVirtualProperties(kVirtual, Level::kBacnetApplication, 7, 3, kNoPort));
    }

    // The write's result with what it left in `outcome`.
    bool Write(std::uint32_t port, std::uint32_t property, const BACnetAbstractSyntaxType& value,
               std::string& outcome) {
        // A new container for each write, so an error from an earlier one cannot show up in the
        // outcome. Three results are possible: true, false with an error, and false with an empty
        // outcome, which means that the write was not handled here.
        BACnetStackErrorContainer error;
        const bool written =
            device_.SetNetworkPortProperty(port, property, false, 0, &value, &host_.Callbacks(), &error);
        outcome = Outcome(error);
        return written;
    }
    // Dereferences without a check, relying on the constructor having enabled kSc as a Secure
    // Connect port.
    BACnetStackNetworkPortSC& Sc() { return *device_.GetNetworkPort(kSc)->AsSecureConnect(); }

    FakePropertyHost host_;
    BACnetDBDevice device_;
};

// The range is checked before the host is asked, so a value outside it leaves no SetUInt call
// behind, and a value inside it leaves exactly one.
TEST_F(NetworkPortWrites, LinkSettingsReachTheHostWithinTheirRange) {
    for (const std::uint32_t property : {Property::kMaxInfoFrames, Property::kMaxManager,
                                         Property::kFdSubscriptionLifetime}) {
        // The fake host has to hold a property before it accepts a write to it; the next test
        // leaves this out and gets a refusal.
        host_.Hold(kPortType, kMstp, property, FakePropertyHost::UInt{0});
    }
    struct Case {
        std::uint32_t property;
        std::uint32_t value;
        bool written;
        std::string outcome;
    };
    // The values sit on both sides of the limits: 1 to 255 for Max_Info_Frames, up to 127 for
    // Max_Manager and up to 65535 for the subscription lifetime.
    const Case cases[] = {
        {Property::kMaxInfoFrames, 0, false, kOutOfRange},   {Property::kMaxInfoFrames, 1, true, ""},
        {Property::kMaxInfoFrames, 255, true, ""},           {Property::kMaxInfoFrames, 256, false, kOutOfRange},
        {Property::kMaxManager, 127, true, ""},              {Property::kMaxManager, 128, false, kOutOfRange},
        {Property::kFdSubscriptionLifetime, 65535, true, ""}, {Property::kFdSubscriptionLifetime, 65536, false, kOutOfRange},
    };
    for (const Case& c : cases) {
        // Drops the calls of the previous case, as the count below is meant for this write alone.
        host_.ClearCalls();
        std::string outcome;
        EXPECT_EQ(Write(kMstp, c.property, *Unsigned(c.value), outcome), c.written) << c.property << "=" << c.value;
        EXPECT_EQ(outcome, c.outcome) << c.property << "=" << c.value;
        EXPECT_EQ(host_.CallsStartingWith("SetUInt").size(), c.written ? 1u : 0u);
    }
    host_.ClearCalls();
    std::string outcome;
    ASSERT_TRUE(Write(kMstp, Property::kMaxInfoFrames, *Unsigned(5), outcome));
    // The recorded text gives object type and instance as 56:4, then the property and the value.
    EXPECT_EQ(host_.Calls(), std::vector<std::string>{"SetUInt 56:4 63 p0 = 5"});
    // Not an UNSIGNED: not handled here.
    EXPECT_FALSE(Write(kMstp, Property::kMaxInfoFrames, *Enumerated(5), outcome));
    // A clear container is how the caller tells an unhandled write from a refused one.
    EXPECT_EQ(outcome, "");
    // Without the host's callback the write is aborted.
    host_.Callbacks().CallbackSetPropertyUInt = nullptr;
    EXPECT_FALSE(Write(kMstp, Property::kMaxManager, *Unsigned(5), outcome));
    EXPECT_EQ(outcome, "abort");
}

// The host reports only an error code, and the device adds the matching class: out of memory gets
// class 3, file access denied class 1 and value out of range class 2. An abort code turns the
// whole answer into an abort, and a bare false becomes 2/40.
TEST_F(NetworkPortWrites, AHostRefusalBecomesTheAnswer) {
    struct Case {
        std::optional<std::uint32_t> code;  // none: false without a code
        std::string outcome;
    };
    const Case cases[] = {
        {std::nullopt, "2/40"},
        {BACnetErrorCode::kAbortOther, "abort"},
        {BACnetErrorCode::kValueOutOfRange, kOutOfRange},
        {BACnetErrorCode::kOutOfMemory, "3/" + std::to_string(BACnetErrorCode::kOutOfMemory)},
        {BACnetErrorCode::kFileAccessDenied, "1/" + std::to_string(BACnetErrorCode::kFileAccessDenied)},
    };
    for (const Case& c : cases) {
        // This host holds no value, so without a Refuse it answers false and leaves the code
        // unset.
        FakePropertyHost host;
        if (c.code.has_value()) {
            host.Refuse(kPortType, kMstp, Property::kMaxInfoFrames, *c.code);
        }
        BACnetStackErrorContainer error;
        const auto value = Unsigned(3);
        EXPECT_FALSE(device_.SetNetworkPortProperty(kMstp, Property::kMaxInfoFrames, false, 0, value.get(),
                                                    &host.Callbacks(), &error));
        EXPECT_EQ(Outcome(error), c.outcome);
    }
}

// The number is kept beside the one in force: after writing 65534 the port has a pending number
// but still answers 1, and the host has not been called. Secure Connect settings behave
// differently, as their getters return the pending value.
TEST_F(NetworkPortWrites, ANetworkNumberWaitsForActivation) {
    std::string outcome;
    ASSERT_TRUE(Write(kIp, Property::kNetworkNumber, *Unsigned(65534), outcome));
    const BACnetStackNetworkPortBase* ip = device_.GetNetworkPort(kIp);
    EXPECT_TRUE(ip->HasPendingNetworkNumber());
    EXPECT_EQ(ip->GetNetworkNumber(), 1);
    EXPECT_TRUE(host_.CallsStartingWith("Set").empty());

    // 65535 is the global broadcast network in BACnet, so 65534 is the highest number a port can
    // take.
    EXPECT_FALSE(Write(kIp, Property::kNetworkNumber, *Unsigned(65535), outcome));
    EXPECT_EQ(outcome, kOutOfRange);
    // The virtual port does not take 0, and the refusal leaves nothing pending.
    EXPECT_FALSE(Write(kVirtual, Property::kNetworkNumber, *Unsigned(0), outcome));
    EXPECT_EQ(outcome, kOutOfRange);
    EXPECT_FALSE(device_.GetNetworkPort(kVirtual)->HasPendingNetworkNumber());
    EXPECT_FALSE(Write(42, Property::kNetworkNumber, *Unsigned(5), outcome));
    EXPECT_EQ(outcome, kUnknownObject);
    EXPECT_FALSE(Write(kIp, Property::kNetworkNumber, *Enumerated(5), outcome));
    EXPECT_EQ(outcome, "");

    // A pending number takes effect through a reinitialize. Without that callback the write is
    // aborted at once, so no number is left waiting with no way to activate it.
    host_.Callbacks().CallbackReinitializeDevice = nullptr;
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Write(kMstp, Property::kNetworkNumber, *Unsigned(8), outcome));
    EXPECT_EQ(outcome, "abort");
    EXPECT_TRUE(log.Contains("CallbackReinitializeDevice does not exist, a written networkNumber could never be "
                             "activated"));
    EXPECT_FALSE(device_.GetNetworkPort(kMstp)->HasPendingNetworkNumber());
}

// The accepted commands are those the Secure Connect port can carry out itself or with the host's
// help. The others fail with an error that depends on both the command and the port.
TEST_F(NetworkPortWrites, CommandsByPortTypeAndState) {
    struct Case {
        std::uint32_t port;
        std::uint32_t command;
        bool written;
        std::string outcome;
    };
    // The same command can fail in two ways: kRenewDhcp is out of range on MS/TP but not supported
    // on IPv4, and kRestartSlaveDiscovery is out of range on Secure Connect but not supported on
    // MS/TP. An unknown port is reported as such whatever the command.
    const Case cases[] = {
        {kSc, Command::kIdle, false, kOutOfRange},
        {kMstp, Command::kRenewDhcp, false, kOutOfRange},
        {kIp, Command::kRenewDhcp, false, kNotSupported},
        {kIp, Command::kRenewFdRegistration, false, kOutOfRange},  // not a foreign device
        {kSc, Command::kRestartSlaveDiscovery, false, kOutOfRange},
        {kMstp, Command::kRestartSlaveDiscovery, false, kNotSupported},
        {kIp, Command::kDisconnect, false, kOutOfRange},
        {kIp, Command::kRestartPort, false, kNotSupported},
        {kIp, Command::kGenerateCsrFile, false, kNotSupported},
        {kSc, Command::kGenerateCsrFile, true, ""},
        {kSc, Command::kRestartPort, true, ""},
        {kSc, Command::kValidateChanges, false, kNotSupported},
        {42, Command::kRestartPort, false, kUnknownObject},
    };
    for (const Case& c : cases) {
        std::string outcome;
        EXPECT_EQ(Write(c.port, Property::kCommand, *Enumerated(c.command), outcome), c.written)
            << c.port << ": " << c.command;
        EXPECT_EQ(outcome, c.outcome) << c.port << ": " << c.command;
    }
    // Only the two accepted commands reached the host, in table order: the CSR as 9, then the
    // restart as 7.
    EXPECT_EQ(commandCalls, (std::vector<std::string>{"9:2 9", "9:2 7"}));
    // Besides telling the host, a restart leaves a request on the port, which is picked up
    // separately from the write.
    EXPECT_TRUE(Sc().ConsumeRestartRequest());

    // Generating a CSR goes to the host only; without its callback the port
    // cannot.
    host_.Callbacks().CallbackNetworkPortCommand = nullptr;
    std::string outcome;
    EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(Command::kGenerateCsrFile), outcome));
    EXPECT_EQ(outcome, kNotSupported);
    // Not an ENUMERATED: not handled here.
    EXPECT_FALSE(Write(kSc, Property::kCommand, *Unsigned(7), outcome));
    EXPECT_EQ(outcome, "");
}

// A pending network number and a pending Secure Connect setting block in the same way. Discarding
// is the one command tried here that works while changes are pending, and it clears them.
TEST_F(NetworkPortWrites, PendingChangesBlockRestartAndCsrUntilDiscarded) {
    std::string outcome;
    ASSERT_TRUE(Write(kSc, Property::kNetworkNumber, *Unsigned(12), outcome));
    for (const std::uint32_t command : {Command::kRestartPort, Command::kGenerateCsrFile}) {
        EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(command), outcome));
        EXPECT_EQ(outcome, kWrongState);
    }
    // The pending changes are looked at before the command callback, so the host never heard of
    // the two refused commands.
    EXPECT_TRUE(commandCalls.empty());
    ASSERT_TRUE(Write(kSc, Property::kCommand, *Enumerated(Command::kDiscardChanges), outcome));
    EXPECT_FALSE(device_.GetNetworkPort(kSc)->HasPendingNetworkNumber());

    ASSERT_TRUE(Write(kSc, Property::kScHeartbeatTimeout, *Unsigned(60), outcome));
    EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(Command::kRestartPort), outcome));
    EXPECT_EQ(outcome, kWrongState);
    // A restart refused for its state must not leave a request behind, or the port would restart
    // with changes still pending.
    EXPECT_FALSE(Sc().ConsumeRestartRequest());

    // The host refusing discardChanges leaves the changes pending.
    commandRefusal = BACnetErrorCode::kSuccess;
    // The false result decides, not the code: a refusal that carries kSuccess is still a refusal
    // and is answered with 2/40.
    EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(Command::kDiscardChanges), outcome));
    EXPECT_EQ(outcome, "2/40");
    EXPECT_TRUE(Sc().GetChangesPending());
    commandRefusal.reset();
    ASSERT_TRUE(Write(kSc, Property::kCommand, *Enumerated(Command::kDiscardChanges), outcome));
    EXPECT_FALSE(Sc().GetChangesPending());
    // 30 was in force before the write of 60, so discarding brings it back.
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 30);
    // Three discards: the first for the network number, the one the host refused and the one
    // repeated after it. The blocked restarts and the CSR are missing.
    EXPECT_EQ(commandCalls, (std::vector<std::string>{"9:2 1", "9:2 1", "9:2 1"}));
    // Any port type discards its network number, also without the callback.
    host_.Callbacks().CallbackNetworkPortCommand = nullptr;
    ASSERT_TRUE(Write(kMstp, Property::kNetworkNumber, *Unsigned(12), outcome));
    ASSERT_TRUE(Write(kMstp, Property::kCommand, *Enumerated(Command::kDiscardChanges), outcome));
    EXPECT_FALSE(device_.GetNetworkPort(kMstp)->HasPendingNetworkNumber());
}

// The host is asked before a pending value is taken and before a command
// runs, whatever state the port is in; its refusal leaves the port as it
// was. A restart is told to the host as well, which may refuse it then.
std::vector<std::string> writeCalls;
// Leaves the error code untouched, so each refusal is answered with the 2/40 for a bare false.
bool RefuseWrite(std::uint32_t device, std::uint32_t port, std::uint32_t property, std::uint32_t*) {
    writeCalls.push_back(std::to_string(device) + ":" + std::to_string(port) + " " + std::to_string(property));
    return false;
}

// Starts with a heartbeat timeout of 60 pending, so that it shows both that refused writes leave
// pending changes intact and that the host's refusal comes before the check for them, which would
// give 2/138.
TEST_F(NetworkPortWrites, TheHostCanRefusePendingValuesAndCommands) {
    std::string outcome;
    ASSERT_TRUE(Write(kSc, Property::kScHeartbeatTimeout, *Unsigned(60), outcome));
    // The fixture does not reset this list, so the test does it before registering the callback.
    writeCalls.clear();
    host_.Callbacks().CallbackNetworkPortWrite = RefuseWrite;
    EXPECT_FALSE(Write(kSc, Property::kScPrimaryHubUri,
                       *Held(new BACnetPrimitiveCharSTRING("wss://elsewhere.example:4443")), outcome));
    EXPECT_EQ(outcome, "2/40");
    EXPECT_FALSE(Write(kSc, Property::kNetworkNumber, *Unsigned(12), outcome));
    EXPECT_EQ(outcome, "2/40");
    for (const std::uint32_t command : {Command::kRestartPort, Command::kDiscardChanges, Command::kGenerateCsrFile}) {
        EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(command), outcome));
        EXPECT_EQ(outcome, "2/40") << "refused before the pending changes are looked at";
    }
    EXPECT_TRUE(commandCalls.empty());
    // One call for each attempt: the hub URI, the network number and the three commands.
    EXPECT_EQ(writeCalls.size(), 5u);
    EXPECT_EQ(writeCalls.front(), "9:2 " + std::to_string(Property::kScPrimaryHubUri));
    EXPECT_EQ(writeCalls.back(), "9:2 " + std::to_string(Property::kCommand));
    EXPECT_TRUE(Sc().GetChangesPending());
    // The 60 written before the refusals is still pending, while neither the refused URI nor the
    // refused network number was taken.
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 60);
    EXPECT_EQ(Sc().GetSCPrimaryHubUri(), "");
    EXPECT_FALSE(Sc().HasPendingNetworkNumber());

    // With the write callback gone the discard goes through, and it has to: the heartbeat change
    // would otherwise stop the restart below with 2/138 before the command callback is reached.
    host_.Callbacks().CallbackNetworkPortWrite = nullptr;
    ASSERT_TRUE(Write(kSc, Property::kCommand, *Enumerated(Command::kDiscardChanges), outcome));
    // Removes the discard from the list, leaving only the restart to compare.
    commandCalls.clear();
    commandRefusal = BACnetErrorCode::kWriteAccessDenied;
    EXPECT_FALSE(Write(kSc, Property::kCommand, *Enumerated(Command::kRestartPort), outcome));
    EXPECT_EQ(outcome, "2/40");
    // The host was told of the restart as 9:2 7 and refused, so no request may remain on the port.
    EXPECT_FALSE(Sc().ConsumeRestartRequest());
    EXPECT_EQ(commandCalls, std::vector<std::string>{"9:2 7"});
}

// Out_Of_Service TRUE of the port that serves the hub function would cut
// off every peer, the writer too: nobody writes it, while FALSE, and TRUE of
// a port without the hub function, are stored.
TEST_F(NetworkPortWrites, ThePortOfTheHubFunctionIsNotTakenOutOfService) {
    ASSERT_TRUE(Sc().SetSCHubFunctionEnable(true));
    // Enters through BACnetBusinessLogic and returns only the outcome, which is empty for a stored
    // value.
    const auto write = [&](std::uint32_t port, bool outOfService) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value(new BACnetPrimitiveBOOL(outOfService));
        BACnetBusinessLogic::SetProperty(&device_, kPortType, port, Property::kOutOfService, false, 0, 0, &value,
                                         &host_.Callbacks(), &error, false, nullptr, nullptr);
        return Outcome(error);
    };
    EXPECT_EQ(write(kSc, true), "2/40");
    EXPECT_FALSE(device_.IsAnySCNetworkPortOutOfService());
    EXPECT_EQ(write(kSc, false), "");
    // The hub function is the only thing changed before the same write is repeated, so it alone
    // was the reason for the refusal.
    ASSERT_TRUE(Sc().SetSCHubFunctionEnable(false));
    EXPECT_EQ(write(kSc, true), "");
    EXPECT_TRUE(device_.IsAnySCNetworkPortOutOfService());
}

// The first write to a Secure Connect setting starts the pending state, and later ones add to it,
// so three different settings can be read back together. Discarding drops them together as well.
TEST_F(NetworkPortWrites, SecureConnectSettingsChangeOnePendingCopy) {
    std::string outcome;
    ASSERT_FALSE(Sc().GetChangesPending());
    ASSERT_TRUE(Write(kSc, Property::kScPrimaryHubUri, *Held(new BACnetPrimitiveCharSTRING("wss://hub.example:4443")),
                      outcome));
    EXPECT_TRUE(Sc().GetChangesPending());
    ASSERT_TRUE(Write(kSc, Property::kScHeartbeatTimeout, *Unsigned(45), outcome));
    ASSERT_TRUE(Write(kSc, Property::kScDirectConnectAcceptEnable, *Held(new BACnetPrimitiveBOOL(true)), outcome));
    EXPECT_EQ(Sc().GetSCPrimaryHubUri(), "wss://hub.example:4443");
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 45);
    EXPECT_TRUE(Sc().GetSCDirectConnectAcceptEnable());
    // Discarding returns to what was in force before the first write.
    ASSERT_TRUE(Sc().DiscardPendingChanges());
    EXPECT_EQ(Sc().GetSCPrimaryHubUri(), "");
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 30);

    struct Case {
        std::uint32_t port;
        std::uint32_t property;
        // The unique_ptr makes the struct movable but not copyable, which is why the loop below
        // has to take each case by reference.
        std::unique_ptr<BACnetAbstractSyntaxType> value;
        std::string outcome;
    };
    // The errors follow the kind of mistake: a number or URI that is not acceptable is out of
    // range, a wrong primitive type is an invalid data type, a Secure Connect property on the IPv4
    // port is unknown, and so is port 42. The last property is not handled by this method, so its
    // outcome stays empty.
    Case cases[] = {
        {kSc, Property::kScHeartbeatTimeout, Unsigned(70000), kOutOfRange},
        {kSc, Property::kScHeartbeatTimeout, Unsigned(2), kOutOfRange},
        {kSc, Property::kScMinimumReconnectTime, Unsigned(601), kOutOfRange},
        {kSc, Property::kMaxBvlcLengthAccepted, Unsigned(1599), kOutOfRange},
        {kSc, Property::kScHeartbeatTimeout, Held(new BACnetPrimitiveBOOL(true)), kInvalidDataType},
        {kSc, Property::kScDirectConnectInitiateEnable, Unsigned(1), kInvalidDataType},
        {kSc, Property::kScFailoverHubUri, Held(new BACnetPrimitiveCharSTRING("http://no")), kOutOfRange},
        {kSc, Property::kScFailoverHubUri, Unsigned(1), kInvalidDataType},
        {kIp, Property::kScHeartbeatTimeout, Unsigned(60), kUnknownProperty},
        {42, Property::kScHeartbeatTimeout, Unsigned(60), kUnknownObject},
        {kSc, Property::kDeviceAddressProxyTimeout, Unsigned(60), ""},
    };
    // A refused write leaves no pending state behind.
    for (const Case& c : cases) {
        EXPECT_FALSE(Write(c.port, c.property, *c.value, outcome)) << c.port << ": " << c.property;
        EXPECT_EQ(outcome, c.outcome) << c.port << ": " << c.property;
        // Meaningful only because the discard above left nothing pending: a refused write that
        // opened the pending state before checking its value would show here.
        EXPECT_FALSE(Sc().GetChangesPending()) << c.port << ": " << c.property;
    }
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 30);
    // Refused while changes are pending, it leaves them as they were.
    ASSERT_TRUE(Write(kSc, Property::kScHeartbeatTimeout, *Unsigned(40), outcome));
    EXPECT_FALSE(Write(kSc, Property::kScConnectWaitTimeout, *Unsigned(4), outcome));
    EXPECT_TRUE(Sc().GetChangesPending());
    EXPECT_EQ(Sc().GetSCHeartbeatTimeout(), 40);
}

// The host does not get the structured value as a whole. It is split into two elements of the
// property, the host part in element 1 and the port in element 2.
TEST_F(NetworkPortWrites, TheBbmdAddressReachesTheHostAsHostAndPort) {
    host_.Hold(kPortType, kIp, Property::kFdBbmdAddress, FakePropertyHost::UInt{0}, 2);
    std::string outcome;
    ASSERT_TRUE(Write(kIp, Property::kFdBbmdAddress, *Held(new BACnetHostNPort("bbmd.example", 47808)), outcome));
    // The name goes out as a string to 418[1], then 47808 as an unsigned to 418[2].
    EXPECT_EQ(host_.CallsStartingWith("Set"),
              (std::vector<std::string>{"SetCharString 56:3 418[1] p0 = \"bbmd.example\"", "SetUInt 56:3 418[2] p0 = 47808"}));
    host_.ClearCalls();
    const std::uint8_t address[] = {10, 0, 0, 1};
    ASSERT_TRUE(Write(kIp, Property::kFdBbmdAddress, *Held(new BACnetHostNPort(address, 4, 47809)), outcome));
    // An address given as four octets is split into two calls just like a name.
    EXPECT_EQ(host_.CallsStartingWith("Set").size(), 2u);

    // Refuses only element 2, the port number, which is enough to fail the write as a whole.
    host_.Refuse(kPortType, kIp, Property::kFdBbmdAddress, BACnetErrorCode::kAbortOther, 2);
    EXPECT_FALSE(Write(kIp, Property::kFdBbmdAddress, *Held(new BACnetHostNPort(address, 4, 1)), outcome));
    EXPECT_EQ(outcome, "abort");
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(Write(kIp, Property::kFdBbmdAddress, *Unsigned(1), outcome));
    // The wrong type counts as not handled, as with the link settings, but here a log line is
    // expected as well.
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(log.Contains("invalid object type"));
}

// Shows that a write arriving through BACnetBusinessLogic ends in the same pending state as a
// direct one: 120 can be read from the port, and the host has seen no Set call.
TEST_F(NetworkPortWrites, AWritePropertyOfASecureConnectSettingWaitsInThePort) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType timeout(new BACnetPrimitiveUINT(120));
    ASSERT_TRUE(BACnetBusinessLogic::SetProperty(&device_, kPortType, kSc, Property::kScConnectWaitTimeout, false, 0,
                                                 0, &timeout, &host_.Callbacks(), &error, false, nullptr, nullptr));
    EXPECT_TRUE(Sc().GetChangesPending());
    EXPECT_EQ(Sc().GetSCConnectWaitTimeout(), 120);
    EXPECT_TRUE(host_.CallsStartingWith("Set").empty());
    BACnetAbstractSyntaxType tooLong(new BACnetPrimitiveUINT(301));
    EXPECT_FALSE(BACnetBusinessLogic::SetProperty(&device_, kPortType, kSc, Property::kScConnectWaitTimeout, false, 0,
                                                  0, &tooLong, &host_.Callbacks(), &error, false, nullptr, nullptr));
    EXPECT_EQ(Outcome(error), kOutOfRange);
    // The refused 301 leaves the pending 120 in place.
    EXPECT_EQ(Sc().GetSCConnectWaitTimeout(), 120);
}

// The Out_Of_Service the stack keeps for a BACnet/SC port is the one in
// force, and what a read answers, whatever a host without a writer for it
// reads.
TEST_F(NetworkPortWrites, AReadAnswersTheOutOfServiceInForce) {
    const std::uint32_t port = BACnetDBDevice::MakeObjectIdentifier(kPortType, kSc);
    ASSERT_TRUE(device_.SetPropertyWritable(port, Property::kOutOfService, true));
    // The host holds false throughout and loses its writer for booleans, so a true read back in
    // the first round can only come from the value the stack keeps.
    host_.Hold(kPortType, kSc, Property::kOutOfService, false);
    host_.Callbacks().CallbackSetPropertyBool = nullptr;
    for (const bool outOfService : {true, false}) {
        // Names the round in failure messages, as the checks are the same for both values.
        SCOPED_TRACE(outOfService);
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value(new BACnetPrimitiveBOOL(outOfService));
        ASSERT_TRUE(BACnetBusinessLogic::SetProperty(&device_, kPortType, kSc, Property::kOutOfService, false, 0, 0,
                                                     &value, &host_.Callbacks(), &error, false, nullptr, nullptr));
        EXPECT_EQ(device_.IsAnySCNetworkPortOutOfService(), outOfService);
        // Starts as the opposite of the expected value, so the comparison fails if the read leaves
        // it untouched.
        bool read = !outOfService;
        ASSERT_TRUE(
            BACnetBusinessLogic::GetPropertyBool(&host_.Callbacks(), &device_, port, Property::kOutOfService, &read));
        EXPECT_EQ(read, outOfService);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
