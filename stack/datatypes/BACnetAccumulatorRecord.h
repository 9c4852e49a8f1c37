#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetAccumulatorRecord: one logged reading of an Accumulator, its time
// stamp [0], present value [1], accumulated value [2] and status [3]. A
// status outside the standard's five values is refused by Decode. Filled by
// Decode, copied by Clone.
class BACnetAccumulatorRecord : public BACnetValue<BACnetAccumulatorRecord, BACnetStackDatatype::kAccumulatorRecord> {
    BACNET_LOG_CLASS(BACnetAccumulatorRecord)
public:
    // The values of the status.
    enum Status : std::uint32_t { kNormal = 0, kStarting = 1, kRecovered = 2, kAbnormal = 3, kFailed = 4 };

    BACnetAccumulatorRecord();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The status is not checked.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "AccumulatorRecord"; }
    // "Timestamp", "PresentValue", "AccumulatedValue" and
    // "AccumulatorStatus", without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    std::uint32_t GetPresentValue() const { return presentValue_.GetValue(); }
    std::uint32_t GetAccumulatedValue() const { return accumulatedValue_.GetValue(); }
    std::uint32_t GetAccumulatorStatus() const { return accumulatorStatus_.GetValue(); }

private:
    static constexpr std::uint8_t kTimestampTag = 0;
    static constexpr std::uint8_t kPresentValueTag = 1;
    static constexpr std::uint8_t kAccumulatedValueTag = 2;
    static constexpr std::uint8_t kAccumulatorStatusTag = 3;

    BACnetDateTime timestamp_;
    BACnetPrimitiveUINT presentValue_;
    BACnetPrimitiveUINT accumulatedValue_;
    BACnetPrimitiveENUM accumulatorStatus_;
};

}  // namespace ZyrBACnetStack
