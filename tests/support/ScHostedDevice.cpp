#include "tests/support/ScHostedDevice.h"
#include "stack/events/BACnetIntrinsicReporting.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServicesSupportedBits.h"
#include "stack/objects/BACnetTrendLogObjects.h"
#include "stack/sc/BACnetDataLinkSC.h"

namespace ZyrTest {

namespace {

using ZyrBACnetStack::BACnetObjectType;
using ZyrBACnetStack::BACnetPropertyIdentifier;

constexpr std::uint16_t kDeviceType = BACnetObjectType::kDevice;
constexpr std::uint16_t kAnalogInputType = BACnetObjectType::kAnalogInput;
constexpr std::uint16_t kNotificationClassType = BACnetObjectType::kNotificationClass;
constexpr std::uint16_t kTrendLogType = BACnetObjectType::kTrendLog;

constexpr std::uint8_t kServices[] = {
    ZyrBACnetStack::BACnetServiceBit::kReadProperty,
    ZyrBACnetStack::BACnetServiceBit::kReadPropertyMultiple,
    ZyrBACnetStack::BACnetServiceBit::kWriteProperty,
    ZyrBACnetStack::BACnetServiceBit::kReadRange,
    ZyrBACnetStack::BACnetServiceBit::kSubscribeCov,
    ZyrBACnetStack::BACnetServiceBit::kSubscribeCovProperty,
    ZyrBACnetStack::BACnetServiceBit::kSubscribeCovPropertyMultiple,
    ZyrBACnetStack::BACnetServiceBit::kAcknowledgeAlarm,
    ZyrBACnetStack::BACnetServiceBit::kGetEventInformation,
    ZyrBACnetStack::BACnetServiceBit::kWhoIs,
    ZyrBACnetStack::BACnetServiceBit::kIAm,
    ZyrBACnetStack::BACnetServiceBit::kTimeSynchronization,
};

std::uint32_t Identifier(std::uint16_t type, std::uint32_t instance) {
    ZyrBACnetStack::BACnetObjectIdentifier identifier;
    ZyrBACnetStack::BACnetObjectIdentifier::Make(type, instance, &identifier);
    return identifier.GetRawValue();
}

// The transition an element of a Notification Class's Priority or
// Ack_Required stands for (array index 1 TO-OFFNORMAL, 2 TO-FAULT, 3 TO-NORMAL).
std::optional<std::size_t> TransitionOf(bool useArrayIndex, std::uint32_t arrayIndex) {
    if (!useArrayIndex || arrayIndex < 1 || arrayIndex > std::size(ScHostedDevice::kAckRequired)) {
        return std::nullopt;
    }
    return arrayIndex - 1;
}

// The reading of a clock set `shift` seconds off kClockStart at `zero`.
std::uint64_t ClockReading(std::chrono::steady_clock::time_point zero, std::int64_t shift) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - zero);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(ScHostedDevice::kClockStart) + shift + elapsed.count());
}

ScStackNodeOptions NodeOptions(const HubTestBed& bed, const TestCertificate& certificate, std::uint32_t instance,
                               BvlcSc::Uuid uuid) {
    ScStackNodeOptions options;
    options.device = instance;
    options.uuid = uuid;
    options.hubUri = "wss://127.0.0.1:" + std::to_string(bed.port) + "/";
    // The hub's own network: a recipient on the local network is one on the hub.
    options.networkNumber = 0;
    options.tls.caFile = bed.ca.certPath.string();
    options.tls.certFile = certificate.certPath.string();
    options.tls.keyFile = certificate.keyPath.string();
    return options;
}

}  // namespace

std::mutex ScHostedDevice::stackMutex_;
ScHostedDevice* ScHostedDevice::serving_ = nullptr;

// Makes a device the one the callbacks serve, with every hosted device's
// stack calls held meanwhile.
class ScHostedDevice::Serving {
public:
    explicit Serving(ScHostedDevice* device) : lock_(stackMutex_) { serving_ = device; }
    ~Serving() { serving_ = nullptr; }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
};

ScHostedDevice::ScHostedDevice(const HubTestBed& bed, const TestCertificate& certificate, std::uint32_t instance,
                               BvlcSc::Uuid uuid)
    : instance_(instance), node_(NodeOptions(bed, certificate, instance, uuid)) {
    std::copy(uuid.end() - static_cast<std::ptrdiff_t>(vmac_.size()), uuid.end(), vmac_.begin());
    Serving serving(this);
    ZyrBACnetStack::SetDebugMessageSink(&ScHostedDevice::LogLine, this);
    ZyrBACnetStack::BACnetInterface& stack = node_.Stack();
    ZyrBACnetStack::BACnetStackCallbackTable& callbacks = *stack.GetCallbacks();
    callbacks.CallbackGetPropertyBool = &ScHostedDevice::GetBool;
    callbacks.CallbackGetPropertyCharString = &ScHostedDevice::GetCharString;
    callbacks.CallbackGetPropertyEnum = &ScHostedDevice::GetEnum;
    callbacks.CallbackGetPropertyReal = &ScHostedDevice::GetReal;
    callbacks.CallbackGetPropertyUInt = &ScHostedDevice::GetUnsigned;
    callbacks.CallbackGetSystemTime = &ScHostedDevice::GetSystemTime;
    callbacks.CallbackSetSystemTime = &ScHostedDevice::SetSystemTime;
    node_.Run([&] {
        for (const std::uint8_t service : kServices) {
            stack.SetServiceEnabled(instance_, service, true);
        }
        stack.AddObject(instance_, Identifier(kAnalogInputType, kAnalogInput));
        stack.AddObject(instance_, Identifier(kNotificationClassType, kNotificationClass));
        stack.AddObject(instance_, Identifier(kTrendLogType, kTrendLog));
        ZyrBACnetStack::BACnetDBDevice* device = stack.GetDatabase()->GetDevice(instance_);
        const std::uint32_t analogInput = Identifier(kAnalogInputType, kAnalogInput);
        ZyrBACnetStack::BACnetIntrinsicReporting::SetEnabled(*device, analogInput, true, stack.GetCallbacks());
        device->SetPropertySubscribable(analogInput, BACnetPropertyIdentifier::kPresentValue, true);
        ZyrBACnetStack::BACnetTrendLogObjects::SetTrendLogDeviceObjectProperty(
            *device, kTrendLog, kAnalogInputType, kAnalogInput, BACnetPropertyIdentifier::kPresentValue);
    });
    thread_ = std::thread([this] { Run(); });
}

ScHostedDevice::~ScHostedDevice() {
    stop_ = true;
    thread_.join();
    Serving serving(this);
    ZyrBACnetStack::SetDebugMessageSink(nullptr, nullptr);
}

void ScHostedDevice::Run() {
    while (!stop_) {
        {
            Serving serving(this);
            node_.Service();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ScHostedDevice::WaitUntilOnHub(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            Serving serving(this);
            if (node_.Stack().GetDataLinkLayer()->GetSCDataLink(0)->GetHubConnector().GetHubConnectionStatus() != 0) {
                return true;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ScHostedDevice::TellStack(std::uint32_t property) {
    node_.Run([&] { node_.Stack().UpdateValue(instance_, Identifier(kAnalogInputType, kAnalogInput), property); });
}

void ScHostedDevice::SetPresentValue(float value) {
    Serving serving(this);
    presentValue_ = value;
    TellStack(BACnetPropertyIdentifier::kPresentValue);
}

float ScHostedDevice::PresentValue() const {
    std::lock_guard<std::mutex> lock(stackMutex_);
    return presentValue_;
}

void ScHostedDevice::SetReliability(std::uint32_t reliability) {
    Serving serving(this);
    reliability_ = reliability;
    TellStack(BACnetPropertyIdentifier::kReliability);
}

std::uint64_t ScHostedDevice::Clock() const {
    std::lock_guard<std::mutex> lock(stackMutex_);
    return ClockReading(clockZero_, clockShift_);
}

std::string ScHostedDevice::Log() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

bool ScHostedDevice::WaitForLog(const std::string& text, std::chrono::milliseconds timeout, std::size_t from) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(logMutex_);
            if (log_.size() > from && log_.find(text, from) != std::string::npos) {
                return true;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// --- the callbacks --------------------------------------------------------------

std::uint64_t ScHostedDevice::GetSystemTime() {
    const ScHostedDevice* self = serving_;
    return self == nullptr ? 0 : ClockReading(self->clockZero_, self->clockShift_);
}

bool ScHostedDevice::SetSystemTime(std::uint32_t device, std::uint8_t year, std::uint8_t month, std::uint8_t day,
                                   std::uint8_t /*weekday*/, std::uint8_t hour, std::uint8_t minute,
                                   std::uint8_t second, std::uint8_t /*hundredths*/) {
    ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_) {
        return false;
    }
    constexpr int kFirstYear = 1900;  // a BACnet year counts from it
    const std::chrono::year_month_day date{std::chrono::year{kFirstYear + year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok()) {
        return false;
    }
    const auto set = std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
                     std::chrono::seconds{second};
    const auto now = static_cast<std::int64_t>(ClockReading(self->clockZero_, self->clockShift_));
    self->clockShift_ += set.time_since_epoch().count() - now;
    return true;
}

void ScHostedDevice::LogLine(void* context, std::uint8_t /*level*/, const char* line, std::uint32_t length) {
    auto* device = static_cast<ScHostedDevice*>(context);
    std::lock_guard<std::mutex> lock(device->logMutex_);
    device->log_.append(line, length);
    device->log_.push_back('\n');
}

bool ScHostedDevice::GetBool(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                             bool* value, bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* /*errorCode*/) {
    const ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_ || value == nullptr) {
        return false;
    }
    if (type == kNotificationClassType && instance == kNotificationClass &&
        property == BACnetPropertyIdentifier::kAckRequired) {
        const std::optional<std::size_t> transition = TransitionOf(useArrayIndex, arrayIndex);
        if (transition) {
            *value = kAckRequired[*transition];
        }
        return transition.has_value();
    }
    const bool trendLog =
        type == kTrendLogType && instance == kTrendLog && !useArrayIndex &&
        (property == BACnetPropertyIdentifier::kEnable || property == BACnetPropertyIdentifier::kAlignIntervals);
    const bool inService = type == kAnalogInputType && property == BACnetPropertyIdentifier::kOutOfService;
    if (trendLog || inService) {
        *value = trendLog;
        return true;
    }
    return false;
}

bool ScHostedDevice::GetCharString(std::uint32_t device, std::uint16_t type, std::uint32_t instance,
                                   std::uint32_t property, char* text, std::uint32_t* length, std::uint32_t capacity,
                                   std::uint8_t* characterSet, bool /*useArrayIndex*/, std::uint32_t /*arrayIndex*/,
                                   std::uint32_t* /*errorCode*/) {
    const ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_ || property != BACnetPropertyIdentifier::kObjectName ||
        text == nullptr || length == nullptr || characterSet == nullptr) {
        return false;
    }
    std::string_view name;
    if (type == kDeviceType && instance == self->instance_) {
        name = "Hosted Test Device";
    } else if (type == kAnalogInputType && instance == kAnalogInput) {
        name = "Sensor";
    } else if (type == kNotificationClassType && instance == kNotificationClass) {
        name = "Alarms";
    } else if (type == kTrendLogType && instance == kTrendLog) {
        name = "Sensor Trend";
    }
    if (name.empty() || name.size() > capacity) {
        return false;
    }
    std::memcpy(text, name.data(), name.size());
    *length = static_cast<std::uint32_t>(name.size());
    *characterSet = 0;  // UTF-8
    return true;
}

bool ScHostedDevice::GetEnum(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                             std::uint32_t* value, bool /*useArrayIndex*/, std::uint32_t /*arrayIndex*/,
                             std::uint32_t* /*errorCode*/) {
    const ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_ || value == nullptr || type != kAnalogInputType ||
        instance != kAnalogInput) {
        return false;
    }
    if (property == BACnetPropertyIdentifier::kUnits) {
        *value = ZyrBACnetStack::BACnetEngineeringUnits::kDegreesCelsius;
        return true;
    }
    if (property == BACnetPropertyIdentifier::kReliability) {
        *value = self->reliability_;
        return true;
    }
    return false;
}

bool ScHostedDevice::GetReal(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                             float* value, bool /*useArrayIndex*/, std::uint32_t /*arrayIndex*/,
                             std::uint32_t* /*errorCode*/) {
    const ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_ || value == nullptr || type != kAnalogInputType ||
        instance != kAnalogInput) {
        return false;
    }
    switch (property) {
        case BACnetPropertyIdentifier::kPresentValue:
            *value = self->presentValue_;
            return true;
        case BACnetPropertyIdentifier::kFaultHighLimit:
            *value = kFaultHighLimit;
            return true;
        case BACnetPropertyIdentifier::kFaultLowLimit:
            *value = kFaultLowLimit;
            return true;
        default:
            return false;
    }
}

bool ScHostedDevice::GetUnsigned(std::uint32_t device, std::uint16_t type, std::uint32_t instance,
                                 std::uint32_t property, std::uint32_t* value, bool useArrayIndex,
                                 std::uint32_t arrayIndex, std::uint32_t* /*errorCode*/) {
    const ScHostedDevice* self = serving_;
    if (self == nullptr || device != self->instance_ || value == nullptr) {
        return false;
    }
    std::optional<std::uint32_t> answer;
    if (type == kNotificationClassType && instance == kNotificationClass &&
        property == BACnetPropertyIdentifier::kPriority) {
        if (const std::optional<std::size_t> transition = TransitionOf(useArrayIndex, arrayIndex)) {
            answer = kAlarmPriorities[*transition];
        }
    } else if (useArrayIndex) {
        return false;
    } else if (type == kAnalogInputType && instance == kAnalogInput &&
               property == BACnetPropertyIdentifier::kNotificationClass) {
        answer = kNotificationClass;
    } else if (type == kTrendLogType && instance == kTrendLog && property == BACnetPropertyIdentifier::kBufferSize) {
        answer = kTrendLogBufferSize;
    } else if (type == kTrendLogType && instance == kTrendLog && property == BACnetPropertyIdentifier::kLogInterval) {
        answer = kTrendLogInterval;
    } else if (type == kDeviceType && instance == self->instance_ &&
               property == BACnetPropertyIdentifier::kApduTimeout) {
        answer = kApduTimeoutMs;
    } else if (type == kDeviceType && instance == self->instance_ &&
               property == BACnetPropertyIdentifier::kNumberOfApduRetries) {
        answer = kApduRetries;
    }
    if (answer) {
        *value = *answer;
    }
    return answer.has_value();
}

}  // namespace ZyrTest
