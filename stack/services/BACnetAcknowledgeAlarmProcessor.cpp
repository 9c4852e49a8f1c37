/*
 * Carries out a received AcknowledgeAlarm request, from the dispatch table entry to the
 * acknowledgement notification. ProcessCall unpacks the generic call for Process, which runs a
 * fixed series of checks against the object's event record and asks the host through HostAccepts
 * on the way. Each failed check records an error or abort and returns before the record is
 * touched. Once the record has taken the acknowledgement, Process sends the Simple-ACK itself and
 * then, if enabled, the notification.
 */
#include "stack/services/BACnetAcknowledgeAlarmProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetAcknowledgeAlarmRequest.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetEventReportingRecords.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <ctime>
#include <optional>

namespace ZyrBACnetStack {

namespace {

using Record = BACnetStackAlarmAndEventObject;

// Adapts the generic service call to the typed Process. The dynamic_cast yields null for a request
// of another type, which Process reports as a missing request, and a null pdu gives invoke id 0.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetAcknowledgeAlarmProcessor::Process(call.callbacks, call.device,
                                             call.pdu != nullptr ? call.pdu->GetInvokeId() : 0,
                                             dynamic_cast<const BACnetAcknowledgeAlarmRequest*>(call.request),
                                             call.dataLink, call.networkParameters, call.errorContainer);
}

using Processor = BACnetConfirmedServiceProcessor;

// The BACnet octet for an unspecified date or time field. IsUnspecified looks for it in stored
// stamps, and HostAccepts passes it for fields that the acknowledgement time does not have.
constexpr std::uint8_t kUnspecified = 0xFF;

// The transition an acknowledged event state names; none above
// life-safety-alarm.
std::optional<Record::Transition> TransitionOf(std::uint16_t eventState) {
    switch (eventState) {
        case BACnetEventState::kNormal:
            return Record::kToNormal;
        case BACnetEventState::kFault:
            return Record::kToFault;
        // These four states share one transition, so the result alone cannot tell a high limit
        // from a low limit; MatchesToState makes that distinction later.
        case BACnetEventState::kOffnormal:
        case BACnetEventState::kHighLimit:
        case BACnetEventState::kLowLimit:
        case BACnetEventState::kLifeSafetyAlarm:
            return Record::kToOffnormal;
        default:
            return std::nullopt;
    }
}

// A date-time whose eight octets are all unspecified: a transition that has
// not happened.
bool IsUnspecified(const BACnetTimeStamp& stamp) {
    // A time or sequence number stamp has no date-time to read, so it is answered before
    // GetDatetime is used.
    if (!stamp.IsDatetime()) {
        return false;
    }
    const BACnetPrimitiveDATE& date = stamp.GetDatetime().GetDate();
    const BACnetPrimitiveTIME& time = stamp.GetDatetime().GetTime();
    // One specified octet is enough to make the stamp count as real: a date with only the weekday
    // left at 0xFF still returns false.
    for (std::uint8_t octet : {date.GetYear(), date.GetMonth(), date.GetDay(), date.GetWeekday(), time.GetHour(),
                               time.GetMinute(), time.GetSecond(), time.GetHundredths()}) {
        if (octet != kUnspecified) {
            return false;
        }
    }
    return true;
}

// offnormal acknowledges any off-normal state; any other state only itself.
bool MatchesToState(std::uint16_t acknowledged, std::uint16_t toState) {
    // Example: acknowledging offnormal fits a notification that entered high-limit, because
    // high-limit maps to to-offnormal. Acknowledging high-limit does not fit one that entered
    // low-limit, although both map to the same transition.
    if (acknowledged == BACnetEventState::kOffnormal) {
        return TransitionOf(toState) == Record::kToOffnormal;
    }
    return acknowledged == toState;
}

// Asks the host; true when it accepts (or has no callback), otherwise the
// refusal is recorded.
bool HostAccepts(const BACnetStackCallbackTable& callbacks, std::uint32_t deviceInstance,
                 const BACnetAcknowledgeAlarmRequest& request, BACnetStackErrorContainer* errorContainer,
                 BACnetLogSite site) {
    if (callbacks.CallbackAcknowledgeAlarm == nullptr) {
        return true;
    }
    // Reads the date-time without testing the stamp's kind, so the caller must have checked
    // IsDatetime first, as Process does.
    const BACnetDateTime& stamp = request.GetTimeStamp().GetDatetime();
    const BACnetPrimitiveCharSTRING& source = request.GetAcknowledgmentSource();
    const BACnetTimeStamp& ackTime = request.GetTimeOfAcknowledgment();
    const bool isTime = ackTime.IsTime();
    const bool isSequenceNumber = ackTime.IsSequenceNumber();
    const bool isDatetime = ackTime.IsDatetime();
    // The acknowledgement time may take any of three forms, unlike the event stamp. A date-time
    // sets both pointers, a plain time sets only ackClock, and a sequence number leaves both null.
    const BACnetPrimitiveDATE* ackDate = isDatetime ? &ackTime.GetDatetime().GetDate() : nullptr;
    const BACnetPrimitiveTIME* ackClock = isDatetime ? &ackTime.GetDatetime().GetTime()
                                          : isTime   ? &ackTime.GetTime()
                                                     : nullptr;
    // The two lambdas take a getter and fall back to 0xFF when its source is null. A plain time of
    // 14:30:00.00 therefore reaches the host as four date octets of 0xFF and the time octets 14,
    // 30, 0 and 0.
    const auto dateOctet = [&](std::uint8_t (BACnetPrimitiveDATE::*get)() const) {
        return ackDate != nullptr ? (ackDate->*get)() : kUnspecified;
    };
    const auto timeOctet = [&](std::uint8_t (BACnetPrimitiveTIME::*get)() const) {
        return ackClock != nullptr ? (ackClock->*get)() : kUnspecified;
    };
    // Starts as kSuccess so that a refusal for which the host set no code can be recognised below.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // The three flags tell the host which form the acknowledgement time has, and so which of the
    // following values to use. The sequence number is 0 for the other two forms. The arguments are
    // positional and many share a type, so a swapped pair would still compile.
    const bool accepted = callbacks.CallbackAcknowledgeAlarm(
        deviceInstance, request.GetAcknowledgingProcessIdentifier(), request.GetEventObjectType(),
        request.GetEventObjectInstance(), request.GetEventStateAcknowledged(), stamp.GetDate().GetYear(),
        stamp.GetDate().GetMonth(), stamp.GetDate().GetDay(), stamp.GetDate().GetWeekday(), stamp.GetTime().GetHour(),
        stamp.GetTime().GetMinute(), stamp.GetTime().GetSecond(), stamp.GetTime().GetHundredths(), source.GetCString(),
        source.GetLength(), static_cast<std::uint8_t>(source.GetCharacterSet()), isTime, isSequenceNumber, isDatetime,
        dateOctet(&BACnetPrimitiveDATE::GetYear), dateOctet(&BACnetPrimitiveDATE::GetMonth),
        dateOctet(&BACnetPrimitiveDATE::GetDay), dateOctet(&BACnetPrimitiveDATE::GetWeekday),
        timeOctet(&BACnetPrimitiveTIME::GetHour), timeOctet(&BACnetPrimitiveTIME::GetMinute),
        timeOctet(&BACnetPrimitiveTIME::GetSecond), timeOctet(&BACnetPrimitiveTIME::GetHundredths),
        static_cast<std::uint16_t>(isSequenceNumber ? ackTime.GetSequenceNumber() : 0), &errorCode);
    // The return value decides; an error code written by a host that accepts is ignored.
    if (accepted) {
        return true;
    }
    // A refusal must not be recorded as success, so a missing code is replaced by
    // serviceRequestDenied.
    if (errorCode == BACnetErrorCode::kSuccess) {
        BACNET_LOG_ERROR_AT(site,
                            "User indicated an error during CallbackAcknowledgeAlarm, but did not supply an error "
                            "code - defaulting to serviceRequestDenied");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kServiceRequestDenied);
        return false;
    }
    BACNET_LOG_ERROR_AT(site, "User indicated an error during CallbackAcknowledgeAlarm");
    // Affects only the log; this code is recorded below like every other code the host supplies.
    if (errorCode == BACnetErrorCode::kServiceRequestDenied) {
        BACNET_LOG_ERROR_AT(site, "acknowledgementSource=[%s] is not authorized to AcknowledgeAlarm",
                            source.GetCString());
    }
    errorContainer->SetError(BACnetErrorClass::kServices, static_cast<std::uint16_t>(errorCode));
    return false;
}

}  // namespace

void BACnetAcknowledgeAlarmProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                              std::uint8_t invokeId, const BACnetAcknowledgeAlarmRequest* request,
                                              BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                                              BACnetStackErrorContainer* errorContainer) {
    // Tested apart from the other pointers, because without the container a failure can only be
    // logged, not recorded.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("Error container does not exist");
        return;
    }
    // The order matters: callbacks is known to be non-null before CallbackGetSystemTime is read
    // through it, and request before IsValid is called. The system time is needed only for the
    // notification at the end, but testing for it here keeps its absence from surfacing after the
    // transition was acknowledged.
    const char* missing = callbacks == nullptr                          ? "Callback interface does not exist"
                          : device == nullptr                           ? "Device does not exist"
                          : request == nullptr || !request->IsValid()   ? "AcknowledgeAlarmRequest does not exist"
                          : dataLink == nullptr                         ? "DataLink does not exist"
                          : networkParameters == nullptr                ? "Network parameters does not exist"
                          : callbacks->CallbackGetSystemTime == nullptr ? "CallbackGetSystemTime does not exist"
                                                                        : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint16_t objectType = request->GetEventObjectType();
    const std::uint32_t instance = request->GetEventObjectInstance();
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
    const auto refuse = [&](std::uint16_t errorClass, std::uint16_t errorCode) {
        errorContainer->SetError(errorClass, errorCode);
    };
    // Separates an unknown object from one that exists without event reporting, which the next
    // check answers with a different error code.
    if (!device->ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("The object does not exist, objectType=[%s], objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(instance));
        refuse(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return;
    }
    Record* record = BACnetEventReportingRecords::Find(*device, objectIdentifier);
    if (record == nullptr) {
        BACNET_LOG_ERROR(
            "The object exists but does not support or is not configured for event generation, "
            "objectType=[%s], objectInstance=[%u]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(instance));
        refuse(BACnetErrorClass::kObject, BACnetErrorCode::kNoAlarmConfigured);
        return;
    }
    if (!record->IsEventDetectionEnabled()) {
        BACNET_LOG_ERROR("Event detection is disabled for objectType=[%s], objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(instance));
        refuse(BACnetErrorClass::kObject, BACnetErrorCode::kNoAlarmConfigured);
        return;
    }
    // Looked up before anything changes, although it is used only to send the notification. An
    // object whose notification class cannot be found is thus refused even if Event_Enable would
    // have suppressed the notification.
    const BACnetStackNotificationClass* notificationClass =
        BACnetNotificationClassObjects::Get(*device, record->GetNotificationClass());
    if (notificationClass == nullptr) {
        BACNET_LOG_ERROR("Could not find notificationClass=[%u]",
                         static_cast<unsigned>(record->GetNotificationClass()));
        refuse(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        return;
    }
    const BACnetTimeStamp& timeStamp = request->GetTimeStamp();
    // Must come before HostAccepts, which reads the stamp as a date-time.
    if (!timeStamp.IsDatetime()) {
        BACNET_LOG_ERROR(
            "The timestamp provided in the AcknowledgeAlarm message is a type that is not supported by "
            "the Zyr BACnet Stack (only supports DateTime TimeStamps).");
        refuse(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidTimestamp);
        return;
    }
    // HostAccepts has already recorded the error when it returns false. Its acceptance is not
    // final: the checks below can still refuse the request after the host has agreed.
    if (!HostAccepts(*callbacks, device->GetDeviceInstance(), *request, errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint16_t acknowledged = request->GetEventStateAcknowledged();
    // An empty result means that no transition belongs to the state, so every dereference of
    // transition has to stay below this check.
    const std::optional<Record::Transition> transition = TransitionOf(acknowledged);
    if (!transition) {
        BACNET_LOG_ERROR("Invalid eventStateAcknowledge parameter=[%u]", static_cast<unsigned>(acknowledged));
        refuse(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidEventState);
        return;
    }
    const BACnetTimeStamp* latest = record->GetEventTimeStampByTransition(*transition);
    if (latest == nullptr) {
        BACNET_LOG_ERROR("ActualEventTimeStamp is NULL");
        refuse(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        return;
    }
    // The stamp must equal the last one stored for this transition. If the object went off-normal
    // at 10:00 and again at 11:00, an acknowledgement carrying 10:00 is refused.
    if (!timeStamp.IsEqual(latest)) {
        BACNET_LOG_ERROR(
            "The timestamp provided in the AcknowledgeAlarm message does not match with the latest "
            "timestamp for the transition being acknowledged.");
        refuse(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidTimestamp);
        return;
    }
    // Needed in addition to the comparison above: a request whose stamp is entirely 0xFF equals
    // the entry of a transition that has not happened, and would otherwise pass.
    if (IsUnspecified(*latest)) {
        BACNET_LOG_ERROR(
            "The transition being acknowledged has not occurred (its Event_Time_Stamps entry is still "
            "unspecified).");
        refuse(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidTimestamp);
        return;
    }
    // Supplies the state entered by the transition's last notification for the check below, and
    // later the contents of the acknowledgement notification.
    const BACnetStackEventNotificationParameters* previous =
        record->GetNotificationParametersOfPreviousTransition(*transition);
    if (previous == nullptr) {
        BACNET_LOG_ERROR("PreviousNotificationParameters is NULL");
        refuse(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        return;
    }
    // The stamp check works per transition, so it cannot notice a wrong state within to-offnormal;
    // this comparison does.
    if (!MatchesToState(acknowledged, previous->GetToState())) {
        BACNET_LOG_ERROR(
            "The 'Event State Acknowledged' does not match the 'To State' parameter of the original "
            "Event Notification message.");
        refuse(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidEventState);
        return;
    }
    // The first change to the record, placed after all checks on the request. If it fails, neither
    // the Simple-ACK nor the notification is sent.
    if (!record->AckTransition(*transition)) {
        BACNET_LOG_ERROR("Failed to ackTransition for transitionBit=[%u]", static_cast<unsigned>(*transition));
        refuse(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
        return;
    }
    // Sent only once the acknowledgement is stored, so the client is not told of success before
    // that. From here on no error is recorded, as the request has been answered.
    BACnetStackMessageGenerator::SendSimpleAck(
        callbacks, device, dataLink, BACnetConfirmedServiceChoice::kAcknowledgeAlarm, invokeId, networkParameters);

    // Suppresses only the notification; the acknowledgement and its reply stand.
    if (!record->GetEventEnable()[*transition]) {
        BACNET_LOG_FYI("Event_Enable is FALSE for transitionBit=[%u]; the ACK_NOTIFICATION is not distributed",
                       static_cast<unsigned>(*transition));
        return;
    }
    BACnetStackEventNotificationParameters notification;
    // Combines new and old values: the time is the current system time, while event type, state
    // and message text come from the notification being acknowledged. These are read through
    // previous after AckTransition, so that call has to leave them in place.
    notification.Set(objectType, instance, static_cast<std::time_t>(callbacks->CallbackGetSystemTime()),
                     record->GetNotificationClass(), previous->GetEventType(), BACnetNotifyType::kAckNotification,
                     previous->GetToState(), previous->GetMessageText(), previous->GetMessageCharacterSet(),
                     device->GetUtcOffset(callbacks));
    BACnetStackMessageGenerator::SendEventNotificationUsingDataLink(callbacks, device, dataLink, notificationClass,
                                                                    &notification, false);
}

// Enters ProcessCall in the table of confirmed services. Until this has run, the table has no
// entry from this code for AcknowledgeAlarm.
bool BACnetServiceProcessors::RegisterAcknowledgeAlarm() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kAcknowledgeAlarm,
        {&ProcessCall, Processor::Reply::kNone, Processor::Completion::kNothing});
}

}  // namespace ZyrBACnetStack
