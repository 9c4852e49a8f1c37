#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the parameter classes of the confirmed services (ANSI/ASHRAE 135
// clause 21, BACnet-Confirmed-Service-Request). A Confirmed-Request PDU
// creates the empty object for the choice it read and lets it decode the
// service octets, or keeps its own copy of a caller's object.
class BACnetConfirmedServiceRequest : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetConfirmedServiceRequest)
public:
    // Whether the copy factory copies this request with its Clone.
    virtual bool UseCloneForCopy() const { return false; }
    // The confirmed service choice of the class (ReadProperty answers 12).
    virtual std::uint32_t GetServiceChoice() const = 0;

    // A new, empty request of the class that serves `serviceChoice`, owned by
    // the caller; null for a choice without one. Choice 3 (getAlarmSummary)
    // has no parameters and is logged.
    static BACnetConfirmedServiceRequest* BACnetConfirmedRequestFactory(std::uint32_t serviceChoice);
    // A new copy of a valid request, owned by the caller; null for a request
    // that is not valid or whose choice has no class.
    static BACnetConfirmedServiceRequest* BACnetConfirmedRequestFactory(const BACnetConfirmedServiceRequest* source);
};

}  // namespace ZyrBACnetStack
