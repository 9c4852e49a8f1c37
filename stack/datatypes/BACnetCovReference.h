#pragma once

#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetCovReference: one monitored property of a SubscribeCOVPropertyMultiple
// request and of an Active_COV_Multiple_Subscriptions entry: the property
// [0], an optional COV increment [1] and whether notifications carry time
// stamps [2].
class BACnetCovReference : public BACnetValue<BACnetCovReference, BACnetStackDatatype::kCovReference> {
    BACNET_LOG_CLASS(BACnetCovReference)
public:
    BACnetCovReference();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A member that writes nothing leaves abort reason 0 (a lack of room
    // stays abort reason 4).
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same property and flag, and the same increment or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovReference"; }
    // Each present member under its context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // Any property, index and increment; without an increment that member
    // holds no value. Always true.
    bool SetCovReference(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                         bool hasCovIncrement, float covIncrement, bool timestamped);

    const BACnetPropertyReference& GetMonitoredProperty() const { return monitoredProperty_; }
    bool HasCovIncrement() const { return covIncrement_.IsValid(); }
    float GetCovIncrement() const { return covIncrement_.GetValue(); }
    bool IsTimestamped() const { return timestamped_.GetValue(); }

private:
    static constexpr std::uint8_t kMonitoredPropertyTag = 0;
    static constexpr std::uint8_t kCovIncrementTag = 1;
    static constexpr std::uint8_t kTimestampedTag = 2;

    BACnetPropertyReference monitoredProperty_;
    BACnetPrimitiveREAL covIncrement_;
    BACnetPrimitiveBOOL timestamped_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetCovReference);

}  // namespace ZyrBACnetStack
