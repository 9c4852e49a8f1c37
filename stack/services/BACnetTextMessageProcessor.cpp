#include "stack/services/BACnetTextMessageProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/enums/BACnetServicesSupportedBits.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetTextMessageRequest.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

#include <string>

namespace ZyrBACnetStack {

namespace {

namespace ServiceBit = BACnetServiceBit;

void ProcessConfirmedCall(const BACnetConfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetConfirmedTextMessageRequest*>(call.request);
    BACnetTextMessageProcessor::Process(call.callbacks, ServiceBit::kConfirmedTextMessage,
                                        request != nullptr ? &request->GetBody() : nullptr, call.networkParameters,
                                        call.errorContainer);
}

void ProcessUnconfirmedCall(const BACnetUnconfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetUnconfirmedTextMessageRequest*>(call.request);
    BACnetTextMessageProcessor::Process(call.callbacks, ServiceBit::kUnconfirmedTextMessage,
                                        request != nullptr ? &request->GetBody() : nullptr, call.networkParameters,
                                        call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetTextMessageProcessor::Process(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                                         const BACnetTextMessage* textMessage,
                                         const BACnetNetworkParameters* networkParameters,
                                         BACnetStackErrorContainer* errorContainer) {
    const bool confirmed = serviceBit == ServiceBit::kConfirmedTextMessage;
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : textMessage == nullptr       ? "textMessage does not exist"
                          : networkParameters == nullptr ? "network parameters do not exist"
                          : !confirmed && serviceBit != ServiceBit::kUnconfirmedTextMessage
                              ? "service is not a text message"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const auto received = callbacks->CallbackReceivedTextMessage;
    if (received == nullptr) {
        // Nobody receives the message: a confirmed one must not be
        // acknowledged as delivered.
        if (confirmed && errorContainer != nullptr) {
            errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kServiceRequestDenied);
        }
        return;
    }
    const BACnetMessageClass& messageClass = textMessage->GetMessageClass();
    const bool numeric = messageClass.GetNumeric().IsValid();
    const bool character = !numeric && messageClass.GetCharacter().IsValid();
    const std::string classText = character ? messageClass.GetCharacter().GetValue() : std::string();
    const std::string message = textMessage->GetMessage().GetValue();
    std::uint16_t errorClass = 0;
    std::uint16_t errorCode = 0;
    const bool accepted = received(
        textMessage->GetTextMessageSourceDevice(), numeric || character,
        numeric ? messageClass.GetNumeric().GetValue() : 0, classText.data(),
        static_cast<std::uint32_t>(classText.size()), static_cast<std::uint8_t>(textMessage->GetMessagePriority()),
        message.data(), static_cast<std::uint32_t>(message.size()), networkParameters->GetConnectionString(),
        networkParameters->GetConnectionStringLength(), networkParameters->GetNetworkPortInstance(),
        networkParameters->GetSourceNetwork(), networkParameters->GetSourceAddress(),
        networkParameters->GetSourceAddressLength(), &errorClass, &errorCode);
    if (confirmed && !accepted && errorContainer != nullptr) {
        errorContainer->SetError(errorClass, errorCode);
    }
}

bool BACnetServiceProcessors::RegisterTextMessage() {
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kConfirmedTextMessage,
               {&ProcessConfirmedCall, Processor::Reply::kSimpleAck, Processor::Completion::kSetValid}) &&
           BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kUnconfirmedTextMessage,
                                                            &ProcessUnconfirmedCall);
}

}  // namespace ZyrBACnetStack
