#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetLandingCallStatus: a call made at a landing, the floor [0]
// (Unsigned8), then the direction asked for [1] or the destination floor
// [2] (Unsigned8), exactly one of them, and the floor's text [3], optional.
// Decode refuses a floor or destination above 255 with error property /
// value-out-of-range, and neither or both of direction and destination with
// reject reason 4. Valid once the floor and one of the two are set.
class BACnetLandingCallStatus
    : public BACnetSequenceValue<BACnetLandingCallStatus, BACnetStackDatatype::kLandingCallStatus> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetLandingCallStatus)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetLandingCallStatus object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetLandingCallStatus() { Reset(); }

    bool IsValid() const override;

    bool SetFloorNumber(std::uint8_t floorNumber);
    // The direction in place of a destination.
    bool SetDirection(std::uint32_t direction);
    // The destination in place of a direction.
    bool SetDestination(std::uint8_t destination);
    // An empty text is none; a text the character string refuses (more than
    // 255 octets) changes nothing.
    bool SetFloorText(std::string_view text);

    std::uint8_t GetFloorNumber() const { return static_cast<std::uint8_t>(floorNumber_.GetValue()); }
    bool HasDirection() const { return direction_.IsValid(); }
    std::uint32_t GetDirection() const { return direction_.GetValue(); }
    bool HasDestination() const { return destination_.IsValid(); }
    std::uint8_t GetDestination() const { return static_cast<std::uint8_t>(destination_.GetValue()); }
    const char* GetFloorText() const { return floorText_.GetCString(); }
    std::uint32_t GetFloorTextLength() const { return floorText_.IsValid() ? floorText_.GetLength() : 0; }

private:
    std::array<BACnetSequenceField, 4> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveUINT floorNumber_;
    BACnetLiftCarDirection direction_;
    BACnetPrimitiveUINT destination_;
    BACnetPrimitiveCharSTRING floorText_;
};

}  // namespace ZyrBACnetStack
