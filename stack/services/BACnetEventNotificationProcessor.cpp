#include "stack/services/BACnetEventNotificationProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/enums/BACnetServicesSupportedBits.h"
#include "stack/events/BACnetEventNotificationOffers.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

namespace ServiceBit = BACnetServiceBit;

void ProcessConfirmedCall(const BACnetConfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetConfirmedEventNotificationRequest*>(call.request);
    BACnetEventNotificationProcessor::Process(call.callbacks, call.device, ServiceBit::kConfirmedEventNotification,
                                              request, call.networkParameters, call.errorContainer);
}

void ProcessUnconfirmedCall(const BACnetUnconfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetUnconfirmedEventNotificationRequest*>(call.request);
    // An unconfirmed notification is never answered: nothing is recorded.
    BACnetEventNotificationProcessor::Process(call.callbacks, call.device, ServiceBit::kUnconfirmedEventNotification,
                                              request, call.networkParameters, nullptr);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetEventNotificationProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                               std::uint8_t serviceBit, const BACnetEventNotificationRequest* request,
                                               BACnetNetworkParameters* networkParameters,
                                               BACnetStackErrorContainer* errorContainer) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : request == nullptr           ? "EventNotificationRequest does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                          : serviceBit != ServiceBit::kConfirmedEventNotification &&
                                  serviceBit != ServiceBit::kUnconfirmedEventNotification
                              ? "service is not an event notification"
                          : device == nullptr
                              ? "Device does not exist - unable to offer the event notification to local objects"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        if (errorContainer != nullptr) {
            if (request == nullptr) {
                errorContainer->SetReject(BACnetRejectReasonCode::kMissingRequiredParameter);
            } else {
                errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kOther);
            }
        }
        return;
    }
    const std::uint64_t now = callbacks->CallbackGetSystemTime != nullptr ? callbacks->CallbackGetSystemTime() : 0;
    BACnetEventNotificationOffers::Offer(*device, true, request, networkParameters, callbacks, now);
}

bool BACnetServiceProcessors::RegisterEventNotification() {
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kConfirmedEventNotification,
               {&ProcessConfirmedCall, Processor::Reply::kNone, Processor::Completion::kSimpleAckWhenClean}) &&
           BACnetUnconfirmedServiceProcessorTable::Register(
               BACnetUnconfirmedServiceChoice::kUnconfirmedEventNotification, &ProcessUnconfirmedCall);
}

}  // namespace ZyrBACnetStack
