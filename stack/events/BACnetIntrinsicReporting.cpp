/*
 * Gives an object of a device its alarm and event record, or takes it away, and switches the
 * object's alarm properties along with it. SetEnabled first builds the record completely: the
 * fault algorithm by object type, the notification class from the host, then event detection. Only
 * after that does it hand the record to the device and enable the properties, so a failure on the
 * way leaves the device without a half-made record. Ownership moves by raw pointer, and each
 * release() follows a successful hand-over.
 */
#include "stack/events/BACnetIntrinsicReporting.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/parameters/BACnetFaultParameterFaultOutOfRange.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

using AlarmProperty = BACnetIntrinsicReporting::AlarmProperty;

// The properties an intrinsic-reporting record puts on its object.
constexpr std::array<AlarmProperty, 10> kAlarmProperties = {{
    {Property::kAckedTransitions, false},
    {Property::kNotificationClass, true},
    {Property::kEventEnable, true},
    {Property::kEventState, false},
    {Property::kNotifyType, true},
    {Property::kReliability, false},
    {Property::kEventTimeStamps, false},
    {Property::kEventDetectionEnable, true},
    {Property::kEventAlgorithmInhibit, true},
    {Property::kReliabilityEvaluationInhibit, true},
}};

// Those of the out-of-range fault algorithm besides.
constexpr std::array<AlarmProperty, 2> kOutOfRangeProperties = {{
    {Property::kFaultHighLimit, true},
    {Property::kFaultLowLimit, true},
}};

// The included list expands to one case per object type. A type that is not in it yields no value,
// and its record is then made without a fault algorithm.
std::optional<std::uint8_t> IntrinsicFaultTypeOf(std::uint16_t objectType) {
    switch (objectType) {
#define BACNET_INTRINSIC_FAULT_ALGORITHM(type, faultType) \
    case ObjectType::type:                                \
        return BACnetFaultType::faultType;
#include "stack/events/BACnetIntrinsicFaultAlgorithms.def"
#undef BACNET_INTRINSIC_FAULT_ALGORITHM
        default:
            return std::nullopt;
    }
}

// The host's REAL value of a property, or `fallback` when it gives none.
float HostReal(const BACnetStackCallbackTable& callbacks, std::uint32_t deviceInstance, std::uint16_t objectType,
               std::uint32_t instance, std::uint32_t property, float fallback) {
    float value = fallback;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // A missing callback and a refused request count the same. The explicit return of `fallback`
    // also drops whatever the callback may have written to `value` before it refused.
    if (callbacks.CallbackGetPropertyReal == nullptr ||
        !callbacks.CallbackGetPropertyReal(deviceInstance, objectType, instance, property, &value, false, 0,
                                           &errorCode)) {
        return fallback;
    }
    return value;
}

// The out-of-range algorithm with REAL limits from the host; null when it
// could not be made.
std::unique_ptr<BACnetFaultAlgorithm> NewOutOfRangeAlgorithm(const BACnetStackCallbackTable& callbacks,
                                                             std::uint32_t deviceInstance, std::uint16_t objectType,
                                                             std::uint32_t instance) {
    std::unique_ptr<BACnetFaultAlgorithm> algorithm =
        BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
    if (algorithm == nullptr) {
        return nullptr;
    }
    BACnetFaultParameterFaultOutOfRange limits;
    // lowest() is the most negative float, whereas min() would be the smallest positive one and
    // make negative values faults. If the host gives only a high limit of 80, the normal range
    // runs from about -3.4e38 to 80.
    limits.MinNormalValue().SetReal(HostReal(callbacks, deviceInstance, objectType, instance, Property::kFaultLowLimit,
                                             std::numeric_limits<float>::lowest()));
    limits.MaxNormalValue().SetReal(HostReal(callbacks, deviceInstance, objectType, instance, Property::kFaultHighLimit,
                                             std::numeric_limits<float>::max()));
    // The two limits are set one by one through their accessors, so the validity of the whole is
    // brought up to date once both are in place and before the algorithm gets them.
    limits.UpdateValidity();
    if (!algorithm->ApplyFaultParameters(&limits)) {
        return nullptr;
    }
    return algorithm;
}

}  // namespace

void BACnetIntrinsicReporting::SetPropertiesEnabled(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                    std::span<const AlarmProperty> properties, bool on) {
    for (const AlarmProperty& entry : properties) {
        // A property is made writable only after it was enabled, so one that could not be enabled
        // is skipped altogether. With `on` false only the enabled state is touched.
        if (device.SetPropertyEnabled(objectIdentifier, entry.property, on) && on && entry.writable) {
            device.SetPropertyWritable(objectIdentifier, entry.property, true);
        }
    }
}

bool BACnetIntrinsicReporting::SetEnabled(BACnetDBDevice& device, std::uint32_t objectIdentifier, bool enabled,
                                          BACnetStackCallbackTable* callbacks) {
    if (!device.ObjectExists(objectIdentifier)) {
        BACNET_LOG_ERROR("object (type=[%s], instance=[%u]) does not exist",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
        return false;
    }
    // Generic because the two property tables are arrays of different lengths, 10 and 2; each
    // converts to the span that SetPropertiesEnabled takes.
    const auto setProperties = [&](const auto& properties, bool on) {
        SetPropertiesEnabled(device, objectIdentifier, properties, on);
    };
    if (!enabled) {
        // The properties are disabled only when a record was really removed. Enrollments put alarm
        // properties on objects too, and disabling an object that has no record must not take
        // those away. The call succeeds either way.
        if (device.RemoveAlarmAndEventObject(objectIdentifier)) {
            setProperties(kAlarmProperties, false);
            setProperties(kOutOfRangeProperties, false);
        }
        return true;
    }
    // Enabling twice is harmless to the settings: the existing record stays and the host is not
    // asked again.
    if (device.GetAlarmAndEventObject(objectIdentifier) != nullptr) {
        return true;
    }
    const std::uint32_t deviceInstance = device.GetDeviceInstance();
    // Stands in when the caller passes no table, so the code below tests only the single callback
    // pointers and never the table itself.
    const BACnetStackCallbackTable noCallbacks;
    const BACnetStackCallbackTable& host = callbacks != nullptr ? *callbacks : noCallbacks;
    const std::uint16_t objectType = BACnetDBDevice::ObjectTypeOf(objectIdentifier);
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(objectIdentifier);
    // Owned here until the device accepts it, so each early return below frees the record, with
    // any algorithm it has taken over.
    std::unique_ptr<BACnetStackAlarmAndEventObject> record(new (std::nothrow) BACnetStackAlarmAndEventObject());
    if (record == nullptr) {
        BACNET_LOG_ERROR("no memory for the alarm and event record of objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), instance);
        return false;
    }
    const std::optional<std::uint8_t> faultType = IntrinsicFaultTypeOf(objectType);
    if (faultType.has_value()) {
        // The out-of-range algorithm needs its limits before use and has its own maker; the others
        // come from the factory as they are.
        std::unique_ptr<BACnetFaultAlgorithm> algorithm =
            *faultType == BACnetFaultType::kFaultOutOfRange
                ? NewOutOfRangeAlgorithm(host, deviceInstance, objectType, instance)
                : BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(*faultType);
        if (algorithm == nullptr || !record->SetFaultAlgorithmAndTakeControl(algorithm.get())) {
            BACNET_LOG_ERROR("failed to give objectType=[%s] objectInstance=[%u] its fault algorithm",
                             BACnetLogName::ObjectType(objectType).Text(), instance);
            return false;
        }
        // The record owns the algorithm from here on. Without this release it would be deleted
        // twice; releasing before the check above would lose it on failure.
        algorithm.release();
    }
    BACnetStackErrorContainer error;
    std::uint32_t notificationClass = 0;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // Optional: when the host has no callback or gives no value, the record keeps the notification
    // class it started with and the creation goes on.
    if (host.CallbackGetPropertyUInt != nullptr &&
        host.CallbackGetPropertyUInt(deviceInstance, objectType, instance, Property::kNotificationClass,
                                     &notificationClass, false, 0, &errorCode)) {
        const BACnetAbstractSyntaxType number(new (std::nothrow) BACnetPrimitiveUINT(notificationClass));
        record->SetProperty(deviceInstance, objectType, instance, Property::kNotificationClass, false, 0, &host, &error,
                            &number);
    }
    const BACnetAbstractSyntaxType on(new (std::nothrow) BACnetPrimitiveBOOL(true));
    // Unlike the notification class this step is required. If it fails, the record is dropped
    // before the device has seen it.
    if (!record->SetProperty(deviceInstance, objectType, instance, Property::kEventDetectionEnable, false, 0, &host,
                             &error, &on)) {
        BACNET_LOG_ERROR("failed to enable event detection of objectType=[%s] objectInstance=[%u]",
                         BACnetLogName::ObjectType(objectType).Text(), instance);
        return false;
    }
    // An empty optional compares unequal to a value, so this is also false for types without a
    // fault algorithm.
    const bool outOfRange = faultType == BACnetFaultType::kFaultOutOfRange;
    // The last step that can fail. On false the record is still owned here and no property has
    // been enabled yet.
    if (!device.SetAlarmAndEventObjectAndTakeControl(objectIdentifier, record.get())) {
        return false;
    }
    record.release();
    // Enabled only once the device holds the record, because the record is what answers these
    // properties.
    setProperties(kAlarmProperties, true);
    if (outOfRange) {
        setProperties(kOutOfRangeProperties, true);
    }
    return true;
}

}  // namespace ZyrBACnetStack
