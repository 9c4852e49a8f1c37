#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetTimeValue: an application-tagged Time and the application-tagged
// primitive value that takes effect at it. Only a valid time value that
// holds a value encodes.
class BACnetTimeValue : public BACnetValue<BACnetTimeValue, BACnetStackDatatype::kTimeValue> {
    BACNET_LOG_CLASS(BACnetTimeValue)
public:
    BACnetTimeValue();
    // A copy with a clone of the value; when the value cannot be cloned the
    // copy holds none and is not valid.
    BACnetTimeValue(const BACnetTimeValue& other);
    BACnetTimeValue& operator=(const BACnetTimeValue& other);
    ~BACnetTimeValue() override = default;

    // A value that is no primitive (a context tag, an application tag above
    // 12) is refused with reject reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the value and resets the time; the valid flag and the context
    // tag stay as they were, so a valid time value without a value is left,
    // which does not encode.
    void Reset() override;
    // Equal times, and equal values or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "BACnetTimeValue"; }
    // The time, then the value when there is one, without names or tags.
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveTIME& GetTime() const { return time_; }
    // Still owned by the time value; null when it holds none.
    const BACnetObjectBase* GetValue() const { return value_.get(); }

    // ((hour × 60 + minute) × 60 + second) × 100 + hundredths, a second or
    // hundredths of 255 counting as 0: the moment of the day the time names.
    static std::uint32_t CalculateHundredthsOfDay(const BACnetPrimitiveTIME& time);
    // Valid, with a specific hour and minute.
    static bool IsTimeSpecific(const BACnetPrimitiveTIME& time);

private:
    BACnetPrimitiveTIME time_;
    std::unique_ptr<BACnetObjectBase> value_;
};

BACNET_DECLARE_SEQUENCE_OF(BACnetTimeValue);

// The time values of a day or a special event, in list order.
using BACnetTimeValueList = BACnetSequenceOf<BACnetTimeValue>;

// What a daily schedule and a special event check before they take a time
// value into `list`: the time value is there, valid, at a specific time, and
// no time value of the list names the same moment of the day. Logs the
// refusal at `site` with `invalidText` or `duplicateText`; a missing time
// value is logged with `missingText` unless that is null.
bool CanInsertTimeValue(const BACnetTimeValueList& list, const BACnetTimeValue* timeValue, BACnetLogSite site,
                        const char* missingText, const char* invalidText, const char* duplicateText);

}  // namespace ZyrBACnetStack
