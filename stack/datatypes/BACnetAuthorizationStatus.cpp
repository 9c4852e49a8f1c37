#include "stack/datatypes/BACnetAuthorizationStatus.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;

// Postures 0 to 4.
constexpr std::uint32_t kPostureCount = 5;

}  // namespace

std::array<BACnetSequenceField, 8> BACnetAuthorizationStatus::Fields() const {
    const auto optional = [](const BACnetObjectBase& member, std::uint8_t tagNumber, const char* name,
                             const char* malformedText) {
        return BACnetSequenceField{.member = &member,
                                   .tagNumber = tagNumber,
                                   .presence = Presence::kOptional,
                                   .elementName = name,
                                   .decodeText = malformedText};
    };
    const auto list = [](const BACnetObjectBase& member, std::uint8_t tagNumber, const char* name,
                         const char* failureText) {
        return BACnetSequenceField{.member = &member,
                                   .tagNumber = tagNumber,
                                   .presence = Presence::kOptionalList,
                                   .elementName = name,
                                   .decodeText = failureText};
    };
    return {{
        {.member = &posture_, .tagNumber = 0, .elementName = "Posture", .decodeText = "posture"},
        optional(error_, 1, "Error", "malformed optional error"),
        optional(errorSource_, 2, "ErrorSource", "malformed optional error-source"),
        optional(errorDetails_, 3, "ErrorDetails", "malformed optional error-details"),
        list(authenticationSuccesses_, 4, "AuthenticationSuccess", "authn list"),
        list(authenticationFailures_, 5, "AuthenticationFailure", "authn list"),
        list(authorizationSuccesses_, 6, "AuthorizationSuccess", "authz list"),
        list(authorizationFailures_, 7, "AuthorizationFailure", "authz list"),
    }};
}

bool BACnetAuthorizationStatus::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (GetPosture() < kPostureCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "posture=[%u] is outside the declared 0..4 range",
                        static_cast<unsigned>(GetPosture()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
    return false;
}

}  // namespace ZyrBACnetStack
