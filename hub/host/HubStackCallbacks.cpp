/*
 * Answers the BACnet stack's calls for the hub: property reads, file services, device control and
 * BACnet/SC connections. The stack calls plain functions, which forward to the instance in
 * g_registered and turn the request away when there is none. Getters answer from the settings, the
 * object table, constants or the certificate files, and return false for what they do not cover. A
 * DeviceCommunicationControl with the right password grants trust to its direct peer, and later
 * writes and commands look that trust up per request. RegisterCallbacks must run first; the
 * destructor undoes it.
 */
#include "hub/host/HubStackCallbacks.h"

#include <chrono>
#include <optional>
#include <string>

#include "hub/host/HubBacnetValues.h"
#include "hub/host/HubObjects.h"
#include "hub/log/LogText.h"

namespace ZyrSc {
namespace {

using namespace HubBacnet;
using ZyrBACnetStack::BACnetStackCallbackTable;

// Narrows an object type to the 16 bits in which the callbacks receive it, so that the comparisons
// below are between equal types.
constexpr std::uint16_t Type(std::uint32_t objectType) { return static_cast<std::uint16_t>(objectType); }

constexpr std::uint16_t kDeviceType = Type(BACnetObjectType::kDevice);
constexpr std::uint16_t kAnalogInputType = Type(BACnetObjectType::kAnalogInput);
constexpr std::uint16_t kNetworkPortType = Type(BACnetObjectType::kNetworkPort);
constexpr const char* kPemFileType = "application/x-pem-file";

// Set by RegisterCallbacks and cleared by the destructor of the same instance. It does not own the
// instance, and each function given to the stack tests it for null before use.
HubStackCallbacks* g_registered = nullptr;

// The length decides how much is copied, not a terminator, so the octets need not end in a zero. A
// null pointer gives an empty string whatever the length says.
std::string Text(const char* octets, std::uint32_t length) {
    return octets != nullptr ? std::string(octets, length) : std::string();
}

// Returns false in every case so that a handler can set the error and refuse in one return
// statement. A null errorCode loses only the reason, not the refusal.
bool Refuse(std::uint32_t* errorCode, std::uint32_t code) {
    if (errorCode != nullptr) {
        *errorCode = code;
    }
    return false;
}

// Splits the time into a whole day and the rest of that day. For example 90061 seconds is one day
// plus 3661 seconds, which gives 1970-01-02 01:01:01, a Friday, so weekday 5.
UtcCalendar CalendarOf(std::int64_t secondsSince1970) {
    using namespace std::chrono;
    const sys_seconds time{seconds{secondsSince1970}};
    // Rounding down rather than towards zero keeps times before 1970 right: -1 falls on 1969-12-31
    // and leaves 23:59:59, where truncation would give 1970-01-01 and a negative clock.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    UtcCalendar calendar;
    calendar.year = static_cast<int>(date.year());
    calendar.month = static_cast<unsigned>(date.month());
    calendar.day = static_cast<unsigned>(date.day());
    // The ISO encoding counts Monday as 1 and Sunday as 7, as UtcCalendar requires; the C encoding
    // would give 0 for Sunday.
    calendar.weekday = weekday{day}.iso_encoding();
    calendar.hour = static_cast<unsigned>(clock.hours().count());
    calendar.minute = static_cast<unsigned>(clock.minutes().count());
    calendar.second = static_cast<unsigned>(clock.seconds().count());
    return calendar;
}

// Supplies wording for the log only. No decision rests on it, and a value outside the three known
// ones still gets a printable name.
const char* EnableDisableName(std::uint8_t enableDisable) {
    switch (enableDisable) {
        case BACnetEnableDisable::kEnable:
            return "enable (resume communication)";
        case BACnetEnableDisable::kDisable:
            return "disable (1) - DEPRECATED, the stack will reject this";
        case BACnetEnableDisable::kDisableInitiation:
            return "disable-initiation (keep responding)";
        default:
            return "unknown";
    }
}

// The trampolines the stack calls; each asks the registered instance.

bool OnGetBool(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t property,
               bool* value, bool, std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr &&
           g_registered->GetPropertyBool(device, objectType, objectInstance, property, value);
}

bool OnGetCharString(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t property, char* text, std::uint32_t* length, std::uint32_t capacity,
                     std::uint8_t* characterSet, bool, std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr && g_registered->GetPropertyCharString(device, objectType, objectInstance,
                                                                          property, text, length, capacity,
                                                                          characterSet);
}

bool OnGetDate(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t property,
               std::uint8_t* year, std::uint8_t* month, std::uint8_t* day, std::uint8_t* weekday, bool,
               std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr &&
           g_registered->GetPropertyDate(device, objectType, objectInstance, property, year, month, day, weekday);
}

bool OnGetEnumerated(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                     std::uint32_t property, std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr &&
           g_registered->GetPropertyEnumerated(device, objectType, objectInstance, property, value);
}

bool OnGetReal(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t property,
               float* value, bool, std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr &&
           g_registered->GetPropertyReal(device, objectType, objectInstance, property, value);
}

bool OnGetTime(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t property,
               std::uint8_t* hour, std::uint8_t* minute, std::uint8_t* second, std::uint8_t* hundredths, bool,
               std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr && g_registered->GetPropertyTime(device, objectType, objectInstance, property,
                                                                    hour, minute, second, hundredths);
}

bool OnGetUnsigned(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t property,
                   std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
    return g_registered != nullptr &&
           g_registered->GetPropertyUnsigned(device, objectType, objectInstance, property, value);
}

bool OnDeviceCommunicationControl(std::uint32_t device, std::uint8_t enableDisable, const char* password,
                                  std::uint32_t passwordLength, bool hasTimeDuration, std::uint16_t minutes,
                                  std::uint32_t* errorCode) {
    // Without an instance there is nobody to check the password, so the request is refused with an
    // error code instead of being accepted.
    if (g_registered == nullptr) {
        return Refuse(errorCode, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    return g_registered->OnDeviceCommunicationControl(device, enableDisable, password, passwordLength,
                                                      hasTimeDuration, minutes, errorCode);
}

bool OnConnect(const char* uri, std::uint32_t length) {
    return g_registered != nullptr && g_registered->OnScConnect(uri, length);
}

void OnDisconnect(const char* uri, std::uint32_t length) {
    if (g_registered != nullptr) {
        g_registered->OnScDisconnect(uri, length);
    }
}

bool OnStartListening(const char* uri, std::uint32_t length) {
    return g_registered != nullptr && g_registered->OnScStartListening(uri, length);
}

void OnStopListening(const char* uri, std::uint32_t length) {
    if (g_registered != nullptr) {
        g_registered->OnScStopListening(uri, length);
    }
}

void OnStateChange(std::uint32_t, std::uint32_t, std::uint8_t stateMachine, std::uint8_t previousState,
                   std::uint8_t newState, const char* uri, std::uint32_t uriLength) {
    if (g_registered != nullptr) {
        g_registered->OnScStateTransition(stateMachine, previousState, newState, uri, uriLength);
    }
}

// The writer of a peer, when there is one.
const CertWriter* WriterOf(const std::optional<ManagementPeer>& peer) {
    return peer ? &peer->writer : nullptr;
}

bool OnReadFile(std::uint32_t device, std::uint32_t file, std::int32_t start, std::uint32_t count,
                std::uint8_t* buffer, std::uint32_t* returned, std::uint32_t capacity, bool* endOfFile,
                std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return false;
    }
    // Reading asks for the direct peer, trusted or not, because the identity here selects which
    // view of the files the reader gets. A request without a direct peer is passed on with a null
    // writer.
    const std::optional<ManagementPeer> reader = g_registered->Requester();
    return g_registered->Certificates().OnAtomicReadFile(device, file, start, count, buffer, returned, capacity,
                                                         endOfFile, WriterOf(reader), errorCode);
}

bool OnWriteFile(std::uint32_t device, std::uint32_t file, std::int32_t start, const std::uint8_t* data,
                 std::uint32_t count, std::int32_t* actualStart, std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return false;
    }
    // Writing asks for the trusted peer. A peer without a current proof of the password arrives at
    // the certificate callbacks as a null writer, just like a request that has no direct peer at
    // all.
    const std::optional<ManagementPeer> writer = g_registered->TrustedRequester();
    return g_registered->Certificates().OnAtomicWriteFile(device, file, start, data, count, actualStart,
                                                          WriterOf(writer), errorCode);
}

bool OnSetUnsigned(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                   std::uint32_t property, std::uint32_t value, bool useArrayIndex, std::uint32_t arrayIndex,
                   std::uint8_t priority, std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return false;
    }
    // Setting a file's size changes the file as a write does, so it takes the same trusted
    // identity as OnWriteFile.
    const std::optional<ManagementPeer> writer = g_registered->TrustedRequester();
    return g_registered->Certificates().OnWriteFileSize(device, objectType, objectInstance, property, value,
                                                        useArrayIndex, arrayIndex, priority, WriterOf(writer),
                                                        errorCode);
}

bool OnReinitializeDevice(std::uint32_t device, std::uint32_t state, const char* password,
                          std::uint32_t passwordLength, std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return Refuse(errorCode, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    // The request carries the password itself: its peer commits what it staged.
    const std::optional<ManagementPeer> writer = g_registered->Requester();
    return g_registered->Certificates().OnReinitializeDevice(device, state, password, passwordLength, WriterOf(writer),
                                                             errorCode);
}

bool OnNetworkPortCommand(std::uint32_t device, std::uint32_t port, std::uint32_t command,
                          std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return Refuse(errorCode, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    // A command carries no password of its own, unlike ReinitializeDevice, so the peer must have
    // proved it earlier on this connection.
    const std::optional<ManagementPeer> writer = g_registered->TrustedRequester();
    return g_registered->Certificates().OnNetworkPortCommand(device, port, command, WriterOf(writer), errorCode);
}

bool OnNetworkPortWrite(std::uint32_t device, std::uint32_t port, std::uint32_t property, std::uint32_t* errorCode) {
    if (g_registered == nullptr) {
        return Refuse(errorCode, BACnetErrorCode::kWriteAccessDenied);
    }
    // No writer is passed here: the instance looks up the trusted peer itself and decides at once
    // whether the write may go on.
    return g_registered->OnNetworkPortWrite(device, port, property, errorCode);
}

// Registration and unregistration both build their table here, so they name the same functions. A
// callback added to this list is therefore covered by both.
BACnetStackCallbackTable HubCallbacks() {
    BACnetStackCallbackTable table;
    table.CallbackGetPropertyReal = OnGetReal;
    table.CallbackGetPropertyEnum = OnGetEnumerated;
    table.CallbackGetPropertyUInt = OnGetUnsigned;
    table.CallbackGetPropertyCharString = OnGetCharString;
    table.CallbackGetPropertyBool = OnGetBool;
    table.CallbackGetPropertyDate = OnGetDate;
    table.CallbackGetPropertyTime = OnGetTime;
    table.CallbackDeviceCommunicationControl = OnDeviceCommunicationControl;
    table.CallbackInitiateWebsocket = OnConnect;
    table.CallbackDisconnectWebsocket = OnDisconnect;
    table.CallbackSCStartListening = OnStartListening;
    table.CallbackSCStopListening = OnStopListening;
    table.CallbackSCStateChange = OnStateChange;
    table.CallbackReadFile = OnReadFile;
    table.CallbackWriteFile = OnWriteFile;
    table.CallbackSetPropertyUInt = OnSetUnsigned;
    table.CallbackReinitializeDevice = OnReinitializeDevice;
    table.CallbackNetworkPortCommand = OnNetworkPortCommand;
    table.CallbackNetworkPortWrite = OnNetworkPortWrite;
    return table;
}

}  // namespace

HubStackCallbacks::~HubStackCallbacks() {
    // An instance that never registered, or that another one has since replaced, must leave the
    // current registration alone.
    if (g_registered == this) {
        // Cleared before the stack is told, so a callback that arrives during unregistration finds
        // no instance rather than one being destroyed. The stack must still exist at this point,
        // since stack_ is only a reference.
        g_registered = nullptr;
        stack_.UnregisterCallbacks(HubCallbacks());
    }
}

void HubStackCallbacks::RegisterCallbacks() {
    // Set before the stack receives the table, so a callback made during registration already
    // finds its instance.
    g_registered = this;
    stack_.RegisterCallbacks(HubCallbacks());
}

bool HubStackCallbacks::CheckDccPassword(const char* password, std::uint32_t length) const {
    return services_.deviceControl.Accepts(password, length);
}

std::optional<ManagementPeer> HubStackCallbacks::TrustedRequester() const {
    // Both conditions are needed: the request must come straight from a peer, and that peer must
    // hold trust at this moment. The answer is worked out anew on each call and should not be kept
    // for a later request, whose sender or trust may differ.
    std::optional<ManagementPeer> peer = services_.requests.DirectPeer();
    if (peer && !services_.trust.Trusts(*peer)) {
        peer.reset();
    }
    return peer;
}

std::string_view HubStackCallbacks::ObjectDescription(std::uint16_t objectType, std::uint32_t objectInstance) const {
    // The Device object's instance comes from the settings, so it is matched against them before
    // the fixed table is searched.
    if (objectType == kDeviceType && objectInstance == services_.settings.deviceInstance) {
        // The function returns a view, so the text must outlive the call. The static string is
        // built on first use and kept, where a local one would leave the view dangling.
        static const std::string description = DeviceDescription();
        return description;
    }
    const HubObject* object = FindHubObject(objectType, objectInstance);
    return object != nullptr ? std::string_view(object->description) : std::string_view();
}

bool HubStackCallbacks::IsDeviceObject(std::uint32_t device, std::uint16_t objectType,
                                       std::uint32_t objectInstance) const {
    // Two matches are needed: the request must address the hub's device, and the object must be
    // that device's own Device object. Both instance numbers are compared with the same setting.
    return IsHubDevice(device) && objectType == kDeviceType && objectInstance == services_.settings.deviceInstance;
}

bool HubStackCallbacks::CertificateFile(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t& size, std::int64_t& time) const {
    const HubObject* object = FindHubObject(objectType, objectInstance);
    // Turns away other devices, unknown objects and objects that are not files before the
    // certificates are consulted; size and time are then left as the caller set them.
    if (!IsHubDevice(device) || object == nullptr || !object->file) {
        return false;
    }
    // The view depends on who is asking, so two readers may get different sizes and times for the
    // same File object. A null writer stands for a reader without a direct peer.
    const std::optional<ManagementPeer> reader = Requester();
    return services_.certificates.ViewOf(reader ? &reader->writer : nullptr)
        .ModificationTime(objectInstance, size, time);
}

std::optional<UtcCalendar> HubStackCallbacks::ModificationDate(std::uint32_t device, std::uint16_t objectType,
                                                               std::uint32_t objectInstance,
                                                               std::uint32_t property) const {
    std::uint32_t size = 0;
    std::int64_t time = 0;
    // The property is tested first, so a read of anything else ends here without a look at the
    // certificate files. The size is fetched only because the lookup supplies both values; the
    // callers need just the time.
    if (property != BACnetPropertyIdentifier::kModificationDate ||
        !CertificateFile(device, objectType, objectInstance, size, time)) {
        return std::nullopt;
    }
    return CalendarOf(time);
}

bool HubStackCallbacks::GetPropertyBool(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t property, bool* value) const {
    if (!IsHubDevice(device) || value == nullptr) {
        return false;
    }
    // Out_Of_Service is answered by object type alone and is constantly false for these two types.
    // It comes before the table lookup because everything after that lookup applies to files only.
    if (property == BACnetPropertyIdentifier::kOutOfService &&
        (objectType == kAnalogInputType || objectType == kNetworkPortType)) {
        *value = false;
        return true;
    }
    const HubObject* object = FindHubObject(objectType, objectInstance);
    if (object == nullptr || !object->file) {
        return false;
    }
    if (property == BACnetPropertyIdentifier::kArchive) {
        *value = false;
        return true;
    }
    // Read_Only is the reverse of the table's flag: a row with writable true answers false. It
    // describes the object, not the rights of the peer that asks.
    if (property == BACnetPropertyIdentifier::kReadOnly) {
        *value = !object->writable;
        return true;
    }
    return false;
}

bool HubStackCallbacks::GetPropertyCharString(std::uint32_t device, std::uint16_t objectType,
                                              std::uint32_t objectInstance, std::uint32_t property, char* text,
                                              std::uint32_t* length, std::uint32_t capacity,
                                              std::uint8_t* characterSet) const {
    if (!IsHubDevice(device) || text == nullptr || length == nullptr || characterSet == nullptr) {
        return false;
    }
    const HubSettings& settings = services_.settings;
    std::string_view answer;
    // Description is taken first because ObjectDescription covers both the Device object and the
    // table rows. An unknown object leaves the answer empty and is refused further down.
    if (property == BACnetPropertyIdentifier::kDescription) {
        answer = ObjectDescription(objectType, objectInstance);
    } else if (IsDeviceObject(device, objectType, objectInstance)) {
        switch (property) {
            case BACnetPropertyIdentifier::kObjectName:
                answer = settings.deviceName;
                break;
            case BACnetPropertyIdentifier::kApplicationSoftwareVersion:
                answer = settings.productVersion;
                break;
            case BACnetPropertyIdentifier::kFirmwareRevision:
                answer = settings.stackVersion;
                break;
            case BACnetPropertyIdentifier::kModelName:
                answer = settings.modelName;
                break;
            case BACnetPropertyIdentifier::kVendorName:
                answer = settings.vendorName;
                break;
            // Any other property of the Device object leaves the answer empty, which the check
            // after the branches turns into a refusal.
            default:
                break;
        }
    } else if (const HubObject* object = FindHubObject(objectType, objectInstance)) {
        // Every row has a name, but the file type is answered only for rows marked as files, so
        // the same property on another object is refused.
        if (property == BACnetPropertyIdentifier::kObjectName) {
            answer = object->name;
        } else if (property == BACnetPropertyIdentifier::kFileType && object->file) {
            answer = kPemFileType;
        }
    }
    // One test serves all the branches: an unknown object, an uncovered property and a setting
    // that is empty all end in false, so an empty string is never given as a value.
    if (answer.empty()) {
        return false;
    }
    // The view is not copied until here, and the capacity goes along so that the copy is bounded
    // by the stack's buffer.
    return CopyUtf8Bounded(answer, text, *length, capacity, *characterSet);
}

bool HubStackCallbacks::GetPropertyDate(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t property, std::uint8_t* year, std::uint8_t* month,
                                        std::uint8_t* day, std::uint8_t* weekday) const {
    const std::optional<UtcCalendar> date = ModificationDate(device, objectType, objectInstance, property);
    // The outputs are written only when a date was found and all four pointers are present, so a
    // refused call leaves them untouched. The year goes out as an offset from 1900 in one octet:
    // 2024 becomes 124.
    if (!date || year == nullptr || month == nullptr || day == nullptr || weekday == nullptr) {
        return false;
    }
    *year = static_cast<std::uint8_t>(date->year - 1900);
    *month = static_cast<std::uint8_t>(date->month);
    *day = static_cast<std::uint8_t>(date->day);
    *weekday = static_cast<std::uint8_t>(date->weekday);
    return true;
}

bool HubStackCallbacks::GetPropertyEnumerated(std::uint32_t device, std::uint16_t objectType,
                                              std::uint32_t objectInstance, std::uint32_t property,
                                              std::uint32_t* value) const {
    // Answers exactly one value, the units of the example sensor. Every other object or property
    // is refused, and the output is then not written.
    if (!IsHubDevice(device) || value == nullptr || objectType != kAnalogInputType ||
        objectInstance != kHubAnalogInput || property != BACnetPropertyIdentifier::kUnits) {
        return false;
    }
    *value = BACnetEngineeringUnits::kDegreesCelsius;
    return true;
}

bool HubStackCallbacks::GetPropertyReal(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t property, float* value) const {
    // Present_Value is taken from the settings at each call, so no copy is held here that could
    // fall behind them.
    if (!IsHubDevice(device) || value == nullptr || objectType != kAnalogInputType ||
        objectInstance != kHubAnalogInput || property != BACnetPropertyIdentifier::kPresentValue) {
        return false;
    }
    *value = services_.settings.analogInputValue;
    return true;
}

bool HubStackCallbacks::GetPropertyTime(std::uint32_t device, std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t property, std::uint8_t* hour, std::uint8_t* minute,
                                        std::uint8_t* second, std::uint8_t* hundredths) const {
    // Uses the same lookup as GetPropertyDate, so both halves of Modification_Date come from one
    // conversion and are in UTC. The stored time counts whole seconds, which is why the hundredths
    // are zero.
    const std::optional<UtcCalendar> date = ModificationDate(device, objectType, objectInstance, property);
    if (!date || hour == nullptr || minute == nullptr || second == nullptr || hundredths == nullptr) {
        return false;
    }
    *hour = static_cast<std::uint8_t>(date->hour);
    *minute = static_cast<std::uint8_t>(date->minute);
    *second = static_cast<std::uint8_t>(date->second);
    *hundredths = 0;
    return true;
}

bool HubStackCallbacks::GetPropertyUnsigned(std::uint32_t device, std::uint16_t objectType,
                                            std::uint32_t objectInstance, std::uint32_t property,
                                            std::uint32_t* value) const {
    if (value == nullptr) {
        return false;
    }
    // The Device object is settled completely inside this branch, default case included, so only
    // other objects go on to the file size.
    if (IsDeviceObject(device, objectType, objectInstance)) {
        switch (property) {
            case BACnetPropertyIdentifier::kVendorIdentifier:
                *value = services_.settings.vendorIdentifier;
                return true;
            // The constants in the header are the single source of the APDU timing, so the
            // advertised timeout of 3000 ms and 3 retries change there.
            case BACnetPropertyIdentifier::kApduTimeout:
                *value = kApduTimeoutMs;
                return true;
            case BACnetPropertyIdentifier::kNumberOfApduRetries:
                *value = kApduRetries;
                return true;
            default:
                return false;
        }
    }
    // The lookup fills both values, but the time is dropped here. A file of size zero is still an
    // answer, because success is judged by the lookup's result and not by the size.
    std::uint32_t size = 0;
    std::int64_t time = 0;
    if (property != BACnetPropertyIdentifier::kFileSize ||
        !CertificateFile(device, objectType, objectInstance, size, time)) {
        return false;
    }
    *value = size;
    return true;
}

bool HubStackCallbacks::OnDeviceCommunicationControl(std::uint32_t device, std::uint8_t enableDisable,
                                                     const char* password, std::uint32_t passwordLength,
                                                     bool hasTimeDuration, std::uint16_t minutes,
                                                     std::uint32_t* errorCode) const {
    // The device is checked before the password, so a request for another device is neither logged
    // as a password failure nor able to grant trust.
    if (!IsHubDevice(device)) {
        return Refuse(errorCode, BACnetErrorCode::kOptionalFunctionalityNotSupported);
    }
    // Nothing below this check may move above it: the grant of trust rests on the password having
    // been accepted.
    if (!CheckDccPassword(password, passwordLength)) {
        // The gate limits the log line only. The request is refused with the same error whether or
        // not the line is written.
        if (MayLogRefusal()) {
            services_.log.Line(kLogWarning, "DeviceCommunicationControl: REJECTED (password failure)");
        }
        return Refuse(errorCode, BACnetErrorCode::kPasswordFailure);
    }
    const char* name = EnableDisableName(enableDisable);
    // The minutes have a meaning only when a duration was sent, so they are not printed otherwise.
    if (hasTimeDuration) {
        services_.log.Line(kLogInfo, "DeviceCommunicationControl: %s for %u minute(s)", name,
                           static_cast<unsigned>(minutes));
    } else {
        services_.log.Line(kLogInfo, "DeviceCommunicationControl: %s (indefinitely)", name);
    }
    // Trust goes to a direct peer only. A request that came another way is still accepted for its
    // right password, but nobody gains the right to manage the hub from it.
    if (const std::optional<ManagementPeer> peer = Requester()) {
        services_.trust.Grant(*peer);
        // The duration is kept in nanoseconds and divided by 60,000,000,000 for the log. The
        // division drops the remainder, so 90 seconds would be shown as 1 minute.
        services_.log.Line(kLogInfo,
                           "DeviceCommunicationControl: the dcc-password proved by %s; it may manage the hub from "
                           "this connection for %lld minutes",
                           peer->writer.description.c_str(),
                           static_cast<long long>(ManagementTrust::kProofNs / 60'000'000'000LL));
    }
    return true;
}

bool HubStackCallbacks::OnNetworkPortWrite(std::uint32_t /*device*/, std::uint32_t port, std::uint32_t property,
                                           std::uint32_t* errorCode) const {
    // The decision rests on the sender alone, not on the port or the property, which serve only
    // the log line. Returning true lets the write go on; it stores nothing here.
    if (TrustedRequester()) {
        return true;
    }
    if (MayLogRefusal()) {
        services_.log.Line(kLogWarning,
                           "WriteProperty Network Port %u property %u: REJECTED (no proof of the dcc-password from "
                           "this peer)",
                           port, property);
    }
    return Refuse(errorCode, BACnetErrorCode::kWriteAccessDenied);
}

void HubStackCallbacks::OnScStateTransition(std::uint8_t stateMachine, std::uint8_t previousState,
                                            std::uint8_t newState, const char* uri, std::uint32_t uriLength) {
    // Several state machines report through this one callback. Only the hub connection status is
    // kept for HubConnectionStatus; the others are logged and must not overwrite it.
    if (stateMachine == ZyrBACnetStack::BACnetStackConstants::kStateMachineHubConnectionStatus) {
        hubConnectionStatus_ = newState;
    }
    // The URI comes with a length, so it is printed with a precision: a length of 20 prints at
    // most 20 characters, in parentheses. Without a URI the precision is 0 and the strings are
    // empty, so the format still receives valid arguments.
    const bool withUri = uriLength != 0 && uri != nullptr;
    services_.log.Line(kLogInfo, "BACnet/SC: state machine %u: %u -> %u%s%.*s%s", static_cast<unsigned>(stateMachine),
                       static_cast<unsigned>(previousState), static_cast<unsigned>(newState), withUri ? " (" : "",
                       withUri ? static_cast<int>(uriLength) : 0, withUri ? uri : "", withUri ? ")" : "");
}

bool HubStackCallbacks::MayPresentHub() const {
    // Both checks are optional functions and are tested before the call, since calling an empty
    // std::function throws. An unset unsafeIssuer blocks nothing, and an unset uuidKept counts as
    // kept. When set, they are asked at each attempt, so a changed condition takes effect at the
    // next dial or listen.
    if (services_.unsafeIssuer && services_.unsafeIssuer()) {
        return false;
    }
    return !services_.uuidKept || services_.uuidKept();
}

bool HubStackCallbacks::OnScConnect(const char* uri, std::uint32_t length) const {
    // The check stands before the transport is touched, so a refused attempt opens no connection.
    if (!MayPresentHub()) {
        return false;
    }
    return services_.transport.Connect(Text(uri, length));
}

void HubStackCallbacks::OnScDisconnect(const char* uri, std::uint32_t length) const {
    // Hanging up is not subject to MayPresentHub: a connection opened earlier must remain closable
    // after the hub has lost the right to open new ones.
    services_.transport.Disconnect(Text(uri, length));
}

bool HubStackCallbacks::OnScStartListening(const char* uri, std::uint32_t length) const {
    // Listening presents the hub to others just as dialling does, so it is held to the same
    // condition.
    if (!MayPresentHub()) {
        return false;
    }
    return services_.transport.StartListening(Text(uri, length));
}

void HubStackCallbacks::OnScStopListening(const char* uri, std::uint32_t length) const {
    // As with hanging up, stopping is passed on unconditionally, so a listener can be ended
    // whatever the state of the certificates or the UUID.
    services_.transport.StopListening(Text(uri, length));
}

}  // namespace ZyrSc
