/*
 * Keeps the processors of the confirmed services in one file-local array, indexed by service
 * choice, and holds the steps that processors share around their own work. Register fills a slot
 * and Find hands out a pointer into the same array; a null process pointer marks a slot as free.
 * The array has no lock, so registrations must be over before another thread looks up a processor.
 * CheckServiceProcessorInputs and AnswerApduLimit do not touch the table and work from their
 * arguments.
 */
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <algorithm>
#include <array>

namespace ZyrBACnetStack {

namespace {

// Constant-initialised, so it is empty before the first registration runs,
// whatever the order in which the program's globals are constructed.
constinit std::array<BACnetConfirmedServiceProcessor, BACnetConfirmedServiceProcessorTable::kChoiceCount>
    registeredProcessors{};

}  // namespace

// Giving the same function again for its choice succeeds and overwrites the slot, so the later
// prepared reply and completion win. A different function is refused and the slot keeps what it
// had.
bool BACnetConfirmedServiceProcessorTable::Register(std::uint32_t serviceChoice,
                                                    const BACnetConfirmedServiceProcessor& processor) {
    // The range test must come before the slot is indexed: 31 is the last choice that passes, 32
    // would be past the end.
    if (serviceChoice >= kChoiceCount || processor.process == nullptr) {
        BACNET_LOG_ERROR("no processor can be registered for confirmed service=[%s]",
                         BACnetLogName::ConfirmedService(serviceChoice).Text());
        return false;
    }
    BACnetConfirmedServiceProcessor& slot = registeredProcessors[serviceChoice];
    if (slot.process != nullptr && slot.process != processor.process) {
        BACNET_LOG_ERROR("confirmed service=[%s] has another processor already",
                         BACnetLogName::ConfirmedService(serviceChoice).Text());
        return false;
    }
    slot = processor;
    return true;
}

// The pointer leads into the static table, so it stays valid while the program runs and is not the
// caller's to delete.
const BACnetConfirmedServiceProcessor* BACnetConfirmedServiceProcessorTable::Find(std::uint32_t serviceChoice) {
    if (serviceChoice >= kChoiceCount || registeredProcessors[serviceChoice].process == nullptr) {
        return nullptr;
    }
    return &registeredProcessors[serviceChoice];
}

bool BACnetConfirmedServiceProcessorTable::IsEmpty() {
    return std::all_of(registeredProcessors.begin(), registeredProcessors.end(),
                       [](const BACnetConfirmedServiceProcessor& slot) { return slot.process == nullptr; });
}

namespace {

// Both public overloads end here, having reduced their reply argument to a flag. The log site is
// passed in so that the entry carries the caller's place.
bool CheckInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                 const BACnetObjectBase* request, bool replyGiven, const char* requestText,
                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    // The chain stops at the first match, so IsValid is called only on a request that exists. With
    // both the device and the reply missing, only the device is reported.
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : device == nullptr                         ? "device does not exist"
                          : request == nullptr || !request->IsValid() ? requestText
                          : !replyGiven                               ? "outgoing pdu does not exist"
                                                                      : nullptr;
    if (missing == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_AT(site, "%s", missing);
    RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    return false;
}

}  // namespace

bool CheckServiceProcessorInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                                 const BACnetObjectBase* request, const BACnetPDU* reply, const char* requestText,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    return CheckInputs(callbacks, device, request, reply != nullptr, requestText, errorContainer, site);
}

bool CheckServiceProcessorInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                                 const BACnetObjectBase* request, BACnetPDU* const* slot, const char* requestText,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    return CheckInputs(callbacks, device, request, slot != nullptr, requestText, errorContainer, site);
}

std::uint32_t AnswerApduLimit(const BACnetConfirmedServiceCall& call) {
    // This is the encoded length code of the request, not a count of octets; without a PDU it is
    // 0.
    const std::uint32_t code = call.pdu != nullptr ? call.pdu->GetMaxApduLengthAccepted() : 0;
    if (call.dataLink != nullptr) {
        const std::uint32_t limit = BACnetBusinessLogic::GetMaxAPDULength(
            call.device, call.callbacks, call.dataLink->GetDataLinkType(), static_cast<std::uint8_t>(code));
        // A limit of 0 means that none could be had, and the requester's code alone then decides.
        if (limit != 0) {
            return limit;
        }
    }
    return BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(code);
}

}  // namespace ZyrBACnetStack
