#include "stack/services/BACnetWhoHasProcessor.h"

#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetIHaveRequest.h"
#include "stack/parameters/BACnetWhoHasRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

#include <optional>

namespace ZyrBACnetStack {

namespace {

// Octets of a requested name shown in a log line.

void ProcessCall(const BACnetUnconfirmedServiceCall& call) {
    BACnetWhoHasProcessor::Process(call.callbacks, call.device, call.errorContainer,
                                   dynamic_cast<const BACnetWhoHasRequest*>(call.request), call.reply);
}

}  // namespace

void BACnetWhoHasProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                    BACnetStackErrorContainer* /*errorContainer*/, const BACnetWhoHasRequest* request,
                                    BACnetUnconfirmedRequestPDU* outgoingPDU) {
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : device == nullptr                         ? "device does not exist"
                          : request == nullptr || !request->IsValid() ? "unconfirmed request does not exist"
                          : outgoingPDU == nullptr                    ? "outgoing pdu does not exist"
                                                                      : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    if (!request->IncludesDevice(device->GetDeviceInstance())) {
        return;
    }
    BACnetObjectIdentifier object;
    std::string objectName;
    if (request->UsesObjectName()) {
        const BACnetPrimitiveCharSTRING* name = request->GetObjectName();
        if (name == nullptr) {
            BACNET_LOG_ERROR("objectName was supposed to be in the whoHasRequest, but it does not exist");
            return;
        }
        objectName = name->GetValue();
        const std::optional<std::uint32_t> found = BACnetBusinessLogic::GetObjectByName(device, callbacks, objectName);
        if (!found.has_value()) {
            BACNET_LOG_FYI("Did not find an object with the name=[%s]",
                           EscapeForLog(objectName, kLoggedNameOctets).c_str());
            return;
        }
        object = BACnetObjectIdentifier(*found);
    } else if (request->UsesObjectIdentifier()) {
        const BACnetPrimitiveObjectIdentifier* identifier = request->GetObjectIdentifier();
        if (identifier == nullptr) {
            BACNET_LOG_ERROR("objectIdentifier was supposed to be in the whoHasRequest, but it does not exist");
            return;
        }
        object = identifier->GetObjectIdentifier();
        if (!GetObjectNameUsingObjectIdentifier(device, callbacks, object.GetObjectType(), object.GetObjectInstance(),
                                                &objectName)) {
            BACNET_LOG_FYI("Did not find an object with the objectType=[%s], objectInstance=[%u]",
                           BACnetLogName::ObjectType(object.GetObjectType()).Text(), object.GetObjectInstance());
            return;
        }
    } else {
        BACNET_LOG_ERROR("whoHasRequest does not have an objectIdentifier or objectName");
        return;
    }
    if (objectName.empty()) {
        BACNET_LOG_ERROR("object name is empty");
        return;
    }
    const BACnetIHaveRequest iHave(device->GetDeviceInstance(), object.GetObjectType(), object.GetObjectInstance(),
                                   objectName);
    if (!outgoingPDU->SetService(&iHave)) {
        BACNET_LOG_ERROR("Failed to set the IHaveRequest in the outgoingPDU");
    }
}

bool BACnetWhoHasProcessor::GetObjectNameUsingObjectIdentifier(BACnetDBDevice* device,
                                                               BACnetStackCallbackTable* callbacks,
                                                               std::uint16_t objectType, std::uint32_t objectInstance,
                                                               std::string* objectName) {
    const char* missing = device == nullptr       ? "device does not exist"
                          : callbacks == nullptr  ? "callback interface does not exist"
                          : objectName == nullptr ? "parameter to store the object name does not exist"
                                                  : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    if (!device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance))) {
        return false;
    }
    BACnetStackErrorContainer errors;
    BACnetAbstractSyntaxType value;
    if (!BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, BACnetPropertyIdentifier::kObjectName,
                                          false, 0, callbacks, &errors, &value, nullptr)) {
        BACNET_LOG_ERROR("unable to get the objectName");
        return false;
    }
    const auto* name = dynamic_cast<const BACnetPrimitiveCharSTRING*>(value.GetObjectAtOffset(0));
    if (name == nullptr || !name->IsValid()) {
        BACNET_LOG_ERROR("ObjectName does not exist");
        return false;
    }
    *objectName = name->GetValue();
    return true;
}

bool BACnetServiceProcessors::RegisterWhoHas() {
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kWhoHas, &ProcessCall);
}

}  // namespace ZyrBACnetStack
