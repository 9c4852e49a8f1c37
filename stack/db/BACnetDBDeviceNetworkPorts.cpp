// BACnetDBDevice: the Network Port objects, the settings the device keeps
// for each and the property set each gets by network type and protocol
// level.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetRouterEntry.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using BACnetStackConstants::kNoInstance;

// 65535 addresses all networks at once, so no port can have it as its own number.
constexpr std::uint16_t kBroadcastNetwork = 0xFFFF;
constexpr std::uint8_t kLastQuality = BACnetNetworkNumberQuality::kConfigured;
// A physical port lies on top of no other port. Its reference must then be this value, 4194303,
// the highest 22-bit instance, which BACnet keeps for no object.
constexpr std::uint32_t kNoReferencePort = kNoInstance;

// The wildcards of the property-set table.
constexpr std::uint16_t kAnyType = 0xFFFF;
// Network types are eight bits wide, and EnableNetworkPort turns away levels past the last known
// one before the rows are applied, so neither wildcard can be mistaken for a real value.
constexpr std::uint16_t kAnyLevel = 0xFFFF;

// How far a row opens its property. Every row enables it; Enabled leaves it at that. Writable and
// WritableProperty both make it writable and differ only in the wording of the logged error.
// WritableWithWriteProperty makes it writable only if the device offers the WriteProperty service.
enum class Access : std::uint8_t { Enabled, Writable, WritableProperty, WritableWithWriteProperty };

// One row of the property-set table. A port gets the property of each row whose type and level
// both match its own, where a wildcard matches anything.
struct PortProperty {
    std::uint16_t networkType;
    std::uint16_t protocolLevel;
    std::uint32_t property;
    Access access;
    const char* name;
};

// The table macro uses type and level as they are written in a row, while it adds the scope to
// property and access itself. These short names must therefore be in scope before the table is
// included.
constexpr std::uint16_t kEthernet = BACnetNetworkType::kEthernet;
constexpr std::uint16_t kMstp = BACnetNetworkType::kMstp;
constexpr std::uint16_t kIpv4 = BACnetNetworkType::kIpv4;
constexpr std::uint16_t kVirtual = BACnetNetworkType::kVirtual;
constexpr std::uint16_t kSecureConnect = BACnetNetworkType::kSecureConnect;
constexpr std::uint16_t kPhysical = BACnetProtocolLevel::kPhysical;
constexpr std::uint16_t kProtocol = BACnetProtocolLevel::kProtocol;
constexpr std::uint16_t kBacnetApplication = BACnetProtocolLevel::kBacnetApplication;
constexpr std::uint16_t kNonBacnetApplication = BACnetProtocolLevel::kNonBacnetApplication;

constexpr PortProperty kPortProperties[] = {
#define BACNET_NETWORK_PORT_PROPERTY(type, level, property, access, name) \
    {type, level, BACnetPropertyIdentifier::property, Access::access, name},
#include "stack/db/BACnetNetworkPortPropertySets.def"
#undef BACNET_NETWORK_PORT_PROPERTY
};

bool Matches(const PortProperty& row, std::uint16_t networkType, std::uint32_t protocolLevel) {
    return (row.networkType == kAnyType || row.networkType == networkType) &&
           (row.protocolLevel == kAnyLevel || row.protocolLevel == protocolLevel);
}

// Whether the type has a property set for the level.
bool HasPropertySet(std::uint16_t networkType, std::uint32_t protocolLevel) {
    // Compares exactly and ignores the wildcards on purpose. A wildcard row would match any type
    // and level, and an unsupported combination would then pass as having a property set of its
    // own.
    for (const PortProperty& row : kPortProperties) {
        if (row.networkType == networkType && row.protocolLevel == protocolLevel) {
            return true;
        }
    }
    return false;
}

std::uint32_t PortObject(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, instance);
}

// The bit's position in the supported services equals the service's confirmed choice number. The
// assertion stops the build if the two ever part.
constexpr std::uint32_t kWritePropertyBit = 15;
static_assert(BACnetConfirmedServiceChoice::kWriteProperty == 15);

}  // namespace

// Goes through the application-level ports and makes Network_Number present and writable on each.
// A failure on one port does not stop the rest; it only makes the result false. With no such port
// the result is true.
bool BACnetDBDevice::SetNetworkNumberWritable() {
    bool allSet = true;
    for (const auto& [instance, port] : networkPorts_) {
        // Ports at other protocol levels are passed over and do not count as failures.
        if (port == nullptr || port->GetProtocolLevel() != BACnetProtocolLevel::kBacnetApplication) {
            continue;
        }
        const std::uint32_t object = PortObject(instance);
        const bool set = SetPropertyEnabled(object, BACnetPropertyIdentifier::kNetworkNumber, true) &&
                         SetPropertyWritable(object, BACnetPropertyIdentifier::kNetworkNumber, true);
        // The port's own result is already computed in set, so an earlier failure does not keep a
        // later port from being handled.
        allSet = set && allSet;
    }
    return allSet;
}

// Only switches the Routing_Table property on or off; the entries themselves come through
// SetNetworkPortRoutingEntries. The ports are visited again when the route count or the router's
// state differs from the last call, or when EnableNetworkPort has marked the table stale.
void BACnetDBDevice::SetRoutingTable(std::size_t routeCount, bool routerActive) {
    // Every tick shows the router's table: the ports are gone through only
    // when it or the set of ports changed.
    if (!routingTableStale_ && routeCount == routeCount_ && routerActive == routerActive_) {
        return;
    }
    // Cleared before the loop and set again by EnableNetworkPort, so a port added between two
    // ticks gets its Routing_Table state at the next one even if the router itself did not change.
    routingTableStale_ = false;
    routeCount_ = routeCount;
    routerActive_ = routerActive;
    for (const auto& entry : networkPorts_) {
        SetPropertyEnabled(PortObject(entry.first), BACnetPropertyIdentifier::kRoutingTable, routerActive);
    }
}

void BACnetDBDevice::SetNetworkPortRoutingEntries(const std::vector<BACnetRouterEntry>& entries) {
    for (const auto& entry : networkPorts_) {
        // Secure Connect ports are left out and keep whatever routing table they have.
        if (entry.second != nullptr && entry.second->GetNetworkType() != BACnetNetworkType::kSecureConnect) {
            entry.second->SetRoutingTable(entries);
        }
    }
}

// The port stays owned by the device. Callers get a plain pointer, null for an unknown instance,
// and must not delete it.
BACnetStackNetworkPortBase* BACnetDBDevice::GetNetworkPort(std::uint32_t instance) const {
    const auto found = networkPorts_.find(instance);
    return found == networkPorts_.end() ? nullptr : found->second.get();
}

// Finds the Network Port object that stands for a link. A device with a single port answers with
// it whatever the link's type; with more, the first port of the matching type wins, so two ports
// of the same type cannot be told apart here. The instance is written only on success.
bool BACnetDBDevice::GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                                       const BACnetStackCallbackTable* callbacks,
                                                                       std::uint32_t* instance) const {
    if (networkParameters == nullptr) {
        BACNET_LOG_ERROR("networkParameters is null");
        return false;
    }
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbackInterface is null");
        return false;
    }
    if (instance == nullptr || networkPorts_.empty()) {
        BACNET_LOG_ERROR("no network ports found");
        return false;
    }
    // Taken before the type is looked at, so a link type that the switch below does not know still
    // gets an answer on a device with one port.
    if (networkPorts_.size() == 1) {
        *instance = networkPorts_.begin()->first;
        return true;
    }
    std::uint8_t wanted = 0;
    // The link layer and the Network Port object number their network types in separate
    // enumerations, so the type is translated rather than compared directly.
    switch (networkParameters->GetNetworkType()) {
        case BACnetStackNetworkType::kIPv4: wanted = BACnetNetworkType::kIpv4; break;
        case BACnetStackNetworkType::kMSTP: wanted = BACnetNetworkType::kMstp; break;
        case BACnetStackNetworkType::kSC: wanted = BACnetNetworkType::kSecureConnect; break;
        default: BACNET_LOG_ERROR("not yet implemented"); return false;
    }
    for (const auto& [portInstance, port] : networkPorts_) {
        if (port->GetNetworkType() == wanted) {
            *instance = portInstance;
            return true;
        }
    }
    return false;
}

// This and the four methods after it differ only in the network type, the storage name used in
// messages and whether the reference port is checked. Each passes its own log site, so errors in
// the shared EnableNetworkPort are logged under the method that was called.
bool BACnetDBDevice::EnableNetworkPortEthernetProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                         std::uint16_t networkNumber,
                                                         std::uint8_t networkNumberQuality,
                                                         std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kEthernet, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort, BACNET_LOG_SITE,
                             "BACnetStackNetworkPortBase (ethernet)", true);
}

bool BACnetDBDevice::EnableNetworkPortMSTPProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                     std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                     std::uint32_t referencePort) {
    // The last argument is false here and for IPv4, so a physical port of these types is accepted
    // with any reference port.
    return EnableNetworkPort(instance, BACnetNetworkType::kMstp, protocolLevel, networkNumber, networkNumberQuality,
                             referencePort, BACNET_LOG_SITE, "BACnetStackNetworkPortBase (mstp)", false);
}

bool BACnetDBDevice::EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                     std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                     std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kIpv4, protocolLevel, networkNumber, networkNumberQuality,
                             referencePort, BACNET_LOG_SITE, "BACnetStackNetworkPortIpv4", false);
}

bool BACnetDBDevice::EnableNetworkPortVirtualProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                        std::uint16_t networkNumber,
                                                        std::uint8_t networkNumberQuality,
                                                        std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kVirtual, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort, BACNET_LOG_SITE,
                             "BACnetStackNetworkPortBase (virtual)", true);
}

bool BACnetDBDevice::EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                              std::uint16_t networkNumber,
                                                              std::uint8_t networkNumberQuality,
                                                              std::uint32_t referencePort) {
    return EnableNetworkPort(instance, BACnetNetworkType::kSecureConnect, protocolLevel, networkNumber,
                             networkNumberQuality, referencePort, BACNET_LOG_SITE, "BACnetStackNetworkPortSC", true);
}

// Builds a port's storage, adds its object, opens its property set and only then enters it in
// networkPorts_. Until that last step the storage belongs to a local pointer and is freed on every
// early return, so GetNetworkPort never finds a port whose setup failed.
bool BACnetDBDevice::EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                                       std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                       std::uint32_t referencePort, BACnetLogSite site, const char* storage,
                                       bool checkReferencePort) {
    // Enabling a port twice is a success that changes nothing. The new arguments are not looked
    // at, so a second call cannot alter the network number or level of an existing port.
    if (networkPorts_.count(instance) != 0) {
        return true;
    }
    if (networkNumber == kBroadcastNetwork) {
        BACNET_LOG_ERROR_AT(site, "invalid networkNumber supplied for %s", storage);
        return false;
    }
    if (networkNumberQuality > kLastQuality) {
        BACNET_LOG_ERROR_AT(site, "invalid networkNumberQuality supplied for %s", storage);
        return false;
    }
    if (checkReferencePort && protocolLevel == BACnetProtocolLevel::kPhysical && referencePort != kNoReferencePort) {
        BACNET_LOG_ERROR_AT(site,
                            "invalid referencePort supplied for %s - Reference_Port "
                            "must be 4194303 when Protocol_Level "
                            "is PHYSICAL",
                            storage);
        return false;
    }
    const auto level = static_cast<std::uint8_t>(protocolLevel);
    std::unique_ptr<BACnetStackNetworkPortBase> port;
    // SC and IPv4 ports need storage of their own class: AsSecureConnect and the cast to the IPv4
    // type in the property writes depend on it. The other types share the base class, which is
    // told its network type.
    switch (networkType) {
        case BACnetNetworkType::kSecureConnect:
            port.reset(new (std::nothrow)
                           BACnetStackNetworkPortSC(level, networkNumber, networkNumberQuality, referencePort));
            break;
        case BACnetNetworkType::kIpv4:
            // An IPv4 port starts in normal mode. RENEW_FD_REGISTRATION is out of range for it
            // until the mode becomes foreign.
            port.reset(new (std::nothrow) BACnetStackNetworkPortIpv4(level, BACnetIPMode::kNormal, networkNumber,
                                                                     networkNumberQuality, referencePort));
            break;
        default:
            port.reset(new (std::nothrow) BACnetStackNetworkPortBase(networkType, level, networkNumber,
                                                                     networkNumberQuality, referencePort));
            break;
    }
    if (port == nullptr) {
        BACNET_LOG_ERROR_AT(site, "not enough memory to create %s",
                            networkType == BACnetNetworkType::kIpv4 ? storage : "BACnetStackNetworkPortBase");
        return false;
    }
    // The database adds the object first; a port enabled on its own gets it
    // here, uncounted.
    const std::uint32_t object = PortObject(instance);
    if (!AddObject(object, false, false)) {
        return false;
    }
    // Tests the full 32-bit level, not the copy narrowed to eight bits above. A level of 256 would
    // look like 0 in that copy but is refused here.
    if (protocolLevel > BACnetProtocolLevel::kNonBacnetApplication) {
        BACNET_LOG_ERROR_AT(site, "unknown protocol level=[%u]", protocolLevel);
        return false;
    }
    if (!HasPropertySet(networkType, protocolLevel)) {
        BACNET_LOG_ERROR_AT(site, "PANIC - Not yet implemented");
        return false;
    }
    if (!EnablePortPropertySet(object, networkType, protocolLevel, site)) {
        return false;
    }
    if (networkType == BACnetNetworkType::kSecureConnect) {
        // Out_Of_Service of an SC port gets a stored value, which starts as false, so the port
        // begins in service.
        std::unique_ptr<BACnetAbstractSyntaxType> outOfService(new (std::nothrow) BACnetAbstractSyntaxType());
        if (outOfService == nullptr ||
            !outOfService->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveBOOL(false)) ||
            !AddValueToStoreInDB(object, BACnetPropertyIdentifier::kOutOfService, outOfService.get())) {
            BACNET_LOG_ERROR_AT(site, "failed to initialize the out of service property storage");
            return false;
        }
        // Once AddValueToStoreInDB has succeeded the database owns the value, so the local pointer
        // lets go without deleting it. On failure the pointer still owns the value and frees it on
        // return.
        outOfService.release();
    }
    networkPorts_.emplace(instance, std::move(port));
    // Makes the next SetRoutingTable visit the ports even if its arguments are unchanged;
    // otherwise it would return early and miss the new port.
    routingTableStale_ = true;
    return true;
}

// Applies every matching table row to the object and stops at the first that fails, leaving the
// rows before it applied. The caller then does not register the port.
bool BACnetDBDevice::EnablePortPropertySet(std::uint32_t object, std::uint8_t networkType,
                                           std::uint32_t protocolLevel, BACnetLogSite site) {
    // Read once, when the port is enabled. Turning the service on later does not bring this method
    // back to a port that already exists, since EnableNetworkPort returns early for it.
    const bool writePropertyOffered = IsServiceEnabled(kWritePropertyBit);
    for (const PortProperty& row : kPortProperties) {
        if (!Matches(row, networkType, protocolLevel)) {
            continue;
        }
        if (!SetPropertyEnabled(object, row.property, true)) {
            BACNET_LOG_ERROR_AT(site, "failed to enable the %s property", row.name);
            return false;
        }
        // With WriteProperty off, a WritableWithWriteProperty row still enables its property but
        // leaves it read-only, while the Writable and WritableProperty rows do not depend on the
        // service.
        const bool writable = row.access == Access::Writable || row.access == Access::WritableProperty ||
                              (row.access == Access::WritableWithWriteProperty && writePropertyOffered);
        if (writable && !SetPropertyWritable(object, row.property, true)) {
            if (row.access == Access::WritableProperty) {
                BACNET_LOG_ERROR_AT(site, "failed to make the %s property writable", row.name);
            } else {
                BACNET_LOG_ERROR_AT(site, "failed to make %s writable", row.name);
            }
            return false;
        }
    }
    return true;
}

// The callbacks are only checked for presence and not used further. The change itself is made by
// SetForeignDevicePortIpMode, whose result is returned as it is.
bool BACnetDBDevice::EnableNetworkPortForeignDeviceProperties(const BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr) {
        BACNET_LOG_ERROR("callbacks do not exist");
        return false;
    }
    return SetForeignDevicePortIpMode(BACnetIPMode::kForeign, "foreign", BACNET_LOG_SITE);
}

}  // namespace ZyrBACnetStack
