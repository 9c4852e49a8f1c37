/*
 * Checks which received packets a device still takes while its communication is disabled, and when
 * the ban ends. Each row's packet is decoded once and then put to AllowsReceive again and again
 * while the device's control state and the clock change around it. The clock is a variable that
 * the stack reads through its system time callback, so a test sets the time by assignment.
 */
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetPacket.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

// At namespace scope because the callback is a plain function without a context argument. The
// value carries over from row to row: the second row starts at 1001, not 0.
std::uint64_t now = 0;
std::uint64_t Now() {
    return now;
}

void Receive(BACnetPacket& packet, const std::string& hex) {
    const ZyrTest::Octets octets = ZyrTest::FromHex(hex);
    BACnetStackErrorContainer error;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    // The whole text must be consumed, so a row with a bad frame fails here instead of passing as
    // a packet the gate refused.
    EXPECT_EQ(packet.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size());
}

// While communication is disabled a device takes only the two requests that
// control it; disabled initiation does not stop it listening.
TEST(BACnetDeviceCommunicationGate, LetsOnlyControlRequestsReachADisabledDevice) {
    const struct {
        const char* what;
        const char* hex;
        // The expected verdict under kDisable only; in the other states the packet passes whatever
        // this says. The Simple-ACK row shows that answers are held back as well as requests.
        bool whileDisabled;
    } cases[] = {
        {"ReadProperty", "01 04 00 05 07 0C 0C 00 00 00 01 19 55", false},
        {"DeviceCommunicationControl", "01 04 00 05 07 11 19 00", true},
        {"ReinitializeDevice", "01 04 00 05 07 14 09 01", true},
        {"WriteProperty", "01 04 00 05 07 0F 0C 00 00 00 01 19 55 3E 44 00 00 00 00 3F", false},
        {"Who-Is", "01 00 10 08", false},
        {"Simple-ACK", "01 00 20 07 0F", false},
    };
    BACnetStackCallbackTable callbacks;
    callbacks.CallbackGetSystemTime = Now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        Receive(packet, c.hex);
        // A new device for each row, so that no control state is left from the row before.
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        EXPECT_TRUE(BACnetDeviceCommunicationGate::AllowsReceive(&device, &callbacks, packet));
        device.SetDeviceCommunicationControl(BACnetEnableDisable::kDisableInitiation, 0);
        EXPECT_TRUE(BACnetDeviceCommunicationGate::AllowsReceive(&device, &callbacks, packet));
        // An end time of 0 means no end: from the second row on the clock already stands at 1001,
        // and the ban still has to hold.
        device.SetDeviceCommunicationControl(BACnetEnableDisable::kDisable, 0);
        EXPECT_EQ(BACnetDeviceCommunicationGate::AllowsReceive(&device, &callbacks, packet), c.whileDisabled);

        // Once the end time has come the device takes everything again.
        now = 1000;
        // One tick before the end, 1000 against 1001, the ban is in force. At equality it is over,
        // so the end time itself no longer belongs to it.
        device.SetDeviceCommunicationControl(BACnetEnableDisable::kDisable, 1001);
        EXPECT_EQ(BACnetDeviceCommunicationGate::AllowsReceive(&device, &callbacks, packet), c.whileDisabled);
        now = 1001;
        EXPECT_TRUE(BACnetDeviceCommunicationGate::AllowsReceive(&device, &callbacks, packet));
        // AllowsReceive does more than answer: finding the end time reached, it also switches the
        // device back to enabled. This check therefore has to come after the call.
        EXPECT_FALSE(device.IsDeviceCommunicationDisabled());
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
