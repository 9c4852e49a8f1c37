#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetStageLimitValue: a limit, the values that belong to it as a bit
// string, and a deadband, all three application-tagged and required. It gets
// its contents by decoding or copying.
class BACnetStageLimitValue : public BACnetValue<BACnetStageLimitValue, BACnetStackDatatype::kStageLimitValue> {
    BACNET_LOG_CLASS(BACnetStageLimitValue)
public:
    BACnetStageLimitValue();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "StageLimitValue"; }
    // "Limit", "Values" and "Deadband", without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveREAL& GetLimit() const { return limit_; }
    const BACnetPrimitiveBitSTRING& GetValues() const { return values_; }
    const BACnetPrimitiveREAL& GetDeadband() const { return deadband_; }

private:
    BACnetPrimitiveREAL limit_;
    BACnetPrimitiveBitSTRING values_;
    BACnetPrimitiveREAL deadband_;
};

}  // namespace ZyrBACnetStack
