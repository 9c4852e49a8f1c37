/*
 * Runs the Who-Is, Who-Has, I-Am and I-Have processors directly, with no network layer in between.
 * For the two questions, DiscoveryBed decodes a request from hex, passes it to the processor with
 * one device and a fake property host, and returns the encoded reply, the error record and the log
 * text together. For the two announcements, the tests call Process with hand-built requests and
 * sender parameters, then check what the host callbacks heard or what the device's address binding
 * table holds. A bed is local to its test or case, while the `heard` list is shared and has to be
 * cleared before use.
 */
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetIAmRequest.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/parameters/BACnetWhoHasRequest.h"
#include "stack/parameters/BACnetWhoIsRequest.h"
#include "stack/services/BACnetIAmProcessor.h"
#include "stack/services/BACnetIHaveProcessor.h"
#include "stack/services/BACnetWhoHasProcessor.h"
#include "stack/services/BACnetWhoIsProcessor.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using Property = BACnetPropertyIdentifier;

// In the expected replies this appears as C4 02 00 00 64: object type 8 in the top ten bits of the
// identifier and instance 100 in the low 22.
constexpr std::uint32_t kDevice = 100;

// The hub's device as Who-Is and Who-Has see it: its Device object's
// properties and three named objects from the host.
class DiscoveryBed {
public:
    // An I-Am draws on two places. Segmentation comes from the device's own settings, while the
    // maximum APDU length and the vendor come from the host's properties, so a test can spoil
    // either source without touching the other.
    DiscoveryBed() : device_(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        BACnetDBDevice::SegmentationSettings segmentation;
        segmentation.segmentationSupported = BACnetSegmentation::kNoSegmentation;
        device_.SetSegmentationSettings(segmentation);
        host_.Hold(BACnetObjectType::kDevice, kDevice, Property::kMaxApduLengthAccepted, Host::UInt{1476});
        host_.Hold(BACnetObjectType::kDevice, kDevice, Property::kVendorIdentifier, Host::UInt{555});
        host_.Hold(BACnetObjectType::kDevice, kDevice, Property::kObjectName, Host::Text{"Hub"});
        // Two objects share the name Twin and Analog Input 3 has an empty name. The Who-Has cases
        // for a duplicate name and for an empty name depend on these entries.
        for (const auto& [type, instance, name] :
             {std::tuple<std::uint16_t, std::uint32_t, const char*>{BACnetObjectType::kAnalogInput, 1, "Twin"},
              {BACnetObjectType::kAnalogInput, 2, "Temp"},
              {BACnetObjectType::kFile, 1, "Twin"},
              {BACnetObjectType::kAnalogInput, 3, ""}}) {
            // Each object is entered in two places: its identifier in the device, its name in the
            // host under the same type and instance.
            device_.AddObject(BACnetDBDevice::MakeObjectIdentifier(type, instance));
            host_.Hold(type, instance, Property::kObjectName, Host::Text{name});
        }
    }

    BACnetDBDevice& Device() { return device_; }
    Host& PropertyHost() { return host_; }
    // Points into this bed's host, so it must not outlive the bed. A test that installs more
    // callbacks works on a copy of the table.
    BACnetStackCallbackTable* Callbacks() { return &host_.Callbacks(); }

    // The answer to a Who-Is or Who-Has from `hex`: the encoded I-Am or
    // I-Have ("" for none), the record and the log.
    struct Answer {
        std::string hex;
        BACnetStackErrorContainer error;
        std::string log;
    };
    // The two overloads take their template arguments in opposite order. This one needs both
    // spelled out, because neither can be deduced from a string; the other needs just the
    // processor and deduces the request type from its argument.
    template <typename Request, typename Processor>
    Answer Ask(const std::string& hex) {
        Request request;
        const Octets octets = FromHex(hex);
        // An empty body is a real input here (a Who-Is without limits). It is decoded with length
        // 0 and a non-null pointer, whatever data() returns for an empty container.
        const std::uint8_t unused = 0;
        request.Decode(octets.empty() ? &unused : octets.data(), static_cast<std::uint16_t>(octets.size()), nullptr);
        return Ask<Processor>(request);
    }
    template <typename Processor, typename Request>
    Answer Ask(const Request& request) {
        Answer answer;
        BACnetUnconfirmedRequestPDU outgoing;
        // The capture spans Process alone, so nothing logged while decoding the request or
        // encoding the reply can end up in the answer's log.
        answer.log =
            CaptureStackLog([&] { Processor::Process(Callbacks(), &device_, &answer.error, &request, &outgoing); });
        // A processor that decides not to answer leaves the PDU invalid, and `hex` then stays
        // empty. That is how the tests tell silence from a reply.
        if (outgoing.IsValid()) {
            answer.hex = EncodeValue(outgoing).hex;
        }
        return answer;
    }

private:
    BACnetDBDevice device_;
    Host host_;
};

// I-Am of device 100, 1476 octets, no segmentation, vendor 555.
constexpr const char* kIAmOf100 = "10 00 C4 02 00 00 64 22 05 C4 91 03 22 02 2B";

TEST(BACnetWhoIsProcessor, AnswersWhenTheDeviceIsAsked) {
    // The limits are context tags 0 and 1, and both ends are inclusive. "09 64 19 C8" asks for 100
    // to 200 and "09 0A 19 64" for 10 to 100, so device 100 answers both. "09 65 1A 01 00" starts
    // at 101 and "09 00 19 63" stops at 99, so it answers neither.
    const struct {
        const char* what;
        const char* whoIs;
        bool answered;
    } cases[] = {
        {"every device", "", true},
        {"the low limit", "09 64 19 C8", true},
        {"the high limit", "09 0A 19 64", true},
        {"below the range", "09 65 1A 01 00", false},
        {"above the range", "09 00 19 63", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscoveryBed bed;
        const auto answer = bed.Ask<BACnetWhoIsRequest, BACnetWhoIsProcessor>(c.whoIs);
        // In the expected I-Am, 22 05 C4 is 1476, 91 03 is the segmentation value and 22 02 2B is
        // 555.
        EXPECT_EQ(answer.hex, c.answered ? kIAmOf100 : "");
        EXPECT_FALSE(answer.error.IsSet());
        // Staying out of range is normal behaviour, so it must leave neither an error record nor a
        // log line.
        EXPECT_EQ(answer.log, "");
    }
}

TEST(BACnetWhoIsProcessor, SendsNothingItCannotBuild) {
    BACnetWhoIsRequest everyDevice;
    // A default-constructed request counts as invalid. Marking it valid without setting limits
    // makes it the question to every device.
    everyDevice.SetValid(true);
    // A property that cannot be read ends the answer.
    const struct {
        std::uint32_t property;
        const char* log;
    } unreadable[] = {
        {Property::kVendorIdentifier, "Failed to get the vendor identifier property"},
    };
    for (const auto& c : unreadable) {
        DiscoveryBed bed;
        // Replaces the readable vendor of the fresh bed with a refusal. The refusal reaches the
        // log but must not become an error record, which the checks below tell apart.
        bed.PropertyHost().Refuse(BACnetObjectType::kDevice, kDevice, c.property, 31);
        const auto answer = bed.Ask<BACnetWhoIsProcessor>(everyDevice);
        EXPECT_EQ(answer.hex, "");
        EXPECT_FALSE(answer.error.IsSet());
        EXPECT_TRUE(Contains(answer.log, c.log)) << answer.log;
    }
    // An I-Am that cannot be valid is dropped, with abort 0 recorded.
    DiscoveryBed bed;
    BACnetDBDevice::SegmentationSettings outOfRange;
    // One past the last defined segmentation value: kNoSegmentation is encoded as 3. The
    // properties all read well in this bed, so the failure comes from the I-Am itself.
    outOfRange.segmentationSupported = 4;
    bed.Device().SetSegmentationSettings(outOfRange);
    const auto answer = bed.Ask<BACnetWhoIsProcessor>(everyDevice);
    EXPECT_EQ(answer.hex, "");
    ExpectRecord(answer.error, kAbort, 0);
    EXPECT_TRUE(Contains(answer.log, "Failed to set the IAmRequest in the outgoing PDU")) << answer.log;
    // Missing inputs are logged only.
    const BACnetWhoIsRequest invalid;
    // The bed still has the bad segmentation, yet no abort is recorded this time: the request is
    // checked before an I-Am is built.
    const auto refused = bed.Ask<BACnetWhoIsProcessor>(invalid);
    EXPECT_FALSE(refused.error.IsSet());
    EXPECT_TRUE(Contains(refused.log, "unconfirmed request does not exist"));
    BACnetUnconfirmedRequestPDU outgoing;
    EXPECT_TRUE(Contains(CaptureStackLog([&] {
                             // The error container is null as well as the callback table, so this
                             // path has to report through the log without touching the record.
                             BACnetWhoIsProcessor::Process(nullptr, &bed.Device(), nullptr, &everyDevice, &outgoing);
                         }),
                         "callback interface does not exist"));
}

TEST(BACnetWhoHasProcessor, AnswersForAnObjectItHolds) {
    // An empty `iHave` means no reply is expected. Names are in context tag 3 with a leading
    // character set octet: "3D 05 00 54 77 69 6E" is five octets, set 0 and then Twin. Identifiers
    // are in context tag 2: "2C 02 80 00 01" is type 10, instance 1, the File object. Analog Input
    // is type 0, so Analog Input 1 sorts before File 1 and wins the search for Twin.
    const struct {
        const char* what;
        const char* whoHas;
        const char* iHave;
        const char* log;
    } cases[] = {
        // The first of two of the same name, in ascending identifier order.
        {"by name", "3D 05 00 54 77 69 6E", "10 01 C4 02 00 00 64 C4 00 00 00 01 75 05 00 54 77 69 6E", nullptr},
        {"by name, in the range", "09 64 19 64 3D 05 00 54 65 6D 70",
         "10 01 C4 02 00 00 64 C4 00 00 00 02 75 05 00 54 65 6D 70", nullptr},
        {"by identifier", "2C 02 80 00 01", "10 01 C4 02 00 00 64 C4 02 80 00 01 75 05 00 54 77 69 6E", nullptr},
        {"the Device object", "2C 02 00 00 64", "10 01 C4 02 00 00 64 C4 02 00 00 64 74 00 48 75 62", nullptr},
        // Letter case and a trailing blank count.
        {"another case", "3D 05 00 74 77 69 6E", "", "FYI: Did not find an object with the name=[twin]"},
        {"a trailing blank", "3D 06 00 54 77 69 6E 20", "", "Did not find an object with the name=[Twin ]"},
        // A line end and an escape sequence in a name never reach the output raw.
        {"a forged line", "3D 08 00 41 0A 45 3A 20 1B 5B", "", "No object found with name=[A\\x0AE: \\x1B[]\n"},
        {"an object it lacks", "2C 00 00 00 09", "",
         "FYI: Did not find an object with the objectType=[analogInput], objectInstance=[9]"},
        {"an empty name", "2C 00 00 00 03", "", "Error: object name is empty"},
        {"outside the range", "09 01 19 63 2C 02 80 00 01", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscoveryBed bed;
        const auto answer = bed.Ask<BACnetWhoHasRequest, BACnetWhoHasProcessor>(c.whoHas);
        EXPECT_EQ(answer.hex, c.iHave);
        // Not finding an object is not an error: in these cases the outcome shows in the reply and
        // the log, and the record stays unset.
        EXPECT_FALSE(answer.error.IsSet());
        ExpectLogged(answer.log, c.log);
    }
}

TEST(BACnetWhoHasProcessor, AnnouncesNamesInCharacterSetZero) {
    // A name the host gives in another character set is announced in
    // character set 0.
    DiscoveryBed bed;
    // The text is still Temp but its character set is now 5. The expected reply has 75 05 00
    // before the letters, so the 5 must not be copied through.
    bed.PropertyHost().Hold(BACnetObjectType::kAnalogInput, 2, Property::kObjectName, Host::Text{"Temp", 5});
    EXPECT_EQ((bed.Ask<BACnetWhoHasRequest, BACnetWhoHasProcessor>("2C 00 00 00 02").hex),
              "10 01 C4 02 00 00 64 C4 00 00 00 02 75 05 00 54 65 6D 70");
    // A name that cannot be read is not announced.
    bed.PropertyHost().Refuse(BACnetObjectType::kAnalogInput, 2, Property::kObjectName, 31);
    EXPECT_TRUE(Contains(bed.Ask<BACnetWhoHasRequest, BACnetWhoHasProcessor>("2C 00 00 00 02").log,
                         "unable to get the objectName"));

    std::string name;
    // Type 0, instance 9 is an Analog Input the bed never added, so the lookup reports failure
    // through its return value.
    EXPECT_FALSE(
        BACnetWhoHasProcessor::GetObjectNameUsingObjectIdentifier(&bed.Device(), bed.Callbacks(), 0, 9, &name));
    EXPECT_TRUE(Contains(CaptureStackLog([&] {
                             // This object does exist, so the missing output string is the one
                             // thing wrong with the call.
                             BACnetWhoHasProcessor::GetObjectNameUsingObjectIdentifier(&bed.Device(), bed.Callbacks(),
                                                                                       0, 1, nullptr);
                         }),
                         "parameter to store the object name does not exist"));
}

// What the host heard of an I-Am or I-Have.
std::vector<std::string> heard;

// Prints a null pointer as "-" without looking at the length, so an expected string can tell an
// absent address from one that was given.
std::string OctetsText(const std::uint8_t* data, std::size_t length) {
    return data == nullptr ? "-" : Hex(data, length);
}

TEST(BACnetIAmAndIHaveProcessors, TellTheHost) {
    DiscoveryBed bed;
    // A copy, so the callbacks installed below do not change the bed's own table. It starts
    // without the two Received callbacks, which the first check relies on.
    BACnetStackCallbackTable callbacks = *bed.Callbacks();
    BACnetNetworkParameters from;
    const Octets connection = FromHex("AA BB");
    const Octets mac = FromHex("0A 0B 0C");
    from.SetConnectionString(connection.data(), 2);
    from.SetNetworkPortInstance(2);
    from.SetSourceNetwork(5);
    from.SetSourceAddress(mac.data(), 3);
    // The arguments are device, maximum APDU length, segmentation and vendor, in the order the
    // callback reports them.
    const BACnetIAmRequest iAm(4000, 480, 3, 260);
    const BACnetIHaveRequest iHave(4000, 0, 5, "ABC");

    // Without the host's callbacks nothing happens.
    EXPECT_EQ(CaptureStackLog([&] {
                  // A missing callback is a valid configuration: both calls must return without a
                  // log line, not just without a crash.
                  BACnetIAmProcessor::Process(&callbacks, &bed.Device(), &iAm, &from);
                  BACnetIHaveProcessor::Process(&callbacks, &iHave, &from);
              }),
              "");

    heard.clear();
    // The lambda captures nothing and writes to the `heard` list at namespace scope. Every
    // argument goes into one string, so two swapped arguments would show up in the comparison.
    callbacks.CallbackReceivedIAm = [](std::uint32_t device, std::uint32_t maxApdu, std::uint8_t segmentation,
                                       std::uint16_t vendor, const std::uint8_t* connectionString,
                                       std::uint8_t connectionLength, std::uint32_t port, std::uint16_t network,
                                       const std::uint8_t* address, std::uint8_t addressLength) {
        heard.push_back("IAm " + std::to_string(device) + " " + std::to_string(maxApdu) + " " +
                        std::to_string(segmentation) + " " + std::to_string(vendor) + " " +
                        OctetsText(connectionString, connectionLength) + " port " + std::to_string(port) + " " +
                        std::to_string(network) + ":" + OctetsText(address, addressLength));
    };
    callbacks.CallbackReceivedIHave =
        [](std::uint32_t device, std::uint16_t type, std::uint32_t instance, const char* name, std::uint32_t nameLength,
           std::uint8_t characterSet, const std::uint8_t* connectionString, std::uint8_t connectionLength,
           std::uint32_t port, std::uint16_t network, const std::uint8_t* address, std::uint8_t addressLength) {
            // The name comes with its length, and the string is built from both instead of relying
            // on a terminator.
            heard.push_back("IHave " + std::to_string(device) + " " + std::to_string(type) + ":" +
                            std::to_string(instance) + " " + std::string(name, nameLength) + " " +
                            std::to_string(characterSet) + " " + OctetsText(connectionString, connectionLength) +
                            " port " + std::to_string(port) + " " + std::to_string(network) + ":" +
                            OctetsText(address, addressLength));
        };
    BACnetIAmProcessor::Process(&callbacks, &bed.Device(), &iAm, &from);
    BACnetIHaveProcessor::Process(&callbacks, &iHave, &from);
    // A local sender has no SNET and SADR.
    BACnetNetworkParameters local;
    // The device is null here, and the host must still be told. Parameters left at their defaults
    // give port 4194303, the largest 22-bit instance number, network 0 and no octets for either
    // address.
    BACnetIAmProcessor::Process(&callbacks, nullptr, &iAm, &local);
    EXPECT_EQ(heard, (std::vector<std::string>{"IAm 4000 480 3 260 AA BB port 2 5:0A 0B 0C",
                                               "IHave 4000 0:5 ABC 0 AA BB port 2 5:0A 0B 0C",
                                               "IAm 4000 480 3 260 - port 4194303 0:-"}));

    heard.clear();
    // Default-constructed requests are invalid, and the processors report them with the same "does
    // not exist" text as a missing one.
    const BACnetIAmRequest invalidIAm;
    const BACnetIHaveRequest invalidIHave;
    const std::string log = CaptureStackLog([&] {
        BACnetIAmProcessor::Process(&callbacks, &bed.Device(), &invalidIAm, &from);
        BACnetIHaveProcessor::Process(&callbacks, &invalidIHave, &from);
        // The I-Am is valid in this call, so the missing network parameters are what stops it.
        BACnetIAmProcessor::Process(&callbacks, &bed.Device(), &iAm, nullptr);
    });
    // Both callbacks are still installed, so an empty list shows that the inputs are checked
    // before the host is called.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Contains(log, "iAm does not exist"));
    EXPECT_TRUE(Contains(log, "iHave does not exist"));
    EXPECT_TRUE(Contains(log, "network parameters do not exist"));
}

// A device on the local network binds at its address: its SADR behind a
// router, its originating VMAC when it came through a hub, and nothing on a
// connection of its own.
TEST(BACnetIAmProcessor, BindsTheDeviceWhereItCanBeReachedAgain) {
    const Octets connection = FromHex("AA BB");
    const Octets vmac = FromHex("02 00 00 00 00 0D");
    const Octets sadr = FromHex("0A 0B 0C");
    // `bound` is the network number, a colon and the MAC address. With both a SADR and an
    // originating VMAC, the SADR wins: the third case binds at 5:0A 0B 0C, since the VMAC belongs
    // to the hop and not to the device behind the router.
    struct Case {
        const char* what;
        std::uint16_t network;
        Octets sadr;
        Octets originating;
        std::string bound;
    } cases[] = {
        {"behind a router", 5, sadr, {}, "5:0A 0B 0C"},
        {"through a hub", 0, {}, vmac, "0:02 00 00 00 00 0D"},
        {"behind a router, through a hub", 5, sadr, vmac, "5:0A 0B 0C"},
        {"on its own connection", 0, {}, {}, "0:-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscoveryBed bed;
        // Creates the entry for device 4000 that the I-Am fills in. The instance must match the
        // one in `iAm` and in the lookup below.
        ASSERT_TRUE(bed.Device().GetAddressBindingTable().Acquire(4000));
        BACnetNetworkParameters from;
        from.SetConnectionString(connection.data(), 2);
        from.SetSourceNetwork(c.network);
        // An empty address is left unset instead of being set with length 0, so the processor sees
        // parameters that never had one.
        if (!c.sadr.empty()) {
            from.SetSourceAddress(c.sadr.data(), static_cast<std::uint8_t>(c.sadr.size()));
        }
        if (!c.originating.empty()) {
            from.SetOriginatingVirtualAddress(c.originating.data(), static_cast<std::uint8_t>(c.originating.size()));
        }
        const BACnetIAmRequest iAm(4000, 480, 3, 260);
        BACnetIAmProcessor::Process(bed.Callbacks(), &bed.Device(), &iAm, &from);
        BACnetAddress address;
        const std::uint8_t* boundConnection = nullptr;
        std::uint8_t boundConnectionLength = 0;
        ASSERT_TRUE(bed.Device().GetAddressBindingTable().Lookup(4000, &address, nullptr, &boundConnection,
                                                                 &boundConnectionLength, nullptr));
        // A binding without a MAC address is passed on as null, which prints as "-" and gives
        // "0:-" for the last case.
        EXPECT_EQ(std::to_string(address.GetNetworkNumber()) + ":" +
                      OctetsText(address.GetMacAddressLength() == 0 ? nullptr : address.GetMacAddress(),
                                 address.GetMacAddressLength()),
                  c.bound);
        // The connection is the same in all cases: whichever address is chosen, the device is
        // bound on the connection the I-Am came in on.
        EXPECT_EQ(OctetsText(boundConnection, boundConnectionLength), "AA BB");
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
