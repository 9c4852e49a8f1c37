/*
 * Exercises the access control objects of one device through the stack's property paths, its loop
 * and its COV notifications. The fixture joins a fake property host, which holds values such as
 * Out_Of_Service, with a clock that moves only when a test calls Pass, which also runs the device
 * loop once. Writes come back as "ok" or an error text and reads as encoded hex, so a case is a
 * comparison of strings. Sent frames are collected without their BVLL header for the notification
 * test.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/objects/BACnetAccessControlObjects.h"
#include "stack/objects/BACnetStackAccessCredential.h"
#include "stack/objects/BACnetStackAccessZone.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The access credential, user, rights, zone and credential data input
// objects of a device: their states, their reads and writes through the
// stack's property paths, and a credential's validity kept by the device
// loop on a clock the test moves.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kDevice = 5;
// 2026-12-27 10:00:00 UTC.
constexpr std::uint64_t kStart = 1798365600;

// Type above 22 instance bits: Access Credential 1, type 32, is 0x08000001.
std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

// The host's clocks, and the frames the device sends (NPDU and APDU).
struct Host {
    // The one source of time. Both clocks below derive from it, so they cannot drift apart.
    static inline std::uint64_t milliseconds = 0;
    static inline std::vector<std::string> sent;
    // Whole seconds, rounded down: 9999 ms still reads as kStart + 9.
    static std::uint64_t Seconds() { return kStart + milliseconds / 1000; }
    static std::uint64_t Milliseconds() { return milliseconds; }
    // Reports the full length, so a send succeeds. A message with nothing after the header is kept
    // as an empty string, so it still counts as sent.
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        // The BVLL header is one octet of type, one of function and two of length.
        constexpr std::uint16_t kBvll = 4;
        sent.push_back(length > kBvll ? Hex(message + kBvll, length - kBvll) : std::string());
        return length;
    }
};

class DeviceAccessControl : public testing::Test {
protected:
    void SetUp() override {
        Host::milliseconds = 0;
        Host::sent.clear();
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        // These three replace entries of the table just copied from the fake host, so they have to
        // come after the copy, which would overwrite them.
        callbacks->CallbackGetSystemTime = &Host::Seconds;
        callbacks->CallbackGetSystemTimeMilliseconds = &Host::Milliseconds;
        callbacks->CallbackSendMessageForPort = &Host::Send;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        for (const std::uint32_t type :
             {ObjectType::kAccessCredential, ObjectType::kAccessRights, ObjectType::kAccessZone,
              ObjectType::kCredentialDataInput, ObjectType::kAccessUser}) {
            ASSERT_TRUE(Device()->AddObject(Id(static_cast<std::uint16_t>(type), 1)));
        }
        // In service, the zone refuses writes to its count and applies adjustments to it. The data
        // input is out of service so that the tests can write its Present_Value.
        host_.Hold(ObjectType::kAccessZone, 1, Property::kOutOfService, false);
        host_.Hold(ObjectType::kCredentialDataInput, 1, Property::kOutOfService, true);
        // Runs the loop once at kStart without moving the clock, so a test begins with a device
        // that has already had a pass.
        Pass(0);
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackCallbackTable* Callbacks() { return stack_.GetCallbacks(); }

    // The clock jumps first and the loop then runs a single time, however long the step. What
    // should happen at a moment in between is seen only at the end of it.
    void Pass(std::uint64_t milliseconds) {
        Host::milliseconds += milliseconds;
        Device()->Loop(Host::Seconds(), Callbacks(), nullptr, nullptr);
    }

    // A write through the stack's write path: "ok" or the refusal.
    std::string Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                      BACnetAbstractSyntaxType& value) {
        // Writes without an array index at priority 16. An abort has no error class, so it is
        // reported with its code alone; other refusals read "class/code", for example "2/37".
        BACnetStackErrorContainer error;
        if (BACnetBusinessLogic::SetProperty(Device(), type, instance, property, false, 0, 16, &value, Callbacks(),
                                             &error, false, nullptr, nullptr)) {
            return "ok";
        }
        if (error.GetKind() == BACnetStackErrorContainer::kAbort) {
            return "abort " + std::to_string(error.GetCode());
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    // Wraps a single new element for the write. Lists with more than one element are built by the
    // caller and go to the overload above.
    std::string Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, BACnetObjectBase* written) {
        BACnetAbstractSyntaxType value(written);
        return Write(type, instance, property, value);
    }
    // A read through the stack's read path, as the encoded value.
    std::string Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useIndex = false,
                     std::uint32_t index = 0) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        // The "error " prefix keeps a refusal apart from encoded octets. An empty list gives an
        // empty string, which is a successful read.
        if (!BACnetBusinessLogic::GetProperty(Device(), type, instance, property, useIndex, index, Callbacks(), &error,
                                              &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }
    std::string ReadCredential(std::uint32_t property) { return Read(ObjectType::kAccessCredential, 1, property); }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(DeviceAccessControl, AddedObjectsHaveTheirStateUntilTheyGo) {
    EXPECT_NE(BACnetAccessControlObjects::GetCredential(*Device(), 1), nullptr);
    EXPECT_NE(BACnetAccessControlObjects::GetRights(*Device(), 1), nullptr);
    EXPECT_NE(BACnetAccessControlObjects::GetZone(*Device(), 1), nullptr);
    EXPECT_NE(BACnetAccessControlObjects::GetCredentialDataInput(*Device(), 1), nullptr);
    // The Access User's state comes with its first use.
    EXPECT_EQ(Device()->GetObjectState(Id(ObjectType::kAccessUser, 1)), nullptr);
    // The starting values: rights enabled, occupancy state 0 (normal), and an update time in its
    // sequence number form (context tag 1) at 0.
    EXPECT_EQ(Read(ObjectType::kAccessRights, 1, Property::kEnable), "11");
    EXPECT_EQ(Read(ObjectType::kAccessZone, 1, Property::kOccupancyState), "91 00");
    EXPECT_EQ(Read(ObjectType::kCredentialDataInput, 1, Property::kUpdateTime), "19 00");
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kAccessCredential, 1)));
    EXPECT_EQ(BACnetAccessControlObjects::GetCredential(*Device(), 1), nullptr);
    // The pointer is taken before the reset, so the checks after it do not depend on finding the
    // device by its instance again.
    BACnetDBDevice* device = Device();
    device->Reset();
    EXPECT_EQ(BACnetAccessControlObjects::GetZone(*device, 1), nullptr);
    EXPECT_EQ(BACnetAccessControlObjects::GetCredentialDataInput(*device, 1), nullptr);
}

// The loop keeps the disable reasons: not yet active until Activation_Time,
// active until Expiration_Time has passed, then expired, each change in the
// pass in which it happens and no pass stepping the credential otherwise.
TEST_F(DeviceAccessControl, CredentialValidityFollowsTheClock) {
    const std::uint32_t id = Id(ObjectType::kAccessCredential, 1);
    BACnetStackAccessCredential* credential = BACnetAccessControlObjects::GetCredential(*Device(), 1);
    ASSERT_NE(credential, nullptr);
    // Active from 10 s and up to 30 s after the start. The times go straight into the state and
    // not through a property write, so the state is marked due by hand for the next pass to look
    // at it.
    credential->SetActivationTime(BACnetDateTime(static_cast<std::time_t>(kStart + 10), 0));
    credential->SetExpirationTime(BACnetDateTime(static_cast<std::time_t>(kStart + 30), 0));
    Device()->SetObjectStateDueNow(id);
    Pass(1);
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "91 03");
    EXPECT_EQ(ReadCredential(Property::kCredentialStatus), "91 00");
    // 1 + 8999 ms is 9 s after the start, one second short of activation.
    Pass(8999);
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "91 03");
    // At exactly 10 s the credential is active, so Activation_Time itself counts as valid. The
    // reason list is empty and the status turns from 0 to 1.
    Pass(1000);
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "");
    EXPECT_EQ(ReadCredential(Property::kCredentialStatus), "91 01");
    // Expired once its Expiration_Time lies in the past.
    Pass(20000);
    // At exactly 30 s the credential is still valid; the pass at 31 s is the first one past
    // Expiration_Time.
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "");
    Pass(1000);
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "91 04");
    // Once expired, no later moment can change the credential, so the loop has nothing to wait
    // for.
    EXPECT_FALSE(Device()->GetObjectStateDueTime(id).has_value());

    // A credential whose next change lies days ahead is looked at a day
    // before it, then once a minute.
    credential->SetExpirationTime(BACnetDateTime(static_cast<std::time_t>(kStart + 3 * 86400), 0));
    Device()->SetObjectStateDueNow(id);
    Pass(1000);
    EXPECT_EQ(ReadCredential(Property::kReasonForDisable), "");
    const std::uint64_t clock = Device()->GetLoopClockMilliseconds();
    ASSERT_TRUE(Device()->GetObjectStateDueTime(id).has_value());
    // The clock stands at 32 s. The change comes one second after Expiration_Time, at 3 * 86400 +
    // 1, and a day before that is 2 * 86400 + 1. Less the 32 s already passed, this leaves 2 *
    // 86400 - 31 s.
    EXPECT_EQ(*Device()->GetObjectStateDueTime(id) - clock, (2 * 86400 - 31) * 1000);
    Pass((2 * 86400 - 31) * 1000);
    // Now exactly a day before the change, so the wait falls to one minute.
    EXPECT_EQ(*Device()->GetObjectStateDueTime(id) - Device()->GetLoopClockMilliseconds(), 60000U);
}

TEST_F(DeviceAccessControl, AccessUserIsMadeOnFirstUse) {
    // This read is what creates the state that the next line finds.
    EXPECT_EQ(Read(ObjectType::kAccessUser, 1, Property::kMembers), "");
    EXPECT_NE(Device()->GetObjectState(Id(ObjectType::kAccessUser, 1)), nullptr);
    // Its lists are lists, not arrays, to a client.
    EXPECT_EQ(Read(ObjectType::kAccessUser, 1, Property::kMembers, true, 0), "error 2/50");

    // A list write makes the state as well, and is checked element by
    // element first.
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kAccessUser, 2)));
    // The first element is a user, as Members requires, and the second a credential. The refusal
    // must therefore name element[1], counted from 0.
    BACnetAbstractSyntaxType members(new BACnetDeviceObjectReference(false, 0, ObjectType::kAccessUser, 1));
    members.InsertObjectAndTakeOwnership(new BACnetDeviceObjectReference(false, 0, ObjectType::kAccessCredential, 1));
    std::string result;
    const std::string log =
        CaptureStackLog([&] { result = Write(ObjectType::kAccessUser, 2, Property::kMembers, members); });
    EXPECT_EQ(result, "2/37");
    EXPECT_NE(log.find("accessUser 2 property=[members] element[1] references objectType=[accessCredential], "
                       "expected=[accessUser]"),
              std::string::npos);
    // The check comes before the state is made, so a refused write leaves no empty state behind.
    EXPECT_EQ(Device()->GetObjectState(Id(ObjectType::kAccessUser, 2)), nullptr);
    BACnetAbstractSyntaxType credentials(new BACnetDeviceObjectReference(false, 0, ObjectType::kAccessCredential, 1));
    EXPECT_EQ(Write(ObjectType::kAccessUser, 2, Property::kCredentials, credentials), "ok");
    // Context tag 1 with four octets, the credential's identifier. No device identifier precedes
    // it because the reference was built without one.
    EXPECT_EQ(Read(ObjectType::kAccessUser, 2, Property::kCredentials), "1C 08 00 00 01");
    EXPECT_EQ(Read(ObjectType::kAccessUser, 2, Property::kMemberOf), "");
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kAccessUser, 2)));
    EXPECT_EQ(Device()->GetObjectState(Id(ObjectType::kAccessUser, 2)), nullptr);
}

TEST_F(DeviceAccessControl, WritesEachTypeTakesAndRefuses) {
    const std::uint8_t octets[] = {0xAB};
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint32_t property;
        // A function and not a value, because a write needs a new object of its own.
        std::function<BACnetObjectBase*()> value;
        std::string result;
        // The property read back may differ from the one written, to show a side effect:
        // Credential_Disable is seen in Reason_For_Disable.
        std::uint32_t readProperty;
        std::string read;
    };
    // The rows share one device and build on each other, so their order matters. The refused
    // disable value 4 reads back the 2 of the row before. The zone goes from 0 to 5, and -9 then
    // stops at 0 instead of wrapping. The refused unsigned adjustment leaves Adjust_Value at -9
    // (31 F7), and the last row still reads the factor AB taken just before it.
    const std::vector<Case> cases = {
        {"credential disabled by hand", ObjectType::kAccessCredential, Property::kCredentialDisable,
         [] { return new BACnetPrimitiveENUM(2); }, "ok", Property::kReasonForDisable, "91 09"},
        {"credential disable out of range", ObjectType::kAccessCredential, Property::kCredentialDisable,
         [] { return new BACnetPrimitiveENUM(4); }, "2/37", Property::kCredentialDisable, "91 02"},
        {"credential status", ObjectType::kAccessCredential, Property::kCredentialStatus,
         [] { return new BACnetPrimitiveENUM(1); }, "2/40", Property::kCredentialStatus, "91 00"},
        {"zone adjusted", ObjectType::kAccessZone, Property::kAdjustValue, [] { return new BACnetPrimitiveINT(5); },
         "ok", Property::kOccupancyCount, "21 05"},
        {"zone adjusted down past 0", ObjectType::kAccessZone, Property::kAdjustValue,
         [] { return new BACnetPrimitiveINT(-9); }, "ok", Property::kOccupancyCount, "21 00"},
        {"zone adjusted by an unsigned", ObjectType::kAccessZone, Property::kAdjustValue,
         [] { return new BACnetPrimitiveUINT(5); }, "2/9", Property::kAdjustValue, "31 F7"},
        {"zone count while in service", ObjectType::kAccessZone, Property::kOccupancyCount,
         [] { return new BACnetPrimitiveUINT(5); }, "2/40", Property::kOccupancyCount, "21 00"},
        {"rights enable", ObjectType::kAccessRights, Property::kEnable, [] { return new BACnetPrimitiveBOOL(false); },
         "2/40", Property::kEnable, "11"},
        {"factor taken", ObjectType::kCredentialDataInput, Property::kPresentValue,
         [&] { return new BACnetAuthenticationFactor(1, 0, octets, sizeof octets); }, "ok", Property::kUpdateTime,
         "19 01"},
        {"factor of another type", ObjectType::kCredentialDataInput, Property::kPresentValue,
         [] { return new BACnetPrimitiveUINT(1); }, "2/9", Property::kPresentValue, "09 01 19 00 29 AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.type, 1, c.property, c.value()), c.result);
        // Read after refusals too, which shows that a refused write left the earlier value in
        // place.
        EXPECT_EQ(Read(c.type, 1, c.readProperty), c.read);
    }
}

// Occupancy_Count is written only out of service, and then Adjust_Value
// leaves it alone; an adjustment past the count's range is refused.
TEST_F(DeviceAccessControl, ZoneCountAtItsEdges) {
    host_.Hold(ObjectType::kAccessZone, 1, Property::kOutOfService, true);
    // The largest 32-bit count, which encodes in four octets and leaves no room for an upward
    // step.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kOccupancyCount, new BACnetPrimitiveUINT(4294967295U)), "ok");
    // Accepted and stored as Adjust_Value, but the count stays as it is while the zone is out of
    // service.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(7)), "ok");
    EXPECT_EQ(Read(ObjectType::kAccessZone, 1, Property::kOccupancyCount), "24 FF FF FF FF");
    host_.Hold(ObjectType::kAccessZone, 1, Property::kOutOfService, false);
    // Back in service, one more would pass 4294967295. The write is refused whole, so Adjust_Value
    // keeps the earlier 7.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(1)), "2/37");
    EXPECT_EQ(Read(ObjectType::kAccessZone, 1, Property::kAdjustValue), "31 07");
    // INT32_MIN has no positive counterpart in 32 bits, which makes it the edge case for a
    // subtraction. 4294967295 - 2147483648 is 2147483647, or 7F FF FF FF.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(INT32_MIN)), "ok");
    EXPECT_EQ(Read(ObjectType::kAccessZone, 1, Property::kOccupancyCount), "24 7F FF FF FF");

    // A zone without its state.
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kAccessZone, 2)));
    // Frees only the state. The object stays in the device, so the write gets as far as the zone
    // code and fails there with 1/31, unknown object.
    Device()->FreeObjectState(Id(ObjectType::kAccessZone, 2));
    std::string result;
    const std::string log = CaptureStackLog(
        [&] { result = Write(ObjectType::kAccessZone, 2, Property::kAdjustValue, new BACnetPrimitiveINT(1)); });
    EXPECT_EQ(result, "1/31");
    EXPECT_NE(log.find("WriteAccessZoneAdjustValue: accessZone object=[2] does not exist - call AddAccessZoneObject "
                       "first"),
              std::string::npos);
    EXPECT_NE(log.find("accessZone 2 does not exist"), std::string::npos);
}

// A write that moves the zone's count reports Occupancy_Count, and
// Occupancy_State when that changes too: their subscribers hear of it.
TEST_F(DeviceAccessControl, ZoneWritesReportTheOccupancyTheyChange) {
    ASSERT_TRUE(stack_.GetDatabase()->SetServiceEnabled(kDevice, ServiceBit::kSubscribeCovProperty, true));
    const std::uint8_t local[6] = {10, 0, 0, 1, 0xBA, 0xC0};
    ASSERT_NE(stack_.GetDataLinkLayer()->ClaimIpv4DataLinkForNetworkPort(kDevice, 3, local, sizeof local), nullptr);
    BACnetNetworkParameters subscriber;
    const std::uint8_t peer[6] = {10, 0, 0, 5, 0xBA, 0xC0};
    subscriber.SetConnectionString(peer, sizeof peer);
    subscriber.SetNetworkType(BACnetStackNetworkType::kIPv4);
    subscriber.SetNetworkPortInstance(3);
    subscriber.SetBvlcFunction(BACnetNetworkParameters::kOriginalUnicastNpdu);
    // A COV notification carries Status_Flags beside the changed value, so the host has to hold
    // them.
    host_.Hold(ObjectType::kAccessZone, 1, Property::kStatusFlags,
               FakePropertyHost::Bits{{false, false, false, false}});
    BACnetStackAccessZone* zone = BACnetAccessControlObjects::GetZone(*Device(), 1);
    ASSERT_NE(zone, nullptr);
    // An upper limit of 3 lets the adjustments below change the count first on its own and then
    // together with the state.
    zone->SetOccupancyLimits(0, 3);
    // The values the subscriptions start from. They match the zone's present state 0 and count 0,
    // so what is reported later is a real change.
    const BACnetPrimitiveENUM normal(0);
    const BACnetPrimitiveUINT none(0);
    for (const auto& [process, property, value] :
         {std::tuple<std::uint32_t, std::uint32_t, const BACnetObjectBase*>{7, Property::kOccupancyState, &normal},
          {8, Property::kOccupancyCount, &none}}) {
        ASSERT_NE(Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(
                      process, ObjectType::kAccessZone, 1, property, false, 0, nullptr, value, subscriber, true, false,
                      0, false, 0.0F, nullptr),
                  nullptr);
    }
    // Which subscriptions heard of the write: process 7 (state) and 8 (count).
    const auto heard = [] {
        std::string processes;
        // The exchange empties the list, so each call tells only of the frames since the one
        // before.
        for (const std::string& frame : std::exchange(Host::sent, {})) {
            // The process identifier is context tag 0 (09 07), and 1C opens the object identifier
            // after it. Matching both keeps a stray 07 elsewhere in the frame from counting.
            processes += frame.find("09 07 1C") != std::string::npos ? "7" : "";
            processes += frame.find("09 08 1C") != std::string::npos ? "8" : "";
        }
        return processes;
    };
    // The count goes from 0 to 2, below the upper limit, so the state stays normal and only
    // process 8 hears of it.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(2)), "ok");
    EXPECT_EQ(heard(), "8");
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(1)), "ok");
    // The count reaches 3, the upper limit, and the state becomes 3 as well. The string also fixes
    // the order: count first, then state.
    EXPECT_EQ(heard(), "87");
    EXPECT_EQ(Read(ObjectType::kAccessZone, 1, Property::kOccupancyState), "91 03");
    // Refused or changing nothing: nothing to hear.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(INT32_MAX)), "ok");
    // Empties the recorded frames of the accepted write, so the last check sees only the refused
    // one.
    heard();
    // The count is 2147483650 after the first of these writes. A second would make 4294967297, two
    // past the 32-bit range, so it is refused and nobody is notified.
    EXPECT_EQ(Write(ObjectType::kAccessZone, 1, Property::kAdjustValue, new BACnetPrimitiveINT(INT32_MAX)), "2/37");
    EXPECT_EQ(heard(), "");
}

}  // namespace
}  // namespace ZyrBACnetStack
