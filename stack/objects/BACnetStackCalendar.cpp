#include "stack/objects/BACnetStackCalendar.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/CalendarEntryRecord.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kUnspecified = 0xFF;
constexpr std::uint8_t kLastMonth = 12;
constexpr std::uint8_t kLastDay = 31;
constexpr std::uint8_t kLastWeekday = 7;

// A date-range end a Date_List takes: wholly unspecified, or a specific date
// whose weekday may be left open.
bool IsAcceptedRangeEnd(const BACnetPrimitiveDATE& date) {
    const bool open = date.GetYear() == kUnspecified && date.GetMonth() == kUnspecified &&
                      date.GetDay() == kUnspecified && date.GetWeekday() == kUnspecified;
    const bool specific =
        date.GetYear() < kUnspecified && date.GetMonth() >= 1 && date.GetMonth() <= kLastMonth && date.GetDay() >= 1 &&
        date.GetDay() <= kLastDay &&
        (date.GetWeekday() == kUnspecified || (date.GetWeekday() >= 1 && date.GetWeekday() <= kLastWeekday));
    return open || specific;
}

}  // namespace

bool BACnetStackCalendar::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                      std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                      BACnetAbstractSyntaxType* value) const {
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("BACnetStackCalendar::GetProperty - errorContainer or value container does not exist");
        return false;
    }
    if (propertyIdentifier != BACnetPropertyIdentifier::kDateList) {
        return false;
    }
    if (useArrayIndex) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    for (const auto& entry : dateList_) {
        auto* copy = new (std::nothrow) BACnetCalendarEntry(*entry);
        if (copy == nullptr || !value->InsertObjectAndTakeOwnership(copy)) {
            delete copy;
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            return false;
        }
    }
    value->SetValid(true);
    return true;
}

bool BACnetStackCalendar::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                      std::uint32_t /*arrayIndex*/, BACnetStackErrorContainer* errorContainer,
                                      const BACnetAbstractSyntaxType* value) {
    if (errorContainer == nullptr || value == nullptr) {
        BACNET_LOG_ERROR("BACnetStackCalendar::SetProperty - errorContainer or value container does not exist");
        return false;
    }
    if (propertyIdentifier != BACnetPropertyIdentifier::kDateList) {
        return false;
    }
    if (useArrayIndex) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kPropertyIsNotAnArray);
        return false;
    }
    std::vector<std::unique_ptr<BACnetCalendarEntry>> entries;
    entries.reserve(value->GetNumberOfObjects());
    for (std::size_t offset = 0; offset < value->GetNumberOfObjects(); ++offset) {
        const auto element = static_cast<unsigned>(offset);
        const auto position = static_cast<std::uint32_t>(offset + 1);
        const auto* entry = dynamic_cast<const BACnetCalendarEntry*>(value->GetObjectAtOffset(offset));
        if (entry == nullptr || entry->GetChoice() == BACnetCalendarEntry::kNoChoice) {
            BACNET_LOG_ERROR("BACnetStackCalendar::SetProperty - Date_List element [%u] is not a BACnetCalendarEntry",
                             element);
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, position);
            return false;
        }
        if (entry->GetChoice() == BACnetCalendarEntry::kDateRange &&
            (!IsAcceptedRangeEnd(entry->GetDateRange().GetStartDate()) ||
             !IsAcceptedRangeEnd(entry->GetDateRange().GetEndDate()))) {
            BACNET_LOG_ERROR(
                "BACnetStackCalendar::SetProperty - Date_List element [%u] has a DateRange endpoint that "
                "is neither unspecified nor a specific date",
                element);
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange, position);
            return false;
        }
        if (entry->GetChoice() == BACnetCalendarEntry::kWeekNDay && !entry->GetWeekNDay().IsWeekNDayValid()) {
            BACNET_LOG_ERROR("BACnetStackCalendar::SetProperty - Date_List element [%u] has a malformed BACnetWeekNDay",
                             element);
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange, position);
            return false;
        }
        auto copy = std::unique_ptr<BACnetCalendarEntry>(new (std::nothrow) BACnetCalendarEntry(*entry));
        if (copy == nullptr) {
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToWriteProperty);
            return false;
        }
        entries.push_back(std::move(copy));
    }
    dateList_ = std::move(entries);
    return true;
}

bool BACnetStackCalendar::RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                         BACnetStackErrorContainer* errorContainer) {
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("BACnetStackCalendar::RemoveProperty - errorContainer does not exist");
        return false;
    }
    if (propertyIdentifier != BACnetPropertyIdentifier::kDateList) {
        return false;
    }
    if (value == nullptr) {
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        return false;
    }
    std::vector<bool> matched(dateList_.size(), false);
    for (std::size_t offset = 0; offset < value->GetNumberOfObjects(); ++offset) {
        const auto position = static_cast<std::uint32_t>(offset + 1);
        const auto* element = dynamic_cast<const BACnetCalendarEntry*>(value->GetObjectAtOffset(offset));
        if (element == nullptr) {
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, position);
            return false;
        }
        bool found = false;
        for (std::size_t stored = 0; stored < dateList_.size() && !found; ++stored) {
            if (!matched[stored] && dateList_[stored]->IsEqual(element)) {
                matched[stored] = true;
                found = true;
            }
        }
        if (!found) {
            BACNET_LOG_ERROR("RemoveListElement: requested element [%u] is not in the Date_List",
                             static_cast<unsigned>(offset));
            errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kListElementNotFound, position);
            return false;
        }
    }
    std::vector<std::unique_ptr<BACnetCalendarEntry>> kept;
    kept.reserve(dateList_.size());
    for (std::size_t stored = 0; stored < dateList_.size(); ++stored) {
        if (!matched[stored]) {
            kept.push_back(std::move(dateList_[stored]));
        }
    }
    dateList_ = std::move(kept);
    return true;
}

bool BACnetStackCalendar::IsDateInDateList(std::uint16_t year, std::uint8_t month, std::uint8_t day,
                                           std::uint8_t weekdayIndex) const {
    for (const auto& entry : dateList_) {
        CalendarEntryRecord record;
        if (entry != nullptr && CalendarEntryRecord::FromCalendarEntry(*entry, record) &&
            CalendarEntryMatchesDate(record, year, month, day, weekdayIndex)) {
            return true;
        }
    }
    return false;
}

}  // namespace ZyrBACnetStack
