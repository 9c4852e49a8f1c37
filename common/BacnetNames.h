#pragma once

#include <cstdint>
#include <string_view>

namespace ZyrCommon {

// Names for printing BACnet packets. Each lookup answers null for a number
// without a name, except PduTypeName, which answers "Unknown".
const char* NetworkMessageName(std::uint8_t messageType);
const char* PduTypeName(std::uint8_t pduType);
const char* ConfirmedServiceName(std::uint8_t serviceChoice);
const char* UnconfirmedServiceName(std::uint8_t serviceChoice);
const char* RejectReasonName(std::uint8_t reason);
const char* AbortReasonName(std::uint8_t reason);
// "Analog_Input", "Network_Port", ...
const char* ObjectTypeName(std::uint32_t objectType);
// "Present_Value", "Sc_Hub_Function_Enable", ...
const char* PropertyName(std::uint32_t propertyIdentifier);
// The same by the name the stack's tables give ("analogInput" as
// "Analog_Input"); null for a text that is no name of the table.
const char* ObjectTypeNameOf(std::string_view tableName);
const char* PropertyNameOf(std::string_view tableName);

}  // namespace ZyrCommon
