#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the parameter classes of the unconfirmed services (ANSI/ASHRAE 135
// clause 21, BACnet-Unconfirmed-Service-Request): Who-Is, I-Am, Who-Has,
// I-Have, the notifications and the rest.
class BACnetUnconfirmedServiceRequest : public BACnetObjectBase {
public:
    // The unconfirmed service choice of the class (Who-Is answers 8).
    virtual std::uint32_t GetServiceChoice() const = 0;
    // Whether the copy factory copies this request with its Clone.
    virtual bool UseCloneForCopy() const { return false; }
    // The choice an Unconfirmed-Request PDU stores for this request.
    virtual std::uint32_t GetUnconfirmedServiceChoice() const { return GetServiceChoice(); }
};

// A new, empty request of the class that serves `serviceChoice`, owned by the
// caller; null for a choice without one.
BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestFactory(std::uint32_t serviceChoice);
// A new copy of a valid request, owned by the caller; null for a request that
// is not valid or whose choice has no class.
BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestFactory(const BACnetUnconfirmedServiceRequest* source);

}  // namespace ZyrBACnetStack
