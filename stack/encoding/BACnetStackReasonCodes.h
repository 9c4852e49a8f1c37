#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The BACnet reject and abort reasons (ANSI/ASHRAE 135 clause 21), one
// constant for each row of BACnetStackReasonCodes.def:
// BACnetRejectReasonCode::kInvalidTag, BACnetAbortReasonCode::kOutOfResources.
// The value codecs record them in an error container.
#define BACNET_REASON_CODES_BEGIN(Codes, Names) namespace Codes {
#define BACNET_ENUM_VALUE(identifier, value, name) inline constexpr std::uint8_t identifier = value;
#define BACNET_REASON_CODES_END(Codes, Names) }
#include "stack/encoding/BACnetStackReasonCodes.def"
#undef BACNET_REASON_CODES_END
#undef BACNET_ENUM_VALUE
#undef BACNET_REASON_CODES_BEGIN

}  // namespace ZyrBACnetStack
