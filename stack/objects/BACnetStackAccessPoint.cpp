/*
 * Answers reads and writes of an access point's properties, records its latest access event and
 * runs its two countdowns. GetProperty only reads state; SetProperty checks a written value before
 * storing it and passes a Lockout write on to SetLockout. Lockout changes and out-of-service
 * changes end in GenerateOwnEvent, which goes through GenerateAccessEvent, so each event
 * overwrites the one before. AdvanceTime takes elapsed milliseconds off the timers that SetLockout
 * and RecordFailedAttempt start, and an expired lockout takes the same ClearLockout path as a
 * written one. GetNextTimerEnd gives the time left until the next expiry.
 */
#include "stack/objects/BACnetStackAccessPoint.h"

#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Both zones and the credential start as this reference, and GenerateOwnEvent builds its
// credential with it. Only the object type differs between the uses.
BACnetDeviceObjectReference UnknownReference(std::uint16_t objectType) {
    return BACnetDeviceObjectReference(false, 0, objectType, BACnetStackAccessPoint::kUnknownCredentialInstance);
}

}  // namespace

BACnetStackAccessPoint::BACnetStackAccessPoint() : BACnetStackAccessPoint(Configuration{}) {}

// Takes the configuration by value, so the two lists can be moved out of it while the plain fields
// are still read afterwards. Members missing from this list, such as the counters, the timers and
// the active policy index, start from the defaults at their declarations.
BACnetStackAccessPoint::BACnetStackAccessPoint(Configuration configuration)
    : lockoutRelinquishTime_(configuration.lockoutRelinquishTime),
      maxFailedAttempts_(configuration.maxFailedAttempts),
      failedAttemptsTime_(configuration.failedAttemptsTime),
      authenticationPolicies_(std::move(configuration.authenticationPolicies)),
      accessDoors_(std::move(configuration.accessDoors)),
      priorityForWriting_(configuration.priorityForWriting),
      authorizationMode_(configuration.authorizationMode),
      occupancyUpperLimitEnforced_(configuration.occupancyUpperLimitEnforced),
      occupancyLowerLimitEnforced_(configuration.occupancyLowerLimitEnforced),
      occupancyCountAdjust_(configuration.occupancyCountAdjust),
      zoneTo_(UnknownReference(BACnetObjectType::kAccessZone)),
      zoneFrom_(UnknownReference(BACnetObjectType::kAccessZone)),
      musterPoint_(configuration.musterPoint),
      accessEvent_(BACnetAccessEvent::kNone),
      accessEventTime_(BACnetDateTime::Unspecified()),
      accessEventCredential_(UnknownReference(BACnetObjectType::kAccessCredential)) {}

bool BACnetStackAccessPoint::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                         BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
                                         bool outOfService) const {
    // Nothing goes into errorContainer on this path; the caller sees only false, as for a property
    // the point does not hold.
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, errorContainer, site);
    };
    const auto unsignedValue = [&](std::uint32_t number) {
        return append(new (std::nothrow) BACnetPrimitiveUINT(number));
    };
    const auto booleanValue = [&](bool flag) { return append(new (std::nothrow) BACnetPrimitiveBOOL(flag)); };
    switch (propertyIdentifier) {
        case Property::kPriorityForWriting:
            return unsignedValue(priorityForWriting_);
        case Property::kAccessDoors:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetDeviceObjectReference>(accessDoors_), errorContainer,
                value);
        case Property::kAccessEvent:
            return append(new (std::nothrow) BACnetAccessEvent(accessEvent_));
        case Property::kAccessEventCredential:
            return append(accessEventCredential_.Clone());
        case Property::kAccessEventTime:
            // The stored date and time are wrapped in a BACnetTimeStamp, since that is the type
            // the property is answered with, not a BACnetDateTime.
            return append(new (std::nothrow) BACnetTimeStamp(accessEventTime_.GetDate(), accessEventTime_.GetTime()));
        case Property::kActiveAuthenticationPolicy:
            return unsignedValue(activeAuthenticationPolicy_);
        case Property::kAuthenticationPolicyList:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetAuthenticationPolicy>(authenticationPolicies_),
                errorContainer, value);
        // Worked out from the caller's flag on each read and not from lastOutOfService_, so the
        // answer doesn't depend on SetOutOfService having been called.
        case Property::kAuthenticationStatus:
            return append(new (std::nothrow) BACnetAuthenticationStatus(
                outOfService ? BACnetAuthenticationStatus::kDisabled : BACnetAuthenticationStatus::kReady));
        case Property::kAuthorizationMode:
            return append(new (std::nothrow) BACnetAuthorizationMode(authorizationMode_));
        case Property::kFailedAttempts:
            return unsignedValue(failedAttempts_);
        case Property::kFailedAttemptsTime:
            return unsignedValue(failedAttemptsTime_);
        case Property::kLockout:
            return booleanValue(lockout_);
        case Property::kLockoutRelinquishTime:
            return unsignedValue(lockoutRelinquishTime_);
        case Property::kMaxFailedAttempts:
            return unsignedValue(maxFailedAttempts_);
        case Property::kMusterPoint:
            return booleanValue(musterPoint_);
        // Taken from the list itself, so the count can't drift from the policies returned for the
        // list property.
        case Property::kNumberOfAuthenticationPolicies:
            return unsignedValue(static_cast<std::uint32_t>(authenticationPolicies_.size()));
        case Property::kOccupancyCountAdjust:
            return booleanValue(occupancyCountAdjust_);
        case Property::kOccupancyLowerLimitEnforced:
            return booleanValue(occupancyLowerLimitEnforced_);
        case Property::kOccupancyUpperLimitEnforced:
            return booleanValue(occupancyUpperLimitEnforced_);
        case Property::kThreatLevel:
            return unsignedValue(threatLevel_);
        case Property::kZoneFrom:
            return append(zoneFrom_.Clone());
        case Property::kZoneTo:
            return append(zoneTo_.Clone());
        case Property::kAccessEventTag:
            return unsignedValue(accessEventTag_);
        default:
            return false;
    }
}

// Each case decodes, checks and only then stores, so a refused write leaves the point as it was.
// `now` matters only for Lockout, where it becomes the time of the resulting access event.
bool BACnetStackAccessPoint::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                         const BACnetDateTime& now, BACnetStackErrorContainer* errorContainer) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    const auto refuse = [&](const char* what) {
        BACNET_LOG_ERROR("not a valid value for %s", what);
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
    };
    // Handed to the decoding call as working space. It is declared outside the lambda because the
    // returned pointer may refer to an object held in it, and the cases below still read through
    // that pointer.
    BACnetAbstractSyntaxType scratch;
    const auto written = [&](std::uint8_t datatype) {
        return value->GetOrDecodePrimitiveByDatatype(datatype, &scratch);
    };
    switch (propertyIdentifier) {
        case Property::kActiveAuthenticationPolicy: {
            // The cast relies on the datatype asked for here matching the class cast to; change
            // the two together.
            const auto* policy =
                static_cast<const BACnetPrimitiveUINT*>(written(BACnetStackDatatype::kUnsignedInteger));
            if (policy == nullptr) {
                return refuse("activeAuthenticationPolicy");
            }
            const std::uint32_t index = policy->GetValue();
            // The index is checked against the current list: with three policies 0 to 2 pass and 3
            // is refused, and with an empty list every value is refused.
            if (index >= authenticationPolicies_.size()) {
                BACNET_LOG_ERROR_IN("SetProperty",
                                    "access point activeAuthenticationPolicy=[%u] is out of range (list size=[%u])",
                                    index, static_cast<unsigned>(authenticationPolicies_.size()));
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            activeAuthenticationPolicy_ = index;
            return true;
        }
        case Property::kLockout: {
            const auto* lockout = static_cast<const BACnetPrimitiveBOOL*>(written(BACnetStackDatatype::kBoolean));
            if (lockout == nullptr) {
                return refuse("lockout");
            }
            // Writing the value Lockout already has succeeds too, but makes no event and doesn't
            // restart the relinquish timer.
            return SetLockout(lockout->GetValue(), now);
        }
        case Property::kThreatLevel: {
            const auto* level = static_cast<const BACnetPrimitiveUINT*>(written(BACnetStackDatatype::kUnsignedInteger));
            if (level == nullptr) {
                return refuse("threatLevel");
            }
            // The limit itself is accepted: 100 is stored, 101 is refused and the old level stays.
            if (level->GetValue() > kMaxThreatLevel) {
                BACNET_LOG_ERROR_IN("SetProperty", "access point threatLevel=[%u] must be 0..100", level->GetValue());
                return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
            }
            threatLevel_ = level->GetValue();
            return true;
        }
        default:
            return false;
    }
}

// All four fields are replaced together, so they describe the same event. The tag is stored as
// given, without comparing it with the previous one.
void BACnetStackAccessPoint::GenerateAccessEvent(std::uint32_t accessEvent, const BACnetDateTime& now,
                                                 const BACnetDeviceObjectReference& credential, std::uint32_t tag) {
    accessEvent_ = accessEvent;
    accessEventTime_ = now.IsValid() ? now : BACnetDateTime::Unspecified();
    accessEventCredential_ = credential;
    accessEventTag_ = tag;
}

void BACnetStackAccessPoint::GenerateOwnEvent(std::uint32_t accessEvent, const BACnetDateTime& now) {
    // Counts on from whatever tag was stored last, including one given to GenerateAccessEvent:
    // after an event with tag 41 the point's own next event has 42. Being unsigned, the tag wraps
    // from 4294967295 to 0.
    GenerateAccessEvent(accessEvent, now, UnknownReference(BACnetObjectType::kAccessCredential), accessEventTag_ + 1U);
}

bool BACnetStackAccessPoint::SetLockout(bool lockout, const BACnetDateTime& now) {
    const bool previous = lockout_;
    if (lockout && !previous) {
        lockout_ = true;
        // With a relinquish time of 0 no timer starts, and the lockout lasts until SetLockout
        // clears it.
        if (lockoutRelinquishTime_ != 0) {
            lockoutTimerRunning_ = true;
            // Widened to 64 bits before multiplying, since a 32-bit product would overflow above
            // 4294967 seconds. A time of 30 gives 30000 milliseconds.
            lockoutRemaining_ = std::uint64_t{lockoutRelinquishTime_} * kMillisecondsPerSecond;
        }
        GenerateOwnEvent(BACnetAccessEvent::kLockoutOther, now);
    } else if (!lockout && previous) {
        ClearLockout(now);
    }
    return true;
}

// Shared by SetLockout and the timer expiry in AdvanceTime. The failed-attempts timer stops along
// with the count, so a window opened before the lockout can't later reset attempts made after it.
void BACnetStackAccessPoint::ClearLockout(const BACnetDateTime& now) {
    lockout_ = false;
    lockoutTimerRunning_ = false;
    failedAttempts_ = 0;
    failedAttemptsTimerRunning_ = false;
    GenerateOwnEvent(BACnetAccessEvent::kLockoutRelinquished, now);
}

bool BACnetStackAccessPoint::SetOutOfService(bool outOfService, const BACnetDateTime& now) {
    // The first report has no earlier state to compare with, so it makes no event even when it is
    // true. Reports of true, true, false answer false, false, true.
    if (!outOfServiceSeen_) {
        outOfServiceSeen_ = true;
        lastOutOfService_ = outOfService;
        return false;
    }
    if (outOfService == lastOutOfService_) {
        return false;
    }
    lastOutOfService_ = outOfService;
    GenerateOwnEvent(outOfService ? BACnetAccessEvent::kOutOfService : BACnetAccessEvent::kOutOfServiceRelinquished,
                     now);
    return true;
}

void BACnetStackAccessPoint::RecordFailedAttempt() {
    // Stops at the largest value, because wrapping to 0 would look like no failed attempts at all.
    if (failedAttempts_ != std::numeric_limits<std::uint32_t>::max()) {
        ++failedAttempts_;
    }
    // Each attempt restarts the full window. With a time of 60, attempts at 0 and 50 seconds keep
    // the count until 110 seconds.
    failedAttemptsTimerRunning_ = failedAttemptsTime_ != 0;
    failedAttemptsRemaining_ = std::uint64_t{failedAttemptsTime_} * kMillisecondsPerSecond;
}

// The lockout timer runs first. If it expires, ClearLockout also stops the failed-attempts timer,
// so the second block is skipped in that call. The event carries `now`, the time of this call,
// even when the timer would have ended earlier within the elapsed span.
void BACnetStackAccessPoint::AdvanceTime(std::uint64_t elapsedMilliseconds, const BACnetDateTime& now) {
    if (lockoutTimerRunning_) {
        // The strict comparison keeps the unsigned subtraction from wrapping and leaves a running
        // timer above 0. With 500 left, 499 leaves 1 and 500 ends it.
        if (elapsedMilliseconds < lockoutRemaining_) {
            lockoutRemaining_ -= elapsedMilliseconds;
        } else {
            lockoutTimerRunning_ = false;
            if (lockout_) {
                ClearLockout(now);
            }
        }
    }
    if (failedAttemptsTimerRunning_) {
        if (elapsedMilliseconds < failedAttemptsRemaining_) {
            failedAttemptsRemaining_ -= elapsedMilliseconds;
        } else {
            // Unlike the lockout expiry, this reset makes no access event.
            failedAttemptsTimerRunning_ = false;
            failedAttempts_ = 0;
        }
    }
}

std::uint64_t BACnetStackAccessPoint::GetNextTimerEnd() const {
    // With 30000 and 12000 left the answer is 12000. A running timer has more than 0 left, so 0
    // means that none runs.
    if (lockoutTimerRunning_ && failedAttemptsTimerRunning_) {
        return lockoutRemaining_ < failedAttemptsRemaining_ ? lockoutRemaining_ : failedAttemptsRemaining_;
    }
    return lockoutTimerRunning_ ? lockoutRemaining_ : failedAttemptsTimerRunning_ ? failedAttemptsRemaining_ : 0;
}

}  // namespace ZyrBACnetStack
