#pragma once

#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetCredentialAuthenticationFactor: one authentication factor of a
// credential [1] with why it is disabled, if it is [0].
class BACnetCredentialAuthenticationFactor
    : public BACnetSequenceValue<BACnetCredentialAuthenticationFactor,
                                 BACnetStackDatatype::kCredentialAuthenticationFactor> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetCredentialAuthenticationFactor)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetCredentialAuthenticationFactor object";

    BACnetCredentialAuthenticationFactor() { Reset(); }

    std::uint32_t GetDisable() const { return disable_.GetValue(); }
    const BACnetAuthenticationFactor& GetAuthenticationFactor() const { return authenticationFactor_; }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetAccessAuthenticationFactorDisable disable_;
    BACnetAuthenticationFactor authenticationFactor_;
};

}  // namespace ZyrBACnetStack
