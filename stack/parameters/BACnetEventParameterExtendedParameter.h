#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetParameterArm.h"
#include "stack/parameters/BACnetPrimitiveOrConstructedChoice.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One parameter of the extended event parameters and of the fault-extended
// fault parameters: an application-tagged primitive of any of the thirteen
// datatypes, or a reference [0] to a property.
class BACnetEventParameterExtendedParameter final
    : public BACnetPrimitiveOrConstructedChoice<BACnetEventParameterExtendedParameter,
                                                BACnetStackDatatype::kEventParameterExtendedParameter,
                                                BACnetDeviceObjectPropertyReference> {
    BACNET_LOG_CLASS(BACnetEventParameterExtendedParameter)
    friend Inherited;

public:
    static constexpr const char* kWhat = "extended event parameter";
    static constexpr BACnetParameterField kMembers[] = {{"primitive", "Value"}, {"reference", "Reference"}};
    static bool IsPrimitiveArm(std::uint8_t datatype) { return datatype < BACnetStackDatatype::kPrimitiveCount; }

    std::string GetName() const override { return "ExtendedParameter"; }

    // Holds the reference, dropping what was held (see
    // SetConstructedAndTakeControl).
    bool SetReferenceAndTakeControl(BACnetDeviceObjectPropertyReference* reference) {
        return SetConstructedAndTakeControl(reference, BACNET_LOG_SITE);
    }
    bool IsReference() const { return HoldsConstructed(); }
    const BACnetDeviceObjectPropertyReference& GetReference() const { return GetConstructed(); }
};

BACNET_DECLARE_SEQUENCE_OF(BACnetEventParameterExtendedParameter);

}  // namespace ZyrBACnetStack
