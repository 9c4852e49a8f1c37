// BACnetBusinessLogic: the Network Port properties that a BACnet/IP data
// link holds itself: its BBMD's broadcast distribution table (read and
// written) and foreign device table, and its foreign-device registration.

#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetBBMD.h"
#include "stack/network/BACnetDataLinkIPv4.h"
#include "stack/sc/BACnetBDTEntry.h"
#include "stack/sc/BACnetFDTEntry.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <algorithm>
#include <new>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Octets of an IPv4 host at the front of a B/IP address. The port follows in octets 4 and 5, and
// the broadcast mask of a table entry has this same length.
constexpr std::uint8_t kIpv4Length = 4;

// Joins octets 4 and 5 of a B/IP address, high octet first, so `address` must point to at least
// six octets. Octets 0xBA and 0xC0 give 0xBAC0, which is port 47808.
std::uint16_t PortOf(const std::uint8_t* address) {
    return static_cast<std::uint16_t>((address[4] << 8) | address[5]);
}

// FD_BBMD_Address from the registration of a BACnet/IP data link: the
// BBMD's address while the data link is registered as a foreign device for
// this Network Port, else no host and port 0.
bool BuildNetworkPortFdBbmdAddressNotServedByApplication(const BACnetDataLinkIPv4* registered,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         BACnetAbstractSyntaxType* value) {
    // The registration is read only when there is one, so a null `registered` is an ordinary input
    // here and not an error. Both branches allocate without throwing, which leaves one null test
    // for the two of them.
    auto* address = registered != nullptr ? new (std::nothrow)
                                                BACnetHostNPort(registered->GetForeignDeviceBBMDAddress(), kIpv4Length,
                                                                PortOf(registered->GetForeignDeviceBBMDAddress()))
                                          : new (std::nothrow) BACnetHostNPort(std::uint16_t{0});
    // The null test comes first, so the insert runs only with a real object. From that call on the
    // object belongs to `value`, and nothing here deletes it.
    if (address == nullptr || !value->InsertObjectAndTakeOwnership(address)) {
        BACNET_LOG_ERROR("Failed to encode the fdBbmdAddress");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

// The value, container and BBMD a table read needs; each missing one is
// logged at `site`.
bool CanBuildFromBbmd(const BACnetDataLinkIPv4* dataLink, const BACnetStackErrorContainer* errorContainer,
                      const BACnetAbstractSyntaxType* value, BACnetLogSite site) {
    // The tests run in this order and the first that fails names the message, so IsBBMD is asked
    // only of a data link that exists. The error container is tested but not written: a false from
    // here leaves it as it was, and GetNetworkPortDataLinkProperty relies on that to tell "not a
    // BBMD" from a failed build.
    const char* missing = value == nullptr            ? "Value does not exist"
                          : errorContainer == nullptr ? "Error container does not exist"
                          : dataLink == nullptr       ? "DataLink does not exist"
                          : !dataLink->IsBBMD()       ? "DataLink has not been setup as a BBMD"
                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", missing);
        return false;
    }
    return true;
}

}  // namespace

// Picks the BACnet/IP data link that speaks for a Network Port. The link the caller passes wins if
// it fits the port, else the device's stack is searched, and null means neither gave an IPv4 link.
// `device` is dereferenced on both paths and must not be null.
BACnetDataLinkIPv4* BACnetBusinessLogic::FindNetworkPortDataLink(BACnetDBDevice* device,
                                                                 std::uint32_t networkPortInstance,
                                                                 BACnetDataLink* dataLink) {
    // The cast gives null for a null link and for a link of another type, and both go on to the
    // search below. A link bound to no port is accepted for any port. A link bound to port 2 is
    // passed over when port 1 is read, so one port's data is not reported for another.
    if (auto* given = dynamic_cast<BACnetDataLinkIPv4*>(dataLink);
        given != nullptr &&
        (!given->IsBoundToNetworkPort() || given->IsBoundTo(device->GetDeviceInstance(), networkPortInstance))) {
        return given;
    }
    BACnetDeviceStackInterface* stack = device->GetStackInterface();
    // The search returns a general data link, so the cast also turns a port served by another kind
    // of link into null.
    return stack != nullptr ? dynamic_cast<BACnetDataLinkIPv4*>(
                                  stack->GetDataLinkLayer()->FindDataLinkForNetworkPort(networkPortInstance))
                            : nullptr;
}

// Narrows a data link to one that holds a foreign-device registration for this very port, else
// null. It takes null as input, so the result of FindNetworkPortDataLink can be passed straight
// in.
BACnetDataLinkIPv4* BACnetBusinessLogic::FindForeignDeviceDataLink(BACnetDataLinkIPv4* dataLink,
                                                                   std::uint32_t deviceInstance,
                                                                   std::uint32_t networkPortInstance) {
    // The null test must stay first, since the other conditions call the link. The binding is
    // tested again here so that the answer does not depend on how the caller found the link.
    const bool ours = dataLink != nullptr && dataLink->IsRegisteredAsForeignDevice() &&
                      (!dataLink->IsBoundToNetworkPort() || dataLink->IsBoundTo(deviceInstance, networkPortInstance));
    return ours ? dataLink : nullptr;
}

// Appends one BACnetBDTEntry for each row of the BBMD's table, in table order. That order matters
// to a writer, because the host entry is tracked by its index in the same table.
bool BACnetBusinessLogic::BuildNetworkPortBbmdBroadcastDistributionTable(const BACnetDataLinkIPv4* dataLink,
                                                                         BACnetStackErrorContainer* errorContainer,
                                                                         BACnetAbstractSyntaxType* value) {
    if (!CanBuildFromBbmd(dataLink, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    // The six-octet address of a row is split for the property: the first four octets become the
    // host and PortOf supplies the port.
    for (const BACnetBVLLBDTEntry& entry : dataLink->GetBBMD()->GetBroadcastDistributionTable()) {
        const BipAddress& address = entry.Address();
        auto* element = new (std::nothrow)
            BACnetBDTEntry(address.data(), kIpv4Length, PortOf(address.data()), entry.Mask().data(), kIpv4Length);
        // Rows appended before a failure stay in `value`, so its content is meaningful only when
        // the method returns true.
        if (element == nullptr || !value->InsertObjectAndTakeOwnership(element)) {
            BACNET_LOG_ERROR("Failed to insert BDT entry (allocation or insert failure)");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
    }
    // An empty table skips the loop and still gets here, so a BBMD without rows answers with an
    // empty list that is marked valid.
    value->SetValid(true);
    return true;
}

// Same scheme as the broadcast distribution table, but the address is handed over whole, host and
// port together, with the registered time-to-live and the time still remaining as separate values.
bool BACnetBusinessLogic::BuildNetworkPortBbmdForeignDeviceTable(const BACnetDataLinkIPv4* dataLink,
                                                                 BACnetStackErrorContainer* errorContainer,
                                                                 BACnetAbstractSyntaxType* value) {
    if (!CanBuildFromBbmd(dataLink, errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    for (const BACnetBVLLFDTEntry& entry : dataLink->GetBBMD()->GetForeignDeviceTable()) {
        auto* element = new (std::nothrow)
            BACnetFDTEntry(entry.Address().data(), kBipAddressLength, entry.GetTimeToLive(), entry.GetRemainingTime());
        if (element == nullptr || !value->InsertObjectAndTakeOwnership(element)) {
            BACNET_LOG_ERROR("Failed to insert FDT entry (allocation or insert failure)");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
    }
    value->SetValid(true);
    return true;
}

// The result has two parts. True means `value` was filled. False with `*answered` true means this
// data link is responsible and the read failed or was aborted. False with `*answered` false means
// the caller may ask another source. `answered` is written at once and must not be null.
bool BACnetBusinessLogic::GetNetworkPortDataLinkProperty(BACnetDBDevice* device, std::uint32_t networkPortInstance,
                                                         std::uint32_t propertyIdentifier,
                                                         BACnetStackErrorContainer* errorContainer,
                                                         BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink,
                                                         bool* answered) {
    *answered = false;
    BACnetDataLinkIPv4* link = FindNetworkPortDataLink(device, networkPortInstance, dataLink);
    switch (propertyIdentifier) {
        case Property::kBbmdAcceptFdRegistrations: {
            // Without an IPv4 link for the port there is nothing to report, and `*answered` is
            // still false at this point.
            if (link == nullptr) {
                return false;
            }
            *answered = true;
            // `*answered` is already true here, so running out of memory is reported as this
            // link's abort and does not pass the read to another source.
            auto* accepts = new (std::nothrow) BACnetPrimitiveBOOL(true);
            if (accepts == nullptr || !value->InsertObjectAndTakeOwnership(accepts)) {
                errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return false;
            }
            return true;
        }
        case Property::kBbmdBroadcastDistributionTable:
        case Property::kBbmdForeignDeviceTable: {
            if (link == nullptr) {
                return false;
            }
            // A build that fails while adding rows sets an abort, which makes the read answered.
            // One stopped by CanBuildFromBbmd sets nothing. This works only if the container
            // arrives with no error set.
            const bool built = propertyIdentifier == Property::kBbmdBroadcastDistributionTable
                                   ? BuildNetworkPortBbmdBroadcastDistributionTable(link, errorContainer, value)
                                   : BuildNetworkPortBbmdForeignDeviceTable(link, errorContainer, value);
            // A data link that is no BBMD leaves the read to the other sources.
            *answered = built || errorContainer->IsSet();
            return built;
        }
        case Property::kFdBbmdAddress:
            *answered = true;
            // This property is answered even with no link at all: a null link stays null through
            // FindForeignDeviceDataLink and ends as the address without a host.
            return BuildNetworkPortFdBbmdAddressNotServedByApplication(
                FindForeignDeviceDataLink(link, device->GetDeviceInstance(), networkPortInstance), errorContainer,
                value);
        default:
            return false;
    }
}

// Reports the time-to-live of the active foreign-device registration. Unlike the BBMD address,
// which has a form for "not registered", this leaves `*answered` false without a registration, so
// the caller can take the value from elsewhere.
bool BACnetBusinessLogic::GetForeignDeviceSubscriptionLifetime(BACnetDBDevice* device,
                                                               std::uint32_t networkPortInstance,
                                                               BACnetStackErrorContainer* errorContainer,
                                                               BACnetAbstractSyntaxType* value,
                                                               BACnetDataLink* dataLink, bool* answered) {
    // The calls nest without a test between them because the outer one accepts the null that the
    // inner one may return.
    const BACnetDataLinkIPv4* registered =
        FindForeignDeviceDataLink(FindNetworkPortDataLink(device, networkPortInstance, dataLink),
                                  device->GetDeviceInstance(), networkPortInstance);
    *answered = registered != nullptr;
    if (registered == nullptr) {
        return false;
    }
    auto* lifetime = new (std::nothrow) BACnetPrimitiveUINT(registered->GetForeignDeviceTimeToLive());
    if (lifetime == nullptr || !value->InsertObjectAndTakeOwnership(lifetime)) {
        BACNET_LOG_ERROR("Failed to encode the registered foreign device time-to-live");
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

// Replaces the BBMD's broadcast distribution table with the list in `value`. Every element is
// checked and converted into a local vector first, and the BBMD is touched only after the whole
// list has passed, so a bad element leaves the table as it was.
bool BACnetBusinessLogic::SetGeneratedBBMDPropertyValueToDataLink(BACnetDataLinkIPv4* dataLink,
                                                                  std::uint32_t objectIdentifier,
                                                                  std::uint32_t propertyIdentifier,
                                                                  BACnetStackErrorContainer* errorContainer,
                                                                  const BACnetAbstractSyntaxType* value) {
    // Any other object type or property, or a missing link or value, returns false with no error
    // set, as does a link that is no BBMD. A rejected list returns false with an error set.
    if (BACnetObjectIdentifier(objectIdentifier).GetObjectType() != BACnetObjectType::kNetworkPort ||
        propertyIdentifier != Property::kBbmdBroadcastDistributionTable || dataLink == nullptr || value == nullptr) {
        return false;
    }
    if (!dataLink->IsBBMD()) {
        BACNET_LOG_ERROR("DataLink has not been setup as a BBMD");
        return false;
    }
    BACnetBBMD* bbmd = dataLink->GetBBMD();
    // The row that stands for this BBMD itself. The index is compared with the table size before
    // use, so an empty table or an index past its end gives null, and the own-entry rule below is
    // then skipped.
    const BACnetBVLLBDTEntry* own = bbmd->GetBroadcastDistributionTable().size() > bbmd->GetHostBDTEntryIndex()
                                        ? &bbmd->GetBroadcastDistributionTable()[bbmd->GetHostBDTEntryIndex()]
                                        : nullptr;
    std::vector<BACnetBVLLBDTEntry> entries;
    entries.reserve(value->GetNumberOfObjects());
    for (std::size_t i = 0; i < value->GetNumberOfObjects(); ++i) {
        const auto* entry = dynamic_cast<const BACnetBDTEntry*>(value->GetObjectAtOffset(i));
        // One wrong element rejects the whole write. The cast yields null when the element is of
        // another type, so this test covers both a foreign type and an invalid entry.
        if (entry == nullptr || !entry->IsValid()) {
            BACNET_LOG_ERROR("BDTEntry at index=[%u] is not valid", static_cast<unsigned>(i));
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            return false;
        }
        // Must come before the copy below, which reads four octets whatever length the entry
        // reports.
        if (entry->GetBbmdIpAddressLength() != kIpv4Length || entry->GetBroadcastMaskLength() != kIpv4Length) {
            BACNET_LOG_ERROR("BDTEntry at index=[%u] is not a 4-octet ip-address host with a 4-octet broadcast mask",
                             static_cast<unsigned>(i));
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            return false;
        }
        // Rebuilds the six-octet form that PortOf reads back: port 47808 is stored as 0xBA in
        // octet 4 and 0xC0 in octet 5.
        BipAddress address{};
        std::copy_n(entry->GetBbmdIpAddress(), kIpv4Length, address.begin());
        address[4] = static_cast<std::uint8_t>(entry->GetBbmdPort() >> 8);
        address[5] = static_cast<std::uint8_t>(entry->GetBbmdPort() & 0xFF);
        entries.emplace_back(address.data(), kBipAddressLength, entry->GetBroadcastMask(), kIpv4Length);
    }
    // A copy, not the pointer, because `own` points into the table that is about to be replaced,
    // and the entry is needed again afterwards to find its new place.
    const BACnetBVLLBDTEntry ownEntry = own != nullptr ? *own : BACnetBVLLBDTEntry();
    if (own != nullptr && std::find(entries.begin(), entries.end(), ownEntry) == entries.end()) {
        BACNET_LOG_ERROR(
            "Rejected Broadcast_Distribution_Table write: the replacement list omits this BBMD's own "
            "host entry");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    // The whole list or none of it: a list that does not fit leaves the
    // table in force.
    std::size_t refused = 0;
    // `refused` receives the index that the log message reports when the BBMD does not take the
    // list.
    if (!bbmd->ReplaceBroadcastDistributionTable(entries, 0, &refused)) {
        BACNET_LOG_ERROR("Failed to add BDTEntry at index=[%u] to the BBMD", static_cast<unsigned>(refused));
        errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceForObject);
        return false;
    }
    const auto& table = bbmd->GetBroadcastDistributionTable();
    // The new list may hold the own entry at another place. If it was at index 0 and is now the
    // third element, the host index becomes 2; if it occurs twice, the first one counts. Without
    // this step the index would point at some other row.
    const auto ownPosition = std::find(table.begin(), table.end(), ownEntry);
    bbmd->SetHostBDTEntryIndex(own != nullptr ? static_cast<std::uint16_t>(ownPosition - table.begin()) : 0);
    return true;
}

}  // namespace ZyrBACnetStack
