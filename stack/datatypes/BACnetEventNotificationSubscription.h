#pragma once

#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// BACnetEventNotificationSubscription: a recipient subscribed to a
// Notification Forwarder, the recipient [0], its process identifier [1],
// whether notifications are confirmed [2] and the seconds left [3], which
// are never 0: Decode refuses 0 with reject reason 0 and SetTimeRemaining
// refuses it. A list holds one entry per recipient and process.
class BACnetEventNotificationSubscription
    : public BACnetSequenceValue<BACnetEventNotificationSubscription,
                                 BACnetStackDatatype::kEventNotificationSubscription> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetEventNotificationSubscription)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetEventNotificationSubscription object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetEventNotificationSubscription() { Reset(); }

    // The same recipient and process identifier, whatever the rest.
    bool IsSameListEntry(const BACnetObjectBase* other) const override;
    // Some time remains.
    bool SatisfiesValueConstraint() const override { return GetTimeRemaining() != 0; }

    // Each setter but the last changes nothing when it refuses; the value is
    // valid once all four members are set.
    bool SetRecipient(const BACnetRecipient& recipient);
    bool SetProcessIdentifier(std::uint32_t processIdentifier);
    bool SetIssueConfirmedNotifications(bool confirmed);
    bool SetTimeRemaining(std::uint32_t seconds);

    const BACnetRecipient& GetRecipient() const { return recipient_; }
    std::uint32_t GetProcessIdentifier() const { return processIdentifier_.GetValue(); }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_.GetValue(); }
    std::uint32_t GetTimeRemaining() const { return timeRemaining_.GetValue(); }

private:
    std::array<BACnetSequenceField, 4> Fields() const;
    bool CheckDecoded(BACnetMemberDecoder& decoder);

    BACnetRecipient recipient_;
    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveBOOL issueConfirmedNotifications_;
    BACnetPrimitiveUINT timeRemaining_;
};

}  // namespace ZyrBACnetStack
