/*
 * Holds a start and an end date as one value with a valid flag of its own. The constructors and
 * the assignment bring dates in through CopyDates, while Decode reads them from a buffer, start
 * first, and sets the flag only after both succeeded. Encode refuses a range whose flag is not
 * set. Nothing here compares the two dates with each other.
 */
#include "stack/datatypes/BACnetDateRange.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

// `source` in application-tagged form, with its valid flag: a date that
// fills a context field keeps its tag to itself.
void CopyApplicationDate(BACnetPrimitiveDATE& target, const BACnetPrimitiveDATE& source) {
    // The order matters: a later Reset would wipe the fields, and the flag is copied last so that
    // it overrides what SetValue made of it.
    target.Reset();
    target.SetValue(source.GetYear(), source.GetMonth(), source.GetDay(), source.GetWeekday());
    target.SetValid(source.IsValid());
}

}  // namespace

BACnetDateRange::BACnetDateRange() {
    // The class is named because a virtual call from a constructor would not reach a derived
    // override anyway.
    BACnetDateRange::Reset();
}

BACnetDateRange::BACnetDateRange(const BACnetPrimitiveDATE& startDate, const BACnetPrimitiveDATE& endDate)
    : BACnetDateRange() {
    CopyDates(startDate, endDate);
    // Both dates are copied even when one is not valid. A valid start with an end that is not
    // valid leaves both readable through the getters, but Encode refuses the range.
    SetValid(startDate.IsValid() && endDate.IsValid());
    if (!IsValid()) {
        BACNET_LOG_ERROR("Failed to set date range");
    }
}

// Runs the default constructor first, so the assignment works on members that are already reset.
BACnetDateRange::BACnetDateRange(const BACnetDateRange& other) : BACnetDateRange() {
    *this = other;
}

BACnetDateRange& BACnetDateRange::operator=(const BACnetDateRange& other) {
    // Without this test a self-assignment would reset each date before reading it.
    if (this != &other) {
        CopyDates(other.startDate_, other.endDate_);
        // Takes over the source's own flag instead of working it out again from the two dates, as
        // the constructor from two dates does.
        SetValid(other.IsValid());
    }
    return *this;
}

void BACnetDateRange::CopyDates(const BACnetPrimitiveDATE& startDate, const BACnetPrimitiveDATE& endDate) {
    CopyApplicationDate(startDate_, startDate);
    CopyApplicationDate(endDate_, endDate);
}

std::uint16_t BACnetDateRange::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Done only after the arguments passed, so a refused call keeps the old range. A failure below
    // does not bring it back.
    Reset();
    if (!decoder.Application(startDate_, "Failed to decode start date") ||
        !decoder.Application(endDate_, "Failed to decode end date")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDateRange::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The chain stops at the first failure: a range that is not valid writes no date, and the end
    // date is not tried after a failed start date.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetDateRange object") ||
        !encoder.Plain(startDate_, "Failed to encode start date", Record::kKeepMemberRecord) ||
        !encoder.Plain(endDate_, "Failed to encode end date", Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDateRange::GetEncodedLength() const {
    return static_cast<std::uint16_t>(startDate_.GetEncodedLength() + endDate_.GetEncodedLength());
}

void BACnetDateRange::Reset() {
    startDate_.Reset();
    endDate_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetDateRange::IsEqual(const BACnetObjectBase* other) const {
    // A null result ends the comparison before any member of the other object is read.
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && startDate_.IsEqual(&same->startDate_) && endDate_.IsEqual(&same->endDate_);
}

bool BACnetDateRange::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &startDate_, "StartDate", kNoContextTag, "");
    RenderableValue::AddElement(elements, &endDate_, "EndDate", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
