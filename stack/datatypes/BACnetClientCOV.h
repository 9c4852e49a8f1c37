#pragma once

#include "stack/datatypes/BACnetNullOrValue.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <string>

namespace ZyrBACnetStack {

// BACnetClientCOV: a trend log's Client_COV_Increment, a CHOICE of a real
// increment (application REAL) or the default increment (application NULL).
class BACnetClientCOV final
    : public BACnetNullOrValue<BACnetClientCOV, BACnetStackDatatype::kClientCOV, BACnetPrimitiveREAL> {
    BACNET_LOG_CLASS(BACnetClientCOV)
    friend Inherited;

public:
    static const BACnetNullOrValueTexts kTexts;

    std::string GetName() const override { return "BACnetCov"; }

    bool IsDefaultIncrement() const { return IsNull(); }
    // Meaningful when the real increment is the arm.
    float GetRealIncrement() const { return GetValue().GetValue(); }
};

}  // namespace ZyrBACnetStack
