#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/parameters/BACnetEventParameterExtendedParameter.h"
#include "stack/parameters/BACnetExtendedParameters.h"
#include "stack/parameters/BACnetFaultParameterBase.h"
#include "stack/parameters/BACnetParameterArm.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// fault-extended [2] of BACnetFaultParameter: a vendor's own fault
// algorithm, its number and its parameters.
class BACnetFaultParameterFaultExtended final
    : public BACnetExtendedParameters<BACnetFaultParameterFaultExtended,
                                      BACnetFaultParameterType<BACnetFaultType::kFaultExtended>,
                                      BACnetEventParameterExtendedParameter> {
    friend BACnetExtendedParameters;
    BACNET_PARAMETER_ARM(BACnetFaultParameterFaultExtended, "FaultExtended")
public:
    static constexpr BACnetParameterField kFields[] = {
        {"vendorId", "VendorId"},
        {"extendedFaultType", "ExtendedFaultType"},
        {"parameters", "Parameter", BACnetParameterFieldForm::kEachEntry},
    };
    static constexpr const char* kNoParameterText = "no parameter to insert into the fault-extended fault parameters";
    static constexpr const char* kInvalidParameterText = "invalid parameter for the fault-extended fault parameters";

    BACNET_PARAMETER_FIELD(ExtendedFaultType, 1)

    // Refused (logged, false) above 65535, leaving the vendor as it was.
    bool SetVendorId(std::uint32_t vendorId) { return SetVendorIdField(vendorId); }
    bool SetExtendedFaultType(std::uint32_t extendedFaultType) { return SetTypeField(extendedFaultType); }
    std::uint32_t GetVendorId() const { return VendorId().GetValue(); }
    std::uint32_t GetExtendedFaultType() const { return ExtendedFaultType().GetValue(); }
};

}  // namespace ZyrBACnetStack
