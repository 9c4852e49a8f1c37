/*
 * Converts octet strings, bit strings, dates and times from text to fields, octets back to text
 * and integers to big-endian octets, and copies memory within a bound. The octet and bit string
 * readers check a one-letter prefix, then the payload against the caller's capacity. The date and
 * time readers share a path: CheckDateOrTimeText vets outputs and characters, FindSeparators
 * locates the field borders, and ReadFields turns the digits between them into octets. The steps
 * must keep this order, since the later ones rely on non-null outputs and ascending positions.
 */
#include "stack/encoding/BACnetStackCommon.h"

#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace ZyrBACnetStack {

namespace BACnetStackCommon {

namespace {

constexpr unsigned kUnspecified = 255;
constexpr unsigned kFirstYear = 1900;
// 2155 would be stored as 255, the octet of an unspecified year.
constexpr unsigned kLastYear = 2154;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether every character is a digit or one of `separators`.
bool HasOnly(std::string_view text, std::string_view separators) {
    for (const char c : text) {
        if (!IsDigit(c) && separators.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// What opens the date and the time forms: some text ("Value is empty"), all
// four outputs (`noOutputs`) and nothing but digits and `separators`, which
// is refused without a line.
bool CheckDateOrTimeText(std::string_view text, std::initializer_list<const std::uint8_t*> outputs,
                         const char* noOutputs, std::string_view separators, BACnetLogSite site) {
    if (text.empty()) {
        BACNET_LOG_ERROR_AT(site, "Value is empty");
        return false;
    }
    for (const std::uint8_t* output : outputs) {
        if (output == nullptr) {
            BACNET_LOG_ERROR_AT(site, "%s", noOutputs);
            return false;
        }
    }
    // Checks the characters but not their places; a separator that strays into a field is refused
    // later by ReadDigits.
    return HasOnly(text, separators);
}

// `minDigits` to `maxDigits` decimal digits and nothing else.
bool ReadDigits(std::string_view field, std::size_t minDigits, std::size_t maxDigits, unsigned& value) {
    // The length limit also keeps the sum from overflowing: the callers allow at most four digits,
    // so 9999 is the largest value. An empty field fails here too, as the callers ask for at least
    // one digit.
    if (field.size() < minDigits || field.size() > maxDigits) {
        return false;
    }
    value = 0;
    for (const char c : field) {
        if (!IsDigit(c)) {
            return false;
        }
        // Moves the digits so far up one decimal place: "042" goes 0, 4, 42, so leading zeros do
        // not change the value.
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

// One to three digits holding `low` to `high`, or 255 for unspecified.
bool ReadField(std::string_view field, unsigned low, unsigned high, std::uint8_t& octet) {
    unsigned value = 0;
    // For a month, 1 to 12, "012" gives 12 and "255" passes as unspecified, while "0", "13" and
    // "256" are refused. With the ranges in use an accepted value is at most 255, so the cast
    // below loses nothing.
    if (!ReadDigits(field, 1, 3, value) || (value != kUnspecified && (value < low || value > high))) {
        return false;
    }
    octet = static_cast<std::uint8_t>(value);
    return true;
}

// The characters from `first` up to (not including) `end`.
std::string_view Between(std::string_view text, std::size_t first, std::size_t end) {
    // `end` must not lie before `first`, or the length would wrap round. Positions from
    // FindSeparators meet this, as each lies at least one past the one before; adjacent separators
    // give an empty field.
    return text.substr(first, end - first);
}

// One separator of a date or time text and the line logged when it is missing.
struct Separator {
    char character;
    const char* missing;
};

// The position of each separator, each searched after the one before it;
// false (logged) at the first one missing.
template <std::size_t N>
bool FindSeparators(std::string_view text, const std::array<Separator, N>& separators,
                    std::array<std::size_t, N>& positions, BACnetLogSite site) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < N; ++i) {
        positions[i] = text.find(separators[i].character, from);
        if (positions[i] == std::string_view::npos) {
            BACNET_LOG_ERROR_AT(site, "%s", separators[i].missing);
            return false;
        }
        // Starts past the separator just found, so two equal separators are matched to different
        // characters. In "2024-03-15 (5)" the five positions are 4, 7, 10, 11 and 13.
        from = positions[i] + 1;
    }
    return true;
}

// One field of a date or time text: its digits, its range besides 255, where
// it goes and the line logged when it does not fit.
struct Field {
    std::string_view digits;
    unsigned low;
    unsigned high;
    std::uint8_t* octet;
    const char* refused;
};

// Reads the fields in order, writing each as it passes; false (logged) at
// the first that does not fit.
bool ReadFields(std::initializer_list<Field> fields, BACnetLogSite site) {
    for (const Field& field : fields) {
        if (!ReadField(field.digits, field.low, field.high, *field.octet)) {
            BACNET_LOG_ERROR_AT(site, "%s", field.refused);
            return false;
        }
    }
    return true;
}

}  // namespace

bool StringToOctstring(std::string_view text, std::uint8_t* octets, std::uint32_t* length, std::uint32_t capacity) {
    if (text.empty()) {
        BACNET_LOG_ERROR("Value is empty");
        return false;
    }
    if (octets == nullptr || length == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Buffer to store result does not exist");
        return false;
    }
    if (text.front() != 'x') {
        BACNET_LOG_ERROR("Value is not an octstring");
        return false;
    }
    const std::string_view hex = text.substr(1);
    if (hex.size() % 2 != 0) {
        BACNET_LOG_ERROR("Octstring hex payload must have an even number of characters");
        return false;
    }
    // Two characters make one octet: "x0aff" has four after the prefix and needs room for 2.
    const std::size_t count = hex.size() / 2;
    if (count > capacity) {
        BACNET_LOG_ERROR("Octstring is too large to store");
        return false;
    }
    // "x" alone skips the conversion and succeeds with a length of 0. Otherwise a count from
    // HexStringToBytes that differs from the expected one is taken as a failure.
    if (count > 0 && HexStringToBytes(hex, octets, capacity) != count) {
        BACNET_LOG_ERROR("Failed to extract oct string");
        return false;
    }
    *length = static_cast<std::uint32_t>(count);
    return true;
}

bool StringToBitstring(std::string_view text, bool* bits, std::uint32_t* count, std::uint32_t capacity) {
    if (text.empty()) {
        BACNET_LOG_ERROR("Value is empty");
        return false;
    }
    if (bits == nullptr || count == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Bitstring pointer is NULL or has no length");
        return false;
    }
    if (text.front() != 'b') {
        BACNET_LOG_ERROR("Value is not a bitstring");
        return false;
    }
    const std::string_view payload = text.substr(1);
    // The capacity counts bool entries, one per bit, not packed octets.
    if (payload.size() > capacity) {
        BACNET_LOG_ERROR("Bitstring is too large to store");
        return false;
    }
    if (payload.empty()) {
        BACNET_LOG_ERROR("Bitstring has no payload after 'b'");
        return false;
    }
    // The whole payload is examined before the first bit is stored, so a refused text leaves
    // `bits` untouched. The logged index counts from after the prefix: "b102" reports index 2.
    const std::size_t wrong = payload.find_first_not_of("01");
    if (wrong != std::string_view::npos) {
        BACNET_LOG_ERROR("Bitstring payload contains a non-binary character='[%c]' at index=[%zu]",
                         payload[wrong], wrong);
        return false;
    }
    for (std::size_t i = 0; i < payload.size(); ++i) {
        bits[i] = payload[i] == '1';
    }
    *count = static_cast<std::uint32_t>(payload.size());
    return true;
}

bool StringToDate(std::string_view text, std::uint8_t* year, std::uint8_t* month, std::uint8_t* day,
                  std::uint8_t* weekday) {
    if (!CheckDateOrTimeText(text, {year, month, day, weekday}, "Parameters to store the data are null", " -()",
                             BACNET_LOG_SITE)) {
        return false;
    }

    static constexpr std::array<Separator, 5> kSeparators = {{
        {'-', "Date is missing the year/month separator"},
        {'-', "Date is missing the month/day separator"},
        {' ', "Date is missing the day/weekday separator"},
        // Whatever stands between the day's blank and the parenthesis is skipped.
        {'(', "Date is missing the weekday opening parenthesis"},
        {')', "Date is missing the weekday closing parenthesis"},
    }};
    std::array<std::size_t, 5> at{};
    if (!FindSeparators(text, kSeparators, at, BACNET_LOG_SITE)) {
        return false;
    }
    const auto [yearEnd, monthEnd, dayEnd, weekdayStart, weekdayEnd] = at;
    // The text is not empty here, so the subtraction cannot wrap. The position is that of the
    // first ")" after the "(", so a second one counts as trailing.
    if (weekdayEnd != text.size() - 1) {
        BACNET_LOG_ERROR("Date has trailing characters after the weekday");
        return false;
    }

    const std::string_view yearField = text.substr(0, yearEnd);
    unsigned fullYear = 0;
    // Three digits are let in for the sake of 255; other three-digit years end in the range error
    // below.
    if (!ReadDigits(yearField, 3, 4, fullYear)) {
        BACNET_LOG_ERROR("Year field is malformed");
        return false;
    }
    // Tested ahead of the range, which would refuse 255. An ordinary year is stored as its
    // distance from 1900, so 2024 becomes 124.
    if (fullYear == kUnspecified) {
        *year = static_cast<std::uint8_t>(kUnspecified);
    } else if (yearField.size() == 4 && fullYear >= kFirstYear && fullYear <= kLastYear) {
        *year = static_cast<std::uint8_t>(fullYear - kFirstYear);
    } else {
        BACNET_LOG_ERROR("Year is out of range");
        return false;
    }
    // The year is already written if one of these is refused. Each field is judged alone: day 31
    // passes for every month, and the weekday is not compared with the date.
    return ReadFields(
        {{Between(text, yearEnd + 1, monthEnd), 1, 12, month, "Month field is malformed or out of range"},
         {Between(text, monthEnd + 1, dayEnd), 1, 31, day, "Day field is malformed or out of range"},
         {Between(text, weekdayStart + 1, weekdayEnd), 1, 7, weekday, "Weekday field is malformed or out of range"}},
        BACNET_LOG_SITE);
}

bool StringToTime(std::string_view text, std::uint8_t* hour, std::uint8_t* minute, std::uint8_t* second,
                  std::uint8_t* hundredths) {
    if (!CheckDateOrTimeText(text, {hour, minute, second, hundredths}, "Parameters to store the time are null", ":.",
                             BACNET_LOG_SITE)) {
        return false;
    }

    static constexpr std::array<Separator, 3> kSeparators = {{
        {':', "Time is missing the hour/minute separator"},
        {':', "Time is missing the minute/second separator"},
        {'.', "Time is missing the second/hundredths separator"},
    }};
    std::array<std::size_t, 3> at{};
    if (!FindSeparators(text, kSeparators, at, BACNET_LOG_SITE)) {
        return false;
    }
    const auto [hourEnd, minuteEnd, secondEnd] = at;
    // The last field runs to the end of the text, so trailing characters make it fail without a
    // separate test. "13:05:30.25" writes 13, 5, 30 and 25; hundredths are read as a whole number,
    // so ".5" means 5, not 50.
    return ReadFields(
        {{text.substr(0, hourEnd), 0, 23, hour, "Hour field is malformed or out of range"},
         {Between(text, hourEnd + 1, minuteEnd), 0, 59, minute, "Minute field is malformed or out of range"},
         {Between(text, minuteEnd + 1, secondEnd), 0, 59, second, "Second field is malformed or out of range"},
         {text.substr(secondEnd + 1), 0, 99, hundredths, "Hundredths field is malformed or out of range"}},
        BACNET_LOG_SITE);
}

bool OctstringToString(const std::uint8_t* octets, std::uint32_t length, std::string& text) {
    if (octets == nullptr || length == 0) {
        BACNET_LOG_ERROR("Octstring does not exist");
        return false;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result;
    result.reserve(1 + std::size_t{length} * 2);
    result += 'x';
    for (std::uint32_t i = 0; i < length; ++i) {
        result += kDigits[octets[i] >> 4];
        result += kDigits[octets[i] & 0x0F];
    }
    // `text` is replaced only once the whole result is built.
    text = std::move(result);
    return true;
}

std::uint8_t ConvertUIntToByteArray(std::uint32_t value, std::uint8_t* octets, std::uint8_t capacity) {
    if (octets == nullptr) {
        BACNET_LOG_ERROR("buffer to store the byteArray does not exist");
        return 0;
    }
    // Zero still takes one octet. The size is settled before the first write, so too little room
    // leaves `octets` untouched.
    const std::uint8_t needed = value <= 0xFFU ? 1 : value <= 0xFFFFU ? 2 : value <= 0xFFFFFFU ? 3 : 4;
    if (capacity < needed) {
        BACNET_LOG_ERROR("not enough room to store byteArray");
        return 0;
    }
    for (std::uint8_t i = 0; i < needed; ++i) {
        // Most significant octet first: 0x012345 needs 3 octets, and shifts of 16, 8 and 0 give
        // 0x01, 0x23 and 0x45.
        octets[i] = static_cast<std::uint8_t>(value >> (8U * (needed - 1U - i)));
    }
    return needed;
}

std::int32_t BoundedCopy(void* destination, std::size_t destinationSize, const void* source, std::size_t count) {
    // A null side is refused even for a count of 0; with both sides present, a count of 0
    // succeeds.
    if (destination == nullptr || source == nullptr || count > destinationSize) {
        return -1;
    }
    std::memmove(destination, source, count);
    return 1;
}

}  // namespace BACnetStackCommon

}  // namespace ZyrBACnetStack
