#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// A landing call assigned to a lift: the floor [0] (Unsigned8) and the
// direction [1]. Decode refuses a floor above 255 with error property /
// value-out-of-range.
class BACnetLandingCall : public BACnetSequenceValue<BACnetLandingCall, BACnetStackDatatype::kLandingCall> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLandingCall)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLandingCall object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;
    // Floor numbers are Unsigned8 wherever lifts are concerned.
    static constexpr std::uint32_t kMaxFloorNumber = 255;

    BACnetLandingCall() { Reset(); }
    // Valid with both members.
    BACnetLandingCall(std::uint8_t floorNumber, std::uint32_t direction);

    std::uint8_t GetFloorNumber() const { return static_cast<std::uint8_t>(floorNumber_.GetValue()); }
    std::uint32_t GetDirection() const { return direction_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveUINT floorNumber_;
    BACnetLiftCarDirection direction_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetLandingCall);

}  // namespace ZyrBACnetStack
