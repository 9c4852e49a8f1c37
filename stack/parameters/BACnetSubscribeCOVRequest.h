/*
 * Declares the SubscribeCOV request, which is both a complete service request and the base of the
 * property variant. Public methods decode, encode, compare and render it; the protected head
 * helpers let the derived class reuse the four common members while those stay private. Whether an
 * optional member was sent is kept in that member's own valid flag, so no separate presence fields
 * exist.
 */
#pragma once

#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Declarations are enough here, since the head helpers take both types by reference; a source file
// that calls their methods has to include the full headers.
class BACnetMemberDecoder;
class BACnetMemberEncoder;

// SubscribeCOV-Request (ANSI/ASHRAE 135 clause 21, confirmed service 5):
// subscriberProcessIdentifier [0], monitoredObjectIdentifier [1], and the
// optional issueConfirmedNotifications [2] and lifetime [3]; both left out
// cancel the subscription.
class BACnetSubscribeCOVRequest
    : public BACnetValue<BACnetSubscribeCOVRequest, BACnetStackDatatype::kSubscribeCOVRequest,
                         BACnetConfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetSubscribeCOVRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kSubscribeCov;

    BACnetSubscribeCOVRequest();
    BACnetSubscribeCOVRequest(const BACnetSubscribeCOVRequest& other) = default;
    BACnetSubscribeCOVRequest& operator=(const BACnetSubscribeCOVRequest& other) = default;
    ~BACnetSubscribeCOVRequest() override = default;

    // Returns the octets read, or 0 on failure. Earlier contents are discarded in either case.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Returns the octets written, or 0 when the request is not valid or a member cannot be
    // encoded.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "SubscribeCovRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetSubscriberProcessIdentifier() const { return processIdentifier_.GetValue(); }
    // An object identifier packs a 10-bit type above a 22-bit instance: 0x00800001 is type 2,
    // instance 1.
    std::uint16_t GetObjectType() const { return objectIdentifier_.GetObjectType(); }
    std::uint32_t GetObjectInstance() const { return objectIdentifier_.GetObjectInstance(); }
    // Cancellation shows as this and `HasLifetime` both being false. Test presence before reading
    // the value, since a false from `GetIssueConfirmedNotifications` may also be a real request
    // for unconfirmed notifications.
    bool HasIssueConfirmedNotifications() const { return confirmed_.IsValid(); }
    bool GetIssueConfirmedNotifications() const { return confirmed_.GetValue(); }
    bool HasLifetime() const { return lifetime_.IsValid(); }
    std::uint32_t GetLifetime() const { return lifetime_.GetValue(); }

protected:
    // The four members both SubscribeCOV requests start with.
    bool DecodeHead(BACnetMemberDecoder& decoder);
    // False means a member failed; the caller must then stop and return 0 instead of adding its
    // own members.
    bool EncodeHead(BACnetMemberEncoder& encoder) const;
    // Does not look at members added by a derived class, which has to compare those itself.
    bool IsSameHead(const BACnetSubscribeCOVRequest& other) const;

private:
    BACnetPrimitiveUINT processIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPrimitiveBOOL confirmed_;
    BACnetPrimitiveUINT lifetime_;
};

}  // namespace ZyrBACnetStack
