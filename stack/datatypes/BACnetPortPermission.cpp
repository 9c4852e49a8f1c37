/*
 * Describes a port id and a flag as a two-entry field table, and adds the one check the table
 * cannot express, the upper bound of the id.
 */
#include "stack/datatypes/BACnetPortPermission.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kMaxPortId = 255;

}  // namespace

// The entries point into this object, so the table must not outlive it.
std::array<BACnetSequenceField, 2> BACnetPortPermission::Fields() const {
    return {{
        {.member = &portId_, .tagNumber = 0, .elementName = "PortId", .decodeText = "decode portId"},
        {.member = &enabled_, .tagNumber = 1, .elementName = "Enabled", .decodeText = "decode enabled"},
    }};
}

// The id is held as a wider unsigned, and GetPortId narrows it to 8 bits: an id of 256 would read
// back as 0 if it passed here.
bool BACnetPortPermission::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (portId_.GetValue() <= kMaxPortId) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "Invalid decoded portId=[%u], must be between 0 and 255 inclusively",
                        static_cast<unsigned>(portId_.GetValue()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
    return false;
}

bool BACnetPortPermission::SetPortId(std::uint8_t portId) {
    portId_.SetValue(portId);
    SetValid(true);
    return true;
}

bool BACnetPortPermission::SetEnabled(bool enabled) {
    enabled_.SetValue(enabled);
    SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
