#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;

// Steps that the values holding one value object of their own (a time
// value's value, a name-value's value, a timer's state-change value) share.

// Decodes, from the decoder's position, the application-tagged primitive of
// datatype `tagNumber` (0 to 12) into a new object that `value` holds
// afterwards, also when the decoding fails (logged as `failureText`, nothing
// when it is null). Abort reason 9 when memory runs out.
bool DecodeHeldPrimitive(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, std::unique_ptr<BACnetObjectBase>& value,
                         const char* failureText);

// Makes `value` hold a clone of `source`, or nothing for a null source; false
// when the clone cannot be made (memory ran out), and `value` then holds
// nothing.
bool CopyHeldValue(std::unique_ptr<BACnetObjectBase>& value, const BACnetObjectBase* source);

// Logs, at `site`, why an encoder's argument checks refuse: `noBufferText`
// for a missing buffer, `noRoomText` for no room, nothing otherwise; for the
// values whose texts name their method. The checks themselves
// (BACnetMemberEncoder::CheckArguments with ArgumentLog::kInvalidOnly)
// record the refusal.
void LogEncodeArgumentRefusal(const std::uint8_t* buffer, std::uint16_t capacity, BACnetLogSite site,
                              const char* noBufferText, const char* noRoomText);

}  // namespace ZyrBACnetStack
