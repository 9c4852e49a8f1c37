#include "common/BacnetNames.h"

#include <algorithm>
#include <iterator>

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

constexpr NumberName kObjectTypes[] = {
#define ZYR_OBJECT_TYPE(number, name) {number, name},
#include "common/ObjectTypeNames.def"
#undef ZYR_OBJECT_TYPE
};

constexpr NumberName kProperties[] = {
#define ZYR_PROPERTY(number, name) {number, name},
#include "common/PropertyNames.def"
#undef ZYR_PROPERTY
};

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

const char* ObjectTypeName(std::uint32_t objectType) { return Sorted(kObjectTypes, objectType); }

const char* PropertyName(std::uint32_t propertyIdentifier) {
    return Sorted(kProperties, propertyIdentifier);
}

}  // namespace ZyrCommon
