/*
 * Holds the state machine of a Program object and answers reads and writes of its properties. A
 * read builds a new value from the matching field and passes it to BACnetPropertyAnswer, while a
 * write is accepted for Program_Change alone. That write goes through datatype, range and pending
 * checks, is offered to the host's callback, and is worked out by NextState when the host does not
 * take it. The request kept in programChange_ links one write to the next: until it is back at
 * ready, further requests are refused.
 */
#include "stack/objects/BACnetStackProgram.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <new>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using State = BACnetProgramState;
using Request = BACnetProgramRequest;

// Requests above unload are not of BACnetProgramRequest.
constexpr std::uint32_t kRequestCount = Request::kUnload + 1;
// The reasons for halt the standard reserves and no vendor may use; a
// program halted for one of them keeps its request pending.
constexpr std::uint8_t kFirstReservedReason = BACnetProgramError::kOther + 1;
// Inclusive end of the range: 63 still counts as reserved and 64 is the first number past it.
constexpr std::uint8_t kLastReservedReason = 63;

}  // namespace

BACnetStackProgram::BACnetStackProgram() {
    Reset();
}

void BACnetStackProgram::Reset() {
    programState_ = State::kIdle;
    programChange_ = Request::kReady;
    reasonForHalt_ = BACnetProgramError::kNormal;
    descriptionOfHalt_ = BACnetPrimitiveCharSTRING(std::string_view());
    instanceOf_ = BACnetPrimitiveCharSTRING(std::string_view());
    outOfService_ = true;
}

// Leaves programChange_ and outOfService_ as they are, so a request pending at the halt stays
// pending. The reason stored here later decides in SetProperty whether a request that changes no
// state is dropped or kept.
void BACnetStackProgram::SetHalt(std::uint8_t reason, const BACnetPrimitiveCharSTRING& description) {
    programState_ = State::kHalted;
    reasonForHalt_ = reason;
    descriptionOfHalt_ = description;
}

bool BACnetStackProgram::GetProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                     std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                     BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetObjectBase* answer = nullptr;
    switch (propertyIdentifier) {
        case Property::kDescriptionOfHalt:
            answer = descriptionOfHalt_.Clone();
            break;
        case Property::kInstanceOf:
            answer = instanceOf_.Clone();
            break;
        case Property::kOutOfService:
            answer = new (std::nothrow) BACnetPrimitiveBOOL(outOfService_);
            break;
        case Property::kProgramChange:
            answer = new (std::nothrow) BACnetPrimitiveENUM(programChange_);
            break;
        case Property::kProgramState:
            answer = new (std::nothrow) BACnetPrimitiveENUM(programState_);
            break;
        case Property::kReasonForHalt:
            answer = new (std::nothrow) BACnetPrimitiveENUM(reasonForHalt_);
            break;
        default:
            return false;
    }
    return BACnetPropertyAnswer::Append(*value, answer, *errorContainer, BACNET_LOG_SITE);
}

bool BACnetStackProgram::SetProperty(std::uint32_t deviceInstance, std::uint32_t objectInstance,
                                     std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                     std::uint32_t /*arrayIndex*/, const BACnetStackCallbackTable* callbacks,
                                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value) {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetStackErrorContainer& error = *errorContainer;
    switch (propertyIdentifier) {
        case Property::kDescriptionOfHalt:
        case Property::kOutOfService:
        case Property::kInstanceOf:
        case Property::kProgramState:
        case Property::kReasonForHalt:
            return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kWriteAccessDenied);
        case Property::kProgramChange:
            break;
        default:
            return false;
    }
    const auto* written =
        dynamic_cast<const BACnetPrimitiveENUM*>(value->GetObjectByDatatype(BACnetStackDatatype::kEnumerated, 0));
    if (written == nullptr) {
        return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
    }
    // Compared at full width before the cast to eight bits below; otherwise a written 256 would
    // narrow to 0 and pass for a valid request.
    if (written->GetValue() >= kRequestCount) {
        return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kValueOutOfRange);
    }
    // One request at a time: even a write of ready is refused while another is pending, so a
    // client cannot cancel a request this way.
    if (programChange_ != Request::kReady) {
        error.SetError(BACnetErrorClass::kObject, BACnetErrorCode::kInvalidOperationInThisState);
        return false;
    }
    const auto request = static_cast<std::uint8_t>(written->GetValue());
    if (request == Request::kReady) {
        return true;
    }
    // Stored before the callback runs, so a host that reads the object from inside it already sees
    // the request. When the host returns true the request stays pending, and SetProgramChange or
    // Reset has to bring it back to ready.
    programChange_ = request;
    if (callbacks != nullptr && callbacks->CallbackProgramChange != nullptr &&
        callbacks->CallbackProgramChange(deviceInstance, objectInstance, request)) {
        return true;
    }
    const std::uint8_t next = NextState(programState_, request);
    // A real transition completes the request and wipes the traces of an earlier halt. Load
    // written to an idle program gives running, ready, reason normal, an empty description and out
    // of service false; unload from running gives idle and out of service true.
    if (next != programState_) {
        programState_ = next;
        programChange_ = Request::kReady;
        reasonForHalt_ = BACnetProgramError::kNormal;
        descriptionOfHalt_ = BACnetPrimitiveCharSTRING(std::string_view());
        // The flag follows the new state: set on arrival at idle, cleared for running and halted.
        outOfService_ = next == State::kIdle;
    } else if (reasonForHalt_ < kFirstReservedReason || reasonForHalt_ > kLastReservedReason) {
        programChange_ = Request::kReady;
        outOfService_ = programState_ == State::kIdle;
    }
    return true;
}

// Pure function of its arguments, so the caller detects a request without effect by comparing the
// result with the state passed in. Halt sent to an idle program returns idle, and load, run and
// restart are treated alike as a start from idle or halted.
std::uint8_t BACnetStackProgram::NextState(std::uint8_t state, std::uint8_t request) {
    const bool starts = request == Request::kLoad || request == Request::kRun || request == Request::kRestart;
    switch (state) {
        case State::kIdle:
            return starts ? State::kRunning : state;
        case State::kLoading:
            return request == Request::kUnload ? State::kIdle : state;
        case State::kRunning:
        case State::kWaiting:
            return request == Request::kHalt ? State::kHalted : request == Request::kUnload ? State::kIdle : state;
        case State::kHalted:
            return starts ? State::kRunning : request == Request::kUnload ? State::kIdle : state;
        // A state without transitions here, which SetProgramState can store unchecked, is kept as
        // it is.
        default:
            return state;
    }
}

}  // namespace ZyrBACnetStack
