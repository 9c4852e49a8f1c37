/*
 * Holds a run of file records: the number of the first one, a count and the list of octet strings.
 * When the value is built by hand, each successful insert or start record refreshes the count from
 * the list; when it is decoded, the count is kept as read. SetFileStartRecord is needed for a
 * valid value, and it also makes an empty list acceptable. Encode refuses an invalid value and
 * otherwise writes start, count and records in that order.
 */
#include "stack/parameters/BACnetFileRecordAccessData.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

BACnetFileRecordAccessData::BACnetFileRecordAccessData() {
    BACnetFileRecordAccessData::Reset();
}

// Takes the count from the list instead of adding one per insert, so it also replaces a count left
// by Decode. After decoding a count of 5 with 3 records, one more insert makes the count 4.
bool BACnetFileRecordAccessData::CountRecords() {
    if (!returnedRecordCount_.SetValue(static_cast<std::uint32_t>(fileRecordData_.GetNumberOfElements()))) {
        BACNET_LOG_ERROR("Failed to set the returnedRecordCount");
        return false;
    }
    return true;
}

bool BACnetFileRecordAccessData::SetFileStartRecord(std::int32_t fileStartRecord) {
    if (!fileStartRecord_.SetValue(fileStartRecord)) {
        BACNET_LOG_ERROR("Failed to set the FileStartRecord");
        return false;
    }
    const bool counted = CountRecords();
    // Marks the list valid even when it holds nothing, so that a start record alone makes a value
    // with count 0. It must precede MembersValid, which looks at this flag.
    fileRecordData_.SetValid(true);
    SetValid(MembersValid());
    return counted && IsValid();
}

// False does not have to mean that the record was dropped: inserted before SetFileStartRecord, it
// is stored and counted, yet the result is false because the start is still missing.
bool BACnetFileRecordAccessData::InsertFileRecordData(const std::uint8_t* data, std::uint16_t length) {
    if (data == nullptr) {
        BACNET_LOG_ERROR("FileRecordData is NULL");
        fileRecordData_.SetValid(false);
        SetValid(false);
        return false;
    }
    auto* record = new (std::nothrow) BACnetPrimitiveOctSTRING(data, length);
    if (record == nullptr || !record->IsValid() || !fileRecordData_.InsertAndTakeControl(record)) {
        BACNET_LOG_ERROR("Out of memory for a record of the FileRecordData");
        // The list owns the record only after InsertAndTakeControl succeeds, so on this path it is
        // deleted here; deleting null does nothing. The count and the valid flag keep their
        // earlier state.
        delete record;
        return false;
    }
    const bool counted = CountRecords();
    SetValid(MembersValid());
    return counted && IsValid();
}

bool BACnetFileRecordAccessData::IsValid() const {
    return BACnetObjectBase::IsValid() && MembersValid();
}

void BACnetFileRecordAccessData::Reset() {
    BACnetObjectBase::Reset();
    fileStartRecord_.Reset();
    fileRecordData_.Reset();
    returnedRecordCount_.Reset();
    // A plain reset is followed by an explicit 0, so the count has a value even if no setter
    // touches it.
    returnedRecordCount_.SetValue(0);
}

std::uint16_t BACnetFileRecordAccessData::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        // Making the list invalid is enough for IsValid to fail; the start, the count and the
        // stored records are left alone.
        fileRecordData_.SetValid(false);
        return 0;
    }
    Reset();
    if (!decoder.Application(fileStartRecord_, "Failed to decode fileStartRecord") ||
        !decoder.Application(returnedRecordCount_, "Failed to decode returnedRecordCount")) {
        return 0;
    }
    if (returnedRecordCount_.GetValue() > 0) {
        const std::uint16_t octets = fileRecordData_.Decode(decoder.Position(), decoder.Remaining(), decoder.Errors());
        // A count above 0 promises records, so zero octets read is a failure: a count of 3 with
        // nothing behind it is rejected. How many records were read is not compared with the
        // count.
        if (octets == 0 || !decoder.Advance(octets)) {
            BACNET_LOG_ERROR("returnedRecordCount=%u but failed to decode fileRecordData",
                             returnedRecordCount_.GetValue());
            // Adds a reject reason only when the failed record has not already set an error, so
            // the more specific one survives.
            RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
            return 0;
        }
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetFileRecordAccessData::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // The count is written as held, not recounted: a value decoded with count 5 and 3 records goes
    // out with 5 again. Whether the list is written depends on the records present, not on that
    // count.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetFileRecordAccessData object") ||
        !encoder.Plain(fileStartRecord_, "Failed to encode fileStartRecord", kKeepRecord) ||
        !encoder.Plain(returnedRecordCount_, "Failed to encode returnedRecordCount", kKeepRecord) ||
        (GetNumberOfRecords() > 0 && !encoder.Plain(fileRecordData_, "Failed to encode fileRecordData", kKeepRecord))) {
        return 0;
    }
    return encoder.Written();
}

// Start 0 takes 2 octets, count 2 takes 2, and two records of 3 octets take 4 each with their
// tags: 12 in all.
std::uint16_t BACnetFileRecordAccessData::GetEncodedLength() const {
    return static_cast<std::uint16_t>(fileStartRecord_.GetEncodedLength() + returnedRecordCount_.GetEncodedLength() +
                                      fileRecordData_.GetEncodedLength());
}

// Comparing the count as well keeps apart two decoded values that have the same records but
// different counts on the wire.
bool BACnetFileRecordAccessData::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameOptionalMember(fileStartRecord_, same->fileStartRecord_) &&
           returnedRecordCount_.IsEqual(&same->returnedRecordCount_) && fileRecordData_.IsEqual(&same->fileRecordData_);
}

bool BACnetFileRecordAccessData::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    RenderableValue::AddElement(elements, &fileStartRecord_, "FileStartRecord", kNoTag, {});
    RenderableValue::AddElement(elements, &returnedRecordCount_, "ReturnedRecordCount", kNoTag, {});
    RenderableValue::AddElement(elements, &fileRecordData_, "FileRecordData", kNoTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
