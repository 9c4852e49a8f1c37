/*
 * Ties the database, the network layer and the data links together behind one process-wide object,
 * and drives them. The configuration methods follow one pattern: validate, find the device, port
 * or data link, change it, then bring the Network Port object into step. A device must be added
 * before its objects, and a port object before its address, BBMD, router or BACnet/SC settings,
 * since those look up the port and its link. At run time the host calls Tick, which takes in at
 * most one message and then runs the periodic duties, while UpdateValue reacts to a changed
 * property straight away.
 */
#include "stack/interface/BACnetInterface.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryClasses.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/events/BACnetEventObjectTypes.h"
#include "stack/network/BACnetBVLLBDTEntry.h"
#include "stack/network/BACnetDataLinkIPv4.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetRouterEntry.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/objects/BACnetObjectTypes.h"
#include "stack/objects/BACnetTrendLogObjects.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceObjectTypes.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using BACnetStackConstants::kMaxInstance;
using BACnetStackConstants::kMaxStringLength;
using BACnetStackConstants::kMaxUriLength;
using BACnetStackConstants::kNoInstance;
using BACnetStackConstants::kReceiveBufferLength;
using BACnetStackConstants::kRoleDirectConnect;
using BACnetStackConstants::kRoleHubFunction;

// Shared by AddDevice and AddObject, so that both refuse an instance with the same words.
constexpr const char* kInvalidInstanceText =
    "Invalid Instance number.  Must be 22-bits (max value of 4194302). 4194303 "
    "is a reserved instance number.";

constexpr std::uint8_t kSubnetMaskLength = 4;

// The stored octet string of a property when it has exactly `length` octets.
bool ReadStoredOctets(const BACnetDBDevice& device, std::uint32_t objectIdentifier, std::uint32_t property,
                      std::uint8_t* out, std::uint8_t length, bool& present) {
    const BACnetAbstractSyntaxType* value = device.GetStoredDBValue(objectIdentifier, property);
    // Both an absent value and one of the wrong length give false, and `present` tells the two
    // apart: GetHostInfoFromNetworkPort logs a subnet mask that is absent but not one of another
    // length.
    const auto* octets = value == nullptr ? nullptr
                                          : dynamic_cast<const BACnetPrimitiveOctSTRING*>(
                                                value->GetObjectByDatatype(BACnetStackDatatype::kOctetString, 0));
    present = octets != nullptr;
    if (octets == nullptr || octets->GetLength() != length) {
        return false;
    }
    std::copy_n(octets->GetValue(), length, out);
    return true;
}

}  // namespace

// The three registrations run once, and their results are kept instead of being acted on here: a
// constructor has no return value, so AddDevice checks them and refuses to start a stack that is
// only partly equipped. The layers receive pointers to members of this object, which ties their
// lifetime to it.
BACnetInterface::BACnetInterface()
    : objectTypesRegistered_(RegisterObjectTypes(objectTypes_)),
      servicesRegistered_(BACnetServiceProcessors::RegisterAll()),
      factoryClassesRegistered_(BACnetObjectFactoryClasses::RegisterAll()) {
    networkLayer_.InitializeServices(&callbacks_, &database_);
    dataLinkLayer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &applicationServices_, &iAmMaker_);
}

// Each result is stored before they are combined. Writing the calls straight into the &&
// expression would skip the later registrations after a first failure.
bool BACnetInterface::RegisterObjectTypes(BACnetObjectTypeTable& table) {
    const bool objects = BACnetObjectTypes::RegisterAll(table);
    const bool events = BACnetEventObjectTypes::RegisterAll(table);
    const bool services = BACnetServiceObjectTypes::RegisterAll(table);
    return objects && events && services;
}

// A function-local static is built on the first call, and since C++11 that construction is
// thread-safe. Another global's initialiser may therefore call this before kInterfaceAtStartUp is
// reached and still get a finished object.
BACnetInterface& BACnetInterface::Instance() {
    static BACnetInterface instance;
    return instance;
}

namespace {

// Built with the program's other globals, before its entry runs.
[[maybe_unused]] BACnetInterface& kInterfaceAtStartUp = BACnetInterface::Instance();

}  // namespace

// Adds the one main device. The instance and the start-up registrations are checked before the
// database is touched, so none of these refusals leaves anything behind. A second call is refused
// while a main device exists.
bool BACnetInterface::AddDevice(std::uint32_t deviceInstance) {
    if (deviceInstance > kMaxInstance) {
        BACNET_LOG_ERROR("%s", kInvalidInstanceText);
        return false;
    }
    if (!servicesRegistered_) {
        BACNET_LOG_ERROR("the service processors are not registered: the stack cannot answer requests");
        return false;
    }
    if (!factoryClassesRegistered_) {
        BACNET_LOG_ERROR("the object factory lacks classes: the stack cannot decode every value");
        return false;
    }
    if (!objectTypesRegistered_) {
        BACNET_LOG_ERROR("an object type's behaviour was refused: the stack cannot run every object");
        return false;
    }
    if (database_.GetMainDevice() != nullptr) {
        BACNET_LOG_ERROR(
            "device already exists. If attempting to add a virtual device, use "
            "AddDeviceToVirtualNetwork instead");
        return false;
    }
    if (!database_.AddDevice(deviceInstance)) {
        return false;
    }
    // A UUID may have been set through SetBACnetSCUuid before there was a device to show it. It is
    // copied to the Device object now, and if that fails the new device is deleted again, so the
    // caller can simply retry.
    BACnetDataLinkSC* sc = dataLinkLayer_.GetSCDataLink(0);
    if (sc != nullptr && sc->HasUuid() && !sc->SyncBACnetSCUuidToDevice(deviceInstance)) {
        database_.DeleteDevice(deviceInstance);
        BACNET_LOG_ERROR("failed to sync the BACnet/SC deviceUuid to the Device object");
        return false;
    }
    // Relies on the device just added having become the main device, which the earlier check for
    // an existing one prepares.
    database_.GetMainDevice()->SetStackInterface(this);
    return true;
}

// An object identifier holds the type in its upper 10 bits and the instance in its lower 22. Type
// 2 with instance 5 is 2 * 4194304 + 5 = 8388613, and the mask 0x3FFFFF gives back the 5. The mask
// alone can yield 4194303, the reserved instance, hence the test.
bool BACnetInterface::AddObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) {
    if ((objectIdentifier & 0x3FFFFF) > kMaxInstance) {
        BACNET_LOG_ERROR("%s", kInvalidInstanceText);
        return false;
    }
    return database_.AddObject(deviceInstance, objectIdentifier);
}

bool BACnetInterface::AddFileObject(std::uint32_t deviceInstance, std::uint32_t objectInstance, bool writable,
                                    bool configurationFile, std::uint8_t fileAccessMethod) {
    // The access method arrives as a plain number, so anything above streamAccess (1) is stopped
    // before it reaches the database.
    if (fileAccessMethod > BACnetFileAccessMethod::kStreamAccess) {
        BACNET_LOG_ERROR(
            "invalid fileAccessMethod=[%u], must be 0 = recordAccess "
            "or 1 = streamAccess",
            static_cast<unsigned>(fileAccessMethod));
        return false;
    }
    return database_.AddFileObject(deviceInstance, objectInstance, writable, configurationFile, fileAccessMethod);
}

// Creates the port object and, for a port at the BACnet application level, claims a data link to
// serve it. Other protocol levels get the object alone. The call may be repeated for an existing
// port, which is also how a failed BACnet/SC sync is retried.
bool BACnetInterface::AddNetworkPortObjectWithNetworkNumber(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                                            std::uint8_t networkType, std::uint8_t protocolLevel,
                                                            std::uint16_t networkNumber,
                                                            std::uint8_t networkNumberQuality,
                                                            std::uint32_t referencePort) {
    const std::uint32_t objectIdentifier =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, objectInstance);
    // Has to be read before the object is added: the clean-up below uses it to tell an object made
    // by this call from one that was already there.
    const bool existed = database_.ObjectExists(deviceInstance, objectIdentifier);
    if (!database_.AddNetworkPortObject(deviceInstance, objectInstance, networkType, protocolLevel, networkNumber,
                                        networkNumberQuality, referencePort)) {
        return false;
    }
    if (protocolLevel == BACnetProtocolLevel::kBacnetApplication) {
        bool claimed = true;
        switch (networkType) {
            case BACnetNetworkType::kMstp:
                claimed = dataLinkLayer_.ClaimMstpDataLinkForNetworkPort(deviceInstance, objectInstance, nullptr, 0) !=
                          nullptr;
                if (!claimed) {
                    BACNET_LOG_ERROR(
                        "Cannot add BACnet MS/TP Network Port object=[%u]: no "
                        "BACnet MS/TP data link "
                        "instance is available for it. Raise "
                        "STACK_OPTION_MAX_DATA_LINK_INSTANCES_MSTP "
                        "to support more BACnet MS/TP ports.",
                        objectInstance);
                }
                break;
            case BACnetNetworkType::kSecureConnect: {
                // Two failures are kept apart here. Without a free data link, the object goes
                // through the common clean-up; with a link claimed but not synced, the method
                // returns at once and skips that clean-up.
                BACnetDataLinkSC* sc = dataLinkLayer_.ClaimSCDataLinkForNetworkPort(deviceInstance, objectInstance);
                claimed = sc != nullptr;
                if (!claimed) {
                    BACNET_LOG_ERROR(
                        "Cannot add BACnet/SC Network Port object=[%u]: no "
                        "BACnet/SC data link instance "
                        "is available for it. Raise "
                        "STACK_OPTION_MAX_DATA_LINK_INSTANCES_SC to support "
                        "more BACnet/SC ports.",
                        objectInstance);
                } else if (!sc->SyncTrackedBACnetSCNetworkPort()) {
                    // The object stays: adding it again retries the sync.
                    BACNET_LOG_ERROR(
                        "Cannot add BACnet/SC Network Port object=[%u]: "
                        "failed to sync the claimed "
                        "BACnet/SC data link to it. The object is left in "
                        "place - re-adding it is safe "
                        "and retries the sync.",
                        objectInstance);
                    return false;
                }
                break;
            }
            case BACnetNetworkType::kIpv4: {
                std::array<std::uint8_t, kBipAddressLength> address{};
                std::array<std::uint8_t, kSubnetMaskLength> mask{};
                // A new port usually has no stored address yet, which is not an error: the link is
                // then claimed with a null address of length 0, and SetIpPortAddress supplies it
                // later. When a port is added again, its stored address and mask are handed to the
                // link here.
                const bool haveAddress = GetHostInfoFromNetworkPort(deviceInstance, objectInstance, address.data(),
                                                                    kBipAddressLength, mask.data(), kSubnetMaskLength);
                BACnetDataLinkIPv4* link = dataLinkLayer_.ClaimIpv4DataLinkForNetworkPort(
                    deviceInstance, objectInstance, haveAddress ? address.data() : nullptr,
                    haveAddress ? kBipAddressLength : 0);
                claimed = link != nullptr;
                if (claimed && haveAddress) {
                    link->SetSubnetMask(mask.data(), kSubnetMaskLength);
                }
                if (!claimed) {
                    BACNET_LOG_ERROR(
                        "Cannot add BACnet/IP Network Port object=[%u]: no "
                        "BACnet/IP data link instance "
                        "is available for it. Raise "
                        "STACK_OPTION_MAX_DATA_LINK_INSTANCES_IPV4 to support "
                        "more BACnet/IP ports.",
                        objectInstance);
                }
                break;
            }
            // A port of any other network type keeps its object without a data link, as `claimed`
            // starts out true.
            default:
                break;
        }
        // A port object without a link is removed only if this call created it. One that existed
        // before stays, along with the settings it already carries.
        if (!claimed) {
            if (!existed) {
                database_.DeleteObject(deviceInstance, objectIdentifier);
            }
            return false;
        }
    }
    // A port added after routing was set up must also get a writable network number, so the rule
    // is applied again here.
    ApplyRouterNetworkNumberWritability(deviceInstance);
    return true;
}

// With fewer than two ports the router joins no networks, so nothing changes. The first
// AddRouterPort makes the count 1 and returns here; the second makes it 2 and opens the network
// number on the ports of the main device. Other devices are left out.
void BACnetInterface::ApplyRouterNetworkNumberWritability(std::uint32_t deviceInstance) {
    BACnetDBDevice* device = database_.GetMainDevice();
    const bool routes = networkLayer_.GetPhysicalRouter()->GetPortCount() >= 2;
    if (!routes || device == nullptr || device->GetDeviceInstance() != deviceInstance) {
        return;
    }
    if (!device->SetNetworkNumberWritable()) {
        BACNET_LOG_ERROR("failed to make networkNumber writable on every Network Port object of router device=[%u]",
                         deviceInstance);
    }
}

// Turns an existing Network Port object of the main device into a router port. The network number
// is read from the object at this moment, so the object should carry its number before this call.
bool BACnetInterface::AddRouterPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                    std::uint8_t portId) {
    const BACnetDBDevice* device = database_.GetMainDevice();
    if (device == nullptr || device->GetDeviceInstance() != deviceInstance) {
        BACNET_LOG_ERROR("Router ports belong to the main device; device=[%u] is not it", deviceInstance);
        return false;
    }
    const BACnetStackNetworkPortBase* storage = device->GetNetworkPort(networkPortInstance);
    if (storage == nullptr) {
        BACNET_LOG_ERROR("Network Port object=[%u] does not exist", networkPortInstance);
        return false;
    }
    BACnetPhysicalRouter::Port port;
    port.portId = portId;
    port.networkNumber = storage->GetNetworkNumber();
    port.networkPortInstance = networkPortInstance;
    // The object's network type and the router's are separate enumerations, so they are mapped one
    // by one. A type without a counterpart is refused before the router sees the port.
    switch (storage->GetNetworkType()) {
        case BACnetNetworkType::kIpv4:
            port.networkType = BACnetStackNetworkType::kIPv4;
            break;
        case BACnetNetworkType::kMstp:
            port.networkType = BACnetStackNetworkType::kMSTP;
            break;
        case BACnetNetworkType::kSecureConnect:
            port.networkType = BACnetStackNetworkType::kSC;
            break;
        default:
            BACNET_LOG_ERROR("Network Port object=[%u] is of a network type the router does not serve",
                             networkPortInstance);
            return false;
    }
    if (!networkLayer_.GetPhysicalRouter()->AddPort(port)) {
        return false;
    }
    // Data links learn of the new port only once the router has accepted it. The writability rule
    // follows because this port may be the one that brings the count to two.
    dataLinkLayer_.RebindRouterPorts();
    ApplyRouterNetworkNumberWritability(deviceInstance);
    return true;
}

// The data links are rebound for switching off as well as on, so that their view of the router
// ports follows the new state.
void BACnetInterface::SetRoutingEnabled(bool enabled) {
    networkLayer_.GetPhysicalRouter()->SetRoutingEnabled(enabled);
    dataLinkLayer_.RebindRouterPorts();
}

// Common lookup for the BACnet/IP settings. The caller passes its own log site, so the messages
// point to the public method that failed. Unlike FindSCDataLinkForPort, it finds a link already
// claimed and never claims one.
BACnetDataLinkIPv4* BACnetInterface::FindIpv4DataLinkForPort(std::uint32_t deviceInstance,
                                                             std::uint32_t networkPortInstance, BACnetLogSite site) {
    const BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    const BACnetStackNetworkPortBase* port = device != nullptr ? device->GetNetworkPort(networkPortInstance) : nullptr;
    if (port == nullptr || port->GetNetworkType() != BACnetNetworkType::kIpv4) {
        BACNET_LOG_ERROR_AT(site, "device=[%u] has no BACnet/IP Network Port object=[%u]", deviceInstance,
                            networkPortInstance);
        return nullptr;
    }
    auto* link = dynamic_cast<BACnetDataLinkIPv4*>(dataLinkLayer_.FindDataLinkForNetworkPort(networkPortInstance));
    // The search above goes by the port instance alone, and two devices may each have a port with
    // that number. IsBoundTo makes sure that the link belongs to this device's port.
    if (link == nullptr || !link->IsBoundTo(deviceInstance, networkPortInstance)) {
        BACNET_LOG_ERROR_AT(site, "No BACnet/IP data link serves Network Port object=[%u]", networkPortInstance);
        return nullptr;
    }
    return link;
}

// Switches the BBMD of a port on or off, with a new broadcast distribution table if one is given.
// Null entries keep the present table and change only the mode. A table that is refused ends the
// call before the mode is touched.
bool BACnetInterface::SetBBMD(std::uint32_t deviceInstance, std::uint32_t networkPortInstance, bool enabled,
                              const std::uint8_t* entries, std::uint16_t entryCount, std::uint16_t ownEntryIndex) {
    BACnetDataLinkIPv4* link = FindIpv4DataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    if (link == nullptr) {
        return false;
    }
    if (entries != nullptr) {
        std::vector<BACnetBVLLBDTEntry> table;
        table.reserve(entryCount);
        for (std::uint16_t i = 0; i < entryCount; ++i) {
            BACnetBVLLBDTEntry entry;
            // Entries lie back to back, so entry 2 begins at octet 2 * kEncodedLength, and the
            // caller's buffer must hold entryCount times that length.
            entry.Decode(entries + std::size_t{i} * BACnetBVLLBDTEntry::kEncodedLength,
                         BACnetBVLLBDTEntry::kEncodedLength, nullptr);
            table.push_back(entry);
        }
        if (!link->GetBBMD()->ReplaceBroadcastDistributionTable(table, ownEntryIndex)) {
            BACNET_LOG_ERROR("The broadcast distribution table of [%u] entries with its own entry at [%u] is refused",
                             unsigned{entryCount}, unsigned{ownEntryIndex});
            return false;
        }
    }
    // The table is already in place at this point, so a BBMD that is being switched on does not
    // start with the old one.
    link->GetBBMD()->SetEnabled(enabled);
    // The port shows its tables and its mode while it acts as a BBMD.
    BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    const std::uint32_t object =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, networkPortInstance);
    // The call stands to the left of && on purpose: all three properties are switched even after
    // one has failed, and `shown` still remembers the failure.
    bool shown = true;
    for (const std::uint32_t property : {BACnetPropertyIdentifier::kBbmdAcceptFdRegistrations,
                                         BACnetPropertyIdentifier::kBbmdBroadcastDistributionTable,
                                         BACnetPropertyIdentifier::kBbmdForeignDeviceTable}) {
        shown = device->SetPropertyEnabled(object, property, enabled) && shown;
    }
    auto* port = dynamic_cast<BACnetStackNetworkPortIpv4*>(device->GetNetworkPort(networkPortInstance));
    // A failure to show the mode is only logged. The link has switched by then, so the method
    // still returns true: the result speaks for the BBMD, not for its properties.
    if (!shown || port == nullptr || !port->SetBacnetIpMode(enabled ? BACnetIPMode::kBbmd : BACnetIPMode::kNormal)) {
        BACNET_LOG_ERROR("Network Port object=[%u] does not show the BBMD it %s", networkPortInstance,
                         enabled ? "is" : "was");
    }
    return true;
}

// Address and lifetime are passed to the link unchecked; what this method adds is the lookup of
// the port's link, which logs its own failures.
bool BACnetInterface::RegisterForeignDevice(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                            const std::uint8_t* bbmdAddress, std::uint8_t length,
                                            std::uint16_t timeToLive) {
    BACnetDataLinkIPv4* link = FindIpv4DataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    return link != nullptr && link->RegisterAsForeignDevice(bbmdAddress, length, timeToLive);
}

void BACnetInterface::EndForeignDeviceRegistration(std::uint32_t deviceInstance, std::uint32_t networkPortInstance) {
    // There is no result to return: without a link there is no registration to end, and the lookup
    // has logged the reason.
    BACnetDataLinkIPv4* link = FindIpv4DataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    if (link != nullptr) {
        link->EndForeignDeviceRegistration();
    }
}

// Gives a BACnet/IP port its address in two places: the properties of the Network Port object and
// the data link that uses it. The port object must have been added first, because that is when the
// link is claimed. Both pointers must refer to four octets.
bool BACnetInterface::SetIpPortAddress(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                       const std::uint8_t* ipAddress, const std::uint8_t* subnetMask,
                                       std::uint16_t udpPort) {
    if (ipAddress == nullptr || subnetMask == nullptr || udpPort == 0) {
        BACNET_LOG_ERROR("A BACnet/IP port's address needs an IPv4 address, a subnet mask and a UDP port above 0");
        return false;
    }
    BACnetDataLinkIPv4* link = FindIpv4DataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    if (link == nullptr || device == nullptr) {
        return false;
    }
    const std::uint32_t port =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, networkPortInstance);
    // The primitive is owned from the first line, so it is freed if the wrapper cannot be
    // allocated. A null from the nothrow new in the calls below is caught here too, which is why
    // they need no checks of their own.
    const auto store = [&](std::uint32_t property, BACnetObjectBase* primitive) {
        std::unique_ptr<BACnetObjectBase> owned(primitive);
        std::unique_ptr<BACnetAbstractSyntaxType> value(new (std::nothrow) BACnetAbstractSyntaxType());
        if (owned == nullptr || value == nullptr || !value->InsertObjectAndTakeOwnership(owned.release())) {
            return false;
        }
        return device->SetStoredDBValueAndTakeOwnership(port, property, value.release());
    };
    // The || chain stops at the first failure, so later primitives are not even created. These are
    // the same three properties that GetHostInfoFromNetworkPort reads back.
    if (!store(BACnetPropertyIdentifier::kIpAddress,
               new (std::nothrow) BACnetPrimitiveOctSTRING(ipAddress, kBipIpv4Length)) ||
        !store(BACnetPropertyIdentifier::kIpSubnetMask,
               new (std::nothrow) BACnetPrimitiveOctSTRING(subnetMask, kSubnetMaskLength)) ||
        !store(BACnetPropertyIdentifier::kBacnetIpUdpPort, new (std::nothrow) BACnetPrimitiveUINT(udpPort))) {
        BACNET_LOG_ERROR("Network Port object=[%u] could not store its BACnet/IP address", networkPortInstance);
        return false;
    }
    // A B/IP address is the four IPv4 octets followed by the UDP port, high octet first. Port
    // 47808 is 0xBAC0, so the last two octets become 0xBA (186) and 0xC0 (192).
    BipAddress address{};
    std::copy_n(ipAddress, kBipIpv4Length, address.begin());
    address[kBipIpv4Length] = static_cast<std::uint8_t>(udpPort >> 8);
    address[kBipIpv4Length + 1] = static_cast<std::uint8_t>(udpPort & 0xFF);
    return link->SetLocalAddress(address.data(), kBipAddressLength) &&
           link->SetSubnetMask(subnetMask, kSubnetMaskLength);
}

// Reads a port's stored address back as six octets, IPv4 and then UDP port, plus its mask. The
// output buffers are filled step by step, so after a false result they may be partly written and
// must not be used.
bool BACnetInterface::GetHostInfoFromNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                 std::uint8_t* ipAddress, std::uint8_t ipAddressLength,
                                                 std::uint8_t* subnetMask, std::uint8_t subnetMaskLength) {
    if (ipAddress == nullptr || subnetMask == nullptr) {
        BACNET_LOG_ERROR("ipAddress or subnetMask does not exist");
        return false;
    }
    if (ipAddressLength != kBipAddressLength) {
        BACNET_LOG_ERROR("ipAddressLength=[%u] must be exactly %u", static_cast<unsigned>(ipAddressLength),
                         static_cast<unsigned>(kBipAddressLength));
        return false;
    }
    if (subnetMaskLength != kSubnetMaskLength) {
        BACNET_LOG_ERROR("subnetMaskLength=[%u] must be exactly %u", static_cast<unsigned>(subnetMaskLength),
                         static_cast<unsigned>(kSubnetMaskLength));
        return false;
    }
    const BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device with instance=[%u] does not exist", deviceInstance);
        return false;
    }
    // Read from the values the stack stores for the port.
    const std::uint32_t port =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, networkPortInstance);
    // A port the host has not yet given its address (SetIpPortAddress) has
    // none stored: no fault.
    bool present = false;
    // Returns without a log entry, since AddNetworkPortObjectWithNetworkNumber calls this for
    // ports that have no address yet.
    if (!ReadStoredOctets(*device, port, BACnetPropertyIdentifier::kIpAddress, ipAddress, kBipIpv4Length, present)) {
        return false;
    }
    const BACnetAbstractSyntaxType* udpPort =
        device->GetStoredDBValue(port, BACnetPropertyIdentifier::kBacnetIpUdpPort);
    const auto* portValue = udpPort == nullptr ? nullptr
                                               : dynamic_cast<const BACnetPrimitiveUINT*>(udpPort->GetObjectByDatatype(
                                                     BACnetStackDatatype::kUnsignedInteger, 0));
    // Once an address is stored, a UDP port is expected beside it, because SetIpPortAddress writes
    // both. Its absence is therefore logged, unlike that of the address.
    if (portValue == nullptr) {
        BACNET_LOG_ERROR(
            "Failed to get the BacnetIpUdpPort of the networkPort "
            "object with instance=[%u] from "
            "deviceInstance=[%u]",
            networkPortInstance, deviceInstance);
        return false;
    }
    // The property is a 32-bit Unsigned, while a UDP port has 16 bits. Without the upper limit,
    // 65537 would be cut down to port 1 by the casts below.
    if (portValue->GetValue() == 0 || portValue->GetValue() > 0xFFFF) {
        return false;
    }
    ipAddress[4] = static_cast<std::uint8_t>(portValue->GetValue() >> 8);
    ipAddress[5] = static_cast<std::uint8_t>(portValue->GetValue());
    if (!ReadStoredOctets(*device, port, BACnetPropertyIdentifier::kIpSubnetMask, subnetMask, kSubnetMaskLength,
                          present)) {
        if (!present) {
            BACNET_LOG_ERROR(
                "Failed to get the IpSubnetMask of the networkPort "
                "object with instance=[%u] from "
                "deviceInstance=[%u]",
                networkPortInstance, deviceInstance);
        }
        return false;
    }
    return true;
}

// Stops a service number outside the device's range of kServiceCount services: with a count of n,
// the last one accepted is n - 1.
bool BACnetInterface::SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled) {
    if (service >= BACnetDBDevice::kServiceCount) {
        BACNET_LOG_ERROR("attempted to enable a service that does not exist, service=[%u]", service);
        return false;
    }
    return database_.SetServiceEnabled(deviceInstance, service, enabled);
}

bool BACnetInterface::SetPropertyEnabled(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                         std::uint32_t propertyIdentifier, bool enabled) {
    return database_.SetPropertyEnabled(deviceInstance, objectIdentifier, propertyIdentifier, enabled);
}

// Three failures, each with its own message under the caller's log site: no such device, no such
// port, or a port of another type. After a true result the caller may look up the device and the
// port again without testing for null.
bool BACnetInterface::IsSCNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                      BACnetLogSite site) const {
    const BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR_AT(site, "The BACnet device does not exist");
        return false;
    }
    const BACnetStackNetworkPortBase* port = device->GetNetworkPort(networkPortInstance);
    if (port == nullptr) {
        BACNET_LOG_ERROR_AT(site, "The Secure Connect Network Port does not exist");
        return false;
    }
    if (port->GetNetworkType() != BACnetNetworkType::kSecureConnect) {
        BACNET_LOG_ERROR_AT(site, "The Network Port is not a Secure Connect Network Port");
        return false;
    }
    return true;
}

// Despite its name, this may claim a data link for the port if none serves it yet. The port is
// checked first, so that no link is claimed for a port of another type or one that does not exist.
BACnetDataLinkSC* BACnetInterface::FindSCDataLinkForPort(std::uint32_t deviceInstance,
                                                         std::uint32_t networkPortInstance, BACnetLogSite site) {
    if (!IsSCNetworkPort(deviceInstance, networkPortInstance, site)) {
        return nullptr;
    }
    BACnetDataLinkSC* dataLink = dataLinkLayer_.ClaimSCDataLinkForNetworkPort(deviceInstance, networkPortInstance);
    if (dataLink == nullptr) {
        BACNET_LOG_ERROR_AT(site, "No BACnet/SC data link instance serves Network Port object=[%u]",
                            networkPortInstance);
    }
    return dataLink;
}

// The last step of the BACnet/SC setters: the link is tied to the port before the sync, as the
// sync writes to the port the link is tracking. The caller must have ruled out a null dataLink.
bool BACnetInterface::BindAndSync(BACnetDataLinkSC* dataLink, std::uint32_t deviceInstance,
                                  std::uint32_t networkPortInstance) {
    dataLink->BindToNetworkPort(deviceInstance, networkPortInstance);
    return dataLink->SyncTrackedBACnetSCNetworkPort();
}

// One UUID identifies the whole device, so it goes to each BACnet/SC data link. The loop stops at
// the first link that refuses; links before it have taken the new value by then.
bool BACnetInterface::SetBACnetSCUuid(const std::uint8_t* uuid, std::uint8_t uuidLength) {
    for (std::uint8_t i = 0; i < dataLinkLayer_.GetSCDataLinkCount(); ++i) {
        BACnetDataLinkSC* dataLink = dataLinkLayer_.GetSCDataLink(i);
        if (dataLink == nullptr || !dataLink->SetUuid(uuid, uuidLength)) {
            return false;
        }
    }
    // Without a main device the UUID simply waits in the links, and AddDevice copies it to the
    // Device object later. With one, link 0 does the copying, the same link that AddDevice uses.
    const BACnetDBDevice* device = database_.GetMainDevice();
    BACnetDataLinkSC* first = dataLinkLayer_.GetSCDataLink(0);
    if (device != nullptr && (first == nullptr || !first->SyncBACnetSCUuidToDevice(device->GetDeviceInstance()))) {
        BACNET_LOG_ERROR("failed to sync the BACnet/SC deviceUuid to the Device object");
        return false;
    }
    return true;
}

// Adds a URI on which the port accepts connections, either as a hub or for direct connections. The
// length is checked while it still has 32 bits; cut to 16 bits first, 65537 would look like 1 and
// pass.
bool BACnetInterface::AddBACnetSCAcceptUri(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                           std::uint8_t connectionRole, const std::uint8_t* uri,
                                           std::uint32_t uriLength) {
    if (uriLength > kMaxUriLength) {
        BACNET_LOG_ERROR("acceptUri length=[%u] exceeds BACNET_SC_MAX_URI_LENGTH=[%u]", uriLength, kMaxUriLength);
        return false;
    }
    BACnetDataLinkSC* dataLink = FindSCDataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    if (dataLink == nullptr) {
        return false;
    }
    const auto length = static_cast<std::uint16_t>(uriLength);
    bool added = false;
    switch (connectionRole) {
        case kRoleHubFunction:
            added = dataLink->AddHubFunctionAcceptUri(uri, length);
            break;
        case kRoleDirectConnect:
            added = dataLink->AddDirectConnectAcceptUri(uri, length);
            break;
        default:
            BACNET_LOG_ERROR(
                "connectionRole=[%u] is out of range (must be 0=hub "
                "function, 1=direct connect)",
                static_cast<unsigned>(connectionRole));
            return false;
    }
    // The port object is synced only if the link accepted the URI, so a refused URI does not
    // appear there.
    return added && BindAndSync(dataLink, deviceInstance, networkPortInstance);
}

bool BACnetInterface::SetBACnetSCHubFunctionConfig(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                   bool enabled, std::uint16_t maxConnections) {
    BACnetDataLinkSC* dataLink = FindSCDataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    // The && chain fixes the order: find the link, configure it, and only then bind and sync. Each
    // step needs the one before it.
    return dataLink != nullptr && dataLink->SetHubFunctionConfig(enabled, maxConnections) &&
           BindAndSync(dataLink, deviceInstance, networkPortInstance);
}

// Both lengths are checked before the link is looked up, so an overlong URI changes nothing. After
// that the settings are applied one by one, VMAC first, and a refusal ends the call with the
// earlier ones already in the connector but not yet synced to the port.
bool BACnetInterface::SetBACnetSCHubConnector(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                              const std::uint8_t* vmac, std::uint8_t vmacLength,
                                              const std::uint8_t* primaryHubUri, std::uint16_t primaryHubUriLength,
                                              const std::uint8_t* failoverHubUri, std::uint16_t failoverHubUriLength) {
    if (primaryHubUriLength > kMaxUriLength) {
        BACNET_LOG_ERROR("primaryHubUri length=[%u] exceeds BACNET_SC_MAX_URI_LENGTH=[%u]",
                         static_cast<unsigned>(primaryHubUriLength), kMaxUriLength);
        return false;
    }
    if (failoverHubUriLength > kMaxUriLength) {
        BACNET_LOG_ERROR("failoverHubUri length=[%u] exceeds BACNET_SC_MAX_URI_LENGTH=[%u]",
                         static_cast<unsigned>(failoverHubUriLength), kMaxUriLength);
        return false;
    }
    BACnetDataLinkSC* dataLink = FindSCDataLinkForPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE);
    if (dataLink == nullptr) {
        return false;
    }
    BACnetSCHubConnector& connector = dataLink->GetHubConnector();
    if (!connector.SetVmac(vmac, vmacLength)) {
        BACNET_LOG_ERROR("Failed to set the vmac");
        return false;
    }
    if (!connector.SetPrimaryHubWebsocketUri(primaryHubUri, primaryHubUriLength)) {
        BACNET_LOG_ERROR("Failed to set the primary hub websocket uri");
        return false;
    }
    // The failover hub is optional. With a null pointer or length 0 the setter is skipped, and
    // this method leaves the connector's failover URI alone.
    if (failoverHubUri != nullptr && failoverHubUriLength > 0 &&
        !connector.SetFailoverHubWebsocketUri(failoverHubUri, failoverHubUriLength)) {
        BACNET_LOG_ERROR("Failed to set the failover hub websocket uri");
        return false;
    }
    // Reached only when all the given settings were accepted, so that a reconnect schedule built
    // up with the former hubs does not carry over to the new ones.
    connector.ResetReconnectSchedule();
    return BindAndSync(dataLink, deviceInstance, networkPortInstance);
}

// Here the loop goes on after a refusal, unlike in SetBACnetSCUuid, because the setter stands
// ahead of `accepted` in the && chain. The result is true only if each link took the flags; with
// no links at all it is true as well.
bool BACnetInterface::SetBACnetSCCompatibilityFlags(std::uint8_t flags) {
    bool accepted = true;
    for (std::uint8_t i = 0; i < dataLinkLayer_.GetSCDataLinkCount(); ++i) {
        BACnetDataLinkSC* dataLink = dataLinkLayer_.GetSCDataLink(i);
        accepted = dataLink != nullptr && dataLink->SetCompatibilityFlags(flags) && accepted;
    }
    return accepted;
}

// Names the File objects that hold a port's operational certificate, its signing request and the
// issuer certificates. All named files are checked before the port is changed, so a refusal on
// these grounds leaves the former files in force.
bool BACnetInterface::SetBACnetSCCertificateFileObjects(std::uint32_t deviceInstance, std::uint32_t networkPortInstance,
                                                        bool useOperationalCertificate,
                                                        std::uint32_t operationalCertificateFileInstance,
                                                        bool useCertificateSigningRequest,
                                                        std::uint32_t certificateSigningRequestFileInstance,
                                                        const std::uint32_t* issuerCertificateFileInstances,
                                                        std::uint16_t issuerCertificateFileCount) {
    if (!IsSCNetworkPort(deviceInstance, networkPortInstance, BACNET_LOG_SITE)) {
        return false;
    }
    // Needs no null test: IsSCNetworkPort has just found this device and its port, and the lambda
    // and the port lookup below build on that.
    const BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    if (issuerCertificateFileCount != 0 && issuerCertificateFileInstances == nullptr) {
        BACNET_LOG_ERROR(
            "issuerCertificateFileInstances is required when "
            "issuerCertificateFileCount is "
            "non-zero");
        return false;
    }
    // The instance limit is tested first because only 22 bits of an object identifier hold the
    // instance; a larger number could run into the type bits and name another object.
    const auto fileExists = [device](std::uint32_t instance) {
        return instance <= kMaxInstance &&
               device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, instance));
    };
    if (useOperationalCertificate && !fileExists(operationalCertificateFileInstance)) {
        BACNET_LOG_ERROR("The operational certificate File object does not exist");
        return false;
    }
    if (useCertificateSigningRequest && !fileExists(certificateSigningRequestFileInstance)) {
        BACNET_LOG_ERROR("The certificate signing request File object does not exist");
        return false;
    }
    for (std::uint16_t i = 0; i < issuerCertificateFileCount; ++i) {
        if (!fileExists(issuerCertificateFileInstances[i])) {
            BACNET_LOG_ERROR("Issuer certificate File object [%u] does not exist", issuerCertificateFileInstances[i]);
            return false;
        }
    }
    // Bound by the host, the files are in force at once: no change is left
    // pending for a client to activate or discard.
    BACnetStackNetworkPortSC* port = device->GetNetworkPort(networkPortInstance)->AsSecureConnect();
    if (port == nullptr) {
        return false;
    }
    const auto file = [](std::uint32_t instance) {
        return BACnetPrimitiveObjectIdentifier(BACnetObjectType::kFile, instance);
    };
    std::vector<BACnetPrimitiveObjectIdentifier> issuers;
    for (std::uint16_t i = 0; i < issuerCertificateFileCount; ++i) {
        issuers.push_back(file(issuerCertificateFileInstances[i]));
    }
    // The two file identifiers are built even when their flag is false. In that case the instance
    // was not checked above, so the flag has to go along with it.
    if (!port->SetCertificateFilesInForce(useOperationalCertificate, file(operationalCertificateFileInstance),
                                          useCertificateSigningRequest, file(certificateSigningRequestFileInstance),
                                          issuers)) {
        BACNET_LOG_ERROR("failed to set the issuer certificate File objects");
        return false;
    }
    return true;
}

// Takes the host's report about a web socket and passes it to the data link that owns the
// connection. The return value is the link's answer, kept in `known` while the requests are
// cleaned up.
bool BACnetInterface::SetBACnetSCWebSocketStatus(const std::uint8_t* uri, std::uint16_t uriLength, std::uint8_t status,
                                                 std::uint32_t errorCode) {
    if (uriLength > kMaxUriLength) {
        BACNET_LOG_ERROR("uriLength=[%u] exceeds BACNET_SC_MAX_URI_LENGTH=[%u]", static_cast<unsigned>(uriLength),
                         kMaxUriLength);
        return false;
    }
    const auto length = static_cast<std::uint8_t>(uriLength);
    BACnetDataLinkSC* dataLink = dataLinkLayer_.FindSCDataLinkOwningConnection(uri, length);
    // A connection that no link owns goes to the first one, so that the status is still reported
    // somewhere.
    if (dataLink == nullptr) {
        dataLink = dataLinkLayer_.GetSCDataLink(0);
    }
    if (dataLink == nullptr) {
        return false;
    }
    const bool known = dataLink->ReportWebSocketStatus(uri, uriLength, status, errorCode);
    // What goes out on a closed accepted connection can reach no one: its
    // requests end now rather than after their retries.
    if ((status == BACnetStackConstants::kWebSocketDisconnected || status == BACnetStackConstants::kWebSocketError) &&
        dataLink->IsAcceptedConnection(uri, length)) {
        database_.EndSentConfirmedRequestsThrough(uri, length, &callbacks_);
    }
    return known;
}

// Asks each BACnet/SC link to leave and returns how many connections that concerns.
// GetBACnetSCPendingDisconnects then tells how many are still open, so a host can keep calling
// Tick until it reaches 0 before it shuts down.
std::uint16_t BACnetInterface::DisconnectBACnetSC() {
    std::uint32_t asked = 0;
    for (std::uint8_t i = 0; i < dataLinkLayer_.GetSCDataLinkCount(); ++i) {
        if (BACnetDataLinkSC* dataLink = dataLinkLayer_.GetSCDataLink(i)) {
            asked += dataLink->Leave();
        }
    }
    // The sum is kept in 32 bits and capped, because a plain cast would wrap: 65536 would come out
    // as 0 and read as nothing to wait for.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(asked, 0xFFFF));
}

// Counts without changing anything, so it may be polled. The cap at 65535 guards against the same
// wrap as in DisconnectBACnetSC.
std::uint16_t BACnetInterface::GetBACnetSCPendingDisconnects() {
    std::uint32_t pending = 0;
    for (std::uint8_t i = 0; i < dataLinkLayer_.GetSCDataLinkCount(); ++i) {
        if (const BACnetDataLinkSC* dataLink = dataLinkLayer_.GetSCDataLink(i)) {
            pending += dataLink->GetPendingDisconnects();
        }
    }
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(pending, 0xFFFF));
}

// The database goes first, as it can refuse the new number; the network layer is then still
// unchanged. That layer is asked about oldInstance because it knows a virtual device by that
// number until the second update.
bool BACnetInterface::UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
    if (!database_.UpdateDeviceInstance(oldInstance, newInstance)) {
        return false;
    }
    if (networkLayer_.IsVirtualDevice(oldInstance)) {
        return networkLayer_.UpdateVirtualDeviceInstance(oldInstance, newInstance);
    }
    return true;
}

// Links remember the device instance they were bound to, and FindIpv4DataLinkForPort compares it
// through IsBoundTo. If it did not follow a renumbering, the ports of the device would no longer
// find their links.
void BACnetInterface::UpdateDeviceInstanceInDataLinks(std::uint32_t oldInstance, std::uint32_t newInstance) {
    dataLinkLayer_.UpdateBoundDeviceInstance(oldInstance, newInstance);
}

// The host calls this after it has changed a property's value. The change then goes, in this
// order, to COV subscribers, to trend logs that record changes of value, and to alarm evaluation.
// It takes no value: the parties concerned must read it for themselves, so the new value has to be
// readable before the call.
bool BACnetInterface::UpdateValue(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                  std::uint32_t propertyIdentifier) {
    BACnetDBDevice* device = database_.GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device [%u] does not exist", deviceInstance);
        return false;
    }
    // Database_Revision stands for the make-up of the object database, so it moves on a change of
    // an object's name or identifier but not on one of an ordinary value.
    if (propertyIdentifier == BACnetPropertyIdentifier::kObjectIdentifier ||
        propertyIdentifier == BACnetPropertyIdentifier::kObjectName) {
        device->IncrementDatabaseRevision();
    }
    if (!device->IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        BACNET_LOG_ERROR(
            "Property=[%s] for Object with type=[%s] and "
            "instance=[%u] is not enabled on Device [%u]",
            BACnetLogName::Property(propertyIdentifier).Text(),
            BACnetLogName::ObjectType(objectIdentifier >> 22).Text(), objectIdentifier & 0x3FFFFF, deviceInstance);
        return false;
    }
    // Two services share this one update, so supporting either is enough. With neither, no
    // subscription can exist and the work is saved.
    if (device->IsConfirmedServiceSupported(BACnetConfirmedServiceChoice::kSubscribeCov) ||
        device->IsConfirmedServiceSupported(BACnetConfirmedServiceChoice::kSubscribeCovProperty)) {
        BACnetBusinessLogic::UpdateCOVSubscriptions(&callbacks_, device, &dataLinkLayer_, objectIdentifier,
                                                    propertyIdentifier);
    }
    if (device->IsConfirmedServiceSupported(BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple)) {
        BACnetBusinessLogic::UpdateCOVMultipleSubscriptions(&callbacks_, device, &dataLinkLayer_, objectIdentifier,
                                                            propertyIdentifier, false, 0);
    }
    // Collects the logs that gained a record from this change. They are evaluated after the
    // property itself, since their Total_Record_Count moved as a consequence and may have an alarm
    // of its own.
    std::vector<std::uint32_t> changedLogs;
    BACnetTrendLogObjects::LogChangeOfValue(*device, &callbacks_, objectIdentifier, propertyIdentifier, changedLogs);
    BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, device, &dataLinkLayer_, objectIdentifier,
                                                 propertyIdentifier);
    for (const std::uint32_t log : changedLogs) {
        BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, device, &dataLinkLayer_, log,
                                                     BACnetPropertyIdentifier::kTotalRecordCount);
    }
    return true;
}

// Fetches one message from the host and passes it to the data links. True means that a message was
// taken, even if it was then dropped or failed to process; false means there was nothing to take
// or its length was unusable. Tick reports this as work done.
bool BACnetInterface::ProcessForPort() {
    // The callback that also reports a connection number is preferred when both are set. With the
    // other one, connectionNumber keeps its initial 0.
    const bool numbered = callbacks_.CallbackReceiveMessageForConnection != nullptr;
    if (!numbered && callbacks_.CallbackReceiveMessageForPort == nullptr) {
        return false;
    }
    // On the stack of the call: nothing is allocated for a message until the
    // data link decodes it.
    std::array<std::uint8_t, kReceiveBufferLength> message;
    // Left uninitialised like the message buffer, since clearing them on each call would be wasted
    // work. Only the lengths reported by the callback say how much of them is valid.
    std::array<std::uint8_t, kMaxStringLength + 1> connectionString;
    std::array<std::uint8_t, kMaxStringLength + 1> matchString;
    std::uint8_t connectionStringLength = 0;
    std::uint8_t matchStringLength = 0;
    std::uint32_t networkPortInstance = kNoInstance;
    std::uint64_t connectionNumber = 0;
    const std::uint16_t length =
        numbered
            ? callbacks_.CallbackReceiveMessageForConnection(
                  message.data(), kReceiveBufferLength, connectionString.data(), &connectionStringLength,
                  matchString.data(), &matchStringLength, kMaxStringLength, &networkPortInstance, &connectionNumber)
            : callbacks_.CallbackReceiveMessageForPort(message.data(), kReceiveBufferLength, connectionString.data(),
                                                       &connectionStringLength, matchString.data(), &matchStringLength,
                                                       kMaxStringLength, &networkPortInstance);
    // The length comes from host code and is tested before anything reads the buffer, as a larger
    // one would lead past its end.
    if (length > kReceiveBufferLength) {
        BACNET_LOG_ERROR_IN("Tick",
                            "BACnetInterface::Tick() - CallbackReceiveMessageForPort "
                            "returned an out-of-range length; "
                            "discarding the message");
        return false;
    }
    if (length == 0) {
        return false;
    }
    // Makes the connection and port of this message available through receivedFrame_ while it is
    // processed. It has to be a named variable: a temporary would end at the semicolon, before the
    // packet is handled.
    const BACnetReceivedFrame::Scope frame(receivedFrame_, connectionString.data(), connectionStringLength,
                                           networkPortInstance);
    // The message has already left the host's queue, so it is dropped here and counted as work.
    // Returning false would suggest that nothing had arrived.
    if (database_.GetMainDevice() == nullptr) {
        BACNET_LOG_FYI("No devices have been added, so no reason to process the message");
        return true;
    }
    if (connectionStringLength == 0) {
        BACNET_LOG_FYI("No connection string");
        return true;
    }
    // A processing failure is logged and not passed on, since one bad packet is no reason for Tick
    // to stop its other duties.
    if (!dataLinkLayer_.ProcessIncomingPacketForPort(message.data(), length, connectionString.data(),
                                                     connectionStringLength, matchString.data(), matchStringLength,
                                                     networkPortInstance, connectionNumber)) {
        BACNET_LOG_ERROR("Failed to processIncomingPacketForPort");
    }
    return true;
}

// Shows the router's state in the devices. The route count and active flag are cheap and are set
// on each call; copying the entries to the ports costs more and waits for a new revision. An
// inactive router counts as no routes at revision 0.
void BACnetInterface::UpdateRoutingTables() {
    BACnetPhysicalRouter* router = networkLayer_.GetPhysicalRouter();
    const bool active = router != nullptr && router->IsActive();
    const std::size_t routes = active ? router->GetRouteCount() : 0;
    for (std::size_t i = 0; i < database_.GetDeviceCount(); ++i) {
        database_.GetDeviceByIndex(i)->SetRoutingTable(routes, active);
    }
    // The entries themselves, only when the router changed.
    const std::uint64_t revision = active ? router->GetRevision() : 0;
    // If revision 7 is shown and the router is still at 7, nothing is copied. When routing stops,
    // the revision becomes 0, which differs from 7, so one more pass runs and clears the ports
    // with an empty list.
    if (revision == shownRoutingRevision_) {
        return;
    }
    shownRoutingRevision_ = revision;
    std::vector<BACnetRouterEntry> entries;
    if (active) {
        router->GetRoutingTableEntries(entries);
    }
    for (std::size_t i = 0; i < database_.GetDeviceCount(); ++i) {
        database_.GetDeviceByIndex(i)->SetNetworkPortRoutingEntries(entries);
    }
}

// Runs the periodic work of the devices at time `now` and returns whether any log changed. The
// list is a member that is emptied on each call, so its storage can be used again.
bool BACnetInterface::LoopDevices(std::uint64_t now) {
    changedLogs_.clear();
    database_.LoopAllDevices(now, &callbacks_, &changedLogs_, &dataLinkLayer_);
    // A log whose Total_Record_Count moved is evaluated for its alarms.
    for (const BACnetChangedLog& log : changedLogs_) {
        // The list holds device numbers, not pointers, so each device is looked up afresh and an
        // entry whose device is gone is skipped.
        if (BACnetDBDevice* device = database_.GetDevice(log.deviceInstance); device != nullptr) {
            BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, device, &dataLinkLayer_, log.objectIdentifier,
                                                         BACnetPropertyIdentifier::kTotalRecordCount);
        }
    }
    return !changedLogs_.empty();
}

// One round of the stack, to be called again and again by the host. The order is input, network
// layer, routing display and data links, then the duties that need a clock. The result says
// whether anything was done, so a host may call again at once or pause.
bool BACnetInterface::Tick() {
    bool worked = ProcessForPort();
    networkLayer_.Loop();
    UpdateRoutingTables();
    // The call comes before `|| worked` here and in the lines below. Turned round, the short
    // circuit would skip it whenever an earlier step had done something, and a busy connection
    // could starve the later duties.
    worked = dataLinkLayer_.Loop() || worked;
    // Until every BACnet/SC port is in step with its data link again, the
    // duties that act on its settings wait.
    if (dataLinkLayer_.IsAnySCDataLinkFlagged()) {
        return worked;
    }
    worked = LoopClientTransactions() || worked;
    worked = database_.GetCertificateManagementClient().Loop(*this, &callbacks_) || worked;
    // Client transactions and certificate work have run by now; what follows measures time, and
    // without a monotonic clock it is left out for this round.
    if (!BACnetStackClock::HasMonotonicTime(&callbacks_)) {
        return worked;
    }
    // The objects and the alarms follow the time of day and stamp it;
    // bindings and subscriptions measure their durations on the monotonic
    // clock.
    const bool systemTime = BACnetStackClock::HasSystemTime(&callbacks_);
    const std::uint64_t system = BACnetStackClock::SystemTimeSeconds(&callbacks_);
    if (systemTime) {
        worked = LoopDevices(system) || worked;
    }
    // One clock is chosen for both sweeps below. Durations taken from two different clocks could
    // not be compared, so the choice is made in one place.
    const std::uint64_t now = BACnetStackClock::MeasuresDurationsOnSystemTime(&callbacks_)
                                  ? system
                                  : BACnetStackClock::MonotonicSeconds(&callbacks_);
    worked = SweepAddressBindings(now) || worked;
    worked = LoopMainDeviceCOV(now) || worked;
    // Without a system time, address bindings and COV subscriptions still age, but objects and
    // alarms stand still. Reliability comes first, so that the alarms are evaluated after any
    // change of reliability in the same round.
    if (systemTime) {
        worked = EvaluatePendingReliability() || worked;
        worked = EvaluatePendingAlarmsAndEvents() || worked;
    }
    return worked;
}

}  // namespace ZyrBACnetStack
