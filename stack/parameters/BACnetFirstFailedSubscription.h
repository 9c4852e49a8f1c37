#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The firstFailedSubscription of SubscribeCOVPropertyMultiple-Error
// (ANSI/ASHRAE 135 clause 21): the monitored object [0], the monitored
// property [1] and the error that refused its subscription [2], all
// required.
class BACnetFirstFailedSubscription
    : public BACnetValue<BACnetFirstFailedSubscription, BACnetStackDatatype::kFirstFailedSubscription> {
    BACNET_LOG_CLASS(BACnetFirstFailedSubscription)
public:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kPropertyReferenceTag = 1;
    static constexpr std::uint8_t kErrorTag = 2;

    // Empty and not valid.
    BACnetFirstFailedSubscription();
    BACnetFirstFailedSubscription(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                  const BACnetPropertyReference& propertyReference, const BACnetError& error);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A member that writes nothing leaves abort reason 0.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FirstFailedSubscription"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Copies the three, each with the source's valid flag; the record is
    // then valid. Always true: the sources are in range already.
    bool SetFirstFailedSubscription(const BACnetPrimitiveObjectIdentifier& objectIdentifier,
                                    const BACnetPropertyReference& propertyReference, const BACnetError& error);

    const BACnetPrimitiveObjectIdentifier& GetMonitoredObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPropertyReference& GetMonitoredPropertyReference() const { return propertyReference_; }
    const BACnetError& GetError() const { return error_; }

private:
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPropertyReference propertyReference_;
    BACnetError error_;
};

}  // namespace ZyrBACnetStack
