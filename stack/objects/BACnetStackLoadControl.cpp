/*
 * Runs a demand-response shed request through its life and serves its properties to reads and
 * writes. SetProperty stores what a client asks for and puts the object into the pending state;
 * the host then polls IsShedPeriodActive and reports each step through UpdateShedState, which
 * moves the state on or calls EndShed. Void requests are dropped in UpdateShedState, not when they
 * are written. The requested, expected and actual levels are kept in the same arm of
 * BACnetShedLevel during a shed, so that they stay comparable. Times are whole seconds, while the
 * duration is held in minutes.
 */
#include "stack/objects/BACnetStackLoadControl.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <ctime>
#include <limits>
#include <new>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

constexpr std::int64_t kSecondsPerMinute = 60;
// For the percent arm, 100 means nothing is shed; for the level and amount arms the same meaning
// is carried by 0. NoShedValue and IsNoShedValue must agree on this.
constexpr std::uint32_t kNoShedPercent = 100;

// A number truncated to an Unsigned: nothing below 0, nothing above the
// largest.
std::uint32_t TruncatedUnsigned(float number) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0 and never reaches the cast.
    if (!(number > 0.0f)) {
        return 0;
    }
    // Compared as double because float cannot hold 4294967295 and would round it to 4294967296.
    // Casting a float outside the target's range is undefined behaviour, so larger numbers are
    // clamped here first.
    if (static_cast<double>(number) >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

BACnetStackLoadControl::BACnetStackLoadControl() : startTime_(BACnetDateTime::Unspecified()) {
    requestedShedLevel_.SetPercent(kNoShedPercent);
    expectedShedLevel_.SetPercent(kNoShedPercent);
    actualShedLevel_.SetPercent(kNoShedPercent);
}

// Sets both the value to return to and the current one. A client write changes only dutyWindow_,
// which EndShed later overwrites with the configured value.
void BACnetStackLoadControl::SetConfiguredDutyWindow(std::uint32_t minutes) {
    configuredDutyWindow_ = minutes;
    dutyWindow_ = minutes;
}

void BACnetStackLoadControl::SetShedLevels(std::vector<std::uint32_t> levels, std::vector<std::string> descriptions) {
    shedLevels_ = std::move(levels);
    shedLevelDescriptions_ = std::move(descriptions);
}

BACnetShedLevel BACnetStackLoadControl::NoShedValue(const BACnetShedLevel& level) {
    // Starts from a copy so the result keeps the arm of the input: a level of 3 becomes level 0,
    // an amount of 12.5 becomes amount 0.0.
    BACnetShedLevel noShed(level);
    switch (level.GetChoice()) {
        case BACnetShedLevel::kLevel:
            noShed.SetLevel(0);
            break;
        case BACnetShedLevel::kAmount:
            noShed.SetAmount(0.0f);
            break;
        // A level without a chosen arm also ends up as percent 100, so the result has an arm in
        // every case.
        default:
            noShed.SetPercent(kNoShedPercent);
            break;
    }
    return noShed;
}

bool BACnetStackLoadControl::IsNoShedValue(const BACnetShedLevel& level) {
    switch (level.GetChoice()) {
        case BACnetShedLevel::kPercent:
            return level.GetPercent() == kNoShedPercent;
        case BACnetShedLevel::kLevel:
            return level.GetLevel() == 0;
        case BACnetShedLevel::kAmount:
            return level.GetAmount() == 0.0f;
        // With no arm chosen there is nothing to shed, so the request counts as void.
        default:
            return true;
    }
}

std::optional<std::int64_t> BACnetStackLoadControl::GetStartSeconds() const {
    std::time_t start = 0;
    // The wildcard test comes first because a date or time with open fields names no single
    // moment; such a start leaves the request without a beginning, and IsVoid then reports it as
    // void.
    if (startTime_.HasWildcard() || !startTime_.TimeTFromDateTime(&start, 0)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(start);
}

float BACnetStackLoadControl::GetRequestedAmount() const {
    switch (requestedShedLevel_.GetChoice()) {
        case BACnetShedLevel::kPercent:
            return static_cast<float>(requestedShedLevel_.GetPercent());
        case BACnetShedLevel::kLevel:
            return static_cast<float>(requestedShedLevel_.GetLevel());
        case BACnetShedLevel::kAmount:
            return requestedShedLevel_.GetAmount();
        default:
            return 0.0f;
    }
}

bool BACnetStackLoadControl::IsPastShedPeriod(std::int64_t localTime) const {
    const std::optional<std::int64_t> start = GetStartSeconds();
    // The last second still belongs to the period: with a start of 1000 and a duration of 2
    // minutes the end is 1120, so 1120 is not past and 1121 is. With a duration of 0 the period is
    // over one second after the start. Without a usable start the answer is false, so IsVoid tests
    // for that separately.
    return start.has_value() && localTime > *start + static_cast<std::int64_t>(shedDuration_) * kSecondsPerMinute;
}

bool BACnetStackLoadControl::IsVoid(std::int64_t localTime) const {
    return IsNoShedValue(requestedShedLevel_) || !GetStartSeconds().has_value() || IsPastShedPeriod(localTime);
}

// Takes its values from requestedShedLevel_, so a new request must be stored before this is
// called. The actual level goes back to no shed in the requested arm until a step reports what was
// achieved.
void BACnetStackLoadControl::StartRequest() {
    presentValue_ = BACnetShedState::kShedRequestPending;
    expectedShedLevel_ = requestedShedLevel_;
    actualShedLevel_ = NoShedValue(requestedShedLevel_);
}

// Clears the whole request, not just the state. A later Start_Time write alone therefore gives a
// pending request for no shed, which the next UpdateShedState ends again unless a level has been
// written by then. Each level keeps its arm.
void BACnetStackLoadControl::EndShed() {
    presentValue_ = BACnetShedState::kShedInactive;
    requestedShedLevel_ = NoShedValue(requestedShedLevel_);
    expectedShedLevel_ = NoShedValue(expectedShedLevel_);
    actualShedLevel_ = NoShedValue(actualShedLevel_);
    startTime_ = BACnetDateTime::Unspecified();
    shedDuration_ = 0;
    dutyWindow_ = configuredDutyWindow_;
}

void BACnetStackLoadControl::SetActualShedLevel(float achieved) {
    // The arm comes from the requested level, not from the old actual one. Percent and level hold
    // whole numbers, so an achieved 79.9 is stored as 79; an amount keeps its fraction.
    switch (requestedShedLevel_.GetChoice()) {
        case BACnetShedLevel::kPercent:
            actualShedLevel_.SetPercent(TruncatedUnsigned(achieved));
            break;
        case BACnetShedLevel::kLevel:
            actualShedLevel_.SetLevel(TruncatedUnsigned(achieved));
            break;
        case BACnetShedLevel::kAmount:
            actualShedLevel_.SetAmount(achieved);
            break;
        default:
            break;
    }
}

bool BACnetStackLoadControl::IsShedPeriodActive(std::int64_t localTime) const {
    switch (presentValue_) {
        case BACnetShedState::kShedRequestPending: {
            const std::optional<std::int64_t> start = GetStartSeconds();
            // IsVoid already covers a missing start; the has_value test keeps the dereference
            // valid on its own terms.
            return !IsVoid(localTime) && start.has_value() && localTime >= *start;
        }
        case BACnetShedState::kShedCompliant:
        case BACnetShedState::kShedNonCompliant:
            // Once the shed is running only the end of the period matters, since a changed level,
            // duration or start sends the object back to pending.
            return !IsPastShedPeriod(localTime);
        default:
            return false;
    }
}

void BACnetStackLoadControl::UpdateShedState(std::int64_t localTime, bool accepted, bool compliant, float achieved) {
    // SetEnable changes only the flag, so a shed still under way when the host disables the object
    // is ended here at the next step.
    if (!enable_) {
        if (presentValue_ != BACnetShedState::kShedInactive) {
            EndShed();
        }
        return;
    }
    switch (presentValue_) {
        case BACnetShedState::kShedRequestPending: {
            // Checked before acceptance, so a void request ends even if the host reports the shed
            // as applied.
            if (IsVoid(localTime)) {
                EndShed();
                return;
            }
            const std::optional<std::int64_t> start = GetStartSeconds();
            // An unaccepted or early step leaves the request pending, to be tried again at the
            // next call until the period has passed.
            if (accepted && start.has_value() && localTime >= *start) {
                presentValue_ = compliant ? BACnetShedState::kShedCompliant : BACnetShedState::kShedNonCompliant;
                SetActualShedLevel(achieved);
            }
            return;
        }
        case BACnetShedState::kShedCompliant:
        case BACnetShedState::kShedNonCompliant:
            // The end of the period wins over a report made in the same step, which is then
            // discarded.
            if (IsPastShedPeriod(localTime)) {
                EndShed();
                return;
            }
            // A step that was not accepted keeps the last compliance and actual level.
            if (accepted) {
                presentValue_ = compliant ? BACnetShedState::kShedCompliant : BACnetShedState::kShedNonCompliant;
                SetActualShedLevel(achieved);
            }
            return;
        default:
            return;
    }
}

bool BACnetStackLoadControl::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                         BACnetStackErrorContainer* errorContainer,
                                         BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, errorContainer, site);
    };
    // The array arguments matter only to the two array properties; for the others they are
    // ignored.
    switch (propertyIdentifier) {
        case Property::kPresentValue:
            return append(new (std::nothrow) BACnetShedState(presentValue_));
        case Property::kEnable:
            return append(new (std::nothrow) BACnetPrimitiveBOOL(enable_));
        case Property::kStartTime:
            return append(startTime_.Clone());
        case Property::kActualShedLevel:
            return append(actualShedLevel_.Clone());
        case Property::kExpectedShedLevel:
            return append(expectedShedLevel_.Clone());
        case Property::kRequestedShedLevel:
            return append(requestedShedLevel_.Clone());
        case Property::kDutyWindow:
            return append(new (std::nothrow) BACnetPrimitiveUINT(dutyWindow_));
        case Property::kShedDuration:
            return append(new (std::nothrow) BACnetPrimitiveUINT(shedDuration_));
        case Property::kFullDutyBaseline:
            return append(new (std::nothrow) BACnetPrimitiveREAL(fullDutyBaseline_));
        case Property::kShedLevelDescriptions:
            return BACnetStackArrayPropertyReader::ReadTexts(
                useArrayIndex, arrayIndex, std::span<const std::string>(shedLevelDescriptions_), errorContainer, value);
        case Property::kShedLevels:
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const std::uint32_t>(shedLevels_), errorContainer, value,
                [](std::uint32_t level) { return new (std::nothrow) BACnetPrimitiveUINT(level); });
        default:
            return false;
    }
}

// Each value is checked before it is stored, so a refused write leaves the object as it was. Cases
// that end in break go on to the restart check at the bottom; those that return have settled their
// own effect on the shed.
bool BACnetStackLoadControl::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                         BACnetStackErrorContainer* errorContainer,
                                         const BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    const auto refuse = [&](const char* what) {
        BACNET_LOG_ERROR("not a valid value for %s", what);
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        return false;
    };
    // Declared at method level rather than inside the lambda, so that a primitive decoded into it
    // can still be read after the lambda has returned.
    BACnetAbstractSyntaxType scratch;
    const auto unsignedWritten = [&]() {
        return static_cast<const BACnetPrimitiveUINT*>(
            value->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kUnsignedInteger, &scratch));
    };
    switch (propertyIdentifier) {
        case Property::kEnable: {
            const auto* flag = static_cast<const BACnetPrimitiveBOOL*>(
                value->GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kBoolean, &scratch));
            if (flag == nullptr) {
                return refuse("enable");
            }
            enable_ = flag->GetValue();
            // Disabling drops the request at once. Enabling again starts nothing by itself; that
            // takes a new Start_Time write.
            if (!enable_ && presentValue_ != BACnetShedState::kShedInactive) {
                EndShed();
            }
            return true;
        }
        case Property::kStartTime: {
            const auto* start =
                dynamic_cast<const BACnetDateTime*>(value->GetObjectByDatatype(BACnetStackDatatype::kDateTime, 0));
            if (start == nullptr || !start->IsValid()) {
                return refuse("startTime");
            }
            startTime_ = *start;
            // This is the only write that takes the object out of shed-inactive, and it also
            // restarts a shed under way. While disabled, the time is stored but no request starts.
            if (enable_) {
                StartRequest();
            }
            return true;
        }
        case Property::kDutyWindow: {
            const BACnetPrimitiveUINT* minutes = unsignedWritten();
            if (minutes == nullptr) {
                return refuse("dutyWindow");
            }
            dutyWindow_ = minutes->GetValue();
            break;
        }
        case Property::kRequestedShedLevel: {
            const auto* level =
                dynamic_cast<const BACnetShedLevel*>(value->GetObjectByDatatype(BACnetStackDatatype::kShedLevel, 0));
            if (level == nullptr) {
                return refuse("requestedShedLevel");
            }
            if (level->GetChoice() == BACnetShedLevel::kNoChoice) {
                BACNET_LOG_ERROR("requestedShedLevel has no choice selected");
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
                return false;
            }
            requestedShedLevel_ = *level;
            if (level->GetChoice() == BACnetShedLevel::kLevel) {
                // The entries need not be sorted, as all are scanned. With Shed_Levels of 1, 3 and
                // 5, a written 4 becomes 3. If no entry is low enough the result stays 0, which is
                // the no-shed value and makes the request void.
                std::uint32_t chosen = 0;
                for (const std::uint32_t entry : shedLevels_) {
                    if (entry <= level->GetLevel() && entry > chosen) {
                        chosen = entry;
                    }
                }
                requestedShedLevel_.SetLevel(chosen);
            }
            break;
        }
        case Property::kShedDuration: {
            const BACnetPrimitiveUINT* minutes = unsignedWritten();
            if (minutes == nullptr) {
                return refuse("shedDuration");
            }
            // Tested before storing, so the period added to the start is at most 5256000 * 60 =
            // 315360000 seconds.
            if (minutes->GetValue() > kMaxShedDuration) {
                BACNET_LOG_ERROR("shedDuration=[%u] exceeds the maximum of [%u] minutes", minutes->GetValue(),
                                 kMaxShedDuration);
                BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
                return false;
            }
            shedDuration_ = minutes->GetValue();
            break;
        }
        case Property::kShedLevels:
            // Returns directly, so changing the list neither restarts a shed nor maps a level
            // already requested to the new entries.
            return SetShedLevelsProperty(useArrayIndex, arrayIndex, errorContainer, *value);
        default:
            BACNET_LOG_FYI("propertyIdentifier=[%s] write is not supported by this load control object",
                           BACnetLogName::Property(propertyIdentifier).Text());
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kWriteAccessDenied);
            return false;
    }
    // Duty_Window, Requested_Shed_Level or Shed_Duration changed: a shed
    // under way starts its request again.
    if (enable_ && presentValue_ != BACnetShedState::kShedInactive) {
        StartRequest();
    }
    return true;
}

bool BACnetStackLoadControl::SetShedLevelsProperty(bool useArrayIndex, std::uint32_t arrayIndex,
                                                   BACnetStackErrorContainer* errorContainer,
                                                   const BACnetAbstractSyntaxType& value) {
    if (useArrayIndex) {
        // In a BACnet array index 0 stands for the element count and the elements start at 1.
        if (arrayIndex == 0) {
            BACNET_LOG_ERROR(
                "shedLevels index-0 write is a resize request, and Shed_Levels cannot resize via a BACnet client");
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArraySize);
            return false;
        }
        if (arrayIndex > shedLevels_.size()) {
            BACNET_LOG_ERROR("invalid shedLevels array index=[%u]", arrayIndex);
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
            return false;
        }
        BACnetAbstractSyntaxType scratch;
        const auto* level = static_cast<const BACnetPrimitiveUINT*>(
            value.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kUnsignedInteger, &scratch));
        if (level == nullptr) {
            BACNET_LOG_ERROR("not a valid value for a shedLevels element");
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            return false;
        }
        // Index 1 is the first slot; the checks above keep arrayIndex between 1 and the size, so
        // the subtraction cannot wrap.
        shedLevels_[arrayIndex - 1] = level->GetValue();
        return true;
    }
    const std::size_t count = value.GetNumberOfObjects();
    // The size has to match exactly, so a client can change the values but not their number. For
    // an empty list, only a write with no elements passes.
    if (count != shedLevels_.size()) {
        BACNET_LOG_ERROR("shedLevels whole-array write count=[%u] does not match the current size=[%u]",
                         static_cast<unsigned>(count), static_cast<unsigned>(shedLevels_.size()));
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArraySize);
        return false;
    }
    // Collected in a separate vector and moved in only when every element has proved valid; a bad
    // third element thus leaves the first two unchanged as well.
    std::vector<std::uint32_t> levels;
    levels.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const auto* level = dynamic_cast<const BACnetPrimitiveUINT*>(
            value.GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, index));
        if (level == nullptr) {
            // Logged as index + 1 to match the numbering a client uses for the elements.
            BACNET_LOG_ERROR("shedLevels element=[%u] is not an unsigned integer", static_cast<unsigned>(index + 1));
            BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
            return false;
        }
        levels.push_back(level->GetValue());
    }
    shedLevels_ = std::move(levels);
    return true;
}

}  // namespace ZyrBACnetStack
