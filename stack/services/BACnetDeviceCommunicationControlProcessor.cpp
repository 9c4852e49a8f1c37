#include "stack/services/BACnetDeviceCommunicationControlProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetSecretText.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"
#include "stack/parameters/BACnetPasswordCharSTRING.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <string_view>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint64_t kSecondsPerMinute = 60;

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetDeviceCommunicationControlProcessor::Process(
        call.callbacks, call.device, dynamic_cast<const BACnetDeviceCommunicationControlRequest*>(call.request),
        call.errorContainer, dynamic_cast<BACnetSimpleACKPDU*>(*call.reply));
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetDeviceCommunicationControlProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                        const BACnetDeviceCommunicationControlRequest* request,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetSimpleACKPDU* outgoingPDU) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("error container does not exist");
        return;
    }
    const char* missing = outgoingPDU == nullptr ? "outgoingPDU pointer does not exist"
                          : callbacks == nullptr ? "callback interface does not exist"
                          : device == nullptr    ? "device does not exist"
                          : request == nullptr || !request->IsValid()
                              ? "deviceCommunicationControlRequest does not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint8_t enableDisable = request->GetEnableDisable();
    const bool hasTimeDuration = request->HasTimeDuration();
    const std::uint16_t timeDuration = request->GetTimeDuration();
    if (!BACnetStackClock::HasMonotonicTime(callbacks) && hasTimeDuration) {
        BACNET_LOG_FYI(
            "The device does not have a clock and the 'Time Duration' parameter is not set to "
            "'indefinite'");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kOptionalFunctionalityNotSupported);
        return;
    }
    if (enableDisable == BACnetEnableDisable::kDisable) {
        BACNET_LOG_FYI("If the request is valid and the 'Enable/Disable' parameter is the deprecated value DISABLE");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kServiceRequestDenied);
        return;
    }
    if (callbacks->CallbackDeviceCommunicationControl == nullptr) {
        BACNET_LOG_ERROR(
            "CallbackDeviceCommunicationControl has not been registered - refusing "
            "DeviceCommunicationControl rather than applying it unauthenticated");
        errorContainer->SetError(BACnetErrorClass::kSecurity, BACnetErrorCode::kPasswordFailure);
        return;
    }
    if (RefusePasswordOutsideLimits(request->GetPasswordValue(), errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    std::uint32_t errorCode = BACnetErrorCode::kPasswordFailure;
    bool accepted = false;
    {
        const BACnetPasswordCharSTRING& value = request->GetPasswordValue();
        const BACnetSecretText password(request->HasPassword() ? std::string_view(value.GetCString(), value.GetLength())
                                                               : std::string_view());
        accepted = callbacks->CallbackDeviceCommunicationControl(
            device->GetDeviceInstance(), enableDisable, password.Data(), static_cast<std::uint32_t>(password.Size()),
            hasTimeDuration, timeDuration, &errorCode);
    }
    if (!accepted) {
        const std::uint16_t errorClass =
            errorCode == BACnetErrorCode::kPasswordFailure ? BACnetErrorClass::kSecurity : BACnetErrorClass::kServices;
        BACNET_LOG_FYI("CallbackDeviceCommunicationControl responded with errorClass=[%s], errorCode=[%s]",
                       BACnetLogName::ErrorClass(errorClass).Text(), BACnetLogName::ErrorCode(errorCode).Text());
        errorContainer->SetError(errorClass, static_cast<std::uint16_t>(errorCode));
        return;
    }
    if (enableDisable == BACnetEnableDisable::kDisableInitiation) {
        const std::uint64_t endTime =
            hasTimeDuration ? BACnetStackClock::MonotonicSeconds(callbacks) + timeDuration * kSecondsPerMinute : 0;
        if (!device->SetDeviceCommunicationControl(BACnetEnableDisable::kDisableInitiation, endTime)) {
            BACNET_LOG_ERROR("failed to set the device communication control settings in the device");
            errorContainer->SetError(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        }
        return;
    }
    if (enableDisable == BACnetEnableDisable::kEnable) {
        if (!device->SetDeviceCommunicationControl(BACnetEnableDisable::kEnable, 0)) {
            BACNET_LOG_ERROR("failed to enable device communication control settings in the device");
            errorContainer->SetError(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        }
        return;
    }
    BACNET_LOG_FYI("received invalid enableDisable value=[%u]", static_cast<unsigned>(enableDisable));
    errorContainer->SetReject(BACnetRejectReasonCode::kUndefinedEnumeration);
}

bool BACnetServiceProcessors::RegisterDeviceCommunicationControl() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kDeviceCommunicationControl,
        {&ProcessCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
