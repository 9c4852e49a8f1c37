#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthenticationClient: the client of an authentication, whether it
// was authenticated and its device instance, both application-tagged.
class BACnetAuthenticationClient
    : public BACnetSequenceValue<BACnetAuthenticationClient, BACnetStackDatatype::kAuthenticationClient> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationClient)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationClient";

    BACnetAuthenticationClient() { Reset(); }

    bool GetAuthenticated() const { return authenticated_.GetValue(); }
    std::uint32_t GetDevice() const { return device_.GetValue(); }

private:
    std::array<BACnetSequenceField, 2> Fields() const;

    BACnetPrimitiveBOOL authenticated_;
    BACnetPrimitiveUINT device_;
};

}  // namespace ZyrBACnetStack
