#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetConfirmedRequestPDU;
class BACnetConfirmedServiceRequest;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetObjectBase;
class BACnetPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// What the processor of a received confirmed request is given: the
// dispatcher's inputs, the PDU's request for its own service choice (null
// for a service without parameters) and the outgoing slot, which holds the
// reply the dispatcher prepared, if any, and may be refilled.
struct BACnetConfirmedServiceCall {
    BACnetStackCallbackTable* callbacks;
    BACnetDBDevice* device;
    BACnetConfirmedRequestPDU* pdu;
    BACnetConfirmedServiceRequest* request;
    BACnetDataLink* dataLink;
    BACnetNetworkParameters* networkParameters;
    BACnetStackErrorContainer* errorContainer;
    BACnetPDU** reply;
};

// The processor of one confirmed service and what the dispatcher does
// around it: the reply it puts into the slot before the call (a Simple-ACK
// of the service or an empty Complex-ACK, both carrying the request's invoke
// id) and what it does after the call, where "clean" means that nothing was
// recorded in the error container. kOutOfResourcesWhenEmpty is for a
// processor that always leaves its answer in the slot: an empty slot then
// means that memory ran out, abort reason 9 (out-of-resources) in place of
// any record.
struct BACnetConfirmedServiceProcessor {
    enum class Reply : std::uint8_t { kNone, kSimpleAck, kComplexAck };
    enum class Completion : std::uint8_t {
        kNothing,
        kSetValid,
        kSetValidWhenClean,
        kSimpleAckWhenClean,
        kOutOfResourcesWhenEmpty
    };

    void (*process)(const BACnetConfirmedServiceCall& call) = nullptr;
    Reply prepared = Reply::kNone;
    Completion completion = Completion::kNothing;
};

// The processors of the confirmed services, by service choice. The stack's
// own processors are registered by BACnetServiceProcessors::RegisterAll,
// which the stack's initialisation calls, so the dispatcher holds no list of
// them:
//
//   BACnetConfirmedServiceProcessorTable::Register(
//       BACnetConfirmedServiceChoice::kReadProperty, {&ProcessCall, Reply::kComplexAck, Completion::kSetValid});
//
// Registrations run before the first request is dispatched; afterwards the
// table is only read.
class BACnetConfirmedServiceProcessorTable {
    BACNET_LOG_CLASS(BACnetConfirmedServiceProcessorTable)
public:
    BACnetConfirmedServiceProcessorTable() = delete;

    // The confirmed service choices a processor can serve: 0 to 31.
    static constexpr std::uint32_t kChoiceCount = 32;

    // Refused (logged, false) for a choice above 31, a missing processor and
    // a choice that has another processor already.
    static bool Register(std::uint32_t serviceChoice, const BACnetConfirmedServiceProcessor& processor);
    // Null when the choice has no processor.
    static const BACnetConfirmedServiceProcessor* Find(std::uint32_t serviceChoice);
    // Whether no choice has a processor.
    static bool IsEmpty();
};

// The checks a processor makes of its inputs first, in this order: the
// callback table, the device, a valid request (`requestText` names it when
// it is missing or not valid) and the reply it fills. The first missing one
// is logged at `site` and recorded as abort reason 0; true when none is.
bool CheckServiceProcessorInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                                 const BACnetObjectBase* request, const BACnetPDU* reply, const char* requestText,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
// The same for a processor that puts its own answer into the outgoing slot:
// the slot must be there, whatever it holds.
bool CheckServiceProcessorInputs(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device,
                                 const BACnetObjectBase* request, BACnetPDU* const* slot, const char* requestText,
                                 BACnetStackErrorContainer* errorContainer, BACnetLogSite site);

// The most octets of an unsegmented answer to `call`: the smallest of the
// requester's max-APDU-length-accepted, the device's Max_APDU_Length_Accepted
// and the limit of the data link the request came on; the requester's alone
// when the call names no data link or the other two cannot be had.
std::uint32_t AnswerApduLimit(const BACnetConfirmedServiceCall& call);

// Registers one processor when it is constructed; for a global of a
// program's own source file (the stack's processors do not use it).
class BACnetConfirmedServiceRegistration {
public:
    BACnetConfirmedServiceRegistration(std::uint32_t serviceChoice, const BACnetConfirmedServiceProcessor& processor)
        : registered_(BACnetConfirmedServiceProcessorTable::Register(serviceChoice, processor)) {}

    bool IsRegistered() const { return registered_; }

private:
    bool registered_;
};

}  // namespace ZyrBACnetStack
