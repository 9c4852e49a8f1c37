// The Access Point objects. Each has its state from the
// moment it is added, configured with what the host's get callbacks give;
// the device answers the properties the state holds, takes the writes of
// Active_Authentication_Policy, Lockout and Threat_Level, and runs the
// point in the loop, handing each access event it makes to the point's
// access-event algorithm and reporting the properties that changed.
//
// A point is due in the loop when one of its timers ends, and every second
// besides: its Out_Of_Service is read from the host at those looks, so a
// change made by the host makes its access event within a second.

#include "stack/objects/BACnetAccessPointObjects.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/db/BACnetDeviceStackInterface.h"
#include "stack/db/HostConfiguration.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetEventAlgorithmInputs.h"
#include "stack/objects/BACnetStackAccessPoint.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <new>
#include <optional>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// How often a point is looked at for a change of Out_Of_Service.
constexpr std::uint64_t kOutOfServiceLookMilliseconds = 1000;

}  // namespace

// Null stands for a missing state and for one of another type alike. Run is the one method here
// that logs a null point; the property methods leave it to the common path.
BACnetStackAccessPoint* BACnetAccessPointObjects::Get(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackAccessPoint*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAccessPoint, instance)));
}

// Numbers and the authorization mode keep the default from Configuration when the host gives none,
// while the four flags below fall back to false whatever that default is.
void BACnetAccessPointObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    const HostConfiguration host(
        device.GetStackInterface() != nullptr ? device.GetStackInterface()->GetCallbacks() : nullptr,
        device.GetDeviceInstance(), objectIdentifier);
    BACnetStackAccessPoint::Configuration configuration;
    configuration.lockoutRelinquishTime =
        host.Unsigned(Property::kLockoutRelinquishTime).value_or(configuration.lockoutRelinquishTime);
    configuration.maxFailedAttempts =
        host.Unsigned(Property::kMaxFailedAttempts).value_or(configuration.maxFailedAttempts);
    configuration.failedAttemptsTime =
        host.Unsigned(Property::kFailedAttemptsTime).value_or(configuration.failedAttemptsTime);
    configuration.priorityForWriting =
        host.Unsigned(Property::kPriorityForWriting).value_or(configuration.priorityForWriting);
    configuration.authorizationMode =
        host.Enumerated(Property::kAuthorizationMode).value_or(configuration.authorizationMode);
    configuration.occupancyUpperLimitEnforced = host.Boolean(Property::kOccupancyUpperLimitEnforced).value_or(false);
    configuration.occupancyLowerLimitEnforced = host.Boolean(Property::kOccupancyLowerLimitEnforced).value_or(false);
    configuration.occupancyCountAdjust = host.Boolean(Property::kOccupancyCountAdjust).value_or(false);
    configuration.musterPoint = host.Boolean(Property::kMusterPoint).value_or(false);
    auto* point = new (std::nothrow) BACnetStackAccessPoint(std::move(configuration));
    if (point == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, point)) {
        BACNET_LOG_ERROR("no state for access point %u", BACnetDBDevice::InstanceOf(objectIdentifier));
        return;
    }
    // The first CatchUp measures from this mark, so the point's timers are not charged for time
    // before it existed.
    point->SetAdvancedUntil(device.GetLoopClockMilliseconds());
}

// Gives the time for writes, which come outside a loop pass; Step uses the time of its pass
// instead. With no callback table or no system time callback the result is a default-constructed
// date and time, and the write still goes ahead.
BACnetDateTime BACnetAccessPointObjects::Now(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr || callbacks->CallbackGetSystemTime == nullptr) {
        return BACnetDateTime();
    }
    return BACnetDateTime(static_cast<std::time_t>(callbacks->CallbackGetSystemTime()), device.GetUtcOffset(callbacks));
}

// The result is true for an appended value, false for a recorded error and empty when the common
// path must answer.
std::optional<bool> BACnetAccessPointObjects::ReadProperty(BACnetDBDevice& device,
                                                           const BACnetPropertyRead& read) const {
    const BACnetStackAccessPoint* point = Get(device, BACnetDBDevice::InstanceOf(read.objectIdentifier));
    // Out_Of_Service is not answered from the state, which hears of it only at the looks made by
    // Step and can be up to a second behind the host.
    if (point == nullptr || read.property == Property::kOutOfService) {
        return std::nullopt;
    }
    bool outOfService = false;
    // Only Authentication_Status depends on Out_Of_Service, so other reads are spared the extra
    // lookup. It is fetched fresh for the same reason the property itself is not taken from the
    // state.
    if (read.property == Property::kAuthenticationStatus &&
        !device.PropertyAccess().GetPropertyBool(read.callbacks, &device, read.objectIdentifier,
                                                 Property::kOutOfService, &outOfService)) {
        // The failed call may have touched the variable, so it is put back: a point whose
        // Out_Of_Service cannot be read counts as in service.
        outOfService = false;
    }
    if (point->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value, outOfService)) {
        return true;
    }
    // A false from GetProperty without an error means that the state does not hold the property.
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetAccessPointObjects::WriteProperty(BACnetDBDevice& device,
                                                            const BACnetPropertyWrite& write) const {
    BACnetStackAccessPoint* point = Get(device, BACnetDBDevice::InstanceOf(write.objectIdentifier));
    if (point == nullptr || (write.property != Property::kActiveAuthenticationPolicy &&
                             write.property != Property::kLockout && write.property != Property::kThreatLevel)) {
        return std::nullopt;
    }
    // One time serves both the catch-up and the write, so everything this call makes carries the
    // same time.
    const BACnetDateTime now = Now(device, write.callbacks);
    // The point is caught up to now before the write: a lockout it starts
    // counts from here.
    CatchUp(device, write.objectIdentifier, *point, now);
    // This is read after CatchUp, because a lockout that ran out in the meantime was already
    // reported by Run. The comparison below then sees only what this write changed.
    const bool lockoutBefore = point->GetLockout();
    if (!point->SetProperty(write.property, write.value, now, write.error)) {
        return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    // The write stands without a stack interface; only the reports are left out.
    if (device.GetStackInterface() != nullptr) {
        device.ReportValueChange(write.objectIdentifier, write.property);
        // Writing Lockout makes an access event only when the value changes. Writing true to a
        // point already locked out reports Lockout alone, with no event handed over.
        if (write.property == Property::kLockout && point->GetLockout() != lockoutBefore) {
            HandOverAccessEvent(device, write.objectIdentifier, *point);
            // Failed_Attempts is in this list because, unlike in Run, its value is not compared
            // before and after the change.
            for (const std::uint32_t property : {Property::kAccessEvent, Property::kAccessEventTag,
                                                 Property::kAccessEventTime, Property::kFailedAttempts}) {
                device.ReportValueChange(write.objectIdentifier, property);
            }
        }
    }
    // A lockout just begun may have a timer that ends before the look already scheduled, so the
    // due time is worked out again.
    Arm(device, write.objectIdentifier, *point);
    return true;
}

// The algorithm is given only the object and the current tag, so the point must already hold the
// new event when this is called.
void BACnetAccessPointObjects::HandOverAccessEvent(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                   const BACnetStackAccessPoint& point) {
    // Only a point with intrinsic reporting has an algorithm to take it.
    if (const auto* inputs =
            dynamic_cast<const BACnetEventAlgorithmInputs*>(device.GetAlarmAndEventObject(objectIdentifier))) {
        inputs->TakeAccessEvent(objectIdentifier, point.GetAccessEventTag());
    }
}

// Shared by Run, for a lockout that changed with time, and by Step, for a change of
// Out_Of_Service. The state must have recorded the event beforehand, since this only passes it on
// and reports the properties that describe it.
void BACnetAccessPointObjects::ReportAccessEvent(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                 const BACnetStackAccessPoint& point, bool lockoutChanged) {
    HandOverAccessEvent(device, objectIdentifier, point);
    if (lockoutChanged) {
        device.ReportValueChange(objectIdentifier, Property::kLockout);
    }
    for (const std::uint32_t property : {Property::kAccessEvent, Property::kAccessEventTag, Property::kAccessEventTime,
                                         Property::kAccessEventCredential}) {
        device.ReportValueChange(objectIdentifier, property);
    }
}

// The return value is false only for a null point; true does not mean that anything changed. The
// caller gives the elapsed time and must move the point's time mark itself, as CatchUp does.
bool BACnetAccessPointObjects::Run(BACnetDBDevice& device, std::uint32_t instance, BACnetStackAccessPoint* accessPoint,
                                   std::uint64_t elapsedMilliseconds, const BACnetDateTime& now) {
    if (accessPoint == nullptr) {
        BACNET_LOG_ERROR("RunAccessPoint: accessPoint is NULL");
        return false;
    }
    // Both values are kept from before the advance, since AdvanceTime itself is not asked what it
    // changed.
    const bool lockoutBefore = accessPoint->GetLockout();
    const std::uint32_t failedAttemptsBefore = accessPoint->GetFailedAttempts();
    accessPoint->AdvanceTime(elapsedMilliseconds, now);
    // The timers run even without a stack interface; the changes are then made without being
    // reported.
    if (device.GetStackInterface() != nullptr) {
        const std::uint32_t objectIdentifier =
            BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAccessPoint, instance);
        if (accessPoint->GetLockout() != lockoutBefore) {
            ReportAccessEvent(device, objectIdentifier, *accessPoint, true);
        }
        // Failed_Attempts is checked apart from Lockout. A change in the count alone is reported
        // as a value change, with no access event.
        if (accessPoint->GetFailedAttempts() != failedAttemptsBefore) {
            device.ReportValueChange(objectIdentifier, Property::kFailedAttempts);
        }
    }
    return true;
}

// Brings the point up to the loop clock, so that what follows starts from a current state. A
// second call at the same clock value advances it by 0.
void BACnetAccessPointObjects::CatchUp(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                       BACnetStackAccessPoint& point, const BACnetDateTime& now) {
    const std::uint64_t clock = device.GetLoopClockMilliseconds();
    // Taking the smaller value keeps the subtraction from wrapping. A clock of 8000 and a mark of
    // 7250 give 750; a mark of 8100 gives 8000 minus 8000, which is 0.
    Run(device, BACnetDBDevice::InstanceOf(objectIdentifier), &point, clock - std::min(clock, point.GetAdvancedUntil()),
        now);
    point.SetAdvancedUntil(clock);
}

// A timer ending in 250 ms gives 250; one ending in 4000 ms, or none, gives 1000. Unlike a door, a
// point always stays due, because nothing else here would notice the host changing Out_Of_Service.
void BACnetAccessPointObjects::Arm(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                   const BACnetStackAccessPoint& point) {
    const std::uint64_t due = point.IsTimerRunning() ? std::min(point.GetNextTimerEnd(), kOutOfServiceLookMilliseconds)
                                                     : kOutOfServiceLookMilliseconds;
    device.SetObjectStateDueAfter(objectIdentifier, due);
}

void BACnetAccessPointObjects::Step(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                    BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass) const {
    auto* point = dynamic_cast<BACnetStackAccessPoint*>(state);
    if (point == nullptr) {
        return;
    }
    const BACnetDateTime now(static_cast<std::time_t>(pass.currentTime), device.GetUtcOffset(pass.callbacks));
    // Timers are settled before Out_Of_Service is looked at, so a lockout that ended is handed
    // over as its own event before a later one can replace it in the state.
    CatchUp(device, objectIdentifier, *point, now);
    const BACnetStackCallbackTable* callbacks = pass.callbacks;
    // Without this callback only the check of Out_Of_Service is skipped; the timers have already
    // run and the point is still armed below.
    if (callbacks != nullptr && callbacks->CallbackGetPropertyBool != nullptr) {
        bool outOfService = false;
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // The order of the conditions matters: SetOutOfService is reached only with an answer the
        // host gave without an error code, and it comes before the interface test so that the
        // state follows the host even when nothing can be reported. Its result limits the event to
        // an actual change, not one for each look.
        if (callbacks->CallbackGetPropertyBool(device.GetDeviceInstance(), BACnetObjectType::kAccessPoint,
                                               BACnetDBDevice::InstanceOf(objectIdentifier), Property::kOutOfService,
                                               &outOfService, false, 0, &errorCode) &&
            errorCode == BACnetErrorCode::kSuccess && point->SetOutOfService(outOfService, now) &&
            device.GetStackInterface() != nullptr) {
            // Lockout is passed as unchanged, since any change to it in this pass was reported by
            // CatchUp.
            ReportAccessEvent(device, objectIdentifier, *point, false);
        }
    }
    // This runs whatever the host answered, because each pass has to schedule the next look.
    Arm(device, objectIdentifier, *point);
}

}  // namespace ZyrBACnetStack
