/*
 * Whole requests go in as hex octets and the frames sent back are compared octet for octet, so
 * decoding, the host's callbacks and the reply are tested together. ServiceHost plays the host:
 * the fixture puts its functions in the callback table, and they note their arguments in one
 * shared list and give simple answers. That list is static and outlives a test, so the fixture
 * empties it before each one. The Who-Is test calls the data link itself, because it has to vary
 * the network parameters that arrive with the request.
 */
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;

// The host's answers to device control and file reads.
struct ServiceHost {
    // The callbacks are static functions with no object to work on, so what they share has to be
    // static too.
    static inline std::string password = "secret";
    static inline std::vector<std::string> calls;

    // Compares exactly `length` octets, so `given` needs no terminating zero; null is turned down
    // before a string is built from it.
    static bool Matches(const char* given, std::uint32_t length) {
        return given != nullptr && std::string(given, length) == password;
    }
    static bool Communication(std::uint32_t, std::uint8_t enableDisable, const char* given, std::uint32_t length, bool,
                              std::uint16_t, std::uint32_t*) {
        calls.push_back("DCC " + std::to_string(enableDisable));
        return Matches(given, length);
    }
    // The call is noted before the password is checked, so a refused request shows in `calls` as
    // well. The error code set here is the one the requester gets.
    static bool Reinitialize(std::uint32_t, std::uint32_t state, const char* given, std::uint32_t length,
                             std::uint32_t* errorCode) {
        calls.push_back("Reinitialize " + std::to_string(state));
        if (!Matches(given, length)) {
            *errorCode = BACnetErrorCode::kPasswordFailure;
            return false;
        }
        return true;
    }
    // Gives one octet, 'A', and end of file whatever `count` asks for, so a reply with 41 in it
    // can only have come from here.
    static bool ReadFile(std::uint32_t, std::uint32_t file, std::int32_t start, std::uint32_t count,
                         std::uint8_t* buffer, std::uint32_t* length, std::uint32_t, bool* endOfFile, std::uint32_t*) {
        calls.push_back("Read " + std::to_string(file) + " " + std::to_string(start) + " " + std::to_string(count));
        buffer[0] = 0x41;
        *length = 1;
        *endOfFile = true;
        return true;
    }
};

class ServicesThroughTheStack : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        ServiceHost::calls.clear();
        callbacks_.CallbackDeviceCommunicationControl = &ServiceHost::Communication;
        callbacks_.CallbackReinitializeDevice = &ServiceHost::Reinitialize;
        callbacks_.CallbackReadFile = &ServiceHost::ReadFile;
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, BACnetConfirmedServiceChoice::kAtomicReadFile, true));
        ASSERT_TRUE(Device()->AddFileObject(1, false, false, BACnetFileAccessMethod::kStreamAccess));
    }
};

TEST_F(ServicesThroughTheStack, DeviceControlIsAnsweredByTheHostsDecision) {
    // DeviceCommunicationControl disable-initiation with the right password:
    // a Simple-ACK, then Who-Is is still answered with an I-Am.
    Receive("00 05 07 11 19 02 2D 07 00 73 65 63 72 65 74");
    // In the request, 19 02 is disable-initiation and 2D 07 00 leads the six letters of "secret",
    // 00 being the character set. The host compares the letters alone.
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "20 07 11"});
    EXPECT_TRUE(Device()->IsDeviceCommunicationInitiationDisabled());
    Receive("10 08");
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21"});

    // ReinitializeDevice with a wrong password: the host's refusal.
    Receive("00 05 08 14 09 01 1C 00 62 61 64");
    // The password sent is "bad". 91 04 91 1A is class security with code 26, password-failure,
    // and the refusal must leave the earlier disabling in force.
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "50 08 14 91 04 91 1A"});
    EXPECT_TRUE(Device()->IsDeviceCommunicationInitiationDisabled());
    // With the right one the processor's own Simple-ACK goes out through
    // the request's transaction, and the device may initiate again.
    Receive("00 05 09 14 09 01 1D 07 00 73 65 63 72 65 74");
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "20 09 14"});
    EXPECT_FALSE(Device()->IsDeviceCommunicationInitiationDisabled());
    // The list is compared whole and in order: the refused and the accepted restart both reached
    // the host, once each.
    EXPECT_EQ(ServiceHost::calls, (Strings{"DCC 2", "Reinitialize 1", "Reinitialize 1"}));
}

TEST_F(ServicesThroughTheStack, AnIAmGoesBackTheWayTheWhoIsCame) {
    const std::string iAm = "10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21";
    const struct {
        const char* what;
        const char* whoIs;
        void (*address)(BACnetNetworkParameters&);
        std::string answer;
    } cases[] = {
        {"a local Who-Is", "10 08", [](BACnetNetworkParameters&) {}, kNpdu + iAm},
        {"a global broadcast", "10 08", [](BACnetNetworkParameters& record) { record.SetDestinationNetwork(65535); },
         "01 20 FF FF 00 FF " + iAm},
        {"through a router, as a broadcast", "10 08",
         [](BACnetNetworkParameters& record) {
             // Network 7 asked by broadcast, so the answer is one too: in 01 20 00 07 00 FF the
             // destination is network 7, the address length 0 means all its stations, and FF is
             // the hop count.
             const Octets sadr = FromHex("0A");
             record.SetSourceNetwork(7);
             record.SetSourceAddress(sadr.data(), 1);
             record.SetBroadcast(true);
         },
         "01 20 00 07 00 FF " + iAm},
        {"through a router, to this device", "10 08",
         [](BACnetNetworkParameters& record) {
             // Without the broadcast mark the answer goes to the asking station alone: 00 07 01 0A
             // is network 7, an address of one octet, 0A.
             const Octets sadr = FromHex("0A");
             record.SetSourceNetwork(7);
             record.SetSourceAddress(sadr.data(), 1);
         },
         "01 20 00 07 01 0A FF " + iAm},
        {"a range without this device", "10 08 09 02 19 05", [](BACnetNetworkParameters&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto packet = PacketWithApdu(c.whoIs);
        BACnetNetworkParameters record = PeerRecord();
        c.address(record);
        BACnetPacket response;
        EXPECT_TRUE(link_.ProcessAPDU(packet.get(), &record, &response, {}));
        // An empty answer stands for no frame at all, not for one empty frame. The last case asks
        // for devices 2 to 5 and this is device 1, yet the APDU still counts as processed.
        EXPECT_EQ(Host::Take(), c.answer.empty() ? Strings{} : Strings{c.answer});
    }
}

TEST_F(ServicesThroughTheStack, FilesAreReadThroughTheHost) {
    Host::apduTimeout.reset();
    // Only File_Size is answered, with 10 octets; the size is what a start position is checked
    // against.
    callbacks_.CallbackGetPropertyUInt = [](std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property,
                                            std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
        if (property != BACnetPropertyIdentifier::kFileSize) {
            return false;
        }
        *value = 10;
        return true;
    };
    Receive("00 05 07 06 C4 02 80 00 01 0E 31 00 21 05 0F");
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "30 07 06 11 0E 31 00 61 41 0F"});
    // A start past the end is the requester's error.
    Receive("00 05 08 06 C4 02 80 00 01 0E 31 0B 21 05 0F");
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "50 08 06 91 05 91 0B"});
    // The second request starts at 11 (31 0B) in a file of 10 octets and is refused before the
    // host is asked to read, so just the first read is listed.
    EXPECT_EQ(ServiceHost::calls, Strings{"Read 1 0 5"});
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
