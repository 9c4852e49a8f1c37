#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
class BACnetUnconfirmedRequestPDU;
class BACnetUnconfirmedServiceRequest;
struct BACnetStackCallbackTable;

// What the processor of a received unconfirmed request is given: the
// dispatcher's inputs, the PDU's request for its own service choice, and
// the empty outgoing Unconfirmed-Request that a service with an answer
// (I-Am to Who-Is, I-Have to Who-Has) fills.
struct BACnetUnconfirmedServiceCall {
    BACnetStackCallbackTable* callbacks;
    BACnetDBDevice* device;
    BACnetUnconfirmedRequestPDU* pdu;
    BACnetUnconfirmedServiceRequest* request;
    BACnetNetworkParameters* networkParameters;
    BACnetStackErrorContainer* errorContainer;
    BACnetUnconfirmedRequestPDU* reply;
    BACnetDataLink* dataLink;
};

using BACnetUnconfirmedServiceProcessor = void (*)(const BACnetUnconfirmedServiceCall& call);

// The processors of the unconfirmed services, by service choice; the
// stack's own are registered by BACnetServiceProcessors::RegisterAll, as the
// confirmed ones are (BACnetConfirmedServiceProcessorTable).
class BACnetUnconfirmedServiceProcessorTable {
    BACNET_LOG_CLASS(BACnetUnconfirmedServiceProcessorTable)
public:
    BACnetUnconfirmedServiceProcessorTable() = delete;

    // The unconfirmed service choices a processor can serve: 0 to 14.
    static constexpr std::uint32_t kChoiceCount = 15;

    // Refused (logged, false) for a choice above 14, a missing processor and
    // a choice that has another processor already.
    static bool Register(std::uint32_t serviceChoice, BACnetUnconfirmedServiceProcessor processor);
    // Null when the choice has no processor.
    static BACnetUnconfirmedServiceProcessor Find(std::uint32_t serviceChoice);
};

// Registers one processor when it is constructed; for a global of a
// program's own source file (the stack's processors do not use it).
class BACnetUnconfirmedServiceRegistration {
public:
    BACnetUnconfirmedServiceRegistration(std::uint32_t serviceChoice, BACnetUnconfirmedServiceProcessor processor)
        : registered_(BACnetUnconfirmedServiceProcessorTable::Register(serviceChoice, processor)) {}

    bool IsRegistered() const { return registered_; }

private:
    bool registered_;
};

}  // namespace ZyrBACnetStack
