#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetSequenceOfPrimitives.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The record arm of the file data of AtomicReadFile-ACK and
// AtomicWriteFile-Request: SEQUENCE { fileStartRecord INTEGER,
// returnedRecordCount (recordCount in the write request) Unsigned,
// fileRecordData SEQUENCE OF OCTET STRING }, all application-tagged, one
// octet string per record.
//
// The setters keep the count equal to the records held; a decoded count is
// the one on the wire, which the records need not match (the write
// processor compares them).
class BACnetFileRecordAccessData
    : public BACnetValue<BACnetFileRecordAccessData, BACnetStackDatatype::kFileRecordAccessData> {
    BACNET_LOG_CLASS(BACnetFileRecordAccessData)
public:
    // No start record, count 0, no records; not valid.
    BACnetFileRecordAccessData();

    // With a count of 0 nothing after it is read; with more, the records up
    // to the next closing tag, of which there must be at least one.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Without records the encoding ends after the count.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Set or decoded, with the start record and the list valid; the count
    // plays no part.
    bool IsValid() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FileRecordAccess"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetFileStartRecord(std::int32_t fileStartRecord);
    // Appends a copy of one record (no octets is an empty record); no data
    // is refused and leaves the list invalid.
    bool InsertFileRecordData(const std::uint8_t* data, std::uint16_t length);

    std::int32_t GetFileStartRecord() const { return fileStartRecord_.GetValue(); }
    std::uint32_t GetReturnedRecordCount() const { return returnedRecordCount_.GetValue(); }
    std::size_t GetNumberOfRecords() const { return fileRecordData_.GetNumberOfElements(); }
    // Null past the last record.
    const BACnetPrimitiveOctSTRING* GetRecord(std::size_t index) const {
        return fileRecordData_.GetElementAtOffset(index);
    }

private:
    bool CountRecords();
    bool MembersValid() const { return fileStartRecord_.IsValid() && fileRecordData_.IsValid(); }

    BACnetPrimitiveINT fileStartRecord_;
    BACnetPrimitiveUINT returnedRecordCount_;
    BACnetSequenceOf<BACnetPrimitiveOctSTRING> fileRecordData_;
};

}  // namespace ZyrBACnetStack
