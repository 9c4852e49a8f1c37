#include "stack/datatypes/BACnetLogRecord.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

BACnetLogRecord::BACnetLogRecord() {
    BACnetLogRecord::Reset();
}

BACnetLogRecord::BACnetLogRecord(const BACnetDateTime& timestamp, const BACnetLogDatum& datum,
                                 const BACnetPrimitiveBitSTRING* statusFlags)
    : BACnetLogRecord() {
    if (!SetLogRecord(timestamp, datum, statusFlags)) {
        BACNET_LOG_ERROR("Failed to set logRecord");
    }
}

BACnetLogRecord::BACnetLogRecord(const BACnetLogRecord& other) : BACnetLogRecord() {
    *this = other;
}

BACnetLogRecord& BACnetLogRecord::operator=(const BACnetLogRecord& other) {
    if (this != &other) {
        Reset();
        timestamp_ = other.timestamp_;
        datum_ = other.datum_;
        statusFlags_ = other.statusFlags_;
        SetValid(other.IsValid());
    }
    return *this;
}

bool BACnetLogRecord::SetLogRecord(const BACnetDateTime& timestamp, const BACnetLogDatum& datum,
                                   const BACnetPrimitiveBitSTRING* statusFlags) {
    Reset();
    if (!timestamp_.SetDateTime(timestamp.GetDate(), timestamp.GetTime())) {
        BACNET_LOG_ERROR_IN("SetDateTime", "Failed to set the datetime of the timestamp");
        BACNET_LOG_ERROR("Failed to set the timestamp");
        return false;
    }
    datum_ = datum;
    if (statusFlags != nullptr) {
        statusFlags_ = *statusFlags;
        statusFlags_.SetContextTag(kStatusFlagsTag);
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetLogRecord::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(timestamp_, kTimestampTag, "Failed to decode the timestamp") ||
        !decoder.Required(datum_, kLogDatumTag, "Failed to decode the logDatum") ||
        !decoder.Optional(statusFlags_, kStatusFlagsTag, "malformed optional statusFlags")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetLogRecord::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetLogRecord object") ||
        !encoder.Context(timestamp_, kTimestampTag, "Failed to encode timestamp", Record::kKeepMemberRecord) ||
        !encoder.Context(datum_, kLogDatumTag, "Failed to encode logDatum", Record::kKeepMemberRecord) ||
        (statusFlags_.IsValid() &&
         !encoder.Context(statusFlags_, kStatusFlagsTag, "Failed to encode statusFlags", Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetLogRecord::GetEncodedLength() const {
    const std::uint16_t flags = statusFlags_.IsValid() ? statusFlags_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + datum_.GetEncodedLength() + 4 + flags);
}

void BACnetLogRecord::Reset() {
    timestamp_.Reset();
    datum_.Reset();
    statusFlags_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetLogRecord::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && timestamp_.IsEqual(&same->timestamp_) && datum_.IsEqual(&same->datum_) &&
           IsSameOptionalMember(statusFlags_, same->statusFlags_);
}

bool BACnetLogRecord::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, timestamp_, "Timestamp", kTimestampTag);
    AddContextElement(elements, datum_, "", kLogDatumTag);
    if (statusFlags_.IsValid()) {
        AddContextElement(elements, statusFlags_, "StatusFlags", kStatusFlagsTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
