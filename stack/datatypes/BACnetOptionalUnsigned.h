#pragma once

#include "stack/datatypes/BACnetNullOrValue.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <string>

namespace ZyrBACnetStack {

// BACnetOptionalUnsigned: a CHOICE of an application NULL or an application
// Unsigned; an empty one renders as "Unsigned".
class BACnetOptionalUnsigned final
    : public BACnetNullOrValue<BACnetOptionalUnsigned, BACnetStackDatatype::kOptionalUnsigned, BACnetPrimitiveUINT> {
    BACNET_LOG_CLASS(BACnetOptionalUnsigned)
    friend Inherited;

public:
    static const BACnetNullOrValueTexts kTexts;

    std::string GetName() const override { return "OptionalUnsigned"; }

    const BACnetPrimitiveUINT& GetUnsigned() const { return GetValue(); }
};

}  // namespace ZyrBACnetStack
