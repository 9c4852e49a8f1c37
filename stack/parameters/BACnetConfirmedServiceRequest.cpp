/*
 * Creates the request object for a confirmed service choice, and copies existing requests. One
 * overload picks the class from the choice by a switch; the other checks the source and then lets
 * it clone itself. HasRequestClass is the list of supported choices that both consult, and
 * GetAlarmSummary, which has no parameters, is turned away by both with the same log message.
 * Either overload may return null, and a non-null result is a new object.
 */
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetAcknowledgeAlarmRequest.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "stack/parameters/BACnetCOVNotificationMultipleService.h"
#include "stack/parameters/BACnetCOVNotificationService.h"
#include "stack/parameters/BACnetCreateObjectRequest.h"
#include "stack/parameters/BACnetDeleteObjectRequest.h"
#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"
#include "stack/parameters/BACnetEventNotificationRequests.h"
#include "stack/parameters/BACnetGetEventInformationRequest.h"
#include "stack/parameters/BACnetListElementRequest.h"
#include "stack/parameters/BACnetOpaqueServiceBody.h"
#include "stack/parameters/BACnetPrivateTransferRequest.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleRequest.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyRequest.h"
#include "stack/parameters/BACnetSubscribeCOVRequest.h"
#include "stack/parameters/BACnetTextMessageRequest.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/parameters/CloneAs.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Upper bound for the copying overload, which refuses larger choices before it looks at anything
// else about them. It has to be raised when a request class with a higher choice is added, or such
// requests can be created but not copied.
constexpr std::uint32_t kLargestConfirmedChoice = BACnetConfirmedServiceChoice::kConfirmedCovNotificationMultiple;

// Takes the log site as a parameter so that the entry names the overload that refused the request
// and not this helper.
void LogGetAlarmSummaryHasNoRequest(BACnetLogSite site) {
    BACNET_LOG_ERROR_AT(site, "no parameters for getAlarmSummary service, no request created");
}

// The confirmed choices whose requests have a class of their own.
bool HasRequestClass(std::uint32_t serviceChoice) {
    namespace Choice = BACnetConfirmedServiceChoice;
    // Has to match the cases of the factory below. A choice with a case but no entry here can be
    // created, yet its copy is refused unless the request asks for cloning; a choice with an entry
    // but no case becomes an opaque request. GetAlarmSummary is left out because it has no request
    // body.
    switch (serviceChoice) {
        case Choice::kAcknowledgeAlarm:
        case Choice::kConfirmedCovNotification:
        case Choice::kConfirmedEventNotification:
        case Choice::kSubscribeCov:
        case Choice::kAtomicReadFile:
        case Choice::kAtomicWriteFile:
        case Choice::kAddListElement:
        case Choice::kRemoveListElement:
        case Choice::kCreateObject:
        case Choice::kDeleteObject:
        case Choice::kReadProperty:
        case Choice::kReadPropertyMultiple:
        case Choice::kWriteProperty:
        case Choice::kWritePropertyMultiple:
        case Choice::kDeviceCommunicationControl:
        case Choice::kConfirmedPrivateTransfer:
        case Choice::kConfirmedTextMessage:
        case Choice::kReinitializeDevice:
        case Choice::kReadRange:
        case Choice::kSubscribeCovProperty:
        case Choice::kGetEventInformation:
        case Choice::kSubscribeCovPropertyMultiple:
        case Choice::kConfirmedCovNotificationMultiple:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Shares its name with the copying overload, and the argument type decides between them. A literal
// 0 converts equally well to a number and to a null pointer, so such a call is ambiguous and does
// not compile.
BACnetConfirmedServiceRequest* BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(
    std::uint32_t serviceChoice) {
    // Tested ahead of the switch for the sake of the log entry. Without this test the choice would
    // reach the default branch and give null with no message.
    if (serviceChoice == BACnetConfirmedServiceChoice::kGetAlarmSummary) {
        LogGetAlarmSummaryHasNoRequest(BACNET_LOG_SITE);
        return nullptr;
    }
    // Each case must create the class whose service choice it names, since the caller goes on to
    // use the object by the choice it asked for. Allocation is nothrow, so null can also mean that
    // memory ran out.
    switch (serviceChoice) {
        case BACnetConfirmedServiceChoice::kAtomicReadFile: return new (std::nothrow) BACnetAtomicReadFileRequest();
        case BACnetConfirmedServiceChoice::kAtomicWriteFile: return new (std::nothrow) BACnetAtomicWriteFileRequest();
        case BACnetConfirmedServiceChoice::kReadProperty: return new (std::nothrow) BACnetReadPropertyRequest();
        case BACnetConfirmedServiceChoice::kReadPropertyMultiple:
            return new (std::nothrow) BACnetReadPropertyMultipleRequest();
        case BACnetConfirmedServiceChoice::kWriteProperty: return new (std::nothrow) BACnetWritePropertyRequest();
        case BACnetConfirmedServiceChoice::kWritePropertyMultiple:
            return new (std::nothrow) BACnetWritePropertyMultipleRequest();
        case BACnetConfirmedServiceChoice::kDeviceCommunicationControl:
            return new (std::nothrow) BACnetDeviceCommunicationControlRequest();
        case BACnetConfirmedServiceChoice::kReinitializeDevice:
            return new (std::nothrow) BACnetReinitializeDeviceRequest();
        case BACnetConfirmedServiceChoice::kReadRange:
            return new (std::nothrow) BACnetReadRangeRequest();
        case BACnetConfirmedServiceChoice::kConfirmedTextMessage:
            return new (std::nothrow) BACnetConfirmedTextMessageRequest();
        // Adding and removing list elements are two classes, although both services report failure
        // with the same ChangeList-Error.
        case BACnetConfirmedServiceChoice::kAddListElement:
            return new (std::nothrow) BACnetAddListElementRequest();
        case BACnetConfirmedServiceChoice::kRemoveListElement:
            return new (std::nothrow) BACnetRemoveListElementRequest();
        case BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer:
            return new (std::nothrow) BACnetConfirmedPrivateTransferRequest();
        case BACnetConfirmedServiceChoice::kCreateObject:
            return new (std::nothrow) BACnetCreateObjectRequest();
        case BACnetConfirmedServiceChoice::kDeleteObject:
            return new (std::nothrow) BACnetDeleteObjectRequest();
        case BACnetConfirmedServiceChoice::kConfirmedEventNotification:
            return new (std::nothrow) BACnetConfirmedEventNotificationRequest();
        case BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple:
            return new (std::nothrow) BACnetSubscribeCOVPropertyMultipleRequest();
        // This type is an alias of BACnetServiceRequestWithBody around the shared COV body, so
        // changes to its members belong in BACnetCOVNotificationRequest.
        case BACnetConfirmedServiceChoice::kConfirmedCovNotification:
            return new (std::nothrow) BACnetConfirmedCOVNotificationRequest();
        case BACnetConfirmedServiceChoice::kConfirmedCovNotificationMultiple:
            return new (std::nothrow) BACnetConfirmedCOVNotificationMultipleRequest();
        case BACnetConfirmedServiceChoice::kSubscribeCov:
            return new (std::nothrow) BACnetSubscribeCOVRequest();
        case BACnetConfirmedServiceChoice::kSubscribeCovProperty:
            return new (std::nothrow) BACnetSubscribeCOVPropertyRequest();
        case BACnetConfirmedServiceChoice::kAcknowledgeAlarm:
            return new (std::nothrow) BACnetAcknowledgeAlarmRequest();
        case BACnetConfirmedServiceChoice::kGetEventInformation:
            return new (std::nothrow) BACnetGetEventInformationRequest();
        default:
            // The services whose classes the stack does not have yet pass
            // through whole as their octets.
            return HasRequestClass(serviceChoice) ? new (std::nothrow) BACnetOpaqueConfirmedRequest(serviceChoice)
                                                  : nullptr;
    }
}

// Copies by way of the source's own Clone, so no switch over the classes is needed here. The
// checks before it only decide whether a copy is made at all.
BACnetConfirmedServiceRequest* BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(
    const BACnetConfirmedServiceRequest* source) {
    // The null test has to come first, because IsValid is called on the source. An invalid request
    // is not copied, and neither case is logged here.
    if (source == nullptr || !source->IsValid()) {
        return nullptr;
    }
    const std::uint32_t serviceChoice = source->GetServiceChoice();
    // A request that answers true skips all the checks on its choice. This lets a request be
    // copied whose choice is not in HasRequestClass, which the checks below would turn into null.
    if (!source->UseCloneForCopy()) {
        // A choice beyond the largest known one gives null without a log entry.
        if (serviceChoice > kLargestConfirmedChoice) {
            return nullptr;
        }
        // Has to stand before the HasRequestClass test, which would refuse the same choice
        // silently. A GetAlarmSummary request that does not ask for cloning passes the range test
        // above, is logged here and gives null.
        if (serviceChoice == BACnetConfirmedServiceChoice::kGetAlarmSummary) {
            LogGetAlarmSummaryHasNoRequest(BACNET_LOG_SITE);
            return nullptr;
        }
        // Catches the gaps below the upper bound: a choice can be small enough and still have no
        // request class.
        if (!HasRequestClass(serviceChoice)) {
            return nullptr;
        }
    }
    // Every request class copies itself completely through its Clone.
    return CloneAs<BACnetConfirmedServiceRequest>(*source);
}

}  // namespace ZyrBACnetStack
