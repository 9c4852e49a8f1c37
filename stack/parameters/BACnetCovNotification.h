#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetCovValue.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The changed values of one monitored object in a COV notification
// multiple: monitoredObjectIdentifier [0] and listOfValues [1]. Built here,
// it is valid once it holds a value; decoded, also with an empty list.
class BACnetCovNotification : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetCovNotification)
public:
    static constexpr std::uint8_t kObjectIdentifierTag = 0;
    static constexpr std::uint8_t kListOfValuesTag = 1;

    BACnetCovNotification();
    // Not valid until a value is inserted.
    BACnetCovNotification(std::uint16_t objectType, std::uint32_t objectInstance);
    BACnetCovNotification(const BACnetCovNotification&) = delete;
    BACnetCovNotification& operator=(const BACnetCovNotification&) = delete;
    ~BACnetCovNotification() override = default;

    // Appends a valid value and takes it over; an invalid one is deleted
    // and refused.
    bool InsertCovValueAndTakeControl(BACnetCovValue* covValue);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override { return BACnetStackDatatype::kCovNotification; }
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "CovNotification"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveObjectIdentifier& GetMonitoredObjectIdentifier() const { return objectIdentifier_; }
    const BACnetSequenceOf<BACnetCovValue>& GetListOfValues() const { return values_; }

private:
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetSequenceOf<BACnetCovValue> values_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetCovNotification);

}  // namespace ZyrBACnetStack
