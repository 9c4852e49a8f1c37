#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetAuthorizationScopeDescription: the name of an authorization scope
// and what it grants, two application-tagged character strings.
class BACnetAuthorizationScopeDescription
    : public BACnetSequenceValue<BACnetAuthorizationScopeDescription,
                                 BACnetStackDatatype::kAuthorizationScopeDescription> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationScopeDescription)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationScopeDescription";

    BACnetAuthorizationScopeDescription() { Reset(); }

    const BACnetPrimitiveCharSTRING& GetScopeName() const { return scopeName_; }
    const BACnetPrimitiveCharSTRING& GetDescription() const { return description_; }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetPrimitiveCharSTRING scopeName_;
    BACnetPrimitiveCharSTRING description_;
};

}  // namespace ZyrBACnetStack
