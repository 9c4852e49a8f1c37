#include "stack/sc/BACnetDataLinkSC.h"

#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

bool BACnetDataLinkSC::ProcessIncomingPacket(const std::uint8_t* /*message*/, std::uint16_t /*length*/,
                                             const std::uint8_t* /*connectionString*/,
                                             std::uint8_t /*connectionStringLength*/,
                                             const std::uint8_t* /*matchString*/, std::uint8_t /*matchStringLength*/) {
    BACNET_LOG_ERROR("BACnet/SC messages are not processed by this build");
    return false;
}

bool BACnetDataLinkSC::ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                             BACnetPacket* packet) {
    if (!BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet)) {
        return false;
    }
    BACNET_LOG_ERROR("BACnet/SC messages are not sent by this build");
    return false;
}

void BACnetDataLinkSC::Reset() {
    BACnetDataLink::Reset();
    ClearBinding();
    uuid_.fill(0);
    vmac_.fill(0);
    uuidSet_ = false;
    hubFunctionEnabled_ = false;
    maxConnections_ = 0;
    hubFunctionAcceptUris_.clear();
    directConnectAcceptUris_.clear();
    hubConnectorVmac_.fill(0);
    primaryHubUri_.clear();
    failoverHubUri_.clear();
    compatibilityFlags_ = 0;
    certificateFiles_ = CertificateFileObjects();
}

bool BACnetDataLinkSC::MatchesConnectionString(const std::uint8_t* /*connectionString*/,
                                               std::uint8_t /*length*/) const {
    return false;
}

bool BACnetDataLinkSC::OwnsConnection(const std::uint8_t* /*connectionString*/, std::uint8_t /*length*/) const {
    return false;
}

void BACnetDataLinkSC::ImportConfiguration(const BACnetDataLinkSC& other) {
    if (&other == this) {
        return;
    }
    if (other.uuidSet_) {
        SetUuid(other.uuid_.data(), kUuidLength);
    }
    compatibilityFlags_ = other.compatibilityFlags_;
}

namespace {

constexpr std::uint32_t kNoFileObject = 4194303;

bool IsSecureWebsocketUri(const std::uint8_t* uri, std::uint16_t length) {
    static constexpr char kScheme[] = "wss://";
    if (uri == nullptr || length < 6) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (std::tolower(uri[i]) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

bool AllOctetsAre(const std::uint8_t* octets, std::size_t length, std::uint8_t value) {
    return std::all_of(octets, octets + length, [value](std::uint8_t octet) { return octet == value; });
}

}  // namespace

bool BACnetDataLinkSC::SetUuid(const std::uint8_t* uuid, std::uint8_t length) {
    if (uuid == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid UUID, cannot be empty");
        return false;
    }
    if (length != kUuidLength) {
        BACNET_LOG_ERROR("Invalid UUID, must have length=[%u]", static_cast<unsigned>(kUuidLength));
        return false;
    }
    if (uuidSet_) {
        BACNET_LOG_ERROR("UUID has already been set, cannot change it "
                         "unless this BACnetSC device has been factory "
                         "reset");
        return false;
    }
    std::copy_n(uuid, kUuidLength, uuid_.begin());
    std::copy_n(uuid_.begin() + (kUuidLength - kVmacLength), kVmacLength, vmac_.begin());
    // X'000000000000' is reserved and X'FFFFFFFFFFFF' is the broadcast VMAC.
    if (AllOctetsAre(vmac_.data(), kVmacLength, 0x00) || AllOctetsAre(vmac_.data(), kVmacLength, 0xFF)) {
        vmac_[kVmacLength - 1] ^= 0x01;
    }
    uuidSet_ = true;
    return true;
}

bool BACnetDataLinkSC::SyncBACnetSCUuidToDevice(std::uint32_t deviceInstance) {
    BACnetDBDevice* device = database_ == nullptr ? nullptr : database_->GetDevice(deviceInstance);
    if (device == nullptr) {
        BACNET_LOG_ERROR("device does not exist");
        return false;
    }
    const std::uint32_t deviceObject = device->GetDeviceObjectIdentifier();
    if (!device->SetPropertyEnabled(deviceObject, BACnetPropertyIdentifier::kDeviceUuid, true)) {
        BACNET_LOG_ERROR("failed to enable the deviceUuid property");
        return false;
    }
    std::unique_ptr<BACnetAbstractSyntaxType> value(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr) {
        BACNET_LOG_ERROR("out of memory when creating the BACnetAbstractSyntaxType");
        return false;
    }
    if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetPrimitiveOctSTRING(uuid_.data(), kUuidLength))) {
        BACNET_LOG_ERROR("out of memory when inserting the deviceUuid octet string");
        return false;
    }
    const bool replacing = device->GetStoredDBValue(deviceObject, BACnetPropertyIdentifier::kDeviceUuid) != nullptr;
    if (!device->SetStoredDBValueAndTakeOwnership(deviceObject, BACnetPropertyIdentifier::kDeviceUuid,
                                                  value.release())) {
        BACNET_LOG_ERROR(replacing ? "failed to update the deviceUuid property value"
                                   : "failed to set the deviceUuid property value");
        return false;
    }
    return true;
}

bool BACnetDataLinkSC::AddAcceptUri(std::vector<std::string>& list, const std::uint8_t* uri, std::uint16_t length,
                                    BACnetLogSite site, const char* schemeText, const char* duplicateText) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR_AT(site, "acceptUri is required");
        return false;
    }
    if (!IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR_AT(site, "%s", schemeText);
        return false;
    }
    std::string text(reinterpret_cast<const char*>(uri), length);
    if (std::find(list.begin(), list.end(), text) != list.end()) {
        BACNET_LOG_ERROR_AT(site, "%s", duplicateText);
        return false;
    }
    list.push_back(std::move(text));
    return true;
}

bool BACnetDataLinkSC::AddHubFunctionAcceptUri(const std::uint8_t* uri, std::uint16_t length) {
    return AddAcceptUri(hubFunctionAcceptUris_, uri, length,
                        BACNET_LOG_SITE,
                        "Hub function acceptUri must use the wss scheme", "duplicate hub function acceptUri");
}

bool BACnetDataLinkSC::AddDirectConnectAcceptUri(const std::uint8_t* uri, std::uint16_t length) {
    return AddAcceptUri(directConnectAcceptUris_, uri, length,
                        BACNET_LOG_SITE,
                        "Direct-connect acceptUri must use the wss scheme", "duplicate direct-connect acceptUri");
}

bool BACnetDataLinkSC::SetHubFunctionConfig(bool enable, std::uint16_t maxConnections) {
    if (enable) {
        if (hubFunctionAcceptUris_.empty()) {
            BACNET_LOG_ERROR("at least one accept URI (AddHubFunctionAcceptUri) is "
                             "required when the hub function is "
                             "enabled");
            return false;
        }
        if (maxConnections == 0) {
            BACNET_LOG_ERROR("maxConnections must be greater than zero when "
                             "the hub function is enabled");
            return false;
        }
        maxConnections_ = maxConnections;
    } else {
        maxConnections_ = 0;
    }
    hubFunctionEnabled_ = enable;
    return true;
}

bool BACnetDataLinkSC::SetHubConnectorVmac(const std::uint8_t* vmac, std::uint8_t length) {
    if (vmac == nullptr || length == 0) {
        hubConnectorVmac_.fill(0);
        return true;
    }
    if (length != kVmacLength) {
        BACNET_LOG_ERROR("Invalid VMAC, must be an octet string of length %u", static_cast<unsigned>(kVmacLength));
        return false;
    }
    if (AllOctetsAre(vmac, kVmacLength, 0x00)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'000000000000' is reserved");
        return false;
    }
    if (AllOctetsAre(vmac, kVmacLength, 0xFF)) {
        BACNET_LOG_ERROR("Invalid VMAC, X'FFFFFFFFFFFF' is reserved for broadcast");
        return false;
    }
    std::copy_n(vmac, kVmacLength, hubConnectorVmac_.begin());
    return true;
}

bool BACnetDataLinkSC::SetPrimaryHubUri(const std::uint8_t* uri, std::uint16_t length) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid websocketUri, cannot be null or an empty string");
        primaryHubUri_.clear();
        return false;
    }
    if (!IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR("websocketUri must use the wss scheme");
        return false;
    }
    primaryHubUri_.assign(reinterpret_cast<const char*>(uri), length);
    return true;
}

bool BACnetDataLinkSC::SetFailoverHubUri(const std::uint8_t* uri, std::uint16_t length) {
    if (uri == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid websocketUri, cannot be null or an empty string");
        failoverHubUri_.clear();
        return false;
    }
    if (!IsSecureWebsocketUri(uri, length)) {
        BACNET_LOG_ERROR("Failed to set the websocket uri for the failover hub");
        return false;
    }
    failoverHubUri_.assign(reinterpret_cast<const char*>(uri), length);
    return true;
}

bool BACnetDataLinkSC::SetCertificateFileObjects(bool useOperationalCertificate,
                                                 std::uint32_t operationalCertificateFile,
                                                 bool useCertificateSigningRequest,
                                                 std::uint32_t certificateSigningRequestFile,
                                                 const std::uint32_t* issuerCertificateFiles,
                                                 std::uint16_t issuerCount) {
    if (issuerCount != 0 && issuerCertificateFiles == nullptr) {
        return false;
    }
    certificateFiles_.operationalCertificate = useOperationalCertificate ? operationalCertificateFile : kNoFileObject;
    certificateFiles_.certificateSigningRequest =
        useCertificateSigningRequest ? certificateSigningRequestFile : kNoFileObject;
    certificateFiles_.issuerCertificates.assign(
        issuerCertificateFiles, issuerCertificateFiles == nullptr ? nullptr : issuerCertificateFiles + issuerCount);
    return true;
}

bool BACnetDataLinkSC::ReportWebSocketStatus(const std::uint8_t* /*uri*/, std::uint16_t /*length*/,
                                             std::uint8_t /*status*/, std::uint32_t /*errorCode*/) {
    return false;
}

}  // namespace ZyrBACnetStack
