#include "stack/datatypes/BACnetAuthorizationEvent.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetAuthorizationEvent);

namespace {

using Presence = BACnetSequenceField::Presence;

// Decisions 0 to 13.
constexpr std::uint32_t kDecisionCount = 14;

}  // namespace

BACnetAuthorizationEvent::BACnetAuthorizationEvent(const BACnetAuthorizationEvent& other) : BACnetAuthorizationEvent() {
    *this = other;
}

BACnetAuthorizationEvent& BACnetAuthorizationEvent::operator=(const BACnetAuthorizationEvent& other) {
    if (this == &other) {
        return *this;
    }
    BACnetSequenceValue::operator=(other);
    timestamp_ = other.timestamp_;
    address_ = other.address_;
    client_ = other.client_;
    token_ = other.token_;
    decision_ = other.decision_;
    decisionDetails_ = other.decisionDetails_;
    // An optional member lost to a failed copy would pass for an absent one.
    SetValid(other.IsValid() && HasClient() == other.HasClient() && HasToken() == other.HasToken());
    return *this;
}

std::array<BACnetSequenceField, 6> BACnetAuthorizationEvent::Fields() const {
    return {{
        {.member = &timestamp_, .tagNumber = 0, .elementName = "Timestamp", .decodeText = "timestamp"},
        {.member = &address_, .tagNumber = 1, .elementName = "Address", .decodeText = "address"},
        {.member = &client_,
         .tagNumber = 2,
         .presence = Presence::kOptional,
         .elementName = "Client",
         .decodeText = "malformed optional client"},
        {.member = &token_,
         .tagNumber = 3,
         .presence = Presence::kOptional,
         .elementName = "Token",
         .decodeText = "malformed optional token"},
        {.member = &decision_, .tagNumber = 4, .elementName = "Decision", .decodeText = "decision"},
        {.member = &decisionDetails_,
         .tagNumber = 5,
         .presence = Presence::kOptional,
         .elementName = "DecisionDetails",
         .decodeText = "malformed optional decisionDetails"},
    }};
}

bool BACnetAuthorizationEvent::CheckDecoded(BACnetMemberDecoder& decoder) {
    if (GetDecision() < kDecisionCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode", "decision=[%u] is outside 0..13", static_cast<unsigned>(GetDecision()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
    return false;
}

}  // namespace ZyrBACnetStack
