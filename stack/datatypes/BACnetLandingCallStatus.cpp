#include "stack/datatypes/BACnetLandingCallStatus.h"

#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

constexpr std::uint8_t kDirectionTag = 1;
constexpr std::uint8_t kDestinationTag = 2;
constexpr std::uint8_t kFloorTextTag = 3;
constexpr std::int32_t kUtf8 = 0;

}  // namespace

std::array<BACnetSequenceField, 4> BACnetLandingCallStatus::Fields() const {
    return {{
        {.member = &floorNumber_,
         .tagNumber = 0,
         .elementName = "FloorNumber",
         .decodeText = "Failed to decode floorNumber",
         .encodeText = "Failed to encode the floorNumber"},
        {.member = &direction_,
         .tagNumber = kDirectionTag,
         .presence = Presence::kOptional,
         .elementName = "Direction",
         .decodeText = "Failed to decode direction",
         .encodeText = "Failed to encode the direction"},
        {.member = &destination_,
         .tagNumber = kDestinationTag,
         .presence = Presence::kOptional,
         .elementName = "Destination",
         .decodeText = "Failed to decode destination",
         .encodeText = "Failed to encode the destination"},
        BACnetSequenceField::Parameter(floorText_, kFloorTextTag, "FloorText", "malformed optional floorText", nullptr),
    }};
}

bool BACnetLandingCallStatus::IsValid() const {
    return BACnetSequenceValue::IsValid() && (HasDirection() || HasDestination());
}

bool BACnetLandingCallStatus::CheckDecoded(BACnetMemberDecoder& decoder) {
    const auto exceeds = [](const BACnetPrimitiveUINT& floor) {
        return floor.IsValid() && floor.GetValue() > BACnetLandingCall::kMaxFloorNumber;
    };
    if (exceeds(floorNumber_)) {
        BACNET_LOG_ERROR_IN("Decode", "floorNumber=[%u] exceeds the Unsigned8 domain",
                            static_cast<unsigned>(floorNumber_.GetValue()));
    } else if (exceeds(destination_)) {
        BACNET_LOG_ERROR_IN("Decode", "destination=[%u] exceeds the Unsigned8 domain",
                            static_cast<unsigned>(destination_.GetValue()));
    }
    if (exceeds(floorNumber_) || exceeds(destination_)) {
        decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
        return false;
    }
    if (HasDirection() == HasDestination()) {
        BACNET_LOG_ERROR_IN("Decode", "Invalid tag at this location");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return false;
    }
    return true;
}

bool BACnetLandingCallStatus::SetFloorNumber(std::uint8_t floorNumber) {
    floorNumber_.SetValue(floorNumber);
    SetValid(true);
    return true;
}

bool BACnetLandingCallStatus::SetDirection(std::uint32_t direction) {
    if (!direction_.SetValue(direction)) {
        return false;
    }
    destination_.Reset();
    destination_.SetContextTag(kDestinationTag);
    SetValid(true);
    return true;
}

bool BACnetLandingCallStatus::SetDestination(std::uint8_t destination) {
    destination_.SetValue(destination);
    direction_.Reset();
    direction_.SetContextTag(kDirectionTag);
    SetValid(true);
    return true;
}

bool BACnetLandingCallStatus::SetFloorText(std::string_view text) {
    if (text.empty()) {
        floorText_.Reset();
        floorText_.SetContextTag(kFloorTextTag);
        return true;
    }
    BACnetPrimitiveCharSTRING floorText;
    floorText.SetContextTag(kFloorTextTag);
    if (!floorText.SetValue(text, kUtf8)) {
        return false;
    }
    floorText_ = floorText;
    return true;
}

}  // namespace ZyrBACnetStack
