#include "stack/datatypes/BACnetDailySchedule.h"

#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <memory>

namespace ZyrBACnetStack {

BACnetDailySchedule::BACnetDailySchedule() {
    BACnetDailySchedule::Reset();
}

BACnetDailySchedule::BACnetDailySchedule(const BACnetDailySchedule& other) : BACnetDailySchedule() {
    *this = other;
}

BACnetDailySchedule& BACnetDailySchedule::operator=(const BACnetDailySchedule& other) {
    if (this == &other) {
        return *this;
    }
    timeValues_.Reset();
    bool complete = true;
    for (std::size_t i = 0; i < other.GetTimeValueCount(); ++i) {
        const BACnetTimeValue* source = other.GetTimeValueAt(i);
        std::unique_ptr<BACnetTimeValue> copy(source != nullptr ? static_cast<BACnetTimeValue*>(source->Clone())
                                                                : nullptr);
        if (copy == nullptr || !timeValues_.InsertAndTakeControl(copy.get())) {
            complete = false;
            continue;
        }
        copy.release();
    }
    SetValid(other.IsValid() && complete);
    return *this;
}

bool BACnetDailySchedule::InsertTimeValueAndTakeControl(BACnetTimeValue* timeValue) {
    if (!CanInsertTimeValue(
            timeValues_, timeValue, BACNET_LOG_SITE,
            "BACnetDailySchedule::InsertTimeValueAndTakeControl - timeValue does not exist",
            "BACnetDailySchedule::InsertTimeValueAndTakeControl - the TimeValue is invalid or its time is not specific",
            "BACnetDailySchedule::InsertTimeValueAndTakeControl - duplicate time within the same day") ||
        !timeValues_.InsertAndTakeControl(timeValue)) {
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetDailySchedule::HasDuplicateTimes() const {
    const std::size_t count = GetTimeValueCount();
    for (std::size_t i = 0; i < count; ++i) {
        const BACnetTimeValue* first = GetTimeValueAt(i);
        if (first == nullptr) {
            continue;
        }
        const std::uint32_t moment = BACnetTimeValue::CalculateHundredthsOfDay(first->GetTime());
        for (std::size_t j = i + 1; j < count; ++j) {
            const BACnetTimeValue* second = GetTimeValueAt(j);
            if (second != nullptr && BACnetTimeValue::CalculateHundredthsOfDay(second->GetTime()) == moment) {
                return true;
            }
        }
    }
    return false;
}

bool BACnetDailySchedule::HasInvalidTimeValue() const {
    for (std::size_t i = 0; i < GetTimeValueCount(); ++i) {
        const BACnetTimeValue* timeValue = GetTimeValueAt(i);
        if (timeValue != nullptr && !BACnetTimeValue::IsTimeSpecific(timeValue->GetTime())) {
            return true;
        }
    }
    return false;
}

std::uint16_t BACnetDailySchedule::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("BACnetDailySchedule::Decode - Invalid parameters")) {
        SetValid(false);
        return 0;
    }
    Reset();
    if (!decoder.Required(timeValues_, kDayScheduleTag,
                          "BACnetDailySchedule::Decode - Failed to decode the day-schedule")) {
        SetValid(false);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDailySchedule::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    LogEncodeArgumentRefusal(buffer, capacity, BACNET_LOG_SITE, "BACnetDailySchedule::Encode - Invalid parameters",
                             "BACnetDailySchedule::Encode - Out of buffer space, segmentation not supported");
    if (!encoder.CheckArguments(true, nullptr, BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(timeValues_, kDayScheduleTag,
                         "BACnetDailySchedule::Encode - Failed to encode the day-schedule",
                         BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDailySchedule::GetEncodedLength() const {
    return static_cast<std::uint16_t>(timeValues_.GetEncodedLength() + 2);
}

void BACnetDailySchedule::Reset() {
    timeValues_.Reset();
    BACnetObjectBase::Reset();
    SetValid(true);
}

bool BACnetDailySchedule::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && timeValues_.IsEqual(&same->timeValues_);
}

bool BACnetDailySchedule::GetElements(RenderableElementList& elements) const {
    for (std::size_t i = 0; i < GetTimeValueCount(); ++i) {
        RenderableValue::AddElement(elements, GetTimeValueAt(i), "", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
