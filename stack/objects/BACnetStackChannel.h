#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of one Channel object: List_Of_Object_Property_References,
// the parallel Execution_Delay array (kept and reported only), and the
// datatype in which the channel's Present_Value and Priority_Array are
// exchanged with the host. The Present_Value itself is the host's.
class BACnetStackChannel final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackChannel)
public:
    BACnetStackChannel() = default;
    ~BACnetStackChannel() override = default;

    // List_Of_Object_Property_References and Execution_Delay with the array
    // rules; false without an error for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // List_Of_Object_Property_References whole (Execution_Delay is kept as it
    // is); Execution_Delay by element, or whole with as many elements as
    // there are references. A refused write changes nothing; false without
    // an error for any other property.
    bool SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);

    // The datatype in which the channel's Present_Value and Priority_Array
    // are exchanged with the host: REAL until a value of another primitive
    // datatype is written.
    std::uint8_t GetValueDatatype() const { return valueDatatype_; }
    void SetValueDatatype(std::uint8_t datatype) { valueDatatype_ = datatype; }

    const std::vector<BACnetDeviceObjectPropertyReference>& GetReferences() const { return references_; }
    const std::vector<std::uint32_t>& GetExecutionDelay() const { return executionDelay_; }

private:
    bool WriteReferences(BACnetStackErrorContainer& errorContainer, const BACnetAbstractSyntaxType& value);
    bool WriteExecutionDelay(bool useArrayIndex, std::uint32_t arrayIndex, BACnetStackErrorContainer& errorContainer,
                             const BACnetAbstractSyntaxType& value);

    std::uint8_t valueDatatype_ = BACnetStackDatatype::kReal;
    std::vector<BACnetDeviceObjectPropertyReference> references_;
    std::vector<std::uint32_t> executionDelay_;
};

}  // namespace ZyrBACnetStack
