/*
 * Answers GetEventInformation requests in one pass: the request's continuation point becomes an
 * ordered list of candidate records, each qualifying one is turned into a summary, and the filled
 * acknowledgement is handed to the outgoing PDU. ProcessCall adapts the dispatcher's call to
 * Process, which draws on CandidatesAfter, Qualifies, SummaryRoom and SummaryOf. Nothing is
 * remembered here between requests, so a client pages through a long list by naming the last
 * object it received. A refusal is recorded in the error container when there is one.
 */
#include "stack/services/BACnetGetEventInformationProcessor.h"

#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetGetEventInformationACK.h"
#include "stack/parameters/BACnetGetEventInformationRequest.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetEventReportingRecords.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Record = BACnetStackAlarmAndEventObject;

// The cast gives null when the reply is not a Complex-ACK, and Process then refuses the call as
// having no outgoing PDU.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetGetEventInformationProcessor::Process(call.callbacks, call.device, call.pdu, AnswerApduLimit(call),
                                                call.errorContainer, dynamic_cast<BACnetComplexACKPDU*>(*call.reply));
}

using Processor = BACnetConfirmedServiceProcessor;

// A raw identifier holds the object type in its upper 10 bits and the instance in the lower 22, so
// one type fills one unbroken range. Event Enrollment is type 9, which makes this 9 * 4194304 =
// 37748736 and the last value 41943039.
constexpr std::uint32_t kFirstEnrollment =
    BACnetPrimitiveObjectIdentifier::MakeRawValue(BACnetObjectType::kEventEnrollment, 0);
constexpr std::uint32_t kLastEnrollment = BACnetPrimitiveObjectIdentifier::MakeRawValue(
    BACnetObjectType::kEventEnrollment, BACnetObjectIdentifier::kMaxInstance);

bool IsEnrollment(std::uint32_t objectIdentifier) {
    return objectIdentifier >= kFirstEnrollment && objectIdentifier <= kLastEnrollment;
}

// One object that may be listed, in answer order.
struct Candidate {
    // Raw type-and-instance value; ascending order is by type, then by instance.
    std::uint32_t objectIdentifier;
    // Borrowed from the device, not owned, so the list must not outlive the device's records.
    const Record* record;
};

// The objects an answer walks, in answer order, from where the request
// continues: the intrinsic-reporting records, then the Event Enrollment
// objects. Nullopt when the object the request continues after has no
// successor in either part.
std::optional<std::vector<Candidate>> CandidatesAfter(const BACnetDBDevice& device,
                                                      std::optional<std::uint32_t> lastReceived) {
    std::vector<Candidate> candidates;
    const auto& records = device.GetAlarmAndEventObjects();
    // A request that names an Event Enrollment object has already passed the intrinsic part, so
    // that part is skipped whole.
    bool continuesInEnrollments = lastReceived && IsEnrollment(*lastReceived);
    bool noSuccessor = false;
    if (!continuesInEnrollments) {
        // upper_bound steps past the named object and also works when that object is gone: after
        // 7, with records 5 and 9 left, the walk resumes at 9.
        auto position = lastReceived ? records.upper_bound(*lastReceived) : records.begin();
        // Naming the last record is a normal end of this part. An identifier beyond the last
        // record and not in the map is unknown here, though enrollments may still follow it.
        noSuccessor = lastReceived && position == records.end() && !records.contains(*lastReceived);
        for (; position != records.end(); ++position) {
            const auto* record = dynamic_cast<const Record*>(position->second.get());
            // Enrollment identifiers lie between those of other types, so one taken from this map
            // would break the answer order and could be listed again in the second part.
            if (record != nullptr && !IsEnrollment(position->first)) {
                candidates.push_back({position->first, record});
            }
        }
    }
    const BACnetDBObjectList& objects = device.GetObjectList();
    auto position = objects.LowerBound(continuesInEnrollments ? *lastReceived : kFirstEnrollment);
    // LowerBound may land on the named object itself, which the client already has. With
    // enrollments 3 and 5, continuing after 3 steps on to 5, while continuing after a deleted 4
    // lands on 5 and stays there.
    if (continuesInEnrollments && position != objects.end() && *position == *lastReceived) {
        ++position;
    }
    const bool enrollmentsFollow = position != objects.end() && IsEnrollment(*position);
    // After the last enrollment the result is an empty list if the named object still exists, and
    // no successor if it does not.
    if (continuesInEnrollments && !enrollmentsFollow && !objects.Contains(*lastReceived)) {
        noSuccessor = true;
    }
    // An unknown object of the intrinsic part is still accepted when enrollments follow, since the
    // walk can go on with them.
    if (noSuccessor && !enrollmentsFollow) {
        return std::nullopt;
    }
    for (; position != objects.end() && IsEnrollment(*position); ++position) {
        const Record* record = BACnetEventReportingRecords::FindEnrollment(device, *position);
        // An enrollment without a record is passed over here, although it counted as a successor
        // above.
        if (record != nullptr) {
            candidates.push_back({*position, record});
        }
    }
    return candidates;
}

// Copies one record into the values of a summary. The priorities come from the notification class
// and not from the record, so the caller has to resolve the class first.
BACnetEventSummary::Values SummaryOf(std::uint32_t objectIdentifier, const Record& record,
                                     const BACnetStackNotificationClass& notificationClass) {
    BACnetEventSummary::Values values;
    values.objectType = BACnetPrimitiveObjectIdentifier::GetObjectType(objectIdentifier);
    values.objectInstance = BACnetPrimitiveObjectIdentifier::GetObjectInstance(objectIdentifier);
    values.eventState = record.GetEventState();
    values.acknowledgedTransitions = record.GetAckedTransitions();
    for (std::uint8_t transition = 0; transition < Record::kTransitionCount; ++transition) {
        values.eventTimeStamps[transition] = record.GetEventTimeStampByTransition(transition);
    }
    values.notifyType = record.GetNotifyType();
    values.eventEnable = record.GetEventEnable();
    // The order is to-offnormal, to-fault, to-normal, and must match that of the acknowledged
    // flags and time stamps.
    values.eventPriorities = {notificationClass.GetPriority(BACnetEventState::kOffnormal),
                              notificationClass.GetPriority(BACnetEventState::kFault),
                              notificationClass.GetPriority(BACnetEventState::kNormal)};
    return values;
}

}  // namespace

// An object back in NORMAL still qualifies while one flag is false: true, true, false lists it,
// whereas three true flags leave it out. With detection disabled neither state nor flags count.
bool BACnetGetEventInformationProcessor::Qualifies(const Record& record) {
    if (!record.IsEventDetectionEnabled()) {
        return false;
    }
    const auto& acked = record.GetAckedTransitions();
    return record.GetEventState() != BACnetEventState::kNormal ||
           std::find(acked.begin(), acked.end(), false) != acked.end();
}

// Dividing by the largest summary length means the count fits whatever the summaries' real sizes,
// at the cost of some unused octets. The first branch keeps the unsigned subtraction from
// wrapping. Taking 8 and 60 as example lengths, a limit of 480 gives 472 / 60 = 7 summaries.
std::uint16_t BACnetGetEventInformationProcessor::SummaryRoom(std::uint32_t maxApduLength) {
    const std::uint32_t empty = BACnetGetEventInformationACK::kEmptyAnswerLength;
    return maxApduLength <= empty ? 0
                                  : static_cast<std::uint16_t>((maxApduLength - empty) /
                                                               BACnetGetEventInformationACK::kLargestSummaryLength);
}

// Missing inputs, failed allocation and a PDU that does not take the acknowledgement end in an
// Abort; an unknown continuation object or notification class is recorded as an Error.
void BACnetGetEventInformationProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                 const BACnetConfirmedRequestPDU* request, std::uint32_t maxApduLength,
                                                 BACnetStackErrorContainer* errorContainer,
                                                 BACnetComplexACKPDU* outgoing) {
    // Without a container there is nowhere to record a refusal, so this is checked first and just
    // logged.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("Error container does not exist");
        return;
    }
    const auto* getEventInformation =
        request == nullptr ? nullptr
                           : dynamic_cast<const BACnetGetEventInformationRequest*>(request->GetServiceRequestForChoice(
                                 BACnetConfirmedServiceChoice::kGetEventInformation));
    // The first missing item is the one reported. The request is tested before its parameters,
    // because a null request makes those null too.
    const char* missing = callbacks == nullptr  ? "callbackInterface does not exist"
                          : device == nullptr   ? "device does not exist"
                          : request == nullptr  ? "confirmedRequest does not exist"
                          : outgoing == nullptr ? "outgoingPDU does not exist"
                          : getEventInformation == nullptr || !getEventInformation->IsValid()
                              ? "getEventInformationRequest does not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // Left empty when the request names no object, which starts the walk at the first record.
    std::optional<std::uint32_t> lastReceived;
    if (getEventInformation->HasLastReceivedObjectIdentifier()) {
        lastReceived = BACnetPrimitiveObjectIdentifier::MakeRawValue(
            getEventInformation->GetLastReceivedObjectType(), getEventInformation->GetLastReceivedObjectInstance());
    }
    const std::optional<std::vector<Candidate>> candidates = CandidatesAfter(*device, lastReceived);
    if (!candidates) {
        BACNET_LOG_ERROR(
            "LastReceivedObjectIdentifier objectType=[%s] objectInstance=[%u] has no successor in "
            "either map",
            BACnetLogName::ObjectType(getEventInformation->GetLastReceivedObjectType()).Text(),
            static_cast<unsigned>(getEventInformation->GetLastReceivedObjectInstance()));
        errorContainer->SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
        return;
    }
    const std::uint16_t room = SummaryRoom(maxApduLength);
    // The unique_ptr owns the acknowledgement until the PDU accepts it, so the early returns below
    // free it.
    auto ack = std::unique_ptr<BACnetGetEventInformationACK>(new (std::nothrow) BACnetGetEventInformationACK());
    if (ack == nullptr) {
        BACNET_LOG_ERROR("outgoing out of memory");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    for (const Candidate& candidate : *candidates) {
        if (!Qualifies(*candidate.record)) {
            continue;
        }
        // Without room for one summary the answer is the empty list, with
        // more events to ask for.
        if (ack->GetEventSummaryCount() == room) {
            // Room is tested after Qualifies, so an object that would not be listed cannot set
            // this. With room for 2 and 3 qualifying objects, the third one sets it.
            ack->SetMoreEvents(true);
            break;
        }
        const std::uint32_t classNumber = candidate.record->GetNotificationClass();
        const BACnetStackNotificationClass* notificationClass =
            BACnetNotificationClassObjects::Get(*device, classNumber);
        // One unresolved class refuses the whole request; the summaries gathered so far are
        // dropped with the acknowledgement.
        if (notificationClass == nullptr) {
            BACNET_LOG_ERROR(IsEnrollment(candidate.objectIdentifier)
                                 ? "notificationClass for eventEnrollmentObject is NULL"
                                 : "notificationClass for alarmAndEventObject is NULL");
            errorContainer->SetError(BACnetErrorClass::kDevice, BACnetErrorCode::kInternalError);
            return;
        }
        ack->InsertEventSummary(SummaryOf(candidate.objectIdentifier, *candidate.record, *notificationClass));
    }
    if (!outgoing->SetServiceAckAndTakeControl(ack.get())) {
        BACNET_LOG_ERROR("Failed to set the BACnetGetEventInformationACK in the outgoing PDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // The PDU has control now, so the pointer is given up. Releasing it before the check would
    // leak the acknowledgement on failure.
    ack.release();
}

// The reply kind has to stay Complex-ACK, because ProcessCall casts the reply to that type.
bool BACnetServiceProcessors::RegisterGetEventInformation() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kGetEventInformation,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValidWhenClean});
}

}  // namespace ZyrBACnetStack
