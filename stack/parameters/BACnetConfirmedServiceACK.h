#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Base of the bodies of the Complex-ACKs (ANSI/ASHRAE 135 clause 21,
// BACnet-Confirmed-Service-ACK): what ReadProperty, ReadPropertyMultiple,
// AtomicReadFile and the other services with data answer.
class BACnetConfirmedServiceACK : public BACnetObjectBase {
public:
    // The confirmed service choice that the ACK answers.
    virtual std::uint32_t GetServiceChoice() const = 0;

    // A new, empty ACK of the class that answers `serviceChoice`, owned by
    // the caller; null for a choice without one.
    static BACnetConfirmedServiceACK* BACnetConfirmedServiceACKFactory(std::uint32_t serviceChoice);
    // A new copy of a valid ACK, owned by the caller; null for an ACK that is
    // not valid or whose choice has no ACK class.
    static BACnetConfirmedServiceACK* CopyServiceACK(const BACnetConfirmedServiceACK* source);
};

}  // namespace ZyrBACnetStack
