#include "stack/parameters/BACnetNotificationParametersChangeOfLifeSafety.h"

#include "stack/datatypes/BACnetLifeSafetyOperationInfo.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

bool BACnetNotificationParametersChangeOfLifeSafety::AcceptDecoded(BACnetMemberDecoder& decoder) {
    const std::uint32_t operation = OperationExpected().GetValue();
    if (operation >= BACnetLifeSafetyOperationInfo::kFirstReservedRequest &&
        operation <= BACnetLifeSafetyOperationInfo::kLastReservedRequest) {
        BACNET_LOG_ERROR_AT(decoder.Site(),
                            "LifeSafetyOperation operationExpected value is in the reserved range (10-63): %u",
                            static_cast<unsigned>(operation));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return false;
    }
    if (operation > BACnetLifeSafetyOperationInfo::kLastProprietaryRequest) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "LifeSafetyOperation operationExpected value is above 65535: %u",
                            static_cast<unsigned>(operation));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
