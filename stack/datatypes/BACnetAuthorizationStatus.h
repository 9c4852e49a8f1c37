#pragma once

#include "stack/datatypes/BACnetAuthenticationEvent.h"
#include "stack/datatypes/BACnetAuthorizationEvent.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetAuthorizationStatus: how an authorization-aware device stands: its
// posture [0] (0 to 4), the last error [1] with where it arose [2] and its
// details [3] (each optional), and the authentication successes [4] and
// failures [5] and authorization successes [6] and failures [7], lists
// left out when they are empty. Decode refuses a larger posture with reject
// reason 6 (parameter-out-of-range); octets after the last list are the
// holder's.
class BACnetAuthorizationStatus
    : public BACnetSequenceValue<BACnetAuthorizationStatus, BACnetStackDatatype::kAuthorizationStatus> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthorizationStatus)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthorizationStatus";

    BACnetAuthorizationStatus() { Reset(); }

    std::uint32_t GetPosture() const { return posture_.GetValue(); }
    bool HasError() const { return error_.IsValid(); }
    const BACnetError& GetError() const { return error_; }
    bool HasErrorSource() const { return errorSource_.IsValid(); }
    const BACnetObjectPropertyReference& GetErrorSource() const { return errorSource_; }
    bool HasErrorDetails() const { return errorDetails_.IsValid(); }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return errorDetails_; }
    const BACnetSequenceOf<BACnetAuthenticationEvent>& GetAuthenticationSuccesses() const {
        return authenticationSuccesses_;
    }
    const BACnetSequenceOf<BACnetAuthenticationEvent>& GetAuthenticationFailures() const {
        return authenticationFailures_;
    }
    const BACnetSequenceOf<BACnetAuthorizationEvent>& GetAuthorizationSuccesses() const {
        return authorizationSuccesses_;
    }
    const BACnetSequenceOf<BACnetAuthorizationEvent>& GetAuthorizationFailures() const {
        return authorizationFailures_;
    }

private:
    std::array<BACnetSequenceField, 8> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetAuthorizationPosture posture_;
    BACnetError error_;
    BACnetObjectPropertyReference errorSource_;
    BACnetPrimitiveCharSTRING errorDetails_;
    BACnetSequenceOf<BACnetAuthenticationEvent> authenticationSuccesses_;
    BACnetSequenceOf<BACnetAuthenticationEvent> authenticationFailures_;
    BACnetSequenceOf<BACnetAuthorizationEvent> authorizationSuccesses_;
    BACnetSequenceOf<BACnetAuthorizationEvent> authorizationFailures_;
};

}  // namespace ZyrBACnetStack
