#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// The BACnet reject and abort reasons (ANSI/ASHRAE 135 clause 21) that the
// value codecs record in an error container.
namespace BACnetRejectReasonCode {

inline constexpr std::uint8_t kOther = 0;
inline constexpr std::uint8_t kBufferOverflow = 1;
inline constexpr std::uint8_t kInconsistentParameters = 2;
inline constexpr std::uint8_t kInvalidParameterDataType = 3;
inline constexpr std::uint8_t kInvalidTag = 4;
inline constexpr std::uint8_t kMissingRequiredParameter = 5;
inline constexpr std::uint8_t kParameterOutOfRange = 6;
// A value whose encoding breaks a rule of its type (a bit string's unused bits).
inline constexpr std::uint8_t kInvalidDataEncoding = 10;

}  // namespace BACnetRejectReasonCode

namespace BACnetAbortReasonCode {

inline constexpr std::uint8_t kOther = 0;
inline constexpr std::uint8_t kBufferOverflow = 1;
// Recorded by an encoder whose output capacity is too small, so that the
// caller can retry with more room.
inline constexpr std::uint8_t kSegmentationNotSupported = 4;
inline constexpr std::uint8_t kOutOfResources = 9;

}  // namespace BACnetAbortReasonCode

}  // namespace ZyrBACnetStack
