#pragma once

#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// SubscribeCOVPropertyMultiple-Request (ANSI/ASHRAE 135 clause 21, confirmed
// service 30): subscriberProcessIdentifier [0], issueConfirmedNotifications
// [1], lifetime [2] optional (seconds), maxNotificationDelay [3] optional
// (seconds), and listOfCovSubscriptionSpecifications [4], which may be empty.
// The stack only serves the service: a request comes from a received PDU.
class BACnetSubscribeCOVPropertyMultipleRequest
    : public BACnetValue<BACnetSubscribeCOVPropertyMultipleRequest,
                         BACnetStackDatatype::kSubscribeCOVPropertyMultipleRequest, BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetSubscribeCOVPropertyMultipleRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple;
    static constexpr std::uint8_t kSubscriberProcessIdentifierTag = 0;
    static constexpr std::uint8_t kIssueConfirmedNotificationsTag = 1;
    static constexpr std::uint8_t kLifetimeTag = 2;
    static constexpr std::uint8_t kMaxNotificationDelayTag = 3;
    static constexpr std::uint8_t kSpecificationsTag = 4;

    // Empty and not valid.
    BACnetSubscribeCOVPropertyMultipleRequest();
    // Every member, the list element by element.
    BACnetSubscribeCOVPropertyMultipleRequest(const BACnetSubscribeCOVPropertyMultipleRequest& other) = default;
    BACnetSubscribeCOVPropertyMultipleRequest& operator=(const BACnetSubscribeCOVPropertyMultipleRequest&) = delete;
    ~BACnetSubscribeCOVPropertyMultipleRequest() override = default;

    // A missing issueConfirmedNotifications is refused with reject reason 5
    // (missing-required-parameter); the other refusals keep the record of
    // the member that failed. Octets after the closing tag 4 are left to the
    // caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Writes the optional members that are present and the list, also when
    // it is empty.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same process identifier, the same optional members present with
    // equal values, and equal lists.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "SubscribeCovPropertyMultipleRequest"; }
    // Each present member under its context tag.
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetSubscriberProcessIdentifier() const { return subscriberProcessIdentifier_.GetValue(); }
    bool GetIssueConfirmedNotifications() const { return issueConfirmedNotifications_.GetValue(); }
    bool HasLifetime() const { return lifetime_.IsValid(); }
    std::uint32_t GetLifetime() const { return lifetime_.GetValue(); }
    bool HasMaxNotificationDelay() const { return maxNotificationDelay_.IsValid(); }
    std::uint32_t GetMaxNotificationDelay() const { return maxNotificationDelay_.GetValue(); }
    std::size_t GetNumberOfSpecifications() const { return specifications_.GetNumberOfElements(); }
    // Still owned by the request; null past the end.
    const BACnetCovSubscriptionSpecification* GetSpecification(std::size_t index) const {
        return specifications_.GetElementAtOffset(index);
    }

private:
    BACnetPrimitiveUINT subscriberProcessIdentifier_;
    BACnetPrimitiveBOOL issueConfirmedNotifications_;
    BACnetPrimitiveUINT lifetime_;
    BACnetPrimitiveUINT maxNotificationDelay_;
    BACnetSequenceOf<BACnetCovSubscriptionSpecification> specifications_;
};

}  // namespace ZyrBACnetStack
