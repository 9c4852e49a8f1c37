#include "stack/objects/BACnetStackTimer.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <ctime>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using Transition = BACnetTimerTransition;

constexpr std::uint8_t kUnspecified = BACnetPrimitiveDATE::kUnspecified;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;
constexpr std::uint32_t kMillisecondsPerHundredth = 10;
constexpr std::uint32_t kHundredthsPerSecond = 100;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::uint32_t kMinutesPerHour = 60;
constexpr std::uint32_t kHoursPerDay = 24;
constexpr std::uint8_t kHighestPriority = 1;
constexpr std::uint8_t kLowestPriority = 16;

// A date and time with every field unspecified: Update_Time before the first
// transition, Expiration_Time of an idle timer.
BACnetDateTime UnspecifiedDateTime() {
    return BACnetDateTime(BACnetPrimitiveDATE(kUnspecified, kUnspecified, kUnspecified, kUnspecified),
                          BACnetPrimitiveTIME(kUnspecified, kUnspecified, kUnspecified, kUnspecified));
}

template <typename Primitive>
const Primitive* WrittenValue(const BACnetAbstractSyntaxType& value, std::uint8_t datatype) {
    return dynamic_cast<const Primitive*>(value.GetObjectByDatatype(datatype, 0));
}

}  // namespace

BACnetStackTimer::BACnetStackTimer() {
    Reset();
}

BACnetStackTimer::~BACnetStackTimer() {
    Reset();
}

void BACnetStackTimer::Reset() {
    timerState_ = BACnetTimerState::kIdle;
    presentValue_ = 0;
    initialTimeout_ = 0;
    defaultTimeout_ = 0;
    minPresValue_ = 0;
    maxPresValue_ = 0xFFFFFFFF;
    resolution_ = 1;
    lastStateChange_ = Transition::kNone;
    updateTime_ = UnspecifiedDateTime();
    expirationTime_ = UnspecifiedDateTime();
    for (std::size_t transition = 0; transition < stateChangeValues_.size(); ++transition) {
        stateChangeValues_[transition].Reset();
        if (!stateChangeValues_[transition].SetNoValue()) {
            BACNET_LOG_ERROR("failed to initialise State_Change_Values element %u to no-value",
                             static_cast<unsigned>(transition));
        }
    }
    targets_.clear();
    priorityForWriting_ = 1;
    countedUntil_ = 0;
}

bool BACnetStackTimer::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
                                   const BACnetDateTime* now) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    BACnetStackErrorContainer& error = *errorContainer;
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, error, site);
    };
    const auto appendUnsigned = [&](std::uint32_t number) {
        return append(new (std::nothrow) BACnetPrimitiveUINT(number));
    };
    const auto appendEnumerated = [&](std::uint32_t number) {
        return append(new (std::nothrow) BACnetPrimitiveENUM(number));
    };
    switch (propertyIdentifier) {
        case Property::kListOfObjectPropertyReferences:
            value->SetValid(true);
            for (const Target& target : targets_) {
                const bool remote = target.deviceInstance != BACnetStackConstants::kNoInstance;
                if (!append(new (std::nothrow) BACnetDeviceObjectPropertyReference(
                        target.objectType, target.objectInstance, target.propertyIdentifier, target.useArrayIndex,
                        target.arrayIndex, remote, target.deviceInstance))) {
                    return false;
                }
            }
            return true;
        case Property::kMaxPresValue:
            return appendUnsigned(maxPresValue_);
        case Property::kMinPresValue:
            return appendUnsigned(minPresValue_);
        case Property::kPresentValue:
            return appendUnsigned(presentValue_);
        case Property::kPriorityForWriting:
            return appendUnsigned(priorityForWriting_);
        case Property::kResolution:
            return appendUnsigned(resolution_);
        case Property::kDefaultTimeout:
            return appendUnsigned(defaultTimeout_);
        case Property::kInitialTimeout:
            return appendUnsigned(initialTimeout_);
        case Property::kUpdateTime:
            return append(new (std::nothrow) BACnetDateTime(updateTime_));
        case Property::kExpirationTime:
            return append(new (std::nothrow)
                              BACnetDateTime(now != nullptr ? GetExpirationTime(*now) : expirationTime_));
        case Property::kLastStateChange:
            return appendEnumerated(lastStateChange_);
        case Property::kTimerState:
            return appendEnumerated(timerState_);
        case Property::kStateChangeValues: {
            if (useArrayIndex && arrayIndex == 0) {
                return appendUnsigned(kTransitionCount);
            }
            if (useArrayIndex && arrayIndex > kTransitionCount) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidArrayIndex);
            }
            const std::uint32_t first = useArrayIndex ? arrayIndex : 1;
            const std::uint32_t last = useArrayIndex ? arrayIndex : kTransitionCount;
            value->SetValid(true);
            for (std::uint32_t transition = first; transition <= last; ++transition) {
                if (!append(stateChangeValues_[transition].Clone())) {
                    return false;
                }
            }
            return true;
        }
        case Property::kTimerRunning:
            return append(new (std::nothrow) BACnetPrimitiveBOOL(IsRunning()));
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] is not handled by this timer memory object",
                           BACnetLogName::Property(propertyIdentifier).Text());
            return false;
    }
}

bool BACnetStackTimer::SetProperty(std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                   std::uint32_t /*arrayIndex*/, const BACnetAbstractSyntaxType* value,
                                   const BACnetDateTime& now, BACnetStackErrorContainer* errorContainer,
                                   std::uint8_t* transitionOut) {
    if (errorContainer == nullptr || value == nullptr || transitionOut == nullptr) {
        BACNET_LOG_ERROR("BACnetStackTimer::SetProperty - missing errorContainer, value container, or transitionOut");
        return false;
    }
    BACnetStackErrorContainer& error = *errorContainer;
    *transitionOut = Transition::kNone;
    switch (propertyIdentifier) {
        case Property::kPresentValue: {
            const auto* number = WrittenValue<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger);
            if (number == nullptr) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
            }
            if (number->GetValue() == 0) {
                *transitionOut = Expire(true, now);
                return true;
            }
            if (!InRange(number->GetValue())) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kValueOutOfRange);
            }
            *transitionOut = Start(number->GetValue(), now);
            return true;
        }
        case Property::kDefaultTimeout: {
            const auto* number = WrittenValue<BACnetPrimitiveUINT>(*value, BACnetStackDatatype::kUnsignedInteger);
            if (number == nullptr) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
            }
            if (!InRange(number->GetValue())) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kValueOutOfRange);
            }
            defaultTimeout_ = number->GetValue();
            return true;
        }
        case Property::kTimerRunning: {
            const auto* running = WrittenValue<BACnetPrimitiveBOOL>(*value, BACnetStackDatatype::kBoolean);
            if (running == nullptr) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
            }
            *transitionOut = running->GetValue() ? Start(std::clamp(defaultTimeout_, minPresValue_, maxPresValue_), now)
                                                 : Expire(true, now);
            return true;
        }
        case Property::kTimerState: {
            const auto* state = WrittenValue<BACnetPrimitiveENUM>(*value, BACnetStackDatatype::kEnumerated);
            if (state == nullptr) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
            }
            if (state->GetValue() != BACnetTimerState::kIdle) {
                return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kValueOutOfRange);
            }
            *transitionOut = Stop(now);
            return true;
        }
        case Property::kListOfObjectPropertyReferences:
        case Property::kMaxPresValue:
        case Property::kMinPresValue:
        case Property::kPriorityForWriting:
        case Property::kResolution:
        case Property::kUpdateTime:
        case Property::kExpirationTime:
        case Property::kInitialTimeout:
        case Property::kLastStateChange:
        case Property::kStateChangeValues:
            BACNET_LOG_FYI("propertyIdentifier=[%s] is held by the timer engine and cannot be written",
                           BACnetLogName::Property(propertyIdentifier).Text());
            return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kWriteAccessDenied);
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] is not held by the timer engine",
                           BACnetLogName::Property(propertyIdentifier).Text());
            return false;
    }
}

std::uint8_t BACnetStackTimer::Start(std::uint32_t milliseconds, const BACnetDateTime& now) {
    const auto transition =
        static_cast<std::uint8_t>(timerState_ == BACnetTimerState::kRunning   ? Transition::kRunningToRunning
                                  : timerState_ == BACnetTimerState::kExpired ? Transition::kExpiredToRunning
                                                                              : Transition::kIdleToRunning);
    timerState_ = BACnetTimerState::kRunning;
    presentValue_ = milliseconds;
    initialTimeout_ = milliseconds;
    lastStateChange_ = transition;
    updateTime_ = now;
    expirationTime_ = AddMilliseconds(now, milliseconds);
    return transition;
}

std::uint8_t BACnetStackTimer::Expire(bool forced, const BACnetDateTime& now) {
    if (timerState_ != BACnetTimerState::kRunning) {
        return Transition::kNone;
    }
    timerState_ = BACnetTimerState::kExpired;
    lastStateChange_ = static_cast<std::uint8_t>(forced ? Transition::kForcedToExpired : Transition::kRunningToExpired);
    presentValue_ = 0;
    updateTime_ = now;
    expirationTime_ = now;
    return lastStateChange_;
}

std::uint8_t BACnetStackTimer::Stop(const BACnetDateTime& now) {
    if (timerState_ == BACnetTimerState::kIdle) {
        return Transition::kNone;
    }
    lastStateChange_ = static_cast<std::uint8_t>(
        timerState_ == BACnetTimerState::kRunning ? Transition::kRunningToIdle : Transition::kExpiredToIdle);
    timerState_ = BACnetTimerState::kIdle;
    presentValue_ = 0;
    updateTime_ = now;
    expirationTime_ = UnspecifiedDateTime();
    return lastStateChange_;
}

std::uint8_t BACnetStackTimer::CountDown(std::uint64_t elapsedMilliseconds, const BACnetDateTime& now) {
    if (timerState_ != BACnetTimerState::kRunning) {
        return Transition::kNone;
    }
    if (elapsedMilliseconds >= presentValue_) {
        return Expire(false, now);
    }
    presentValue_ -= static_cast<std::uint32_t>(elapsedMilliseconds);
    return Transition::kNone;
}

const BACnetTimerStateChangeValue* BACnetStackTimer::GetStateChangeValue(std::uint8_t transition) const {
    if (transition < Transition::kIdleToRunning || transition > kTransitionCount) {
        return nullptr;
    }
    return &stateChangeValues_[transition];
}

bool BACnetStackTimer::SetStateChangeValue(std::uint8_t transition, const BACnetTimerStateChangeValue& entry) {
    if (transition < Transition::kIdleToRunning || transition > kTransitionCount) {
        BACNET_LOG_ERROR("transition=[%u] has no State_Change_Values entry", unsigned{transition});
        return false;
    }
    BACnetTimerStateChangeValue copy(entry);
    if (!copy.IsValid()) {
        BACNET_LOG_ERROR("State_Change_Values entry for transition=[%u] is not valid", unsigned{transition});
        return false;
    }
    stateChangeValues_[transition] = copy;
    return true;
}

BACnetDateTime BACnetStackTimer::GetExpirationTime(const BACnetDateTime& now) const {
    return IsRunning() ? AddMilliseconds(now, presentValue_) : expirationTime_;
}

BACnetDateTime BACnetStackTimer::AddMilliseconds(const BACnetDateTime& time, std::uint32_t milliseconds) {
    BACnetDateTime result(time);
    const BACnetPrimitiveTIME& clock = time.GetTime();
    const std::uint32_t hundredths =
        clock.GetHundredths() + (milliseconds % kMillisecondsPerSecond) / kMillisecondsPerHundredth;
    std::time_t seconds = 0;
    if (time.TimeTFromDateTime(&seconds, 0) &&
        result.DateTimeFromTimeT(seconds + milliseconds / kMillisecondsPerSecond + hundredths / kHundredthsPerSecond,
                                 0)) {
        const BACnetPrimitiveTIME& carried = result.GetTime();
        result.SetTime(BACnetPrimitiveTIME(carried.GetHour(), carried.GetMinute(), carried.GetSecond(),
                                           static_cast<std::uint8_t>(hundredths % kHundredthsPerSecond)));
        return result;
    }
    const std::uint32_t second =
        clock.GetSecond() + milliseconds / kMillisecondsPerSecond + hundredths / kHundredthsPerSecond;
    const std::uint32_t minute = clock.GetMinute() + second / kSecondsPerMinute;
    const std::uint32_t hour = (clock.GetHour() + minute / kMinutesPerHour) % kHoursPerDay;
    result = time;
    result.SetTime(BACnetPrimitiveTIME(static_cast<std::uint8_t>(hour),
                                       static_cast<std::uint8_t>(minute % kMinutesPerHour),
                                       static_cast<std::uint8_t>(second % kSecondsPerMinute),
                                       static_cast<std::uint8_t>(hundredths % kHundredthsPerSecond)));
    return result;
}

bool BACnetStackTimer::SetPresValueRange(std::uint32_t low, std::uint32_t high) {
    if (low > high) {
        BACNET_LOG_ERROR("Min_Pres_Value=[%u] lies above Max_Pres_Value=[%u]", low, high);
        return false;
    }
    minPresValue_ = low;
    maxPresValue_ = high;
    return true;
}

bool BACnetStackTimer::SetPriorityForWriting(std::uint8_t priority) {
    if (priority < kHighestPriority || priority > kLowestPriority) {
        BACNET_LOG_ERROR("Priority_For_Writing=[%u] lies outside 1 to 16", unsigned{priority});
        return false;
    }
    priorityForWriting_ = priority;
    return true;
}

}  // namespace ZyrBACnetStack
