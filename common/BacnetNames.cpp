#include "common/BacnetNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace ZyrCommon {

namespace {

struct NumberName {
    std::uint32_t number;
    const char* name;
};

constexpr NumberName kNetworkMessages[] = {
    {0, "Who-Is-Router-To-Network"},     {1, "I-Am-Router-To-Network"},
    {2, "I-Could-Be-Router-To-Network"}, {3, "Reject-Message-To-Network"},
    {4, "Router-Busy-To-Network"},       {5, "Router-Available-To-Network"},
    {6, "Initialize-Routing-Table"},     {7, "Initialize-Routing-Table-Ack"},
    {18, "What-Is-Network-Number"},      {19, "Network-Number-Is"},
};

constexpr const char* kPduTypes[] = {"ConfirmedRequest", "UnconfirmedRequest", "SimpleACK",
                                     "ComplexACK",       "SegmentACK",         "Error",
                                     "Reject",           "Abort"};

constexpr const char* kConfirmedServices[] = {
    "AcknowledgeAlarm",        "ConfirmedCOVNotification", "ConfirmedEventNotification",
    "GetAlarmSummary",         "GetEnrollmentSummary",     "SubscribeCOV",
    "AtomicReadFile",          "AtomicWriteFile",          "AddListElement",
    "RemoveListElement",       "CreateObject",             "DeleteObject",
    "ReadProperty",            "ReadPropertyConditional",  "ReadPropertyMultiple",
    "WriteProperty",           "WritePropertyMultiple",    "DeviceCommunicationControl",
    "ConfirmedPrivateTransfer", "ConfirmedTextMessage",    "ReinitializeDevice",
    "VTOpen",                  "VTClose",                  "VTData",
    "Authenticate",            "RequestKey",               "ReadRange",
    "LifeSafetyOperation",     "SubscribeCOVProperty",     "GetEventInformation",
    "SubscribeCOVPropertyMultiple", "ConfirmedCOVNotificationMultiple",
};

constexpr const char* kUnconfirmedServices[] = {
    "I-Am",          "I-Have",        "UnconfirmedCOVNotification", "UnconfirmedEventNotification",
    "UnconfirmedPrivateTransfer", "UnconfirmedTextMessage", "TimeSynchronization", "Who-Has",
    "Who-Is",        "UTCTimeSynchronization", "WriteGroup", "UnconfirmedCOVNotificationMultiple",
};

constexpr const char* kRejectReasons[] = {
    "other",           "buffer-overflow",           "inconsistent-parameters",
    "invalid-parameter-data-type", "invalid-tag",   "missing-required-parameter",
    "parameter-out-of-range", "too-many-arguments", "undefined-enumeration",
    "unrecognized-service",
};

constexpr const char* kAbortReasons[] = {
    "other",
    "buffer-overflow",
    "invalid-apdu-in-this-state",
    "preempted-by-higher-priority-task",
    "segmentation-not-supported",
    "security-error",
    "insufficient-security",
    "window-size-out-of-range",
    "application-exceeded-reply-time",
    "out-of-resources",
    "tsm-timeout",
    "apdu-too-long",
};

// The rows of the stack's object type and property tables, withdrawn values
// included: their names stand in the standard's form, "analogInput".
struct TableRow {
    std::uint32_t number;
    std::string_view name;
};

#define BACNET_ENUMERATION_BEGIN(Class)
#define BACNET_ENUM_VALUE(identifier, value, name) {value, name},
#define BACNET_ENUM_WITHDRAWN(identifier, value, name) {value, name},
#define BACNET_ENUMERATION_END(Class)
constexpr TableRow kObjectTypeRows[] = {
#include "stack/enums/BACnetObjectType.def"
};
constexpr TableRow kPropertyRows[] = {
#include "stack/enums/BACnetPropertyIdentifier.def"
};
#undef BACNET_ENUMERATION_END
#undef BACNET_ENUM_WITHDRAWN
#undef BACNET_ENUM_VALUE
#undef BACNET_ENUMERATION_BEGIN

// The printed form of a name: each word capitalised and the words joined by
// "_", where a capital letter starts a word ("analogInput" prints as
// "Analog_Input").
constexpr bool IsCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }

constexpr char Capitalised(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The octets of a printed name with its terminating null.
constexpr std::size_t PrintedSize(std::string_view name) {
    return name.size() + 1 + static_cast<std::size_t>(std::count_if(name.begin() + 1, name.end(), IsCapital));
}

template <std::size_t kCount>
constexpr std::size_t PrintedSize(const TableRow (&rows)[kCount]) {
    std::size_t size = 0;
    for (const TableRow& row : rows) {
        size += PrintedSize(row.name);
    }
    return size;
}

// A table's numbers, in ascending order, and their printed names, one after
// another in `text`.
template <std::size_t kCount, std::size_t kTextSize>
struct PrintedTable {
    std::array<std::uint32_t, kCount> numbers{};
    std::array<std::size_t, kCount> offsets{};
    std::array<char, kTextSize> text{};
};

template <const auto& kRows>
constexpr auto PrintedTableOf() {
    PrintedTable<std::size(kRows), PrintedSize(kRows)> table{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const std::string_view name = kRows[i].name;
        table.numbers[i] = kRows[i].number;
        table.offsets[i] = at;
        table.text[at++] = Capitalised(name.front());
        for (const char ch : name.substr(1)) {
            if (IsCapital(ch)) {
                table.text[at++] = '_';
            }
            table.text[at++] = ch;
        }
        table.text[at++] = '\0';
    }
    return table;
}

constexpr auto kObjectTypes = PrintedTableOf<kObjectTypeRows>();
constexpr auto kProperties = PrintedTableOf<kPropertyRows>();
static_assert(std::is_sorted(kObjectTypes.numbers.begin(), kObjectTypes.numbers.end()));
static_assert(std::is_sorted(kProperties.numbers.begin(), kProperties.numbers.end()));

template <std::size_t N>
const char* Indexed(const char* const (&table)[N], std::uint32_t index) {
    return index < N ? table[index] : nullptr;
}

// The tables of numbers are sorted: binary search.
template <std::size_t N>
const char* Sorted(const NumberName (&table)[N], std::uint32_t number) {
    const NumberName* found = std::lower_bound(
        std::begin(table), std::end(table), number,
        [](const NumberName& entry, std::uint32_t wanted) { return entry.number < wanted; });
    return found != std::end(table) && found->number == number ? found->name : nullptr;
}

template <class Table>
const char* PrintedName(const Table& table, std::uint32_t number) {
    const auto found = std::lower_bound(table.numbers.begin(), table.numbers.end(), number);
    if (found == table.numbers.end() || *found != number) {
        return nullptr;
    }
    return table.text.data() + table.offsets[static_cast<std::size_t>(found - table.numbers.begin())];
}

template <const auto& kRows, class Table>
const char* PrintedNameOf(const Table& table, std::string_view name) {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (kRows[i].name == name) {
            return table.text.data() + table.offsets[i];
        }
    }
    return nullptr;
}

}  // namespace

const char* NetworkMessageName(std::uint8_t messageType) {
    return Sorted(kNetworkMessages, messageType);
}

const char* PduTypeName(std::uint8_t pduType) {
    const char* name = Indexed(kPduTypes, pduType);
    return name != nullptr ? name : "Unknown";
}

const char* ConfirmedServiceName(std::uint8_t serviceChoice) {
    return Indexed(kConfirmedServices, serviceChoice);
}

const char* UnconfirmedServiceName(std::uint8_t serviceChoice) {
    return Indexed(kUnconfirmedServices, serviceChoice);
}

const char* RejectReasonName(std::uint8_t reason) { return Indexed(kRejectReasons, reason); }

const char* AbortReasonName(std::uint8_t reason) { return Indexed(kAbortReasons, reason); }

const char* ObjectTypeName(std::uint32_t objectType) { return PrintedName(kObjectTypes, objectType); }

const char* PropertyName(std::uint32_t propertyIdentifier) { return PrintedName(kProperties, propertyIdentifier); }

const char* ObjectTypeNameOf(std::string_view tableName) {
    return PrintedNameOf<kObjectTypeRows>(kObjectTypes, tableName);
}

const char* PropertyNameOf(std::string_view tableName) {
    return PrintedNameOf<kPropertyRows>(kProperties, tableName);
}

}  // namespace ZyrCommon
