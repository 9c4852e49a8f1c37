#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthorizationConstraint: where a request may come from (origin) and
// how its client must be authenticated, two application-tagged
// enumerations of 0 to 2. Decode refuses a larger value with reject reason
// 6 (parameter-out-of-range).
class BACnetAuthorizationConstraint
    : public BACnetSequenceValue<BACnetAuthorizationConstraint, BACnetStackDatatype::kAuthorizationConstraint> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationConstraint)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationConstraint";

    BACnetAuthorizationConstraint() { Reset(); }

    std::uint32_t GetOrigin() const { return origin_.GetValue(); }
    std::uint32_t GetAuthentication() const { return authentication_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetPrimitiveENUM origin_;
    BACnetPrimitiveENUM authentication_;
};

}  // namespace ZyrBACnetStack
