#pragma once

#include "stack/datatypes/BACnetAccessToken.h"
#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetAuthenticationClient.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthorizationEvent: one authorization decision, when [0], the
// address of the request [1], its client [2] and token [3] (each optional),
// the decision [4] (0 to 13) and, optionally, its details [5]. Decode
// refuses a larger decision with reject reason 6 (parameter-out-of-range).
class BACnetAuthorizationEvent
    : public BACnetSequenceValue<BACnetAuthorizationEvent, BACnetStackDatatype::kAuthorizationEvent> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationEvent)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationEvent";

    BACnetAuthorizationEvent() { Reset(); }
    // A copy whose client or token could not be copied whole (memory ran
    // out) is not valid.
    BACnetAuthorizationEvent(const BACnetAuthorizationEvent& other);
    BACnetAuthorizationEvent& operator=(const BACnetAuthorizationEvent& other);
    ~BACnetAuthorizationEvent() override = default;

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetAddress& GetAddress() const { return address_; }
    bool HasClient() const { return client_.IsValid(); }
    const BACnetAuthenticationClient& GetClient() const { return client_; }
    bool HasToken() const { return token_.IsValid(); }
    const BACnetAccessToken& GetToken() const { return token_; }
    std::uint32_t GetDecision() const { return decision_.GetValue(); }
    bool HasDecisionDetails() const { return decisionDetails_.IsValid(); }
    const BACnetPrimitiveCharSTRING& GetDecisionDetails() const { return decisionDetails_; }

private:
    std::array<BACnetSequenceField, 6> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetDateTime timestamp_;
    BACnetAddress address_;
    BACnetAuthenticationClient client_;
    BACnetAccessToken token_;
    BACnetAuthorizationDecision decision_;
    BACnetPrimitiveCharSTRING decisionDetails_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetAuthorizationEvent);

}  // namespace ZyrBACnetStack
