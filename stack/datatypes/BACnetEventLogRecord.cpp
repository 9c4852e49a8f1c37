/*
 * Joins a timestamp and a log datum into one record, written in that order under context tags 0
 * and 1. The record keeps its own validity flag, which the setters work out from the other member,
 * so the two setters can be called in either order. Decode marks the record valid only after both
 * members have been read.
 */
#include "stack/datatypes/BACnetEventLogRecord.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetEventLogRecord::BACnetEventLogRecord() {
    BACnetEventLogRecord::Reset();
}

BACnetEventLogRecord::BACnetEventLogRecord(const BACnetEventLogRecord& other) : BACnetEventLogRecord() {
    *this = other;
}

BACnetEventLogRecord& BACnetEventLogRecord::operator=(const BACnetEventLogRecord& other) {
    if (this != &other) {
        timestamp_ = other.timestamp_;
        // The tag is copied explicitly, so the result does not depend on what assigning the
        // timestamp does with it.
        timestamp_.SetContextTag(other.timestamp_.GetContextTag());
        datum_ = other.datum_;
        SetValid(other.IsValid());
    }
    return *this;
}

bool BACnetEventLogRecord::SetTimestamp(const BACnetDateTime& timestamp) {
    // The value is stored before it is checked, so an invalid timestamp still replaces the old
    // one.
    timestamp_ = timestamp;
    timestamp_.SetContextTag(kTimestampTag);
    if (!timestamp.IsValid()) {
        SetValid(false);
        return false;
    }
    // With the timestamp set first, the record stays invalid here because the datum is still
    // empty; SetLogDatum then finds a valid timestamp and makes the record valid.
    SetValid(datum_.IsValid());
    return true;
}

bool BACnetEventLogRecord::SetLogDatum(const BACnetEventLogDatum& datum) {
    if (!datum.IsValid()) {
        return false;
    }
    datum_ = datum;
    SetValid(timestamp_.IsValid());
    return true;
}

std::uint16_t BACnetEventLogRecord::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments(nullptr)) {
        return 0;
    }
    // If the log-datum fails to decode, the new timestamp stays in place, but the record has not
    // been marked valid.
    Reset();
    if (!decoder.Required(timestamp_, kTimestampTag, "timestamp")) {
        return 0;
    }
    timestamp_.SetContextTag(kTimestampTag);
    if (!decoder.Required(datum_, kLogDatumTag, "log-datum")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetEventLogRecord::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The datum is checked separately because assignment copies the record's flag from its source,
    // while the datum turns invalid by itself when its notification could not be cloned. The ||
    // chain stops at the first failure, so no datum is written after a timestamp that failed.
    if (!encoder.CheckArguments(IsValid() && datum_.IsValid(), "Invalid BACnetEventLogRecord",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(timestamp_, kTimestampTag, nullptr, Record::kKeepMemberRecord) ||
        !encoder.Context(datum_, kLogDatumTag, nullptr, Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetEventLogRecord::GetEncodedLength() const {
    // The 4 is an opening and a closing tag around each of the two members, one octet each because
    // tag numbers 0 and 1 fit into the first octet. Members of 10 and 5 octets give 19.
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + datum_.GetEncodedLength() + 4);
}

void BACnetEventLogRecord::Reset() {
    timestamp_.Reset();
    datum_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetEventLogRecord::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // A datum without a choice equals nothing, so two freshly reset records do not compare equal.
    return same != nullptr && timestamp_.IsEqual(&same->timestamp_) && datum_.IsEqual(&same->datum_);
}

bool BACnetEventLogRecord::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, timestamp_, "Timestamp", kTimestampTag);
    AddContextElement(elements, datum_, "", kLogDatumTag);
    return true;
}

}  // namespace ZyrBACnetStack
