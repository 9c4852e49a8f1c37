#include "stack/datatypes/BACnetAuthorizationConstraint.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// Values of either enumeration: 0, 1 and 2.
constexpr std::uint32_t kValueCount = 3;

}  // namespace

std::array<BACnetSequenceField, 2> BACnetAuthorizationConstraint::Fields() const {
    return {{
        {.member = &origin_, .elementName = "Origin", .decodeText = "decode origin"},
        {.member = &authentication_, .elementName = "Authentication", .decodeText = "decode authentication"},
    }};
}

bool BACnetAuthorizationConstraint::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (GetOrigin() < kValueCount && GetAuthentication() < kValueCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "origin=[%u] or authentication=[%u] is outside 0..2",
                        static_cast<unsigned>(GetOrigin()), static_cast<unsigned>(GetAuthentication()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
    return false;
}

}  // namespace ZyrBACnetStack
