#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/objects/BACnetStackObjectState.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The run-time state of one Channel object.
class BACnetStackChannel : public BACnetStackObjectState {
public:
    // The datatype in which the channel's Present_Value and Priority_Array
    // are exchanged with the host.
    std::uint8_t GetValueDatatype() const { return valueDatatype_; }

private:
    std::uint8_t valueDatatype_ = BACnetStackDatatype::kReal;
};

}  // namespace ZyrBACnetStack
