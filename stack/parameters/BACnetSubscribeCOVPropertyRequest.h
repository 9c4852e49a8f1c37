/*
 * Declares the SubscribeCOVProperty request as a SubscribeCOV request with two more members. It
 * inherits the accessors for the first four members and overrides the operations that must also
 * cover the property and the increment. The class has no setters of its own; member values arrive
 * through Decode or by copying.
 */
#pragma once

#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetSubscribeCOVRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// SubscribeCOVProperty-Request (confirmed service 28): the members of
// SubscribeCOV, then monitoredPropertyIdentifier [4] and an optional
// covIncrement [5].
class BACnetSubscribeCOVPropertyRequest
    : public BACnetValue<BACnetSubscribeCOVPropertyRequest, BACnetStackDatatype::kSubscribeCOVPropertyRequest,
                         BACnetSubscribeCOVRequest> {
    BACNET_LOG_CLASS(BACnetSubscribeCOVPropertyRequest)
public:
    // Hides the base constant of the same name, which still holds the choice for plain
    // SubscribeCOV.
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kSubscribeCovProperty;

    BACnetSubscribeCOVPropertyRequest();
    BACnetSubscribeCOVPropertyRequest(const BACnetSubscribeCOVPropertyRequest& other) = default;
    BACnetSubscribeCOVPropertyRequest& operator=(const BACnetSubscribeCOVPropertyRequest& other) = default;
    ~BACnetSubscribeCOVPropertyRequest() override = default;

    // Returns the number of octets read, or 0 on failure; octets after the last member are left to
    // the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    // Needs its own override: the inherited body is bound to the base class's constant and would
    // report the other service.
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "SubscribeCovPropertyRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPropertyReference& GetMonitoredProperty() const { return monitoredProperty_; }
    // Ask this before `GetCovIncrement`, whose plain float cannot tell an absent increment from a
    // sent one.
    bool HasCovIncrement() const { return covIncrement_.IsValid(); }
    float GetCovIncrement() const { return covIncrement_.GetValue(); }

private:
    BACnetPropertyReference monitoredProperty_;
    BACnetPrimitiveREAL covIncrement_;
};

}  // namespace ZyrBACnetStack
