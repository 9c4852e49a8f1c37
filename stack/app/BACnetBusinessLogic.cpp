#include "stack/app/BACnetBusinessLogic.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetDataLink.h"
#include "stack/app/BACnetErrorBase.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetPacket.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"

#include <algorithm>
#include <array>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The largest APDU of each network type.
constexpr std::uint32_t kMaxApduLengthIPv4 = 1476;
constexpr std::uint32_t kMaxApduLengthMSTP = 480;
constexpr std::uint32_t kMaxApduLengthSC = 1476;

// The Device object's Unsigned properties that have a value when nothing
// else provides one.
struct DeviceDefault {
    std::uint32_t propertyIdentifier;
    std::uint32_t value;
};
constexpr std::array<DeviceDefault, 3> kDeviceDefaults = {{
    {BACnetPropertyIdentifier::kApduTimeout, 10000},
    {BACnetPropertyIdentifier::kMaxApduLengthAccepted, 1476},
    {BACnetPropertyIdentifier::kNumberOfApduRetries, 0},
}};

}  // namespace

void BACnetBusinessLogic::ProcessMessage(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                         BACnetPacket* incoming, BACnetDataLink* dataLink,
                                         BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing) {
    const char* missing = callbacks == nullptr           ? "Callback interface does not exist"
                          : device == nullptr            ? "Device does not exist"
                          : incoming == nullptr          ? "Incoming packet does not exist"
                          : networkParameters == nullptr ? "Network parameters does not exist"
                          : dataLink == nullptr          ? "Router does not exist"
                          : outgoing == nullptr          ? "Outgoing packet does not exist"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetConfirmedRequestPDU* request = incoming->GetConfirmedRequestPDU();
    if (request == nullptr || networkParameters->IsBroadcast()) {
        return;
    }
    auto* reject =
        new (std::nothrow) BACnetRejectPDU(BACnetRejectReasonCode::kUnrecognizedService, request->GetInvokeId());
    if (reject == nullptr || !outgoing->InsertAPDUAndTakeOwnership(reject)) {
        BACNET_LOG_ERROR("Failed to set outgoing confirmed request in PDU");
        return;
    }
    dataLink->TransmitOutgoingPacket(device, networkParameters, outgoing, false);
}

BACnetPDU* BACnetBusinessLogic::CreateErrorPDU(const BACnetStackErrorContainer* errorContainer,
                                               std::uint32_t serviceChoice, std::uint8_t invokeId) {
    if (errorContainer == nullptr || !errorContainer->IsSet()) {
        return nullptr;
    }
    switch (errorContainer->GetKind()) {
        case BACnetStackErrorContainer::kReject:
            return new (std::nothrow) BACnetRejectPDU(errorContainer->GetCode(), invokeId);
        case BACnetStackErrorContainer::kAbort:
            return new (std::nothrow) BACnetAbortPDU(errorContainer->GetCode(), true, invokeId);
        case BACnetStackErrorContainer::kError: {
            if (serviceChoice == BACnetConfirmedServiceChoice::kAddListElement ||
                serviceChoice == BACnetConfirmedServiceChoice::kRemoveListElement) {
                return nullptr;
            }
            const BACnetErrorBase error(serviceChoice, errorContainer->GetErrorClass(), errorContainer->GetCode());
            return new (std::nothrow) BACnetErrorPDU(error, invokeId);
        }
        default:
            return nullptr;
    }
}

std::uint32_t BACnetBusinessLogic::GetMaxAPDULength(BACnetDBDevice* device, BACnetStackCallbackTable* callbacks,
                                                    std::uint8_t networkType, std::uint8_t peerMaxApduCode) {
    if (device == nullptr) {
        BACNET_LOG_ERROR("Device is NULL");
        return 0;
    }
    std::uint32_t accepted = 0;
    if (!GetPropertyUInt(callbacks, device, device->GetDeviceObjectIdentifier(),
                         BACnetPropertyIdentifier::kMaxApduLengthAccepted, &accepted)) {
        BACNET_LOG_ERROR("Failed to get the maxApduLength for this device");
        return 0;
    }
    std::uint32_t network = 0;
    switch (networkType) {
        case BACnetStackNetworkType::kIPv4:
            network = kMaxApduLengthIPv4;
            break;
        case BACnetStackNetworkType::kMSTP:
            network = kMaxApduLengthMSTP;
            break;
        case BACnetStackNetworkType::kSC:
            network = kMaxApduLengthSC;
            break;
        default:
            BACNET_LOG_ERROR("Not supported network type: [%u]", static_cast<unsigned>(networkType));
            return 0;
    }
    const std::uint32_t peer = BACnetDataLink::PeerMaxApduLength(peerMaxApduCode);
    return std::min({accepted, network, peer});
}

bool BACnetBusinessLogic::GetPropertyUInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                          std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                          std::uint32_t* value) {
    const char* missing = callbacks == nullptr ? "Callback interface does not exist"
                          : device == nullptr  ? "Device does not exist"
                          : value == nullptr   ? "Place to store value does not exist"
                                               : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    if (callbacks->CallbackGetPropertyUInt != nullptr) {
        std::uint32_t errorCode = BACnetStackConstants::kErrorCodeSuccess;
        std::uint32_t answer = 0;
        if (callbacks->CallbackGetPropertyUInt(device->GetDeviceInstance(), object.GetObjectType(),
                                               object.GetObjectInstance(), propertyIdentifier, &answer, false, 0,
                                               &errorCode)) {
            *value = answer;
            return true;
        }
        if (errorCode != BACnetStackConstants::kErrorCodeSuccess) {
            BACNET_LOG_ERROR("Error occurred during GetProperty call");
            return false;
        }
    }
    if (const BACnetAbstractSyntaxType* stored = device->GetStoredDBValue(objectIdentifier, propertyIdentifier);
        stored != nullptr) {
        if (const auto* unsignedValue = static_cast<const BACnetPrimitiveUINT*>(
                stored->GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
            unsignedValue != nullptr) {
            *value = unsignedValue->GetValue();
            return true;
        }
    }
    if (object.GetObjectType() == BACnetObjectType::kDevice) {
        const auto* row = std::find_if(kDeviceDefaults.begin(), kDeviceDefaults.end(),
                                       [propertyIdentifier](const DeviceDefault& entry) {
                                           return entry.propertyIdentifier == propertyIdentifier;
                                       });
        if (row != kDeviceDefaults.end()) {
            *value = row->value;
            return true;
        }
    }
    BACNET_LOG_ERROR("Property value does not exist");
    return false;
}

}  // namespace ZyrBACnetStack
