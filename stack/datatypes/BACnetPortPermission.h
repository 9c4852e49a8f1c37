#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetPortPermission: whether a Notification Forwarder forwards through
// a port, its id [0] (Unsigned8) and the flag [1]. Decode refuses an id
// above 255 with reject reason 0.
class BACnetPortPermission : public BACnetSequenceValue<BACnetPortPermission, BACnetStackDatatype::kPortPermission> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetPortPermission)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetPortPermission";

    BACnetPortPermission() { Reset(); }

    // The value is valid once both members are set.
    bool SetPortId(std::uint8_t portId);
    bool SetEnabled(bool enabled);

    std::uint8_t GetPortId() const { return static_cast<std::uint8_t>(portId_.GetValue()); }
    bool GetEnabled() const { return enabled_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveUINT portId_;
    BACnetPrimitiveBOOL enabled_;
};

}  // namespace ZyrBACnetStack
