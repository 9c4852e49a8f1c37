/*
 * Incoming change-of-value notifications, single and multiple, confirmed and unconfirmed, are
 * checked here and then let go. The dispatch tables lead to four small adapters, each of which
 * casts the generic request to its own type and names its own service bit. The adapters go through
 * the two public entry points into one shared check, which either passes silently or logs and
 * records an abort. That record is the only result: for the confirmed forms, an error container
 * left unset is what later produces the Simple-ACK. RegisterCOVNotification has to run before the
 * tables can find these adapters.
 */
#include "stack/services/BACnetCOVNotificationProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetCOVNotificationMultipleService.h"
#include "stack/parameters/BACnetCOVNotificationService.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

namespace ZyrBACnetStack {

namespace {

namespace ServiceBit {
// Both macros expand to the same kind of constant, so confirmed and unconfirmed services land in
// one namespace and an identifier listed twice would not compile. They are undefined after the
// include so that the list can be expanded differently elsewhere.
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit) constexpr std::uint8_t identifier = bit;
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit) constexpr std::uint8_t identifier = bit;
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_CONFIRMED_SERVICE_BIT
#undef BACNET_UNCONFIRMED_SERVICE_BIT
}  // namespace ServiceBit

// The request's body, or null when the request is not one of `Request`.
template <class Request, class Call>
const auto* BodyOf(const Call& call) {
    // A dynamic_cast of a null pointer gives null, so an absent request and one of another type
    // end the same way. Callers need no check of their own; Accept turns the null into a logged
    // abort.
    const auto* request = dynamic_cast<const Request*>(call.request);
    return request != nullptr ? &request->GetBody() : nullptr;
}

// The service bit is a constant here and is not read from the call, so the service check in Accept
// cannot fail on this path. What can fail is the cast, when the request object is of another type.
void ProcessConfirmed(const BACnetConfirmedServiceCall& call) {
    BACnetCOVNotificationProcessor::Process(call.callbacks, ServiceBit::kConfirmedCovNotification,
                                            BodyOf<BACnetConfirmedCOVNotificationRequest>(call), call.networkParameters,
                                            call.errorContainer);
}

void ProcessUnconfirmed(const BACnetUnconfirmedServiceCall& call) {
    BACnetCOVNotificationProcessor::Process(call.callbacks, ServiceBit::kUnconfirmedCovNotification,
                                            BodyOf<BACnetUnconfirmedCOVNotificationRequest>(call),
                                            call.networkParameters, call.errorContainer);
}

// The multiple form has a different body type, which is why it goes to ProcessMultiple; passing
// its bit to Process would be refused as an invalid service.
void ProcessConfirmedMultiple(const BACnetConfirmedServiceCall& call) {
    BACnetCOVNotificationProcessor::ProcessMultiple(call.callbacks, ServiceBit::kConfirmedCovNotificationMultiple,
                                                    BodyOf<BACnetConfirmedCOVNotificationMultipleRequest>(call),
                                                    call.networkParameters, call.errorContainer);
}

void ProcessUnconfirmedMultiple(const BACnetUnconfirmedServiceCall& call) {
    BACnetCOVNotificationProcessor::ProcessMultiple(call.callbacks, ServiceBit::kUnconfirmedCovNotificationMultiple,
                                                    BodyOf<BACnetUnconfirmedCOVNotificationMultipleRequest>(call),
                                                    call.networkParameters, call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

// The checks both operations make; false (logged, abort reason 0) when one fails.
bool Accept(const BACnetStackCallbackTable* callbacks, bool present, const char* missingText,
            const BACnetNetworkParameters* networkParameters, bool serviceMatches,
            BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    // The chain stops at the first failure, so one message is logged even when several things are
    // absent. For example, with callbacks present, a null notification and null network
    // parameters, the text is missingText and the parameters are not mentioned.
    const char* refusal = callbacks == nullptr           ? "callback interface does not exist"
                          : !present                     ? missingText
                          : networkParameters == nullptr ? "networkParameters does not exist"
                          : !serviceMatches              ? "invalid service for this processor"
                                                         : nullptr;
    if (refusal == nullptr) {
        return true;
    }
    // The site is handed in by the caller, so the log entry points at Process or ProcessMultiple
    // and not at this shared helper.
    BACNET_LOG_ERROR_AT(site, "%s", refusal);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return false;
}

}  // namespace

void BACnetCOVNotificationProcessor::Process(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                                             const BACnetCOVNotificationRequest* notification,
                                             const BACnetNetworkParameters* networkParameters,
                                             BACnetStackErrorContainer* errorContainer) {
    // The result is not needed because nothing follows the check. Bits 1 and 28 pass; bit 42,
    // which belongs to ProcessMultiple, records the abort, and the dispatcher then builds no
    // Simple-ACK.
    Accept(callbacks, notification != nullptr, "cov Notification does not exist", networkParameters,
           serviceBit == ServiceBit::kConfirmedCovNotification || serviceBit == ServiceBit::kUnconfirmedCovNotification,
           errorContainer, BACNET_LOG_SITE);
}

void BACnetCOVNotificationProcessor::ProcessMultiple(BACnetStackCallbackTable* callbacks, std::uint8_t serviceBit,
                                                     const BACnetCOVNotificationMultipleRequest* notification,
                                                     const BACnetNetworkParameters* networkParameters,
                                                     BACnetStackErrorContainer* errorContainer) {
    // Same check with the other pair of bits, 42 and 43, and its own text, so the log tells a
    // missing multiple notification from a missing single one.
    Accept(callbacks, notification != nullptr, "cov notification multiple does not exist", networkParameters,
           serviceBit == ServiceBit::kConfirmedCovNotificationMultiple ||
               serviceBit == ServiceBit::kUnconfirmedCovNotificationMultiple,
           errorContainer, BACNET_LOG_SITE);
}

// The tables are keyed by service choice, whereas the processors compare positions in the
// services-supported bit string. The two numberings differ: the confirmed multiple notification is
// service choice 31 but bit 42, so one must not be used in place of the other.
bool BACnetServiceProcessors::RegisterCOVNotification() {
    // The && chain stops at the first registration that fails: later services are then not
    // registered, and earlier ones are not undone here. The confirmed entries ask for no prepared
    // reply and leave the Simple-ACK to the completion step; the unconfirmed ones are plain
    // functions because such services have no answer.
    return BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kConfirmedCovNotification,
               {&ProcessConfirmed, Processor::Reply::kNone, Processor::Completion::kSimpleAckWhenClean}) &&
           BACnetConfirmedServiceProcessorTable::Register(
               BACnetConfirmedServiceChoice::kConfirmedCovNotificationMultiple,
               {&ProcessConfirmedMultiple, Processor::Reply::kNone, Processor::Completion::kSimpleAckWhenClean}) &&
           BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotification,
                                                            &ProcessUnconfirmed) &&
           BACnetUnconfirmedServiceProcessorTable::Register(
               BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotificationMultiple, &ProcessUnconfirmedMultiple);
}

}  // namespace ZyrBACnetStack
