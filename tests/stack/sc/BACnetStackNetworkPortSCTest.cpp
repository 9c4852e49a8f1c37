/*
 * Exercises the stored configuration and status of a BACnet/SC network port without a running
 * stack. Values go in through the typed setters and mostly come back through
 * GetNetworkPortProperty, encoded and compared as hex text, so storage and wire form are checked
 * together. The tests cover defaults, setter limits, URI lists, certificate files with the health
 * derived from them, and the hub connection list. Configuration changes follow a fixed order:
 * BeginPendingChanges records a restore point, setters change the stored values, then
 * ApplyPendingChanges keeps them or DiscardPendingChanges brings the old ones back.
 */
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/sc/BACnetSCStatusMembers.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;

// The octets a read appends, "refused" when it answers false.
std::string Read(const BACnetStackNetworkPortSC& port, std::uint32_t property, bool useArrayIndex = false,
                 std::uint32_t arrayIndex = 0, BACnetStackErrorContainer* error = nullptr) {
    BACnetAbstractSyntaxType value;
    // A read can succeed and still append no octets, as for an empty list, so a failure needs its
    // own word to stay distinguishable.
    if (!port.GetNetworkPortProperty(property, useArrayIndex, arrayIndex, error, &value)) {
        return "refused";
    }
    // 512 octets leave ample room: the longest read in these tests is two connection entries, 2 *
    // 59 = 118 octets.
    std::array<std::uint8_t, 512> octets{};
    BACnetStackErrorContainer encodeError;
    const std::uint16_t length = value.Encode(octets.data(), octets.size(), &encodeError);
    EXPECT_TRUE(value.IsValid());
    return ZyrTest::Hex(octets.data(), length);
}

// A CharacterString of character set 0 behind its tag `tag` (with the length).
std::string Text(const std::string& tag, const std::string& text) {
    std::string octets = tag;
    octets += " 00";
    // Adding the separator only when characters follow avoids a trailing space, which would fail
    // the exact string comparison.
    if (!text.empty()) {
        octets += ' ';
        octets += ZyrTest::Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    return octets;
}

// Current_Health names `property` as invalid configuration, with `details`.
void ExpectUnhealthy(const BACnetStackNetworkPortSC& port, std::uint32_t property, const std::string& details) {
    // Looks at the health record itself, not its encoding, so a mismatch shows which part differs.
    // The checks do not stop at the first failure.
    const BACnetHealth& health = port.GetCurrentHealth();
    EXPECT_EQ(health.GetResult().GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(health.GetResult().GetErrorCode(), BACnetErrorCode::kInvalidConfigurationData);
    EXPECT_TRUE(health.HasProperty());
    EXPECT_EQ(health.GetProperty(), property);
    EXPECT_EQ(health.GetDetails(), details);
}

// On the wire the object type sits above a 22-bit instance. File is type 10, so File(1) is 10 *
// 2^22 + 1 = 0x02800001 and reads as "C4 02 80 00 01".
BACnetPrimitiveObjectIdentifier File(std::uint32_t instance) {
    return BACnetPrimitiveObjectIdentifier(BACnetObjectType::kFile, instance);
}

// 1 January 1970 00:00:00.00 as the reset time stamp of a health record.
const std::string kEpoch = "0E A4 46 01 01 04 B4 00 00 00 00 0F";
// Must stay below kEpoch: namespace-scope strings in one source file are initialized in order of
// definition, and this one copies the other. The part added here is the error class and error code
// between the opening and closing tag 1.
const std::string kHealthy = kEpoch + " 1E 91 04 91 54 1F";

TEST(BACnetStackNetworkPortSC, AFreshPortReadsItsDefaults) {
    const BACnetStackNetworkPortSC port(BACnetProtocolLevel::kBacnetApplication, 0, 0, 4194303);
    // Expected octets start with the application tag, whose low digit is the length. "22 02 58" is
    // an Unsigned in two octets, 0x0258 = 600; "21 1E" is one octet, 30. The c_str() pointer in
    // the table stays usable because kHealthy outlives the test.
    struct Case {
        std::uint32_t property;
        const char* octets;
    } cases[] = {
        {Property::kChangesPending, "10"},
        {Property::kMaxBvlcLengthAccepted, "22 18 00"},
        {Property::kMaxNpduLengthAccepted, "22 05 D9"},
        {Property::kScMinimumReconnectTime, "21 0A"},
        {Property::kScMaximumReconnectTime, "22 02 58"},
        {Property::kScConnectWaitTimeout, "21 0A"},
        {Property::kScDisconnectWaitTimeout, "21 0A"},
        {Property::kScHeartbeatTimeout, "21 1E"},
        {Property::kDeviceAddressProxyEnable, "10"},
        {Property::kDeviceAddressProxyTimeout, "22 01 2C"},
        {Property::kScHubFunctionEnable, "10"},
        {Property::kScHubFunctionAcceptUris, ""},
        {Property::kScPrimaryHubUri, "71 00"},  // the empty text
        {Property::kScHubConnectorState, "91 00"},
        {Property::kScFailedConnectionRequests, ""},
        {Property::kIssuerCertificateFiles, ""},
        {Property::kCommandValidationResult, kHealthy.c_str()},
        {Property::kNetworkType, "91 0B"},
        // Left to the device: no value of this storage.
        {Property::kDeviceAddressProxyTable, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(Read(port, c.property), c.octets);
    }
    // Without an operational certificate file the port is unhealthy from the start, even though
    // Command_Validation_Result in the table above reads as the healthy record.
    ExpectUnhealthy(port, Property::kOperationalCertificateFile, "Operational_Certificate_File missing File reference");
    // An unset file reference is refused with a specific error, not read as an empty value, so the
    // error container is checked as well as the refusal.
    BACnetStackErrorContainer error;
    EXPECT_EQ(Read(port, Property::kOperationalCertificateFile, false, 0, &error), "refused");
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kValueNotInitialized);
}

TEST(BACnetStackNetworkPortSC, SettersKeepTheirLimits) {
    using Setter = std::function<bool(BACnetStackNetworkPortSC&, std::uint16_t)>;
    // Each row gives the edges of a range: the accepted limits and the nearest values outside
    // them. The std::function type lets a member function pointer and a lambda share one column,
    // with the port as first argument.
    struct Case {
        const char* what;
        Setter set;
        std::vector<std::uint16_t> accepted;
        std::vector<std::uint16_t> refused;
        const char* log;
    } cases[] = {
        {"max BVLC", &BACnetStackNetworkPortSC::SetSCMaxBVLCLengthAccepted, {1600, 65535}, {1599},
         "invalid Max_BVLC_Length_Accepted"},
        {"max NPDU", &BACnetStackNetworkPortSC::SetSCMaxNPDULengthAccepted, {1497, 61327}, {1496, 61328},
         "invalid Max_NPDU_Length_Accepted"},
        {"connect wait", &BACnetStackNetworkPortSC::SetSCConnectWaitTimeout, {5, 300}, {4, 301},
         "invalid SC_Connect_Wait_Timeout"},
        {"disconnect wait", &BACnetStackNetworkPortSC::SetSCDisconnectWaitTimeout, {5, 300}, {4, 301},
         "invalid SC_Disconnect_Wait_Timeout"},
        {"heartbeat", &BACnetStackNetworkPortSC::SetSCHeartbeatTimeout, {3, 300}, {2, 301},
         "invalid SC_Heartbeat_Timeout"},
        {"proxy timeout", &BACnetStackNetworkPortSC::SetDeviceAddressProxyTimeout, {0, 300}, {301},
         "invalid Device_Address_Proxy_Timeout"},
        {"connector state", [](BACnetStackNetworkPortSC& p, std::uint16_t v) {
             // The cast keeps only the low octet, so a table value above 255 would wrap: 256 would
             // arrive as 0 and be accepted. Rows for this setter must stay within one octet.
             return p.SetSCHubConnectorState(static_cast<std::uint8_t>(v));
         },
         {0, 2}, {3}, "invalid BACnet/SC hub connector state"},
        // With the defaults 10 and 600.
        {"minimum reconnect", &BACnetStackNetworkPortSC::SetSCMinimumReconnectTime, {2, 300}, {1, 301},
         "invalid SC_Minimum_Reconnect_Time"},
        {"maximum reconnect", &BACnetStackNetworkPortSC::SetSCMaximumReconnectTime, {10, 600}, {601},
         "invalid SC_Maximum_Reconnect_Time"},
        {"maximum below the minimum", &BACnetStackNetworkPortSC::SetSCMaximumReconnectTime, {}, {5},
         "SC_Maximum_Reconnect_Time cannot be less than SC_Minimum_Reconnect_Time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::uint16_t value : c.accepted) {
            // A new port for each value keeps the rows independent. The two reconnect times limit
            // each other, so a value left over from an earlier step could change the outcome of
            // the next.
            BACnetStackNetworkPortSC port;
            EXPECT_TRUE(c.set(port, value)) << value;
        }
        for (const std::uint16_t value : c.refused) {
            BACnetStackNetworkPortSC port;
            // The revision is taken before the call to show that a refused value does not count as
            // a settings change.
            const std::uint64_t revision = port.GetSettingsRevision();
            // Created inside the loop so that a line logged for an earlier value cannot satisfy
            // the check for this one.
            ZyrTest::StackLogCapture log;
            EXPECT_FALSE(c.set(port, value)) << value;
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
            EXPECT_EQ(port.GetSettingsRevision(), revision);
        }
    }
    BACnetStackNetworkPortSC port;
    // The minimum has to go down first: against its default of 10 a maximum of 2 would be refused.
    // Equal times are allowed, so 2 and 2 is accepted.
    ASSERT_TRUE(port.SetSCMinimumReconnectTime(2));
    ASSERT_TRUE(port.SetSCMaximumReconnectTime(2));
    ZyrTest::StackLogCapture log;
    // 3 lies within the minimum's own range of 2 to 300 and fails only against the maximum of 2,
    // hence the different log text. The stored 2 must survive.
    EXPECT_FALSE(port.SetSCMinimumReconnectTime(3));
    EXPECT_TRUE(log.Contains("SC_Minimum_Reconnect_Time cannot be greater than SC_Maximum_Reconnect_Time"));
    EXPECT_EQ(port.GetSCMinimumReconnectTime(), 2);
}

TEST(BACnetStackNetworkPortSC, UrisAndTheirLists) {
    BACnetStackNetworkPortSC port;
    EXPECT_TRUE(port.SetSCPrimaryHubUri(""));
    // The scheme is matched without regard to case, but the text is kept as written, as the read
    // back below shows.
    EXPECT_TRUE(port.SetSCPrimaryHubUri("WSS://hub.example"));
    EXPECT_TRUE(port.SetSCFailoverHubUri("wss://failover.example"));
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(port.SetSCPrimaryHubUri("ws://hub.example"));
        EXPECT_FALSE(port.SetSCFailoverHubUri("wss:/"));
        // One bad entry refuses the whole list, even when the entry before it is acceptable.
        EXPECT_FALSE(port.SetSCHubFunctionAcceptUris({"wss://a", "http://b"}));
        EXPECT_FALSE(port.SetSCDirectConnectAcceptUris({"x"}));
        EXPECT_TRUE(log.Contains("invalid SC_Primary_Hub_URI"));
        EXPECT_TRUE(log.Contains("invalid SC_Failover_Hub_URI"));
        EXPECT_TRUE(log.Contains("invalid SC_Hub_Function_Accept_URIs entry"));
        EXPECT_TRUE(log.Contains("invalid SC_Direct_Connect_Accept_URIs entry"));
    }
    EXPECT_EQ(port.GetSCPrimaryHubUri(), "WSS://hub.example");
    EXPECT_EQ(Read(port, Property::kScFailoverHubUri), Text("75 17", "wss://failover.example"));
    // An empty entry is allowed and still counts as an element, so the count is 2 and index 2
    // reads the empty text.
    ASSERT_TRUE(port.SetSCHubFunctionAcceptUris({"wss://a", ""}));
    // Without an index every element, index 0 the count, index N element N.
    EXPECT_EQ(Read(port, Property::kScHubFunctionAcceptUris), Text("75 08", "wss://a") + " " + Text("71", ""));
    EXPECT_EQ(Read(port, Property::kScHubFunctionAcceptUris, true, 0), "21 02");
    EXPECT_EQ(Read(port, Property::kScHubFunctionAcceptUris, true, 2), "71 00");
    BACnetStackErrorContainer error;
    // Index 3 is one past the last element. It must give an array index error, not an empty read.
    EXPECT_EQ(Read(port, Property::kScHubFunctionAcceptUris, true, 3, &error), "refused");
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
}

TEST(BACnetStackNetworkPortSC, IssuerFilesAndCurrentHealth) {
    BACnetStackNetworkPortSC port;
    {
        ZyrTest::StackLogCapture log;
        // The array holds at most two files, so three are refused as a whole and nothing is
        // stored, not even the first two.
        EXPECT_FALSE(port.SetIssuerCertificateFiles({File(1), File(2), File(3)}));
        EXPECT_TRUE(log.Contains("Issuer_Certificate_Files is a BACnetARRAY[2] and cannot hold more than 2 entries"));
    }
    EXPECT_TRUE(port.GetIssuerCertificateFiles().empty());

    // The host binds its files: in force at once, nothing pending.
    ASSERT_TRUE(port.SetCertificateFilesInForce(true, File(1), true, File(2), {File(3), File(4)}));
    EXPECT_FALSE(port.GetChangesPending());
    EXPECT_FALSE(port.HasCertificateFileChanges());
    EXPECT_EQ(Read(port, Property::kCurrentHealth), kHealthy);
    EXPECT_EQ(Read(port, Property::kOperationalCertificateFile), "C4 02 80 00 01");
    EXPECT_EQ(Read(port, Property::kIssuerCertificateFiles, true, 0), "21 02");
    EXPECT_EQ(Read(port, Property::kIssuerCertificateFiles, true, 2), "C4 02 80 00 04");
    BACnetStackErrorContainer error;
    EXPECT_EQ(Read(port, Property::kIssuerCertificateFiles, true, 3, &error), "refused");
    EXPECT_EQ(error.GetCode(), BACnetErrorCode::kInvalidArrayIndex);
    // File 2 is neither the operational nor an issuer file, yet the port still reports it as
    // referenced.
    EXPECT_TRUE(port.IsFileObjectReferenced(2, true, false));
    EXPECT_FALSE(port.IsFileObjectReferenced(5, true, true));

    // One issuer less, pending: health follows what is in force until activation.
    ASSERT_TRUE(port.BeginPendingChanges());
    // The setter enforces only the upper limit of two, so a single issuer is stored; the need for
    // exactly two shows up later, in the health.
    ASSERT_TRUE(port.SetIssuerCertificateFiles({File(3)}));
    EXPECT_TRUE(port.HasCertificateFileChanges());
    EXPECT_EQ(Read(port, Property::kCurrentHealth), kHealthy);
    // File 4 has left the stored list but is still in force. The last flag includes the files in
    // force and finds it; the middle flag covers the stored values and does not.
    EXPECT_TRUE(port.IsFileObjectReferenced(4, false, true));
    EXPECT_FALSE(port.IsFileObjectReferenced(4, true, false));
    ASSERT_TRUE(port.ApplyPendingChanges());
    EXPECT_FALSE(port.GetChangesPending());
    // Activation puts the one-entry list in force, and only now is the health worked out from it.
    ExpectUnhealthy(port, Property::kIssuerCertificateFiles, "Issuer_Certificate_Files needs exactly two File objects");
}

TEST(BACnetStackNetworkPortSC, PendingChangesAreDiscardedOrActivated) {
    BACnetStackNetworkPortSC port;
    ASSERT_TRUE(port.BeginPendingChanges());
    ASSERT_TRUE(port.SetSCPrimaryHubUri("wss://new.example"));
    ASSERT_TRUE(port.BeginPendingChanges());  // a second write keeps the restore point
    ASSERT_TRUE(port.SetSCHeartbeatTimeout(60));
    ASSERT_TRUE(port.SetSCDirectConnectAcceptEnable(true));
    // While changes are pending, reads already return the new values: 0x3C is 60.
    EXPECT_EQ(Read(port, Property::kChangesPending), "11");
    EXPECT_EQ(Read(port, Property::kScHeartbeatTimeout), "21 3C");
    ASSERT_TRUE(port.DiscardPendingChanges());
    EXPECT_EQ(Read(port, Property::kChangesPending), "10");
    // The URI was written before the second BeginPendingChanges, so its return to empty proves
    // that the first restore point was used.
    EXPECT_EQ(port.GetSCPrimaryHubUri(), "");
    EXPECT_EQ(port.GetSCHeartbeatTimeout(), 30);
    EXPECT_FALSE(port.GetSCDirectConnectAcceptEnable());

    ASSERT_TRUE(port.BeginPendingChanges());
    ASSERT_TRUE(port.SetSCDirectConnectAcceptEnable(true));
    ASSERT_TRUE(port.ApplyPendingChanges());
    // Reading the note also clears it, so one activation is reported once and the second call
    // answers false.
    EXPECT_TRUE(port.ConsumeDirectConnectEnableChanged());
    EXPECT_FALSE(port.ConsumeDirectConnectEnableChanged());
    // An activation that leaves the enables as they are notes nothing.
    ASSERT_TRUE(port.BeginPendingChanges());
    ASSERT_TRUE(port.SetSCHeartbeatTimeout(60));
    ASSERT_TRUE(port.ApplyPendingChanges());
    EXPECT_FALSE(port.ConsumeDirectConnectEnableChanged());
    // Nothing is pending here, so discarding succeeds without effect. The heartbeat stays at 60
    // because activation made it the settled value.
    ASSERT_TRUE(port.DiscardPendingChanges());
    EXPECT_EQ(port.GetSCHeartbeatTimeout(), 60);

    // The restart request is a one-time flag too: the first consume returns true and clears it.
    port.RequestRestart();
    EXPECT_TRUE(port.ConsumeRestartRequest());
    EXPECT_FALSE(port.ConsumeRestartRequest());
}

TEST(BACnetStackNetworkPortSC, StatusListsAreReadInOrder) {
    BACnetStackNetworkPortSC port;
    // The entries differ only in the last VMAC octet, which identifies them in the removals and
    // order checks below.
    const auto connection = [](std::uint8_t last) {
        BACnetSCHubFunctionConnection entry;
        const std::uint8_t vmac[6] = {1, 2, 3, 4, 5, last};
        const std::uint8_t uuid[16] = {};
        entry.SetConnectionState(1);
        entry.SetConnectTimestamp(BACnetDateTime(0, 0));
        entry.SetDisconnectTimestamp(BACnetSCStatusMembers::UnspecifiedDateTime());
        entry.SetPeerAddress(BACnetHostNPort(std::uint16_t{0}));
        entry.SetPeerVmac(vmac, 6);
        entry.SetPeerUuid(uuid, 16);
        entry.SetValid(true);
        return entry;
    };
    ASSERT_TRUE(port.SetSCHubFunctionConnectionStatus({connection(1)}));
    // Appending 2, 3 and 4 behind the initial entry gives the order 1, 2, 3, 4.
    for (std::uint8_t last = 2; last <= 4; ++last) {
        ASSERT_TRUE(port.AppendSCHubFunctionConnection(connection(last)));
    }
    // Departures from the front and the middle leave the others in order.
    for (const std::uint8_t last : {std::uint8_t{1}, std::uint8_t{3}}) {
        const std::uint8_t vmac[6] = {1, 2, 3, 4, 5, last};
        ASSERT_TRUE(port.RemoveSCHubFunctionConnection(vmac, 6));
        // Entries are found by VMAC, so a second removal of the same address finds nothing and
        // answers false.
        EXPECT_FALSE(port.RemoveSCHubFunctionConnection(vmac, 6));
    }
    // Asserted, so that a wrong count ends the test before entries 0 and 1 are accessed.
    ASSERT_EQ(port.GetSCHubFunctionConnectionCount(), 2u);
    EXPECT_EQ(port.GetSCHubFunctionConnection(0).GetPeerVmac().GetValue()[5], 2);
    EXPECT_EQ(port.GetSCHubFunctionConnection(1).GetPeerVmac().GetValue()[5], 4);
    // Two entries of 59 octets each.
    EXPECT_EQ(ZyrTest::FromHex(Read(port, Property::kScHubFunctionConnectionStatus)).size(), 2 * 59u);
}

}  // namespace
}  // namespace ZyrBACnetStack
