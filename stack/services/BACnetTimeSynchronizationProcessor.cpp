#include "stack/services/BACnetTimeSynchronizationProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/events/BACnetEventLogObjects.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/objects/BACnetTrendLogObjects.h"
#include "stack/parameters/BACnetTimeSynchronizationRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kUnspecified = 255;
constexpr std::int32_t kLargestOffset = 1440;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kFirstYear = 1900;

void ProcessCall(const BACnetUnconfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetTimeSynchronizationRequest*>(call.request);
    BACnetTimeSynchronizationProcessor::Process(call.callbacks, call.device,
                                                request != nullptr ? &request->GetValue() : nullptr);
}

void ProcessUtcCall(const BACnetUnconfirmedServiceCall& call) {
    const auto* request = dynamic_cast<const BACnetUTCTimeSynchronizationRequest*>(call.request);
    BACnetTimeSynchronizationProcessor::ProcessUtc(call.callbacks, call.device,
                                                   request != nullptr ? &request->GetValue() : nullptr);
}

// The texts of one of the two services.
struct ServiceTexts {
    const char* missingRequest;
    const char* missingCallback;
    const char* invalidDateTime;
    const char* invalidDate;
    const char* invalidTime;
    const char* unspecifiedDate;
    const char* unspecifiedTime;
};

constexpr ServiceTexts kLocalTexts = {
    "TimeSynchronization Request does not exist",
    "CallbackSetSystemTime needed for TimeSynchronization does not exist",
    "The datetime from the TimeSynchronization Request is not valid",
    "The date from the TimeSynchronization Request is not valid",
    "The time from the TimeSynchronization Request is not valid",
    "the date is unspecified or a non-specific pattern value.  The date must be specific for TimeSynchronization",
    "the time is unspecified.  The time must be specific for TimeSynchronization",
};
constexpr ServiceTexts kUtcTexts = {
    "UTCTimeSynchronization Request does not exist",
    "CallbackSetSystemTime needed for UTCTimeSynchronization does not exist",
    "The datetime from the UTCTimeSynchronization Request is not valid",
    "The date from the UTCTimeSynchronization Request is not valid",
    "The time from the UTCTimeSynchronization Request is not valid",
    "the date is unspecified or a non-specific pattern value.  The date must be specific for "
    "UTCTimeSynchronization",
    "the time is unspecified.  The time must be specific for UTCTimeSynchronization",
};

// The checks both services make before the clock is touched; the first
// failure is logged under `site`.
bool CheckRequest(const BACnetStackCallbackTable* callbacks, const BACnetDBDevice* device, const BACnetDateTime* time,
                  const ServiceTexts& texts, BACnetLogSite site) {
    const char* refusal = nullptr;
    if (callbacks == nullptr) {
        refusal = "callback interface does not exist";
    } else if (device == nullptr) {
        refusal = "device does not exist";
    } else if (time == nullptr) {
        refusal = texts.missingRequest;
    } else if (callbacks->CallbackSetSystemTime == nullptr) {
        refusal = texts.missingCallback;
    } else if (!time->IsValid()) {
        refusal = texts.invalidDateTime;
    } else if (!time->GetDate().IsValid()) {
        refusal = texts.invalidDate;
    } else if (!time->GetTime().IsValid()) {
        refusal = texts.invalidTime;
    } else if (time->GetDate().IsPattern() || time->GetDate().GetWeekday() == kUnspecified) {
        refusal = texts.unspecifiedDate;
    } else {
        const BACnetPrimitiveTIME& clock = time->GetTime();
        if (clock.GetHour() == kUnspecified || clock.GetMinute() == kUnspecified || clock.GetSecond() == kUnspecified ||
            clock.GetHundredths() == kUnspecified) {
            refusal = texts.unspecifiedTime;
        }
    }
    if (refusal != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", refusal);
        return false;
    }
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, std::int64_t& month, std::int64_t& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// After a successful set: the trend and event logs record the jump of the
// host's clock across it. Durations are measured on the monotonic clock,
// which the set does not move; a host without one measures them on the
// system time, and for it the jump moves the expiry times of the COV and
// COV-multiple subscriptions, so that each keeps the lifetime it had left,
// and the deadlines of the COV-multiple changes waiting to be sent, so that
// each still waits its delay. A jump beyond the range of a shift is taken at
// the end of the range; a set that does not move the clock changes nothing.
void CarryOverClockChange(BACnetStackCallbackTable& callbacks, BACnetDBDevice& device, std::uint64_t before) {
    if (callbacks.CallbackGetSystemTime == nullptr) {
        return;
    }
    const std::uint64_t after = callbacks.CallbackGetSystemTime();
    const std::uint64_t jump = after > before ? after - before : before - after;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const auto size = static_cast<std::int32_t>(std::min(jump, kLargest));
    const std::int32_t delta = after >= before ? size : -size;
    if (delta != 0) {
        if (BACnetStackClock::MeasuresDurationsOnSystemTime(&callbacks)) {
            device.GetActiveCOVSubscriptions().HandleSystemTimeChange(delta);
            device.GetActiveCOVMultipleSubscriptions().HandleSystemTimeChange(delta);
        }
        BACnetTrendLogObjects::LogTimeChange(device, &callbacks, after, static_cast<float>(delta));
        BACnetEventLogObjects::LogTimeChange(device, after, static_cast<float>(delta), device.GetUtcOffset(&callbacks));
    }
}

void SetClock(BACnetStackCallbackTable& callbacks, BACnetDBDevice& device,
              const BACnetTimeSynchronizationProcessor::LocalTime& local, const BACnetPrimitiveTIME& time,
              BACnetLogSite site) {
    const std::uint64_t before = callbacks.CallbackGetSystemTime != nullptr ? callbacks.CallbackGetSystemTime() : 0;
    if (!callbacks.CallbackSetSystemTime(device.GetDeviceInstance(), local.year, local.month, local.day, local.weekday,
                                         local.hour, local.minute, time.GetSecond(), time.GetHundredths())) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the system time using the TimeSynchronization data");
        return;
    }
    CarryOverClockChange(callbacks, device, before);
}

}  // namespace

void BACnetTimeSynchronizationProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                 const BACnetDateTime* time) {
    if (!CheckRequest(callbacks, device, time, kLocalTexts, BACNET_LOG_SITE)) {
        return;
    }
    const BACnetPrimitiveDATE& date = time->GetDate();
    const BACnetPrimitiveTIME& clock = time->GetTime();
    const LocalTime local{date.GetYear(),    date.GetMonth(), date.GetDay(),
                          date.GetWeekday(), clock.GetHour(), clock.GetMinute()};
    SetClock(*callbacks, *device, local, clock, BACNET_LOG_SITE);
}

void BACnetTimeSynchronizationProcessor::ProcessUtc(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                    const BACnetDateTime* time) {
    if (!CheckRequest(callbacks, device, time, kUtcTexts, BACNET_LOG_SITE)) {
        return;
    }
    const std::uint32_t deviceObject =
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, device->GetDeviceInstance());
    std::int32_t offset = 0;
    if (!BACnetBusinessLogic::GetPropertyInt(callbacks, device, deviceObject, BACnetPropertyIdentifier::kUtcOffset,
                                             &offset)) {
        BACNET_LOG_ERROR("unable to get the UTCOffset");
        BACNET_LOG_ERROR("failed to get the utc offset");
        return;
    }
    bool daylightSavings = false;
    if (!BACnetBusinessLogic::GetPropertyBool(callbacks, device, deviceObject,
                                              BACnetPropertyIdentifier::kDaylightSavingsStatus, &daylightSavings)) {
        BACNET_LOG_ERROR("unable to get the DaylightSavingsStatus");
        BACNET_LOG_ERROR("failed to get the daylight savings status");
        return;
    }
    LocalTime local{};
    if (!CalculateTimeUsingUTC(*time, offset, daylightSavings, &local)) {
        BACNET_LOG_ERROR("failed to calculate the time");
        return;
    }
    SetClock(*callbacks, *device, local, time->GetTime(), BACNET_LOG_SITE);
}

bool BACnetTimeSynchronizationProcessor::CalculateTimeUsingUTC(const BACnetDateTime& utc, std::int32_t utcOffsetMinutes,
                                                               bool daylightSavings, LocalTime* local) {
    if (local == nullptr || utcOffsetMinutes < -kLargestOffset || utcOffsetMinutes > kLargestOffset) {
        BACNET_LOG_ERROR("invalid utc offset");
        return false;
    }
    const BACnetPrimitiveDATE& date = utc.GetDate();
    const BACnetPrimitiveTIME& time = utc.GetTime();
    const std::int64_t utcSeconds =
        DaysFromCivil(kFirstYear + date.GetYear(), date.GetMonth(), date.GetDay()) * kSecondsPerDay +
        std::int64_t{time.GetHour()} * 3600 + std::int64_t{time.GetMinute()} * 60;
    const std::int64_t localSeconds = utcSeconds - std::int64_t{utcOffsetMinutes} * 60 + (daylightSavings ? 3600 : 0);
    const std::int64_t days =
        localSeconds >= 0 ? localSeconds / kSecondsPerDay : (localSeconds - kSecondsPerDay + 1) / kSecondsPerDay;
    const std::int64_t secondOfDay = localSeconds - days * kSecondsPerDay;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    CivilFromDays(days, year, month, day);
    if (year < kFirstYear || year > BACnetDateTime::kLastYear) {
        BACNET_LOG_ERROR("UTCTimeSynchronization: the local year [%d] is outside the BACnet Date range 1900..2154",
                         static_cast<int>(year));
        return false;
    }
    // 1970-01-01 was a Thursday (4).
    const std::int64_t weekday = ((days % 7) + 7 + 3) % 7 + 1;
    *local = LocalTime{static_cast<std::uint8_t>(year - kFirstYear),
                       static_cast<std::uint8_t>(month),
                       static_cast<std::uint8_t>(day),
                       static_cast<std::uint8_t>(weekday),
                       static_cast<std::uint8_t>(secondOfDay / 3600),
                       static_cast<std::uint8_t>(secondOfDay / 60 % 60)};
    return true;
}

bool BACnetServiceProcessors::RegisterTimeSynchronization() {
    return BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kTimeSynchronization,
                                                            &ProcessCall) &&
           BACnetUnconfirmedServiceProcessorTable::Register(BACnetUnconfirmedServiceChoice::kUtcTimeSynchronization,
                                                            &ProcessUtcCall);
}

}  // namespace ZyrBACnetStack
