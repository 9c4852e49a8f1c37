/*
 * Checks the stack from its C-style API down to the frames it sends: callback registration,
 * building a device with its objects and network ports, BACnet/SC set-up, and the tick that
 * receives and answers messages. The BACnetStack_ functions work on the one shared
 * BACnetInterface::Instance(), so tests that register callbacks there clear them again; the other
 * interface tests build a BACnetInterface of their own. Fake callbacks stand in for the host. They
 * have no context parameter, so what they hand over and record lives in globals or static members,
 * which a test must reset before using them. Refusals are told apart by the log line they leave.
 */
#include "stack/interface/BACnetInterface.h"

#include "stack/api/BACnetStackAPI.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
constexpr std::uint8_t kSc = BACnetNetworkType::kSecureConnect;
constexpr std::uint8_t kIp = BACnetNetworkType::kIpv4;
constexpr std::uint8_t kApplication = BACnetProtocolLevel::kBacnetApplication;
constexpr std::uint8_t kPhysical = BACnetProtocolLevel::kPhysical;

// What the fake receive callback hands the stack on its next call.
struct Incoming {
    // Returned to the stack as the length whatever number of octets was really written, so a test
    // can claim 0 or 1601 octets.
    std::uint16_t length = 0;
    std::uint8_t connectionStringLength = 0;
    // The highest 22-bit number, one above the largest valid instance of 4194302, so by default no
    // real port is named.
    std::uint32_t networkPortInstance = 4194303;
    // This and calls are filled in by the callback and read by the test; the fields above go the
    // other way.
    std::uint16_t capacitySeen = 0;
    int calls = 0;
};
// Global because the callback gets no context through which a test could pass its own object.
Incoming incoming;

// Plays the host for one receive call. The same four octets are written each time, and only the
// reported length, connection string length and port vary. An empty match string is reported, so
// the stack gets no destination address from here.
std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                      std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                      std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                      std::uint32_t* networkPortInstance) {
    ++incoming.calls;
    incoming.capacitySeen = capacity;
    const ZyrTest::Octets npdu = ZyrTest::FromHex("01 00 10 08");
    std::copy(npdu.begin(), npdu.end(), message);
    // The content does not matter to these tests, only the length: 0 leaves the buffer untouched
    // and reports that there is no connection string.
    std::fill_n(connectionString, incoming.connectionStringLength, 'w');
    *connectionStringLength = incoming.connectionStringLength;
    *matchStringLength = 0;
    *networkPortInstance = incoming.networkPortInstance;
    return incoming.length;
}

// The callback table as its 82 slots, in order.
std::array<void (*)(), 82> Slots(const BACnetStackCallbackTable& table) {
    // The copy takes sizeof table octets, so this array must be at least as large as the table. A
    // slot added to the table means raising 82 here and in the return type.
    std::array<void (*)(), 82> slots{};
    std::memcpy(slots.data(), &table, sizeof table);
    return slots;
}

// Gets the callback type out of a registration function's own signature, so the slot test need not
// name it. Only the specialization has a type member, so a registration that does not take exactly
// one argument fails to compile.
template <typename>
struct FirstArgument;
template <typename R, typename A>
struct FirstArgument<R (*)(A)> {
    using type = A;
};

// Used for its address alone. It must not be called through a slot, because the slot's real
// signature differs.
void Marker() {}

// Registers `Marker` through the registration function, cast to its type.
template <auto Register>
void RegisterMarker(void (*f)()) {
    // A function pointer may be cast to another function pointer type and compared after being
    // cast back, but not called through the wrong type. The detour gives each instantiation the
    // same signature, which lets them share one table.
    Register(reinterpret_cast<typename FirstArgument<decltype(Register)>::type>(f));
}

// Counts calls of Clock across tests, so a test sets it to 0 before it relies on it.
int timeCalls = 0;
std::uint64_t Clock() {
    ++timeCalls;
    return 1000;
}

// Sixteen different values, so that a result shows which octets it was taken from.
const std::uint8_t kUuid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

const std::uint8_t* Text(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(BACnetStackAPI, EveryRegistrationWritesItsOwnSlot) {
    struct Case {
        void (*registerMarker)(void (*)());
        std::size_t slot;
    } cases[] = {
        {&RegisterMarker<&BACnetStack_RegisterCallbackReceiveMessageForPort>, 0},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSendMessageForPort>, 1},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetSystemTime>, 2},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetSystemTimeMilliseconds>, 4},
        {&RegisterMarker<&BACnetStack_RegisterCallbackLoadControlShed>, 9},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyBool>, 13},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyCharString>, 14},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyDate>, 15},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyEnum>, 17},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyReal>, 20},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyTime>, 21},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetPropertyUInt>, 22},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSetPropertyReal>, 40},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSetPropertyUInt>, 42},
        {&RegisterMarker<&BACnetStack_RegisterCallbackReinitializeDevice>, 48},
        {&RegisterMarker<&BACnetStack_RegisterCallbackDeviceCommunicationControl>, 49},
        {&RegisterMarker<&BACnetStack_RegisterCallbackReadFile>, 52},
        {&RegisterMarker<&BACnetStack_RegisterCallbackWriteFile>, 53},
        {&RegisterMarker<&BACnetStack_RegisterCallbackNetworkPortCommand>, 70},
        {&RegisterMarker<&BACnetStack_RegisterCallbackInitiateWebsocket>, 71},
        {&RegisterMarker<&BACnetStack_RegisterCallbackDisconnectWebsocket>, 72},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSCStartListening>, 73},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSCStopListening>, 74},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSCStateChange>, 75},
        {&RegisterMarker<&BACnetStack_RegisterCallbackGetSCPeerIdentity>, 76},
        {&RegisterMarker<&BACnetStack_RegisterCallbackNetworkPortWrite>, 77},
        {&RegisterMarker<&BACnetStack_RegisterCallbackReceiveMessageForConnection>, 79},
        {&RegisterMarker<&BACnetStack_RegisterCallbackSendMessageToConnection>, 80},
        {&RegisterMarker<&BACnetStack_RegisterCallbackForeignDeviceRegistration>, 81},
    };
    // A reference to the live table, which Slots copies anew at each look. The check needs the
    // other slots to be null, so it relies on tests leaving no callback registered on the shared
    // instance.
    const BACnetStackCallbackTable& table = *BACnetInterface::Instance().GetCallbacks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        c.registerMarker(&Marker);
        const auto slots = Slots(table);
        // Looks at the whole table, not just the expected slot, so a registration that also writes
        // a neighbouring slot is caught.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i] != nullptr, i == c.slot) << i;
        }
        EXPECT_EQ(slots[c.slot], &Marker);
        // Registering null empties the slot again. Without it the next case would find two slots
        // filled and fail.
        c.registerMarker(nullptr);
        EXPECT_EQ(Slots(table)[c.slot], nullptr);
    }
    // The slot table registers exactly these slots.
    std::vector<std::size_t> listed;
    // The comparison below is of ordered vectors, so the cases have to stand in the same order as
    // the entries of the slot file.
    for (const Case& c : cases) {
        listed.push_back(c.slot);
    }
    // The slot file is included with two macros: a slot without a registration function expands to
    // nothing, and one with such a function expands to its number and a comma. A new registration
    // in the slot file therefore fails this test until a case is added for it.
    const std::vector<std::size_t> registered = {
#define BACNET_CALLBACK_SLOT(slot, member, type)
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) slot,
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
    };
    EXPECT_EQ(registered, listed);
}

TEST(BACnetStackAPI, VersionAndRegistration) {
    EXPECT_EQ(BACnetStack_GetAPIMajorVersion(), 6u);
    EXPECT_EQ(BACnetStack_GetAPIMinorVersion(), 4u);
    EXPECT_EQ(BACnetStack_GetAPIPatchVersion(), 0u);

    BACnetStackCallbackTable* callbacks = BACnetInterface::Instance().GetCallbacks();
    // Registers a function of the real callback type, without the casts of the slot test, and
    // checks that the neighbouring send slot stays null.
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Receive);
    EXPECT_EQ(callbacks->CallbackReceiveMessageForPort, &Receive);
    EXPECT_EQ(callbacks->CallbackSendMessageForPort, nullptr);
    // Cleared so that neither the tick below nor a later test on the shared instance calls the
    // fake.
    BACnetStack_RegisterCallbackReceiveMessageForPort(nullptr);
    EXPECT_EQ(callbacks->CallbackReceiveMessageForPort, nullptr);
    // A tick with nothing registered still runs.
    BACnetStack_Tick();
}

TEST(BACnetInterface, OnlyOneDeviceOfAValidInstance) {
    BACnetInterface stack;
    ZyrTest::StackLogCapture log;
    // One above the highest valid instance. The refusal leaves no device behind, or the next call
    // would fail as well.
    EXPECT_FALSE(stack.AddDevice(4194303));
    EXPECT_TRUE(stack.AddDevice(4194302));
    // Instance 5 is valid in itself; it is refused because an interface holds one device.
    EXPECT_FALSE(stack.AddDevice(5));
    EXPECT_EQ(stack.GetDatabase()->GetMainDevice()->GetDeviceInstance(), 4194302u);
    EXPECT_TRUE(log.Contains("Invalid Instance number.  Must be 22-bits (max value of 4194302)."));
    EXPECT_TRUE(log.Contains("device already exists."));
}

TEST(BACnetInterface, AddDeviceTakesTheBACnetSCUuid) {
    BACnetInterface stack;
    // Set before there is a device, so the interface has to keep the UUID and hand it over when
    // the device is added.
    ASSERT_TRUE(stack.SetBACnetSCUuid(kUuid, 16));
    ASSERT_TRUE(stack.AddDevice(77));
    const BACnetDBDevice* device = stack.GetDatabase()->GetMainDevice();
    EXPECT_EQ(device->GetStackInterface(), &stack);
    EXPECT_TRUE(device->IsPropertyEnabled(device->GetDeviceObjectIdentifier(), Property::kDeviceUuid));
    const BACnetAbstractSyntaxType* uuid =
        device->GetStoredDBValue(device->GetDeviceObjectIdentifier(), Property::kDeviceUuid);
    ASSERT_NE(uuid, nullptr);
    // The cast gives null for a value of another datatype, which the assertion below catches
    // before the pointer is used.
    const auto* octets =
        dynamic_cast<const BACnetPrimitiveOctSTRING*>(uuid->GetObjectByDatatype(BACnetStackDatatype::kOctetString, 0));
    ASSERT_NE(octets, nullptr);
    ASSERT_EQ(octets->GetLength(), 16u);
    EXPECT_TRUE(std::equal(kUuid, kUuid + 16, octets->GetValue()));
    // Set once per data link.
    ZyrTest::StackLogCapture log;
    // Even the same UUID is refused the second time: the check is whether one is set, not whether
    // it differs.
    EXPECT_FALSE(stack.SetBACnetSCUuid(kUuid, 16));
    EXPECT_TRUE(log.Contains("UUID has already been set"));
}

TEST(BACnetStackAPI, ObjectPackingAndInstanceRefusals) {
    // An object identifier packs 10 bits of type and 22 bits of instance. 1024 is 2 to the 10th
    // and 4194304 is 2 to the 22nd, so neither fits its field. 4194303 does fit but is no valid
    // instance, and that is the case that is logged.
    struct Case {
        const char* what;
        std::uint16_t objectType;
        std::uint32_t instance;
        const char* log;  // null: refused without a line
    } cases[] = {
        {"object type 1024", 1024, 1, nullptr},
        {"instance 4194304", 0, 4194304, nullptr},
        {"instance 4194303", 0, 4194303, "Invalid Instance number.  Must be 22-bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture per case, so a line from an earlier case cannot satisfy or spoil this one.
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(BACnetStack_AddObject(1, c.objectType, c.instance));
        EXPECT_FALSE(BACnetStack_SetPropertyEnabled(1, c.objectType, c.instance, Property::kPresentValue, true));
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
    ZyrTest::StackLogCapture log;
    // The valid protocol levels stop below 4, and the log shows that this argument is what the
    // call objects to.
    EXPECT_FALSE(BACnetStack_AddNetworkPortObject(1, 2, kSc, 4, 0, 0, 4194303));
    EXPECT_TRUE(log.Contains("invalid enum value for protocol level =[4]"));
}

TEST(BACnetInterface, ObjectsFilesServicesAndProperties) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(5));
    const std::uint32_t analogInput = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1);
    EXPECT_TRUE(stack.AddObject(5, analogInput));
    EXPECT_TRUE(stack.GetDatabase()->ObjectExists(5, analogInput));
    // The object is the one just added, so the missing device 6 is the reason for the refusal.
    EXPECT_FALSE(stack.AddObject(6, analogInput));

    // The two files differ in the fourth argument, which decides whether a file is listed among
    // the configuration files. File 1 is listed below and file 2 is not.
    EXPECT_TRUE(stack.AddFileObject(5, 1, true, true, BACnetFileAccessMethod::kStreamAccess));
    EXPECT_TRUE(stack.AddFileObject(5, 2, true, false, BACnetFileAccessMethod::kRecordAccess));
    const BACnetDBDevice* device = stack.GetDatabase()->GetMainDevice();
    EXPECT_TRUE(device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kFile, 1)));
    EXPECT_TRUE(device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kFile, 2)));
    EXPECT_EQ(device->GetConfigurationFiles(), std::vector<std::uint32_t>{1});
    // The Analog Input and the file that is no configuration file count.
    EXPECT_EQ(device->GetDatabaseRevision(), 3u);

    {
        ZyrTest::StackLogCapture log;
        // An access method other than 0 or 1 is refused before the object is made, as the check
        // for file 3 below confirms.
        EXPECT_FALSE(stack.AddFileObject(5, 3, true, false, 2));
        EXPECT_FALSE(stack.SetServiceEnabled(5, 50, true));
        EXPECT_TRUE(log.Contains("invalid fileAccessMethod=[2], must be 0 = recordAccess or 1 = streamAccess"));
        EXPECT_TRUE(log.Contains("attempted to enable a service that does not exist, service=[50]"));
    }
    EXPECT_FALSE(device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kFile, 3)));
    EXPECT_TRUE(stack.SetServiceEnabled(5, 48, true));
    EXPECT_TRUE(device->IsServiceEnabled(48));
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    // Enabling this service also enables the four clock properties on the Device object. Disabling
    // it again takes UTC_Offset away, so the properties follow the service in both directions.
    EXPECT_TRUE(stack.SetServiceEnabled(5, 36, true));
    for (const std::uint32_t property :
         {Property::kLocalDate, Property::kLocalTime, Property::kUtcOffset, Property::kDaylightSavingsStatus}) {
        EXPECT_TRUE(device->IsPropertyEnabled(deviceObject, property)) << property;
    }
    EXPECT_TRUE(stack.SetServiceEnabled(5, 36, false));
    EXPECT_FALSE(device->IsPropertyEnabled(deviceObject, Property::kUtcOffset));

    EXPECT_TRUE(stack.SetPropertyEnabled(5, analogInput, Property::kReliability, true));
    EXPECT_TRUE(device->IsPropertyEnabled(analogInput, Property::kReliability));
    // Analog Input 9 was not added, so there is no object whose property could be enabled.
    EXPECT_FALSE(stack.SetPropertyEnabled(5, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 9),
                                          Property::kReliability, true));
}

TEST(BACnetInterface, UpdateValueAndDeviceInstance) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(5));
    const std::uint32_t analogInput = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(stack.AddObject(5, analogInput));
    // No profile names the properties of a proprietary object type.
    const std::uint32_t proprietary = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kFirstProprietary, 1);
    ASSERT_TRUE(stack.AddObject(5, proprietary));
    ZyrTest::StackLogCapture log;
    // Fails for want of device 6, although the object and property exist on device 5.
    EXPECT_FALSE(stack.UpdateValue(6, analogInput, Property::kPresentValue));
    // The name changes the revision even where the property is not enabled.
    EXPECT_FALSE(stack.UpdateValue(5, proprietary, Property::kObjectName));
    EXPECT_TRUE(log.Contains("Device [6] does not exist"));
    EXPECT_TRUE(
        log.Contains("Property=[objectName] for Object with type=[128] and instance=[1] is not enabled on Device [5]"));
    // Starting at 1, the two added objects make 3 and the reported name change makes 4, even
    // though that call returned false. The call for device 6 added nothing.
    EXPECT_EQ(stack.GetDatabase()->GetMainDevice()->GetDatabaseRevision(), 4u);
    // Present_Value is required, so its profile enables it.
    EXPECT_TRUE(stack.UpdateValue(5, analogInput, Property::kPresentValue));

    // Renumbers the device in place: it is found under 9 and no longer under 5, and its Device
    // object's identifier changes with it.
    EXPECT_TRUE(stack.UpdateDeviceInstance(5, 9));
    EXPECT_EQ(stack.GetDatabase()->GetDevice(5), nullptr);
    ASSERT_NE(stack.GetDatabase()->GetDevice(9), nullptr);
    EXPECT_TRUE(stack.GetDatabase()->ObjectExists(9, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kDevice, 9)));
    // The old number is gone, so a second renumbering has to start from 9.
    EXPECT_FALSE(stack.UpdateDeviceInstance(5, 10));
}

// Follows how application-level BACnet/SC ports take data links from a fixed supply of two, and
// what is left of a port when none is free.
TEST(BACnetInterface, NetworkPortObjectsClaimTheirDataLinks) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(1));
    BACnetDataLinkLayer* links = stack.GetDataLinkLayer();
    // Physical protocol level: the port has no data link.
    EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 9, kSc, kPhysical, 0, 0, 4194303));
    // Data link 0 is still free, so it goes to port 2 below, the first port that needs one.
    EXPECT_FALSE(links->GetSCDataLink(0)->IsBoundToNetworkPort());
    EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 2, kSc, kApplication, 0, 0, 4194303));
    EXPECT_TRUE(links->GetSCDataLink(0)->IsBoundTo(1, 2));
    // Port 2 holds data link 0, so port 3 takes the second one and the supply is used up. A
    // repeated add must find the link that port 3 already has, as there is no third to claim.
    EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 3, kSc, kApplication, 0, 0, 4194303));
    EXPECT_EQ(links->GetSCDataLinkCount(), 2);
    // Re-adding a port keeps its data link.
    EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 3, kSc, kApplication, 0, 0, 4194303));

    ZyrTest::StackLogCapture log;
    // Both data links are taken. The failed add must leave nothing behind, neither the port nor
    // its object, which the two checks below look for.
    EXPECT_FALSE(stack.AddNetworkPortObjectWithNetworkNumber(1, 4, kSc, kApplication, 0, 0, 4194303));
    EXPECT_TRUE(
        log.Contains("Cannot add BACnet/SC Network Port object=[4]: no BACnet/SC data link instance is "
                     "available for it."));
    const BACnetDBDevice* device = stack.GetDatabase()->GetMainDevice();
    EXPECT_EQ(device->GetNetworkPort(4), nullptr);
    EXPECT_FALSE(device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNetworkPort, 4)));
    // A port that was there before the failed claim stays.
    EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 5, kSc, kPhysical, 0, 0, 4194303));
    // Port 5 was added at the physical level, where no data link is needed. Asking for the
    // application level fails for want of a link, but undoing the failed call must not delete a
    // port that it did not create.
    EXPECT_FALSE(stack.AddNetworkPortObjectWithNetworkNumber(1, 5, kSc, kApplication, 0, 0, 4194303));
    EXPECT_NE(device->GetNetworkPort(5), nullptr);
}

// A device with BACnet/SC Network Port 2 and File objects 1 to 4.
struct ScStack {
    BACnetInterface stack;
    ScStack() {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest does not allow that in a constructor. A failure is recorded, but the set-up
        // goes on.
        EXPECT_TRUE(stack.AddDevice(1));
        EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 2, kSc, kApplication, 0, 0, 4194303));
        // An IPv4 port beside the BACnet/SC one, for the case in which a BACnet/SC call names a
        // port of the wrong type.
        EXPECT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(1, 7, kIp, kApplication, 0, 0, 4194303));
        for (std::uint32_t file = 1; file <= 4; ++file) {
            EXPECT_TRUE(stack.AddFileObject(1, file, true, false, BACnetFileAccessMethod::kStreamAccess));
        }
    }
    // Port 2 is the first and only BACnet/SC port added, so it holds data link 0.
    BACnetDataLinkSC& Link() { return *stack.GetDataLinkLayer()->GetSCDataLink(0); }
    BACnetStackNetworkPortSC& Port() {
        // A cast to a reference throws std::bad_cast if port 2 is not a BACnet/SC port, where a
        // cast to a pointer would give null.
        return dynamic_cast<BACnetStackNetworkPortSC&>(*stack.GetDatabase()->GetDevice(1)->GetNetworkPort(2));
    }
};

TEST(BACnetInterface, BACnetSCSetUpRefusals) {
    const std::string uri = "wss://hub.example:4443";
    // Appended, not "wss://" + std::string(...): mingw-w64's g++ 12 takes
    // that for a copy out of bounds (-Warray-bounds).
    const std::string longest = std::string("wss://").append(249, 'h');
    const std::string tooLong = longest + "h";
    const std::uint32_t issuers[] = {3, 4};
    // File 3 exists and file 8 does not, so the list fails at its second entry.
    const std::uint32_t missingIssuer[] = {3, 8};
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so the cases get their
        // texts and lists as arguments. A lambda leaves the parameters it does not use unnamed.
        bool (*call)(BACnetInterface&, const std::string&, const std::string&, const std::uint32_t*,
                     const std::uint32_t*);
        const char* log;
    } cases[] = {
        {"an accept URI of 256 octets, before the device is looked at",
         [](BACnetInterface& s, const std::string&, const std::string& t, const std::uint32_t*, const std::uint32_t*) {
             return s.AddBACnetSCAcceptUri(9, 9, 0, Text(t), static_cast<std::uint32_t>(t.size()));
         },
         "acceptUri length=[256] exceeds BACNET_SC_MAX_URI_LENGTH=[255]"},
        {"no such device",
         [](BACnetInterface& s, const std::string& u, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             return s.AddBACnetSCAcceptUri(9, 2, 0, Text(u), static_cast<std::uint32_t>(u.size()));
         },
         "The BACnet device does not exist"},
        {"no such port",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             // The ports are 2 and 7, so port 3 is missing while device 1 is there.
             return s.SetBACnetSCHubFunctionConfig(1, 3, true, 10);
         },
         "The Secure Connect Network Port does not exist"},
        {"a BACnet/IP port",
         [](BACnetInterface& s, const std::string& u, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             // Port 7 is the IPv4 port: it exists but has no BACnet/SC settings.
             return s.AddBACnetSCAcceptUri(1, 7, 0, Text(u), static_cast<std::uint32_t>(u.size()));
         },
         "The Network Port is not a Secure Connect Network Port"},
        {"role 2",
         [](BACnetInterface& s, const std::string& u, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             return s.AddBACnetSCAcceptUri(1, 2, 2, Text(u), static_cast<std::uint32_t>(u.size()));
         },
         "connectionRole=[2] is out of range (must be 0=hub function, 1=direct connect)"},
        {"another scheme",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             return s.AddBACnetSCAcceptUri(1, 2, 0, Text("ws://hub"), 8);
         },
         "Hub function acceptUri must use the wss scheme"},
        {"hub function without an accept URI",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             // The hub function can be switched on only after an accept URI has been added, and a
             // new stack has none.
             return s.SetBACnetSCHubFunctionConfig(1, 2, true, 10);
         },
         "at least one accept URI (AddHubFunctionAcceptUri) is required"},
        {"a primary hub URI of 256 octets",
         [](BACnetInterface& s, const std::string&, const std::string& t, const std::uint32_t*, const std::uint32_t*) {
             // Null and 0 leave out the VMAC and the failover URI. The call gets as far as the
             // primary URI's length, so the missing VMAC is not what stops it. A 16-bit length
             // holds 256 unchanged.
             return s.SetBACnetSCHubConnector(1, 2, nullptr, 0, Text(t), static_cast<std::uint16_t>(t.size()), nullptr,
                                              0);
         },
         "primaryHubUri length=[256] exceeds BACNET_SC_MAX_URI_LENGTH=[255]"},
        {"the broadcast VMAC",
         [](BACnetInterface& s, const std::string& u, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             const std::uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
             // The URI is a good one here, so the VMAC alone causes the refusal. It is reserved
             // for broadcasts and cannot name a single node.
             return s.SetBACnetSCHubConnector(1, 2, broadcast, 6, Text(u), static_cast<std::uint16_t>(u.size()),
                                              nullptr, 0);
         },
         "Failed to set the vmac"},
        {"issuer count without a list",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t*, const std::uint32_t*) {
             // Files 1 and 2 exist, so the count of 2 with a null list is the one thing wrong.
             return s.SetBACnetSCCertificateFileObjects(1, 2, true, 1, true, 2, nullptr, 2);
         },
         "issuerCertificateFileInstances is required when issuerCertificateFileCount is non-zero"},
        {"a missing operational certificate file",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t* i, const std::uint32_t*) {
             // The files run from 1 to 4, so 9 is missing, while the issuer list is the good one.
             return s.SetBACnetSCCertificateFileObjects(1, 2, true, 9, true, 2, i, 2);
         },
         "The operational certificate File object does not exist"},
        {"a missing issuer file",
         [](BACnetInterface& s, const std::string&, const std::string&, const std::uint32_t*, const std::uint32_t* m) {
             return s.SetBACnetSCCertificateFileObjects(1, 2, true, 1, true, 2, m, 2);
         },
         "Issuer certificate File object [8] does not exist"},
        {"a WebSocket URI of 256 octets",
         [](BACnetInterface& s, const std::string&, const std::string& t, const std::uint32_t*, const std::uint32_t*) {
             // Takes no device or port, just the URI of a connection, and its length is held to
             // the same limit.
             return s.SetBACnetSCWebSocketStatus(Text(t), static_cast<std::uint16_t>(t.size()), 2, 0);
         },
         "uriLength=[256] exceeds BACNET_SC_MAX_URI_LENGTH=[255]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stack for each case, so nothing stored by one can change the outcome of another.
        // It is built before the log capture starts, which keeps the lines of the set-up out of
        // the log.
        ScStack sc;
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(c.call(sc.stack, uri, tooLong, issuers, missingIssuer));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        // A refused call must store nothing. For the missing issuer this means that file 3, which
        // does exist, is not kept either.
        EXPECT_TRUE(sc.Link().GetHubFunctionAcceptUris().empty());
        EXPECT_TRUE(sc.Port().GetIssuerCertificateFiles().empty());
        EXPECT_EQ(sc.Link().GetHubConnector().GetPrimaryHubUri(), "");
    }
    // The longest URI is accepted.
    ScStack sc;
    EXPECT_TRUE(sc.stack.AddBACnetSCAcceptUri(1, 2, 0, Text(longest), 255));
}

TEST(BACnetInterface, BACnetSCSetUpIsKeptByTheDataLink) {
    ScStack sc;
    const std::string accept = "WSS://0.0.0.0:4443";
    // Different hosts for the primary and failover hub, so that swapping the two would be noticed.
    const std::string primary = "wss://primary.example";
    const std::string failover = "wss://failover.example";
    const std::uint8_t vmac[6] = {0x02, 0, 0, 0, 0, 0x01};
    // In descending order, so that the checks below can tell whether the order given is kept or
    // the list is sorted.
    const std::uint32_t issuers[] = {4, 3};
    ASSERT_TRUE(sc.stack.SetBACnetSCUuid(kUuid, 16));
    // Has to come before the hub function is enabled, which requires an accept URI. The scheme in
    // capitals is accepted, and the text is stored as written.
    ASSERT_TRUE(sc.stack.AddBACnetSCAcceptUri(1, 2, 0, Text(accept), static_cast<std::uint32_t>(accept.size())));
    ASSERT_TRUE(sc.stack.SetBACnetSCHubFunctionConfig(1, 2, true, 50));
    ASSERT_TRUE(sc.stack.SetBACnetSCHubConnector(1, 2, vmac, 6, Text(primary),
                                                 static_cast<std::uint16_t>(primary.size()), Text(failover),
                                                 static_cast<std::uint16_t>(failover.size())));
    ASSERT_TRUE(sc.stack.SetBACnetSCCompatibilityFlags(0x03));
    // The false before the second 2 means that there is no signing request file. The number is
    // then ignored, and the port reports no such file below.
    ASSERT_TRUE(sc.stack.SetBACnetSCCertificateFileObjects(1, 2, true, 1, false, 2, issuers, 2));

    BACnetDataLinkSC& link = sc.Link();
    EXPECT_TRUE(link.IsBoundTo(1, 2));
    EXPECT_EQ(link.GetHubFunctionAcceptUris(), std::vector<std::string>{accept});
    EXPECT_TRUE(link.IsHubFunctionEnabled());
    EXPECT_EQ(link.GetHubFunctionMaxConnections(), 50);
    // This address was passed in for the hub connector. The node's own address, checked further
    // down, is kept apart from it and comes from the UUID.
    EXPECT_TRUE(std::equal(vmac, vmac + 6, link.GetHubConnector().GetVmac().begin()));
    EXPECT_EQ(link.GetHubConnector().GetPrimaryHubUri(), primary);
    EXPECT_EQ(link.GetHubConnector().GetFailoverHubUri(), failover);
    EXPECT_EQ(link.GetCompatibilityFlags(), 0x03);
    // The host's certificate files are in force at once.
    BACnetStackNetworkPortSC& port = sc.Port();
    // Set through the interface, the files apply directly and leave no change pending on the port.
    EXPECT_FALSE(port.GetChangesPending());
    EXPECT_TRUE(port.HasOperationalCertificateFile());
    EXPECT_EQ(port.GetOperationalCertificateFile().GetObjectInstance(), 1u);
    EXPECT_FALSE(port.HasCertificateSigningRequestFile());
    ASSERT_EQ(port.GetIssuerCertificateFiles().size(), 2u);
    EXPECT_EQ(port.GetIssuerCertificateFiles()[0].GetObjectInstance(), 4u);
    EXPECT_EQ(port.GetIssuerCertificateFiles()[1].GetObjectInstance(), 3u);
    EXPECT_EQ(port.GetCurrentHealth().GetResult().GetErrorClass(), BACnetErrorClass::kSecurity);
    // VMAC: octets 10 to 15 of the UUID.
    const std::array<std::uint8_t, 6> expectedVmac = {11, 12, 13, 14, 15, 16};
    // kUuid holds 1 to 16, so indexes 10 to 15 give the values 11 to 16.
    EXPECT_EQ(link.GetVmac(), expectedVmac);

    // The same text again is a duplicate; lower case after capitals is not.
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(sc.stack.AddBACnetSCAcceptUri(1, 2, 0, Text(accept), static_cast<std::uint32_t>(accept.size())));
    EXPECT_TRUE(log.Contains("duplicate hub function acceptUri"));
    const std::string lower = "wss://0.0.0.0:4443";
    // The two URIs differ only in the case of the scheme. Duplicates are found by comparing the
    // text exactly, so this counts as a new entry.
    EXPECT_TRUE(sc.stack.AddBACnetSCAcceptUri(1, 2, 0, Text(lower), static_cast<std::uint32_t>(lower.size())));
    // The primary hub link takes the host's report on its connection.
    EXPECT_TRUE(sc.stack.SetBACnetSCWebSocketStatus(Text(primary), static_cast<std::uint16_t>(primary.size()), 2, 0));
    // The status is matched to a connection by its URI. The text is that of the primary hub, so
    // the 2 passed above turns up in the primary link's state.
    EXPECT_EQ(link.GetHubConnector().GetPrimaryLinkState().websocketStatus, 2);
}

TEST(BACnetDataLinkSC, VmacOfReservedUuidEnds) {
    // The VMAC comes from the last six octets of the UUID. If these are all 0x00 or all 0xFF they
    // form a reserved address, so the last octet is changed: 0x00 becomes 0x01 and 0xFF becomes
    // 0xFE.
    struct Case {
        std::uint8_t fill;
        std::array<std::uint8_t, 6> vmac;
    } cases[] = {
        {0x00, {0, 0, 0, 0, 0, 0x01}},
        {0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
    };
    for (const Case& c : cases) {
        // A data link on its own is enough, since the address is worked out in SetUuid without an
        // interface or a port.
        BACnetDataLinkSC link;
        std::uint8_t uuid[16];
        std::fill_n(uuid, 16, c.fill);
        ASSERT_TRUE(link.SetUuid(uuid, 16));
        EXPECT_EQ(link.GetVmac(), c.vmac);
    }
    BACnetDataLinkSC link;
    ZyrTest::StackLogCapture log;
    // Length and pointer are checked separately: 15 octets bring the first message below, and a
    // null pointer with the right length brings the second.
    EXPECT_FALSE(link.SetUuid(kUuid, 15));
    EXPECT_FALSE(link.SetUuid(nullptr, 16));
    EXPECT_TRUE(log.Contains("Invalid UUID, must have length=[16]"));
    EXPECT_TRUE(log.Contains("Invalid UUID, cannot be empty"));
}

TEST(BACnetInterface, TickTakesOneMessage) {
    // One row for each way a received message can go. worked is what Tick returns: true once a
    // message of acceptable length was taken, even if it is then dropped for want of a device or a
    // connection string.
    struct Case {
        const char* what;
        std::uint16_t length;
        bool device;
        std::uint8_t connectionStringLength;
        std::uint32_t port;
        bool worked;
        const char* log;  // null: nothing logged
    } cases[] = {
        {"nothing received", 0, true, 4, 7, false, nullptr},
        {"over-long message", 1601, true, 4, 7, false,
         "CallbackReceiveMessageForPort returned an out-of-range length; discarding the message"},
        {"no device yet", 4, false, 4, 7, true, "FYI: No devices have been added, so no reason to process the message"},
        {"no connection string", 4, true, 0, 7, true, "FYI: No connection string"},
        // The data-link layer gets the Network Port the host named.
        {"a port no data link serves", 4, true, 4, 7, true, "networkPortInstance=[7] does not match any claimed"},
        {"the BACnet/SC port", 4, true, 4, 2, true, "BACnetDataLinkSC::ProcessIncomingPacket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto stack = std::make_unique<BACnetInterface>();
        if (c.device) {
            ASSERT_TRUE(stack->AddDevice(1));
            // The port is number 2, so a message that names port 7 finds no data link and one that
            // names port 2 reaches the BACnet/SC link.
            ASSERT_TRUE(stack->AddNetworkPortObjectWithNetworkNumber(1, 2, kSc, kApplication, 0, 0, 4194303));
        }
        // Written straight into this interface's own table, because the registration functions
        // would change the shared instance.
        stack->GetCallbacks()->CallbackReceiveMessageForPort = &Receive;
        // Filled by position, so the order must match the fields of Incoming. The two zeros clear
        // what the previous case recorded.
        incoming = Incoming{c.length, c.connectionStringLength, c.port, 0, 0};
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(stack->Tick(), c.worked);
        // One tick makes one receive call, even when it returns nothing or a length that is
        // refused.
        EXPECT_EQ(incoming.calls, 1);
        // The stack offers room for 1600 octets, which is why a reported length of 1601 counts as
        // out of range.
        EXPECT_EQ(incoming.capacitySeen, 1600);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetInterface, TickAsksTheClockOnceAndOnlyWhenRegistered) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(1));
    timeCalls = 0;
    // No receive callback is set, so there is nothing to work on and Tick returns false. The
    // unregistered clock must not be called.
    EXPECT_FALSE(stack.Tick());
    EXPECT_EQ(timeCalls, 0);
    stack.GetCallbacks()->CallbackGetSystemTime = &Clock;
    // The clock is now asked, exactly once, but reading the time does not count as work.
    EXPECT_FALSE(stack.Tick());
    EXPECT_EQ(timeCalls, 1);
    // The Network Ports show the router's table: none while it is not active.
    EXPECT_FALSE(stack.GetDatabase()->GetMainDevice()->IsRouterActive());
    EXPECT_EQ(stack.GetDatabase()->GetMainDevice()->GetRoutingTableSize(), 0u);
}

// An MS/TP line from station 05 to this node (01): one frame per receive,
// and every frame the node sends.
struct MstpLine {
    // Static because the callbacks are plain functions. The contents outlive a test, so the
    // vectors are cleared before use.
    static inline std::vector<ZyrTest::Octets> queued;
    static inline std::vector<std::string> sent;
    // The time that Now reports. It stands still until the test moves it, so timers run out only
    // where the test wants them to.
    static inline std::uint64_t now = 1000;

    static std::uint64_t Now() { return now; }

    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t /*capacity*/, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* matchString,
                                 std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                                 std::uint32_t* networkPortInstance) {
        // A length of 0 tells the stack that nothing was received, which ends its work for that
        // tick.
        if (queued.empty()) {
            return 0;
        }
        // Copied before the erase, since a reference to the front element would be invalid after
        // it.
        const ZyrTest::Octets frame = queued.front();
        queued.erase(queued.begin());
        std::copy(frame.begin(), frame.end(), message);
        // The sender's station goes into the connection string and this node's own into the match
        // string. The stack answers to the connection string, which is why the recorded frames
        // start with 05.
        connectionString[0] = 0x05;
        *connectionStringLength = 1;
        matchString[0] = 0x01;
        *matchStringLength = 1;
        *networkPortInstance = 3;
        return static_cast<std::uint16_t>(frame.size());
    }
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t* connectionString,
                              std::uint8_t connectionStringLength, std::uint32_t /*networkPortInstance*/,
                              bool /*broadcast*/) {
        // Recorded as the destination, a colon and the octets, so the test can compare address and
        // content in one string. Returning the full length reports the frame as sent.
        sent.push_back(ZyrTest::Hex(connectionString, connectionStringLength) + ": " + ZyrTest::Hex(message, length));
        return length;
    }
};

TEST(BACnetInterface, TickAnswersConfirmedRequestsThroughTheRespondingStateMachine) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(1));
    ASSERT_TRUE(
        stack.AddNetworkPortObjectWithNetworkNumber(1, 3, BACnetNetworkType::kMstp, kApplication, 0, 0, 4194303));
    // Enabled explicitly before the first request, as the test is about answers and not about
    // refused services.
    ASSERT_TRUE(stack.SetServiceEnabled(1, BACnetConfirmedServiceChoice::kReadProperty, true));
    stack.GetCallbacks()->CallbackReceiveMessageForPort = &MstpLine::Receive;
    stack.GetCallbacks()->CallbackSendMessageForPort = &MstpLine::Send;
    // The clock is needed here for the segment timers further down.
    stack.GetCallbacks()->CallbackGetSystemTime = &MstpLine::Now;
    const char* const frames[] = {
        // ReadProperty, invoke id 7: answered within the tick, with the
        // Object_Name the host leaves empty.
        "01 04 00 05 07 0C 0C 02 00 00 01 19 4D",
        // The same to every network: a broadcast, never answered.
        "01 24 FF FF 00 FF 00 05 08 0C 0C 02 00 00 01 19 4D",
        // A segmented request: each segment acknowledged, then answered.
        "01 04 0E 75 09 00 01 0C 0C 02 00 00",
        "01 04 0A 75 09 01 01 0C 01 19 4D",
    };
    MstpLine::queued.clear();
    MstpLine::sent.clear();
    // A tick takes one message, so a frame is queued and handled before the next one is added. The
    // result is true for the broadcast too: it is processed, just not answered.
    for (const char* frame : frames) {
        MstpLine::queued.push_back(ZyrTest::FromHex(frame));
        EXPECT_TRUE(stack.Tick());
    }
    // Four frames for four requests frames in: the answer to invoke id 7, the acknowledgements of
    // segments 0 and 1 of id 9, then the answer to id 9. Nothing is sent for id 8, the broadcast.
    // The last segment is acknowledged before the answer goes out.
    EXPECT_EQ(MstpLine::sent,
              (std::vector<std::string>{"05: 01 00 30 07 0C 0C 02 00 00 01 19 4D 3E 75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65 3F", "05: 01 00 41 09 00 01",
                                        "05: 01 00 41 09 01 01", "05: 01 00 30 09 0C 0C 02 00 00 01 19 4D 3E 75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65 3F"}));

    // The tick also runs the transactions' timers: a segmented request whose
    // next segment does not come within four APDU_Segment_Timeouts is
    // forgotten, and what comes later has no first segment.
    MstpLine::sent.clear();
    // A first segment under the new invoke id 0A, so it has nothing to do with the transaction
    // that was completed above.
    MstpLine::queued.push_back(ZyrTest::FromHex("01 04 0E 75 0A 00 01 0C 0C 02 00 00"));
    EXPECT_TRUE(stack.Tick());
    MstpLine::now += 21;
    // The queue is empty, so this tick has only the timers to run. It has to come before the late
    // segment is queued, or that segment would be taken in the same tick.
    stack.Tick();
    MstpLine::queued.push_back(ZyrTest::FromHex("01 04 0A 75 0A 01 01 0C 01 19 4D"));
    EXPECT_TRUE(stack.Tick());
    // The first segment was acknowledged as usual. The late one gets an abort for the same invoke
    // id, neither an acknowledgement nor an answer, which shows that the transaction was dropped.
    EXPECT_EQ(MstpLine::sent, (std::vector<std::string>{"05: 01 00 41 0A 00 01", "05: 01 00 71 0A 04"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
