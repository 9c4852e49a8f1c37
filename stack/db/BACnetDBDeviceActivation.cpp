// BACnetDBDevice: the pending Network Port changes. A written network number
// and the BACnet/SC settings wait in the port's storage until a
// ReinitializeDevice with ACTIVATE_CHANGES or WARMSTART makes them take
// effect; a written certificate File opens the pending state of the
// BACnet/SC ports that name it.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/network/BACnetVirtualRouter.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kNoPriority = 0;

bool ActivatesChanges(std::uint8_t state) {
    return state == BACnetReinitializedStateOfDevice::kActivateChanges ||
           state == BACnetReinitializedStateOfDevice::kWarmstart;
}

bool IsVirtual(const BACnetStackNetworkPortBase& port) {
    return port.GetNetworkType() == BACnetNetworkType::kVirtual;
}

}  // namespace

BACnetDBDevice::Routers BACnetDBDevice::GetRouters() const {
    if (stackInterface_ == nullptr) {
        return {};
    }
    BACnetNetworkLayer* layer = stackInterface_->GetNetworkLayer();
    return {layer->GetPhysicalRouter(), layer->GetVirtualRouter()};
}

bool BACnetDBDevice::CheckPendingNetworkNumbers(std::uint8_t reinitializedState,
                                                const BACnetStackCallbackTable* callbacks) const {
    std::vector<PendingNetworkNumber> entries;
    return CollectAdmissiblePendingNetworkNumbers(reinitializedState, callbacks, entries);
}

bool BACnetDBDevice::CollectAdmissiblePendingNetworkNumbers(std::uint8_t reinitializedState,
                                                            const BACnetStackCallbackTable* callbacks,
                                                            std::vector<PendingNetworkNumber>& entries) const {
    entries.clear();
    if (!ActivatesChanges(reinitializedState)) {
        return true;
    }
    for (const auto& [instance, port] : networkPorts_) {
        if (port != nullptr && port->HasPendingNetworkNumber()) {
            PendingNetworkNumber entry;
            entry.instance = instance;
            entry.port = port.get();
            entry.current = port->GetNetworkNumber();
            entry.currentQuality = port->GetNetworkNumberQuality();
            entry.pending = port->GetPendingNetworkNumber();
            entries.push_back(entry);
        }
    }
    if (entries.empty()) {
        return true;
    }
    if (callbacks == nullptr || callbacks->CallbackSetPropertyUInt == nullptr) {
        BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                            "CallbackSetPropertyUInt does not exist, unable to activate the pending network number "
                            "changes");
        return false;
    }
    const Routers routers = GetRouters();
    const BACnetVirtualRouter* virtualRouter = routers.virtualRouter;
    if (virtualRouter != nullptr) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const PendingNetworkNumber& entry = entries[i];
            if (!IsVirtual(*entry.port)) {
                continue;
            }
            if (entry.pending != entry.current && virtualRouter->HasVirtualNetwork(entry.current) &&
                virtualRouter->HasVirtualNetwork(entry.pending)) {
                BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                    "networkPort %u: pending network number %u is already a virtual network",
                                    entry.instance, unsigned{entry.pending});
                return false;
            }
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                if (IsVirtual(*entries[j].port) && entries[j].pending == entry.pending) {
                    BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                        "networkPorts %u and %u: both pending the virtual network number %u",
                                        entry.instance, entries[j].instance, unsigned{entry.pending});
                    return false;
                }
            }
        }
    }
    const BACnetPhysicalRouter* router = routers.physicalRouter;
    if (router == nullptr) {
        return true;
    }
    for (PendingNetworkNumber& entry : entries) {
        if (IsVirtual(*entry.port) || entry.pending == entry.current || !router->IsPortNetwork(entry.current)) {
            continue;
        }
        if (!router->CanUpdatePortNetworkNumber(entry.current, entry.pending)) {
            BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                "networkPort %u: the router cannot move network %u to %u", entry.instance,
                                unsigned{entry.current}, unsigned{entry.pending});
            return false;
        }
        if (virtualRouter != nullptr && virtualRouter->HasVirtualNetwork(entry.pending)) {
            BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                "networkPort %u: pending network number %u is a virtual network", entry.instance,
                                unsigned{entry.pending});
            return false;
        }
        for (const PendingNetworkNumber& other : entries) {
            if (&other != &entry && other.pending == entry.pending) {
                BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                    "networkPorts %u and %u: both pending the network number %u", entry.instance,
                                    other.instance, unsigned{entry.pending});
                return false;
            }
        }
        for (const auto& [instance, port] : networkPorts_) {
            if (instance != entry.instance && port != nullptr && port->GetNetworkNumber() == entry.pending) {
                BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                    "networkPort %u: pending network number %u is networkPort %u's network",
                                    entry.instance, unsigned{entry.pending}, instance);
                return false;
            }
        }
        entry.routerPort = true;
    }
    if (virtualRouter != nullptr) {
        for (const PendingNetworkNumber& entry : entries) {
            if (IsVirtual(*entry.port) && entry.pending != entry.current && router->IsPortNetwork(entry.pending)) {
                BACNET_LOG_ERROR_IN("CollectAdmissiblePendingNetworkNumbers",
                                    "networkPort %u: pending network number %u is a router port's network",
                                    entry.instance, unsigned{entry.pending});
                return false;
            }
        }
    }
    return true;
}

bool BACnetDBDevice::ApplyPendingNetworkPortChanges(std::uint8_t reinitializedState,
                                                    const BACnetStackCallbackTable* callbacks) {
    std::vector<PendingNetworkNumber> entries;
    if (!CollectAdmissiblePendingNetworkNumbers(reinitializedState, callbacks, entries)) {
        BACNET_LOG_ERROR("the stack's re-check refused the pending network number changes at activation; the host "
                         "was not asked");
        return false;
    }
    if (entries.empty()) {
        return true;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        if (!TellHostNetworkNumber(callbacks, entries[i].instance, entries[i].pending, &errorCode)) {
            BACNET_LOG_ERROR("networkPort %u: the host refused the pending network number %u at activation: [%u]",
                             entries[i].instance, unsigned{entries[i].pending}, errorCode);
            GiveBackNetworkNumbers(callbacks, entries, i);
            return false;
        }
    }
    const Routers routers = GetRouters();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PendingNetworkNumber& entry = entries[i];
        if (routers.virtualRouter != nullptr && IsVirtual(*entry.port) &&
            routers.virtualRouter->HasVirtualNetwork(entry.current)) {
            if (!routers.virtualRouter->UpdateVirtualNetworkNumber(entry.current, entry.pending)) {
                BACNET_LOG_ERROR("networkPort %u: failed to move virtual network %u to %u", entry.instance,
                                 unsigned{entry.current}, unsigned{entry.pending});
                return RollBackNetworkNumbers(callbacks, entries, i);
            }
            entry.virtualMoved = true;
        }
        if (routers.physicalRouter != nullptr && entry.routerPort) {
            if (!routers.physicalRouter->UpdatePortNetworkNumber(entry.current, entry.pending)) {
                BACNET_LOG_ERROR("networkPort %u: failed to move router port network %u to %u", entry.instance,
                                 unsigned{entry.current}, unsigned{entry.pending});
                return RollBackNetworkNumbers(callbacks, entries, i);
            }
            entry.routerMoved = true;
        }
        if (!entry.port->ApplyPendingNetworkNumber()) {
            BACNET_LOG_ERROR("networkPort %u: failed to activate the pending network number", entry.instance);
            return RollBackNetworkNumbers(callbacks, entries, i);
        }
        entry.applied = true;
    }
    // Messages held while a route to a router port's new network was
    // searched can go now.
    if (routers.physicalRouter != nullptr) {
        for (const PendingNetworkNumber& entry : entries) {
            if (entry.routerPort) {
                stackInterface_->GetNetworkLayer()->ReleaseHeldMessagesForNetwork(entry.pending);
            }
        }
    }
    return true;
}

bool BACnetDBDevice::TellHostNetworkNumber(const BACnetStackCallbackTable* callbacks, std::uint32_t instance,
                                           std::uint16_t networkNumber, std::uint32_t* errorCode) const {
    *errorCode = BACnetErrorCode::kSuccess;
    return callbacks->CallbackSetPropertyUInt(deviceInstance_, BACnetObjectType::kNetworkPort, instance,
                                              BACnetPropertyIdentifier::kNetworkNumber, networkNumber, false, 0,
                                              kNoPriority, errorCode);
}

void BACnetDBDevice::GiveBackNetworkNumbers(const BACnetStackCallbackTable* callbacks,
                                            const std::vector<PendingNetworkNumber>& entries,
                                            std::size_t confirmed) const {
    for (std::size_t i = 0; i < confirmed; ++i) {
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        if (!TellHostNetworkNumber(callbacks, entries[i].instance, entries[i].current, &errorCode)) {
            BACNET_LOG_ERROR_IN("ApplyPendingNetworkPortChanges",
                                "networkPort %u: the host refused the network number %u still in use: [%u]",
                                entries[i].instance, unsigned{entries[i].current}, errorCode);
        }
    }
}

bool BACnetDBDevice::RollBackNetworkNumbers(const BACnetStackCallbackTable* callbacks,
                                            std::vector<PendingNetworkNumber>& entries, std::size_t failed) {
    const Routers routers = GetRouters();
    for (std::size_t i = failed + 1; i-- > 0;) {
        PendingNetworkNumber& entry = entries[i];
        if (entry.applied) {
            // The number and quality it had, with the number still pending.
            entry.port->SetNetworkNumber(entry.current);
            entry.port->SetNetworkNumberQuality(entry.currentQuality);
            entry.port->SetPendingNetworkNumber(entry.pending);
        }
        if (entry.routerMoved && !routers.physicalRouter->UpdatePortNetworkNumber(entry.pending, entry.current)) {
            BACNET_LOG_ERROR_IN("ApplyPendingNetworkPortChanges",
                                "networkPort %u: failed to move router port network %u back to %u", entry.instance,
                                unsigned{entry.pending}, unsigned{entry.current});
        }
        if (entry.virtualMoved && !routers.virtualRouter->UpdateVirtualNetworkNumber(entry.pending, entry.current)) {
            BACNET_LOG_ERROR_IN("ApplyPendingNetworkPortChanges",
                                "networkPort %u: failed to move virtual network %u back to %u", entry.instance,
                                unsigned{entry.pending}, unsigned{entry.current});
        }
    }
    GiveBackNetworkNumbers(callbacks, entries, entries.size());
    return false;
}

bool BACnetDBDevice::ApplyPendingSecureConnectNetworkPortChanges(std::uint8_t reinitializedState,
                                                                 const BACnetStackCallbackTable* /*callbacks*/) {
    if (!ActivatesChanges(reinitializedState)) {
        return true;
    }
    for (const auto& [instance, port] : networkPorts_) {
        BACnetStackNetworkPortSC* sc = port == nullptr ? nullptr : port->AsSecureConnect();
        if (sc == nullptr || !sc->GetChangesPending()) {
            continue;
        }
        const bool restart = sc->HasPendingSettingChanges();
        if (!sc->ApplyPendingChanges()) {
            BACNET_LOG_ERROR("networkPort %u: failed to activate the pending BACnet/SC changes", instance);
            return false;
        }
        if (restart) {
            sc->RequestRestart();
        }
    }
    return true;
}

bool BACnetDBDevice::MarkSCNetworkPortsChangesPendingForFile(std::uint32_t fileInstance) {
    for (const auto& [instance, port] : networkPorts_) {
        BACnetStackNetworkPortSC* sc = port == nullptr ? nullptr : port->AsSecureConnect();
        if (sc != nullptr && sc->IsFileObjectReferenced(fileInstance, true, false) && !sc->BeginPendingChanges()) {
            BACNET_LOG_ERROR("networkPort %u: failed to mark the changes pending", instance);
            return false;
        }
    }
    return true;
}

}  // namespace ZyrBACnetStack
