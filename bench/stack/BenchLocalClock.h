#pragma once

// The host's Local_Date and Local_Time for benchmarks of schedules: Monday
// 15 April 2024, at the time of day that `secondsOfDay` gives (taken modulo
// a day; the benchmark sets it).
#include <cstdint>

#include "stack/enums/BACnetPropertyIdentifier.h"

namespace ZyrBench {

inline std::uint64_t (*secondsOfDay)() = nullptr;

inline bool LocalDate(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint8_t* year,
                      std::uint8_t* month, std::uint8_t* day, std::uint8_t* weekday, bool, std::uint32_t,
                      std::uint32_t*) {
    if (property != ZyrBACnetStack::BACnetPropertyIdentifier::kLocalDate) {
        return false;
    }
    *year = 124;
    *month = 4;
    *day = 15;
    *weekday = 1;
    return true;
}

inline bool LocalTime(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint8_t* hour,
                      std::uint8_t* minute, std::uint8_t* second, std::uint8_t* hundredths, bool, std::uint32_t,
                      std::uint32_t*) {
    constexpr std::uint64_t kSecondsPerDay = 86400;
    if (property != ZyrBACnetStack::BACnetPropertyIdentifier::kLocalTime || secondsOfDay == nullptr) {
        return false;
    }
    const std::uint64_t ofDay = secondsOfDay() % kSecondsPerDay;
    *hour = static_cast<std::uint8_t>(ofDay / 3600);
    *minute = static_cast<std::uint8_t>(ofDay / 60 % 60);
    *second = static_cast<std::uint8_t>(ofDay % 60);
    *hundredths = 0;
    return true;
}

}  // namespace ZyrBench
