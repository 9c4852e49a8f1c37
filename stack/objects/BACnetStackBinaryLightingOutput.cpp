#include "stack/objects/BACnetStackBinaryLightingOutput.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <algorithm>
#include <limits>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using PV = BACnetBinaryLightingPV;

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

}  // namespace

BACnetStackBinaryLightingOutput::BACnetStackBinaryLightingOutput() {
    Reset();
}

BACnetStackBinaryLightingOutput::~BACnetStackBinaryLightingOutput() {
    Reset();
}

void BACnetStackBinaryLightingOutput::Reset() {
    priorityArray_.Reset();
    relinquishDefault_ = PV::kOff;
    onState_ = false;
    previousOnState_ = false;
    commandTracking_.ResetAll();
    currentSource_.SetNone();
    currentTime_ = 0;
    blinkWarnEnable_ = false;
    egressTime_ = 0;
    egressSlot_.Clear();
    egressSource_.SetNone();
    egressCommandTime_ = 0;
    feedbackValue_.reset();
    polarity_ = BACnetPolarity::kNormal;
    activeTime_ = 0;
    timeOfActiveTimeReset_ = BACnetDateTime::Unspecified();
    strikeCount_ = 0;
    timeOfStrikeCountReset_ = BACnetDateTime::Unspecified();
    countedUntil_ = 0;
}

bool BACnetStackBinaryLightingOutput::IsPriority(std::uint8_t priority, const char* operation) const {
    if (priority >= 1 && priority <= BACnetPriorityArray::kPriorityCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN(operation, "binary lighting output priority=[%u] is out of range", unsigned{priority});
    return false;
}

bool BACnetStackBinaryLightingOutput::WriteArraySlotPV(std::uint8_t priority, std::uint8_t value) {
    if (!IsPriority(priority, "WriteArraySlotPV") ||
        !priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetBinaryLightingPV(value),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    commandTracking_.RecordCommand(priority, currentSource_, currentTime_);
    return true;
}

bool BACnetStackBinaryLightingOutput::WriteArraySlotNull(std::uint8_t priority) {
    if (!IsPriority(priority, "WriteArraySlotNull") ||
        !priorityArray_.SetPriorityValueAndTakeControl(new (std::nothrow) BACnetPrimitiveNULL(),
                                                       static_cast<std::uint8_t>(priority - 1))) {
        return false;
    }
    commandTracking_.ResetPriority(priority);
    return true;
}

std::optional<std::uint8_t> BACnetStackBinaryLightingOutput::GetSlotValue(std::uint8_t priority) const {
    const auto* held = dynamic_cast<const BACnetPrimitiveENUM*>(
        priorityArray_.GetPriorityValue(static_cast<std::uint8_t>(priority - 1)));
    if (held == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(held->GetValue());
}

bool BACnetStackBinaryLightingOutput::IsOnWithout(std::uint8_t priority) const {
    for (std::uint8_t slot = 1; slot <= BACnetPriorityArray::kPriorityCount; ++slot) {
        if (slot == priority) {
            continue;
        }
        if (const std::optional<std::uint8_t> held = GetSlotValue(slot)) {
            return *held == PV::kOn;
        }
    }
    return relinquishDefault_ == PV::kOn;
}

void BACnetStackBinaryLightingOutput::UpdateOnState() {
    onState_ = IsOnWithout(0);
}

std::uint8_t BACnetStackBinaryLightingOutput::GetCurrentCommandPriority() const {
    return ZyrBACnetStack::GetCurrentCommandPriority(priorityArray_);
}

std::uint8_t BACnetStackBinaryLightingOutput::GetOutputValue() const {
    return (onState_ != (polarity_ == BACnetPolarity::kReverse)) ? 1 : 0;
}

void BACnetStackBinaryLightingOutput::SetRelinquishDefault(std::uint8_t value) {
    relinquishDefault_ = value;
    UpdateOnState();
}

std::uint32_t BACnetStackBinaryLightingOutput::GetEgressMilliseconds() const {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(egressTime_ * kMillisecondsPerSecond, kMaxU32));
}

void BACnetStackBinaryLightingOutput::ArmEgress(std::uint8_t operation, std::uint8_t priority) {
    egressSlot_.Set(operation, priority, GetEgressMilliseconds());
    egressSource_ = currentSource_;
    egressCommandTime_ = currentTime_;
}

void BACnetStackBinaryLightingOutput::RunEgressAction(const PendingOperationSlot::Action& action) {
    const BACnetValueSource setAsideSource = currentSource_;
    const std::uint64_t setAsideTime = currentTime_;
    currentSource_ = egressSource_;
    currentTime_ = egressCommandTime_;
    bool written = true;
    if (action.operation == kEgressWriteOff) {
        written = WriteArraySlotPV(action.priority, PV::kOff);
    } else if (action.operation == kEgressRelinquish) {
        written = WriteArraySlotNull(action.priority);
    }
    if (written) {
        UpdateOnState();
    }
    currentSource_ = setAsideSource;
    currentTime_ = setAsideTime;
}

bool BACnetStackBinaryLightingOutput::WritePresentValue(bool isNull, std::uint8_t value, std::uint8_t priority,
                                                        std::uint8_t* warn, const BACnetValueSource* source,
                                                        std::uint64_t commandTime) {
    if (warn != nullptr) {
        *warn = 0;
    }
    if (source != nullptr) {
        currentSource_ = *source;
    } else {
        currentSource_.SetNone();
    }
    currentTime_ = commandTime;
    if (!isNull && value == PV::kStop) {
        if (egressSlot_.IsPending() && egressSlot_.GetPriority() == priority) {
            egressSlot_.Clear();
        }
        return true;
    }
    if (!isNull && value > PV::kToggle) {
        BACNET_LOG_ERROR("binary lighting output presentValue=[%u] is not a recognized BACnetBinaryLightingPV value",
                         unsigned{value});
        return false;
    }
    if (egressSlot_.IsPending() && priority <= egressSlot_.GetPriority()) {
        PendingOperationSlot::Action action;
        egressSlot_.Take(action);
        RunEgressAction(action);
    }
    if (isNull) {
        if (!WriteArraySlotNull(priority)) {
            return false;
        }
        UpdateOnState();
        return true;
    }
    const std::uint8_t current = GetCurrentCommandPriority();
    bool written = false;
    switch (value) {
        case PV::kOff:
        case PV::kOn:
            written = WriteArraySlotPV(priority, value);
            break;
        case PV::kWarn:
            if (warn != nullptr && priority == current && blinkWarnEnable_ && GetSlotValue(priority) != PV::kOff) {
                *warn = 1;
            }
            return true;
        case PV::kWarnOff:
            if (priority == current && onState_ && blinkWarnEnable_) {
                if (warn != nullptr) {
                    *warn = 1;
                }
                ArmEgress(kEgressWriteOff, priority);
                return true;
            }
            written = WriteArraySlotPV(priority, PV::kOff);
            break;
        case PV::kWarnRelinquish:
            if (priority == current && GetSlotValue(priority) == PV::kOn && !IsOnWithout(priority) &&
                blinkWarnEnable_) {
                if (warn != nullptr) {
                    *warn = 1;
                }
                ArmEgress(kEgressRelinquish, priority);
                return true;
            }
            written = WriteArraySlotNull(priority);
            break;
        default:  // toggle
            if (current != 0 && priority > current) {
                return true;
            }
            written = WriteArraySlotPV(priority, onState_ ? PV::kOff : PV::kOn);
            break;
    }
    if (!written) {
        return false;
    }
    UpdateOnState();
    return true;
}

bool BACnetStackBinaryLightingOutput::AdvanceTime(std::uint64_t elapsedMilliseconds) {
    const bool before = onState_;
    if (onState_) {
        activeTime_ += elapsedMilliseconds;
    }
    PendingOperationSlot::Action action;
    if (egressSlot_.CountDown(std::min<std::uint64_t>(elapsedMilliseconds, kMaxU32), action)) {
        RunEgressAction(action);
    }
    if (onState_ && !previousOnState_ && strikeCount_ != kMaxU32) {
        ++strikeCount_;
    }
    previousOnState_ = onState_;
    return onState_ != before;
}

void BACnetStackBinaryLightingOutput::SetElapsedActiveTime(std::uint32_t seconds, const BACnetDateTime& now) {
    activeTime_ = seconds * kMillisecondsPerSecond;
    if (seconds == 0) {
        timeOfActiveTimeReset_ = now;
    }
}

void BACnetStackBinaryLightingOutput::SetStrikeCount(std::uint32_t count, const BACnetDateTime& now) {
    strikeCount_ = count;
    if (count == 0) {
        timeOfStrikeCountReset_ = now;
    }
}

bool BACnetStackBinaryLightingOutput::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                  std::uint32_t arrayIndex, std::uint64_t loopClockMilliseconds,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) const {
    if (!BACnetPropertyAnswer::HasContainers(errorContainer, value, BACNET_LOG_SITE)) {
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, *errorContainer, site);
    };
    switch (propertyIdentifier) {
        case Property::kElapsedActiveTime: {
            const std::uint64_t uncounted =
                onState_ && loopClockMilliseconds > countedUntil_ ? loopClockMilliseconds - countedUntil_ : 0;
            const std::uint64_t seconds = (activeTime_ + uncounted) / kMillisecondsPerSecond;
            return append(new (std::nothrow) BACnetPrimitiveUINT(
                static_cast<std::uint32_t>(std::min<std::uint64_t>(seconds, kMaxU32))));
        }
        case Property::kFeedbackValue:
            if (!feedbackValue_.has_value()) {
                return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kUnknownProperty);
            }
            return append(new (std::nothrow) BACnetBinaryLightingPV(*feedbackValue_ != 0 ? PV::kOn : PV::kOff));
        case Property::kPolarity:
            return append(new (std::nothrow) BACnetPolarity(polarity_));
        case Property::kRelinquishDefault:
            return append(new (std::nothrow) BACnetBinaryLightingPV(relinquishDefault_));
        case Property::kTimeOfActiveTimeReset:
            return append(timeOfActiveTimeReset_.Clone());
        case Property::kBlinkWarnEnable:
            return append(new (std::nothrow) BACnetPrimitiveBOOL(blinkWarnEnable_));
        case Property::kEgressTime:
            return append(new (std::nothrow) BACnetPrimitiveUINT(egressTime_));
        case Property::kEgressActive:
            return append(new (std::nothrow) BACnetPrimitiveBOOL(IsEgressActive()));
        case Property::kStrikeCount:
            return append(new (std::nothrow) BACnetPrimitiveUINT(strikeCount_));
        case Property::kTimeOfStrikeCountReset:
            return append(timeOfStrikeCountReset_.Clone());
        default:
            return commandTracking_.GetProperty(propertyIdentifier, useArrayIndex, arrayIndex,
                                                GetCurrentCommandPriority(), errorContainer, value);
    }
}

}  // namespace ZyrBACnetStack
