#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetMemberEncoder;

// Steps that the values holding one value object of their own (a time
// value's value, a name-value's value, a timer's state-change value) share.

// Decodes, from the decoder's position, the application-tagged primitive of
// datatype `tagNumber` (0 to 12) into a new object that `value` holds
// afterwards, also when the decoding fails (logged as `failureText`, nothing
// when it is null). Abort reason 9 when memory runs out.
bool DecodeHeldPrimitive(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, std::unique_ptr<BACnetObjectBase>& value,
                         const char* failureText);

// The choice number of the application-tagged primitive of a CHOICE between
// any primitive and context-tagged arms (a channel value, a timer's
// state-change value).
inline constexpr std::uint8_t kPrimitiveChoice = 255;

// Makes the empty value object of the context-tagged arm `choice` of such a
// CHOICE; null for a number that names no arm (`known` is then false) or
// when memory runs out.
using BACnetContextArmMaker = BACnetObjectBase* (*)(std::uint8_t choice, bool& known);

// Decodes such a CHOICE from the decoder's position into a new object that
// `value` holds afterwards, also when its decoding fails; `choice` becomes
// the arm's number (kPrimitiveChoice for a primitive) once the object is
// made. Refused, logged at the decoder's site: no tag ("Failed to decode the
// choice tag", reject reason 0), a context tag of no arm ("Invalid
// <className> context tag=[n]", reject reason 4), an application tag above
// 12 ("Unsupported application primitive tag=[n]", reject reason 4), an arm
// that does not decode (`armFailureText`) and a primitive that does not
// ("Failed to decode application value"); abort reason 9 when memory runs
// out.
bool DecodePrimitiveOrContextArm(BACnetMemberDecoder& decoder, std::unique_ptr<BACnetObjectBase>& value,
                                 std::uint8_t& choice, BACnetContextArmMaker makeArm, const char* className,
                                 const char* armFailureText);

// Encodes the value of such a CHOICE: a primitive in its own form, an arm
// under the context tag `choice`. `failureText` is logged when it writes
// nothing, whose own record stands.
bool EncodePrimitiveOrContextArm(BACnetMemberEncoder& encoder, const BACnetObjectBase& value, std::uint8_t choice,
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
