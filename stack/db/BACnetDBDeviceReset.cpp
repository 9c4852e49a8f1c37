// BACnetDBDevice: the end of a foreign-device registration and the checks a
// list read makes before it reads.

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/sc/BACnetStackNetworkPortIpv4.h"

namespace ZyrBACnetStack {

// Applies the mode to one port only: the first entry of IPv4 or IPv6 type at the BACnet
// application level settles the result, and later entries are not looked at. Ports passed over are
// logged under the caller's site. Empty entries met on the way are erased, so a call can shrink
// networkPorts_ even when it returns false.
bool BACnetDBDevice::SetForeignDevicePortIpMode(std::uint8_t mode, const char* modeName, BACnetLogSite site) {
    for (auto entry = networkPorts_.begin(); entry != networkPorts_.end();) {
        BACnetStackNetworkPortBase* port = entry->second.get();
        if (port == nullptr) {
            entry = networkPorts_.erase(entry);
            continue;
        }
        const std::uint32_t instance = entry->first;
        // The loop header has no increment, so the iterator moves on here, ahead of the continue
        // statements below; otherwise a skipped port would be examined forever. The instance is
        // copied first because entry no longer refers to this port afterwards.
        ++entry;
        const std::uint8_t type = port->GetNetworkType();
        if (type != BACnetNetworkType::kIpv4 && type != BACnetNetworkType::kIpv6) {
            BACNET_LOG_FYI_AT(site, "NetworkPort object %u is not of ipv4 or ipv6 type", instance);
            continue;
        }
        if (port->GetProtocolLevel() != BACnetProtocolLevel::kBacnetApplication) {
            BACNET_LOG_FYI_AT(site, "NetworkPort object %u is not protocolLevel bacnetApplication", instance);
            continue;
        }
        auto* ipv4 = dynamic_cast<BACnetStackNetworkPortIpv4*>(port);
        if (ipv4 == nullptr || !ipv4->SetBacnetIpMode(mode)) {
            BACNET_LOG_ERROR_AT(site, "failed to set the BACnetIPMode to %s", modeName);
            return false;
        }
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "did not find a valid network port object to enable the foreign device properties");
    return false;
}

bool BACnetDBDevice::ResetNetworkPortForeignDeviceProperties() {
    return SetForeignDevicePortIpMode(BACnetIPMode::kNormal, "normal", BACNET_LOG_SITE);
}

// Checks run from the object to the property to its shape, and the first failure decides the
// error: an unknown object is reported as such even if the property is wrong too. Only whether an
// index is used matters here; its value is not compared with the array's size. errorContainer may
// be null.
bool BACnetDBDevice::ObjectAndPropertyExists(std::uint16_t objectType, std::uint32_t instance,
                                             std::uint32_t propertyIdentifier, bool useArrayIndex,
                                             std::uint32_t /*arrayIndex*/, bool mustBeList,
                                             BACnetStackErrorContainer* errorContainer) const {
    const auto refuse = [errorContainer](const char* text, std::uint16_t errorClass, std::uint16_t code) {
        BACNET_LOG_ERROR_IN("ObjectAndPropertyExists", "%s", text);
        if (errorContainer != nullptr) {
            errorContainer->SetError(errorClass, code);
        }
        return false;
    };
    const std::uint32_t objectIdentifier = MakeObjectIdentifier(objectType, instance);
    if (!ObjectExists(objectIdentifier)) {
        return refuse("object does not exist", BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    }
    if (!IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        return refuse("property does not exist", BACnetErrorClass::kProperty, BACnetErrorCode::kUnknownProperty);
    }
    BACnetDBPropertyProfile profile;
    // The property is known to be enabled at this point, so a missing profile is an inconsistency
    // in the database and not a mistake in the request; it is answered with an abort instead of an
    // error.
    if (!GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("PANIC - should not be possible to error here");
        if (errorContainer != nullptr) {
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        }
        return false;
    }
    if (useArrayIndex && !profile.IsArray()) {
        return refuse("property is not an array", BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
    }
    if (mustBeList && !profile.IsList()) {
        return refuse("property is not a list", BACnetErrorClass::kServices, BACnetErrorCode::kPropertyIsNotAList);
    }
    return true;
}

}  // namespace ZyrBACnetStack
