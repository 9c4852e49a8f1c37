#pragma once

#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetCOVMultipleSubscription: one entry of
// Active_COV_Multiple_Subscriptions: the subscriber [0], whether
// notifications are confirmed [1], the seconds the subscription has left
// [2] (0 for one without a lifetime), the maximum notification delay [3]
// and the monitored objects with their properties [4]. Every member is
// required.
class BACnetCOVMultipleSubscription
    : public BACnetValue<BACnetCOVMultipleSubscription, BACnetStackDatatype::kCOVMultipleSubscription> {
    BACNET_LOG_CLASS(BACnetCOVMultipleSubscription)
public:
    BACnetCOVMultipleSubscription();
    // Runs SetCOVMultipleSubscription; when it refuses, logs and stays not
    // valid.
    BACnetCOVMultipleSubscription(const BACnetRecipientProcess& recipient, bool issueConfirmedNotifications,
                                  std::uint32_t timeRemaining, std::uint32_t maxNotificationDelay);
    // A copy of each specification.
    BACnetCOVMultipleSubscription(const BACnetCOVMultipleSubscription& other) = default;
    BACnetCOVMultipleSubscription& operator=(const BACnetCOVMultipleSubscription&) = delete;
    ~BACnetCOVMultipleSubscription() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A member that writes nothing keeps its own record.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Every member equal, the time remaining included.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovMultipleSubscription"; }
    // The five members under their context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses a recipient that is not valid and then changes nothing; the
    // list of specifications is kept.
    bool SetCOVMultipleSubscription(const BACnetRecipientProcess& recipient, bool issueConfirmedNotifications,
                                    std::uint32_t timeRemaining, std::uint32_t maxNotificationDelay);
    // Appends `specification` and takes it over; a refusal (null) leaves the
    // value not valid.
    bool InsertCovSubscriptionSpecificationAndTakeControl(BACnetCovSubscriptionSpecification* specification);

    const BACnetRecipientProcess& GetRecipient() const { return recipient_; }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_.GetValue(); }
    std::uint32_t GetTimeRemaining() const { return timeRemaining_.GetValue(); }
    std::uint32_t GetMaxNotificationDelay() const { return maxNotificationDelay_.GetValue(); }
    std::size_t GetNumberOfSpecifications() const { return specifications_.GetNumberOfElements(); }
    // Still owned by the value; null past the end.
    const BACnetCovSubscriptionSpecification* GetSpecification(std::size_t index) const {
        return specifications_.GetElementAtOffset(index);
    }

private:
    static constexpr std::uint8_t kRecipientTag = 0;
    static constexpr std::uint8_t kIssueConfirmedNotificationsTag = 1;
    static constexpr std::uint8_t kTimeRemainingTag = 2;
    static constexpr std::uint8_t kMaxNotificationDelayTag = 3;
    static constexpr std::uint8_t kSpecificationsTag = 4;

    BACnetRecipientProcess recipient_;
    BACnetPrimitiveBOOL issueConfirmedNotifications_;
    BACnetPrimitiveUINT timeRemaining_;
    BACnetPrimitiveUINT maxNotificationDelay_;
    BACnetSequenceOf<BACnetCovSubscriptionSpecification> specifications_;
};

}  // namespace ZyrBACnetStack
