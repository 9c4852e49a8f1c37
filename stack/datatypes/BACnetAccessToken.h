#pragma once

#include "stack/datatypes/BACnetAuthorizationConstraint.h"
#include "stack/datatypes/BACnetAuthorizationScope.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAccessToken: what an authorization server grants a client: the
// issuer [0], when it was issued [1], the audience [2] (a list, possibly
// empty), two optional times [3] and [4], the client [5], the constraint
// [6], the scope [7], the id of the signing key [8] and the signature [9].
// The signature's octets are carried as they came; this value neither makes
// nor checks it.
class BACnetAccessToken : public BACnetSequenceValue<BACnetAccessToken, BACnetStackDatatype::kAccessToken> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAccessToken)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAccessToken";

    BACnetAccessToken() { Reset(); }

    std::uint32_t GetIssuer() const { return issuer_.GetValue(); }
    const BACnetDateTime& GetIssued() const { return issued_; }
    const BACnetSequenceOf<BACnetPrimitiveINT>& GetAudience() const { return audience_; }
    bool HasTime3() const { return time3_.IsValid(); }
    bool HasTime4() const { return time4_.IsValid(); }
    std::uint32_t GetClient() const { return client_.GetValue(); }
    const BACnetAuthorizationConstraint& GetConstraint() const { return constraint_; }
    const BACnetAuthorizationScope& GetScope() const { return scope_; }
    std::uint32_t GetKeyId() const { return keyId_.GetValue(); }
    const BACnetPrimitiveOctSTRING& GetSignature() const { return signature_; }

private:
    std::array<BACnetSequenceField, 10> Fields() const;

    BACnetPrimitiveUINT issuer_;
    BACnetDateTime issued_;
    BACnetSequenceOf<BACnetPrimitiveINT> audience_;
    BACnetDateTime time3_;
    BACnetDateTime time4_;
    BACnetPrimitiveUINT client_;
    BACnetAuthorizationConstraint constraint_;
    BACnetAuthorizationScope scope_;
    BACnetPrimitiveUINT keyId_;
    BACnetPrimitiveOctSTRING signature_;
};

}  // namespace ZyrBACnetStack
