/*
 * Describes who receives event notifications and decides whether a moment or a state change
 * concerns that recipient. Fields puts the seven members into one table for the sequence base
 * class, and CheckDecoded adds a rule about the length of the day bits. Reset gives every member a
 * usable default, which is why a single setter is enough to mark the whole value valid.
 * IsValidDayAndTime turns the given time into local time through BACnetDateTime and tests the day
 * before the window.
 */
#include "stack/datatypes/BACnetDestination.h"

#include "stack/datatypes/BACnetAddress.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetEventEnumerations.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kUnspecified = 255;
constexpr std::int64_t kLastSecondOfDay = 86399;

// The IPv4 broadcast address on UDP port 47808.
constexpr std::uint8_t kBroadcastMac[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xBA, 0xC0};

// The seconds of the day of `time`, an unspecified field counting as low
// (`high` false) or as high as it can.
std::int64_t SecondsOfDay(const BACnetPrimitiveTIME& time, bool high) {
    const std::int64_t hour = time.GetHour();
    const std::int64_t minute = time.GetMinute();
    // An unspecified hour settles the result for the whole day; the minute and second are then not
    // looked at.
    if (hour == kUnspecified) {
        return high ? kLastSecondOfDay : 0;
    }
    // The second is ignored here too: 08 with an unspecified minute counts as 28800 when low and
    // 32399 when high.
    if (minute == kUnspecified) {
        return hour * 3600 + (high ? 3599 : 0);
    }
    // 08:30 with an unspecified second counts as 30600 when low and 30659 when high.
    if (time.GetSecond() == kUnspecified) {
        return (hour * 60 + minute) * 60 + (high ? 59 : 0);
    }
    return (hour * 60 + minute) * 60 + time.GetSecond();
}

}  // namespace

// The entries follow the member order of the standard's BACnetDestination sequence. They point
// into this object, so the table must not outlive it; building it on each call keeps a copied
// destination from pointing at its source.
std::array<BACnetSequenceField, 7> BACnetDestination::Fields() const {
    return {{
        {.member = &validDays_,
         .elementName = "ValidDays",
         .decodeText = "Failed to decode validDays",
         .encodeText = "Failed to encode validDays"},
        {.member = &fromTime_,
         .elementName = "FromTime",
         .decodeText = "Failed to decode fromTime",
         .encodeText = "Failed to encode fromTime"},
        {.member = &toTime_,
         .elementName = "ToTime",
         .decodeText = "Failed to decode toTime",
         .encodeText = "Failed to encode toTime"},
        {.member = &recipient_,
         .elementName = "Recipient",
         .decodeText = "Failed to decode recipient",
         .encodeText = "Failed to encode recipient"},
        {.member = &processIdentifier_,
         .elementName = "ProcessIdentifier",
         .decodeText = "Failed to decode processIdentifier",
         .encodeText = "Failed to encode processIdentifier"},
        {.member = &issueConfirmedNotifications_,
         .elementName = "IssueConfirmedNotifications",
         .decodeText = "Failed to decode issueConfirmedNotifications",
         .encodeText = "Failed to encode issueConfirmedNotifications"},
        {.member = &transitions_,
         .elementName = "Transitions",
         .decodeText = "Failed to decode transitions",
         .encodeText = "Failed to encode transitions"},
    }};
}

void BACnetDestination::Reset() {
    // The base goes first so that the defaults below have the last word. None of the lines below
    // marks the destination itself valid.
    BACnetSequenceValue::Reset();
    constexpr bool kEveryDay[kDayCount] = {true, true, true, true, true, true, true};
    validDays_.SetValue(kEveryDay, kDayCount);
    fromTime_.SetValue(0, 0, 0, 0);
    toTime_.SetValue(23, 59, 59, 99);
    recipient_.SetAddress(BACnetAddress(0, kBroadcastMac, sizeof kBroadcastMac));
    processIdentifier_.SetValue(0);
    issueConfirmedNotifications_.SetValue(false);
    constexpr bool kEveryTransition[kTransitionCount] = {true, true, true};
    transitions_.SetValue(kEveryTransition, kTransitionCount);
}

bool BACnetDestination::CheckDecoded(BACnetMemberDecoder& decoder) {
    // A longer bit string passes: eight bits are accepted, six are refused. The transitions are
    // not checked here, since WantsTransitionTo has its own rule for a short string.
    if (validDays_.GetLength() >= kDayCount) {
        return true;
    }
    BACNET_LOG_ERROR_IN("Decode",
                        "Valid Days bitstring is [%u] bits; it must carry at least [%u] (cl. 12.21 BACnetDaysOfWeek)",
                        validDays_.GetLength(), kDayCount);
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidDataEncoding);
    return false;
}

void BACnetDestination::SetValidDays(const bool (&days)[kDayCount]) {
    validDays_.SetValue(days, kDayCount);
    SetValid(true);
}

void BACnetDestination::SetWindow(const BACnetPrimitiveTIME& fromTime, const BACnetPrimitiveTIME& toTime) {
    // The window is stored without comparing its ends; their order first matters in
    // IsValidDayAndTime.
    fromTime_ = fromTime;
    toTime_ = toTime;
    SetValid(true);
}

bool BACnetDestination::SetRecipient(const BACnetRecipient& recipient) {
    if (!recipient.IsValid()) {
        return false;
    }
    recipient_ = recipient;
    SetValid(true);
    return true;
}

void BACnetDestination::SetProcessIdentifier(std::uint32_t processIdentifier) {
    processIdentifier_.SetValue(processIdentifier);
    SetValid(true);
}

void BACnetDestination::SetIssueConfirmedNotifications(bool confirmed) {
    issueConfirmedNotifications_.SetValue(confirmed);
    SetValid(true);
}

void BACnetDestination::SetTransitions(bool toOffnormal, bool toFault, bool toNormal) {
    // The position gives each bit its meaning, so this order must match the
    // BACnetEventTransitionBits indexes that the queries below read with.
    const bool bits[kTransitionCount] = {toOffnormal, toFault, toNormal};
    transitions_.SetValue(bits, kTransitionCount);
    SetValid(true);
}

bool BACnetDestination::IsTransitionToOffnormalEnabled() const {
    bool bit = false;
    // A bit that cannot be read counts as not enabled.
    return transitions_.TryGetBit(BACnetEventTransitionBits::kToOffnormal, bit) && bit;
}

bool BACnetDestination::IsTransitionToFaultEnabled() const {
    bool bit = false;
    return transitions_.TryGetBit(BACnetEventTransitionBits::kToFault, bit) && bit;
}

bool BACnetDestination::IsTransitionToNormalEnabled() const {
    bool bit = false;
    return transitions_.TryGetBit(BACnetEventTransitionBits::kToNormal, bit) && bit;
}

bool BACnetDestination::WantsTransitionTo(std::uint16_t toState) const {
    // Has to come before the single-bit queries, which answer false for a missing bit. With a
    // two-bit string a change to normal is wanted here, although IsTransitionToNormalEnabled says
    // no.
    if (transitions_.GetLength() < kTransitionCount) {
        return true;
    }
    switch (toState) {
        case BACnetEventState::kNormal:
            return IsTransitionToNormalEnabled();
        case BACnetEventState::kFault:
            return IsTransitionToFaultEnabled();
        // Every state other than normal and fault counts as offnormal, the limit states included.
        default:
            return IsTransitionToOffnormalEnabled();
    }
}

bool BACnetDestination::IsValidDayAndTime(std::time_t time, std::int32_t utcOffset) const {
    BACnetDateTime local;
    if (!local.DateTimeFromTimeT(time, utcOffset)) {
        BACNET_LOG_ERROR("could not convert the current time; treating the destination as not viable");
        return false;
    }
    // The weekday runs from 1 for Monday to 7 for Sunday and the bits from 0 to 6. The conversion
    // above yields no weekday of 0, so the subtraction cannot wrap.
    const std::uint32_t weekday = local.GetDate().GetWeekday() - 1U;
    bool valid = false;
    if (!validDays_.TryGetBit(weekday, valid)) {
        BACNET_LOG_ERROR(
            "Valid Days bitstring of [%u] bits cannot answer for weekday [%u]; treating the day as NOT valid",
            validDays_.GetLength(), weekday);
        return false;
    }
    if (!valid) {
        return false;
    }
    const BACnetPrimitiveTIME& now = local.GetTime();
    const std::int64_t seconds = (std::int64_t{now.GetHour()} * 60 + now.GetMinute()) * 60 + now.GetSecond();
    // Rounding From down and To up makes the window as wide as its wildcards allow: a To time of
    // 17 with an unspecified minute lasts until 64799, which is 17:59:59.
    const std::int64_t from = SecondsOfDay(fromTime_, false);
    const std::int64_t to = SecondsOfDay(toTime_, true);
    // A window from 22:00 to 06:00 compares 79200 with 21600 and matches at no time. Because the
    // day is tested first, the line is logged only on valid days.
    if (from > to) {
        BACNET_LOG_ERROR(
            "Destination From Time is later than To Time; the window is empty (cl. 12.21 defines no wrap-around rule)");
        return false;
    }
    // The To second itself still belongs to the window: with the defaults from Reset, 23:59:59 is
    // second 86399 and matches.
    return from <= seconds && seconds <= to;
}

}  // namespace ZyrBACnetStack
