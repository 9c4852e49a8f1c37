#pragma once

#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthorizationServer: a server that issues access tokens, its device
// instance [0] and up to two signing keys [1] and [2], octets of any length
// kept as they came.
class BACnetAuthorizationServer
    : public BACnetSequenceValue<BACnetAuthorizationServer, BACnetStackDatatype::kAuthorizationServer> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationServer)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationServer object";

    BACnetAuthorizationServer() { Reset(); }

    std::uint32_t GetAuthServer() const { return authServer_.GetValue(); }
    bool HasSigningKey1() const { return signingKey1_.IsValid(); }
    const BACnetPrimitiveOctSTRING& GetSigningKey1() const { return signingKey1_; }
    bool HasSigningKey2() const { return signingKey2_.IsValid(); }
    const BACnetPrimitiveOctSTRING& GetSigningKey2() const { return signingKey2_; }

private:
    std::array<BACnetSequenceField, 3> Fields() const;

    BACnetPrimitiveUINT authServer_;
    BACnetPrimitiveOctSTRING signingKey1_;
    BACnetPrimitiveOctSTRING signingKey2_;
};

}  // namespace ZyrBACnetStack
