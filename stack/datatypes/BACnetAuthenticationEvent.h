#pragma once

#include "stack/datatypes/BACnetAuthenticationClient.h"
#include "stack/datatypes/BACnetAuthenticationPeer.h"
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

// BACnetAuthenticationEvent: one authentication, when [0], the peer [1],
// the client [2], the decision [3] and, optionally, its details [4].
class BACnetAuthenticationEvent
    : public BACnetSequenceValue<BACnetAuthenticationEvent, BACnetStackDatatype::kAuthenticationEvent> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAuthenticationEvent)
public:
    static constexpr const char* kInvalidText = "Invalid BACnetAuthenticationEvent";

    BACnetAuthenticationEvent() { Reset(); }

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetAuthenticationPeer& GetPeer() const { return peer_; }
    const BACnetAuthenticationClient& GetClient() const { return client_; }
    std::uint32_t GetDecision() const { return decision_.GetValue(); }
    bool HasDecisionDetails() const { return decisionDetails_.IsValid(); }
    const BACnetPrimitiveCharSTRING& GetDecisionDetails() const { return decisionDetails_; }

private:
    std::array<BACnetSequenceField, 5> Fields() const;

    BACnetDateTime timestamp_;
    BACnetAuthenticationPeer peer_;
    BACnetAuthenticationClient client_;
    BACnetAuthenticationDecision decision_;
    BACnetPrimitiveCharSTRING decisionDetails_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetAuthenticationEvent);

}  // namespace ZyrBACnetStack
