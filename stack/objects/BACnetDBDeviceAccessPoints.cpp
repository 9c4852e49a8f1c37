// BACnetDBDevice: the Access Point objects. Each has its state from the
// moment it is added, configured with what the host's get callbacks give;
// the device answers the properties the state holds, takes the writes of
// Active_Authentication_Policy, Lockout and Threat_Level, and runs the
// point in the loop, handing each access event it makes to the point's
// access-event algorithm and reporting the properties that changed.
//
// A point is due in the loop when one of its timers ends, and every second
// besides: its Out_Of_Service is read from the host at those looks, so a
// change made by the host makes its access event within a second.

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

// The cast gives null for a missing state or one of another class. The pointer is modifiable
// although the method is const, and the write path relies on that.
BACnetStackAccessPoint* BACnetDBDevice::GetAccessPoint(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackAccessPoint*>(
        GetObjectState(MakeObjectIdentifier(BACnetObjectType::kAccessPoint, instance)));
}

// Numbers and the authorization mode fall back to the defaults in Configuration when the host
// gives none.
void BACnetDBDevice::CreateAccessPointState(std::uint32_t objectIdentifier) {
    const HostConfiguration host(stackInterface_ != nullptr ? stackInterface_->GetCallbacks() : nullptr,
                                 deviceInstance_, objectIdentifier);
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
    // These flags fall back to a plain false, not to the field's own default, so changing a
    // default in Configuration has no effect on them here.
    configuration.occupancyUpperLimitEnforced = host.Boolean(Property::kOccupancyUpperLimitEnforced).value_or(false);
    configuration.occupancyLowerLimitEnforced = host.Boolean(Property::kOccupancyLowerLimitEnforced).value_or(false);
    configuration.occupancyCountAdjust = host.Boolean(Property::kOccupancyCountAdjust).value_or(false);
    configuration.musterPoint = host.Boolean(Property::kMusterPoint).value_or(false);
    // A null from the nothrow allocation is caught before the point is set as state. Both failures
    // leave by the same logged exit, and the point is not touched after it.
    auto* point = new (std::nothrow) BACnetStackAccessPoint(std::move(configuration));
    if (point == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, point)) {
        BACNET_LOG_ERROR("no state for access point %u", InstanceOf(objectIdentifier));
        return;
    }
    // Lockout and failed-attempt timing is charged from this mark, so the time the loop ran before
    // the point was added does not count.
    point->SetAdvancedUntil(GetLoopClockMilliseconds());
}

// Gives the write path its local time; the loop uses the time of its pass instead. Without a
// system time callback the result is a default-constructed date and time, so callers need no check
// of their own.
BACnetDateTime BACnetDBDevice::AccessPointNow(BACnetStackCallbackTable* callbacks) {
    if (callbacks == nullptr || callbacks->CallbackGetSystemTime == nullptr) {
        return BACnetDateTime();
    }
    return BACnetDateTime(static_cast<std::time_t>(callbacks->CallbackGetSystemTime()), GetUtcOffset(callbacks));
}

// True means answered, false means errorContainer holds the refusal, and nullopt leaves the
// property to the caller. Out_Of_Service is left to the caller even when the point exists, because
// the host holds it and the point learns of a change only when the loop looks.
std::optional<bool> BACnetDBDevice::GetAccessPointValue(std::uint32_t objectIdentifier,
                                                        std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                        std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetAbstractSyntaxType* value) {
    const BACnetStackAccessPoint* point = GetAccessPoint(InstanceOf(objectIdentifier));
    if (point == nullptr || propertyIdentifier == Property::kOutOfService) {
        return std::nullopt;
    }
    // Authentication_Status is the one answer for which Out_Of_Service is read first; for other
    // properties the false passed along is a filler.
    bool outOfService = false;
    if (propertyIdentifier == Property::kAuthenticationStatus &&
        !PropertyAccess().GetPropertyBool(callbacks, this, objectIdentifier, Property::kOutOfService, &outOfService)) {
        // A failed read counts as in service. The assignment is repeated because the failed call
        // was given the variable's address and may have written to it.
        outOfService = false;
    }
    if (point->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value, outOfService)) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// The order is catch up, sample the lockout, write, report, arm. A refused write returns before
// the reports for the write, but changes made by catching up have already been reported.
std::optional<bool> BACnetDBDevice::SetAccessPointValue(std::uint32_t objectIdentifier,
                                                        std::uint32_t propertyIdentifier,
                                                        const BACnetAbstractSyntaxType* value,
                                                        BACnetStackCallbackTable* callbacks,
                                                        BACnetStackErrorContainer* errorContainer) {
    BACnetStackAccessPoint* point = GetAccessPoint(InstanceOf(objectIdentifier));
    if (point == nullptr ||
        (propertyIdentifier != Property::kActiveAuthenticationPolicy && propertyIdentifier != Property::kLockout &&
         propertyIdentifier != Property::kThreatLevel)) {
        return std::nullopt;
    }
    const BACnetDateTime now = AccessPointNow(callbacks);
    // The point is caught up to now before the write: a lockout it starts
    // counts from here.
    CatchUpAccessPoint(objectIdentifier, *point, now);
    // Sampled after catching up, which may itself end a lockout and report it. If an expired
    // lockout is cleared there and TRUE is then written, false to true is seen as a change;
    // sampled earlier, true to true would hide the new event.
    const bool lockoutBefore = point->GetLockout();
    if (!point->SetProperty(propertyIdentifier, value, now, errorContainer)) {
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    if (stackInterface_ != nullptr) {
        ReportValueChange(objectIdentifier, propertyIdentifier);
        // An access event is handed over only when the lockout really changed. Writing TRUE to a
        // point already locked out reports Lockout above but makes no event here.
        if (propertyIdentifier == Property::kLockout && point->GetLockout() != lockoutBefore) {
            HandOverAccessEvent(objectIdentifier, *point);
            // Lockout is left out of this list because it was reported as the written property
            // just above.
            for (const std::uint32_t property : {Property::kAccessEvent, Property::kAccessEventTag,
                                                 Property::kAccessEventTime, Property::kFailedAttempts}) {
                ReportValueChange(objectIdentifier, property);
            }
        }
    }
    // The write may have started a timer that ends before the look already planned, so the due
    // time is worked out again from the new state.
    ArmAccessPoint(objectIdentifier, *point);
    return true;
}

// Passes on the tag of the point's latest event, so it has to be called after the point has made
// the event and before it makes another. Otherwise the algorithm gets an old tag or misses one.
void BACnetDBDevice::HandOverAccessEvent(std::uint32_t objectIdentifier, const BACnetStackAccessPoint& point) {
    // Only a point with intrinsic reporting has an algorithm to take it.
    if (const auto* inputs =
            dynamic_cast<const BACnetEventAlgorithmInputs*>(GetAlarmAndEventObject(objectIdentifier))) {
        inputs->TakeAccessEvent(objectIdentifier, point.GetAccessEventTag());
    }
}

// Meant for the moment just after the point has made an event, as it reads the event from the
// point's current state. The algorithm gets the event before the property changes are reported.
// lockoutChanged adds Lockout to the reports when the event came from a lockout starting or
// ending.
void BACnetDBDevice::ReportAccessEvent(std::uint32_t objectIdentifier, const BACnetStackAccessPoint& point,
                                       bool lockoutChanged) {
    HandOverAccessEvent(objectIdentifier, point);
    if (lockoutChanged) {
        ReportValueChange(objectIdentifier, Property::kLockout);
    }
    for (const std::uint32_t property : {Property::kAccessEvent, Property::kAccessEventTag, Property::kAccessEventTime,
                                         Property::kAccessEventCredential}) {
        ReportValueChange(objectIdentifier, property);
    }
}

// Advances the point's timers and finds the changes by comparing values from before and after, so
// only the net result of the elapsed time is reported. False means a null point and nothing else.
bool BACnetDBDevice::RunAccessPoint(std::uint32_t instance, BACnetStackAccessPoint* accessPoint,
                                    std::uint64_t elapsedMilliseconds, const BACnetDateTime& now) {
    if (accessPoint == nullptr) {
        BACNET_LOG_ERROR("RunAccessPoint: accessPoint is NULL");
        return false;
    }
    const bool lockoutBefore = accessPoint->GetLockout();
    const std::uint32_t failedAttemptsBefore = accessPoint->GetFailedAttempts();
    // This stays outside the test of stackInterface_, so the timers run on even when there is
    // nobody to report to.
    accessPoint->AdvanceTime(elapsedMilliseconds, now);
    if (stackInterface_ != nullptr) {
        const std::uint32_t objectIdentifier = MakeObjectIdentifier(BACnetObjectType::kAccessPoint, instance);
        if (accessPoint->GetLockout() != lockoutBefore) {
            ReportAccessEvent(objectIdentifier, *accessPoint, true);
        }
        // Tested apart from the lockout, because the count can change while the lockout stays as
        // it was, and that makes no access event.
        if (accessPoint->GetFailedAttempts() != failedAttemptsBefore) {
            ReportValueChange(objectIdentifier, Property::kFailedAttempts);
        }
    }
    return true;
}

// Both the loop and the writes come through here, so time that a write has already charged is not
// charged again by the next pass.
void BACnetDBDevice::CatchUpAccessPoint(std::uint32_t objectIdentifier, BACnetStackAccessPoint& point,
                                        const BACnetDateTime& now) {
    const std::uint64_t clock = GetLoopClockMilliseconds();
    // Taking the smaller of clock and mark keeps the unsigned subtraction from wrapping: clock
    // 7000 and mark 6400 give 600 ms, while a mark of 7200 gives 0.
    RunAccessPoint(InstanceOf(objectIdentifier), &point, clock - std::min(clock, point.GetAdvancedUntil()), now);
    // The mark gets the clock value used above, not a fresh reading, so time spent while the point
    // ran is counted at the next catch-up.
    point.SetAdvancedUntil(clock);
}

// A point is armed even with no timer running, since Out_Of_Service has to be polled. A timer
// ending in 250 ms gives 250, one ending in 5000 ms gives 1000, and no timer gives 1000.
void BACnetDBDevice::ArmAccessPoint(std::uint32_t objectIdentifier, const BACnetStackAccessPoint& point) {
    const std::uint64_t due = point.IsTimerRunning() ? std::min(point.GetNextTimerEnd(), kOutOfServiceLookMilliseconds)
                                                     : kOutOfServiceLookMilliseconds;
    SetObjectStateDueAfter(objectIdentifier, due);
}

// Timers are run before Out_Of_Service is looked at, so an event from an elapsed timer is handed
// over before one from the host's change. Arming comes last, when both have had their effect.
void BACnetDBDevice::StepAccessPoint(std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                                     const LoopPass& pass) {
    auto* point = dynamic_cast<BACnetStackAccessPoint*>(state);
    if (point == nullptr) {
        return;
    }
    const BACnetDateTime now(static_cast<std::time_t>(pass.currentTime), GetUtcOffset(pass.callbacks));
    CatchUpAccessPoint(objectIdentifier, *point, now);
    const BACnetStackCallbackTable* callbacks = pass.callbacks;
    if (callbacks != nullptr && callbacks->CallbackGetPropertyBool != nullptr) {
        bool outOfService = false;
        // Starts as success, so a callback that returns true without touching the code counts as a
        // good read, while one that returns true but sets an error does not.
        std::uint32_t errorCode = BACnetErrorCode::kSuccess;
        // The short circuit matters: SetOutOfService changes the point, so it must run only after
        // a good read. A failed read leaves the point with its last known value and makes no
        // event.
        if (callbacks->CallbackGetPropertyBool(deviceInstance_, BACnetObjectType::kAccessPoint,
                                               InstanceOf(objectIdentifier), Property::kOutOfService, &outOfService,
                                               false, 0, &errorCode) &&
            errorCode == BACnetErrorCode::kSuccess && point->SetOutOfService(outOfService, now) &&
            stackInterface_ != nullptr) {
            // The lockout flag is false because this event comes from Out_Of_Service; a lockout
            // change in this pass was already reported while catching up.
            ReportAccessEvent(objectIdentifier, *point, false);
        }
    }
    // Reached even when there is no callback or the read fails, so the point stays in the loop and
    // is looked at again within a second.
    ArmAccessPoint(objectIdentifier, *point);
}

}  // namespace ZyrBACnetStack
