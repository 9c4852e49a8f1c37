/*
 * Defines the enumerations of this group from their table, and a range check for protocol levels
 * that arrive as plain numbers.
 */
#include "stack/enums/BACnetNetworkEnumerations.h"

#include "stack/enums/BACnetEnumerationDefinitions.h"

namespace ZyrBACnetStack {

#include "stack/enums/BACnetNetworkEnumerations.def"

// Relies on the levels running without a gap from 0 to kNonBacnetApplication.
bool BACnetProtocolLevel::IsEnumValid(std::uint8_t protocolLevel) {
    if (protocolLevel <= kNonBacnetApplication) {
        return true;
    }
    BACNET_LOG_ERROR("invalid enum value for protocol level =[%u]", static_cast<unsigned>(protocolLevel));
    return false;
}

}  // namespace ZyrBACnetStack
