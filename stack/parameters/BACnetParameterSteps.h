#pragma once

#include "stack/datatypes/BACnetMemberEncoder.h"

namespace ZyrBACnetStack {

// Steps that the value classes of the parameter families share.

// "BACnet...", the class name within a class's log scope
// "ZyrBACnetStack::BACnet..." (see BACNET_LOG_CLASS).
const char* ClassNameOfScope(const char* logScope);

// The checks every encoder of the families makes first: a buffer and some
// room (see BACnetMemberEncoder::CheckArguments), then a valid value,
// refused with "Invalid <className> object" and abort reason 0.
bool CheckValueToEncode(BACnetMemberEncoder& encoder, bool valid, const char* className);

}  // namespace ZyrBACnetStack
