#pragma once

#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetAssignedAccessRights: the Access Rights object assigned [0] and
// whether the assignment is enabled [1].
class BACnetAssignedAccessRights
    : public BACnetSequenceValue<BACnetAssignedAccessRights, BACnetStackDatatype::kAssignedAccessRights> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAssignedAccessRights)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAssignedAccessRights object";

    BACnetAssignedAccessRights() { Reset(); }

    const BACnetDeviceObjectReference& GetAssignedAccessRights() const { return assignedAccessRights_; }
    bool GetEnable() const { return enable_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetDeviceObjectReference assignedAccessRights_;
    BACnetPrimitiveBOOL enable_;
};

}  // namespace ZyrBACnetStack
