#pragma once

#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetCOVSubscription: one entry of Active_COV_Subscriptions: the
// subscriber [0], the monitored property [1], whether notifications are
// confirmed [2], the seconds the subscription has left [3] (0 for one
// without a lifetime) and an optional COV increment [4].
class BACnetCOVSubscription : public BACnetValue<BACnetCOVSubscription, BACnetStackDatatype::kCOVSubscription> {
    BACNET_LOG_CLASS(BACnetCOVSubscription)
public:
    BACnetCOVSubscription();
    // Run SetCovSubscription (and set the increment); when that refuses they
    // log and the entry stays not valid.
    BACnetCOVSubscription(const BACnetRecipientProcess& recipient,
                          const BACnetObjectPropertyReference& monitoredPropertyReference,
                          bool issueConfirmedNotifications, std::uint32_t timeRemaining);
    BACnetCOVSubscription(const BACnetRecipientProcess& recipient,
                          const BACnetObjectPropertyReference& monitoredPropertyReference,
                          bool issueConfirmedNotifications, std::uint32_t timeRemaining, float covIncrement);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Every member equal, the time remaining included, and the same
    // increment or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovSubscription"; }
    // Each present member under its context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses a recipient that is not valid and then changes nothing; the
    // monitored reference is taken as it is. The increment becomes absent.
    bool SetCovSubscription(const BACnetRecipientProcess& recipient,
                            const BACnetObjectPropertyReference& monitoredPropertyReference,
                            bool issueConfirmedNotifications, std::uint32_t timeRemaining);

    const BACnetRecipientProcess& GetRecipient() const { return recipient_; }
    const BACnetObjectPropertyReference& GetMonitoredPropertyReference() const { return monitoredPropertyReference_; }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_.GetValue(); }
    std::uint32_t GetTimeRemaining() const { return timeRemaining_.GetValue(); }
    bool HasCovIncrement() const { return covIncrement_.IsValid(); }
    float GetCovIncrement() const { return covIncrement_.GetValue(); }

private:
    static constexpr std::uint8_t kRecipientTag = 0;
    static constexpr std::uint8_t kMonitoredPropertyReferenceTag = 1;
    static constexpr std::uint8_t kIssueConfirmedNotificationsTag = 2;
    static constexpr std::uint8_t kTimeRemainingTag = 3;
    static constexpr std::uint8_t kCovIncrementTag = 4;

    BACnetRecipientProcess recipient_;
    BACnetObjectPropertyReference monitoredPropertyReference_;
    BACnetPrimitiveBOOL issueConfirmedNotifications_;
    BACnetPrimitiveUINT timeRemaining_;
    BACnetPrimitiveREAL covIncrement_;
};

}  // namespace ZyrBACnetStack
