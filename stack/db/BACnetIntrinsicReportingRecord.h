#pragma once

#include "stack/db/BACnetStackObjectState.h"

#include <optional>

namespace ZyrBACnetStack {

class BACnetDBDevice;
struct BACnetPropertyRead;
struct BACnetPropertyWrite;

// The intrinsic-reporting record of an object of a device, kept by the
// device beside the object's own state: it answers the alarm properties of
// its object, whatever the object's type, after the type's own answers.
class BACnetIntrinsicReportingRecord : public BACnetStackObjectState {
public:
    // True or false when the record answers the property (false with the
    // refusal recorded); nothing for a property it does not hold.
    virtual std::optional<bool> ReadProperty(const BACnetDBDevice& device, const BACnetPropertyRead& read) const = 0;
    virtual std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) = 0;

protected:
    BACnetIntrinsicReportingRecord() = default;
};

}  // namespace ZyrBACnetStack
