#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetFileAccessChoice.h"
#include "stack/parameters/BACnetFileRecordAccessData.h"
#include "stack/parameters/BACnetFileStreamAccessData.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The file data of AtomicReadFile-ACK and AtomicWriteFile-Request: CHOICE {
// streamAccess [0] { fileStartPosition, fileData }, recordAccess [1] {
// fileStartRecord, returnedRecordCount or recordCount, fileRecordData } }.
class BACnetFileAccessMethodData
    : public BACnetFileAccessChoice<BACnetFileAccessMethodData, BACnetStackDatatype::kFileAccessMethodData,
                                    BACnetFileStreamAccessData, BACnetFileRecordAccessData> {
    BACNET_LOG_CLASS(BACnetFileAccessMethodData)
public:
    // Neither arm, not valid.
    BACnetFileAccessMethodData();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;

    std::string GetName() const override { return "FileAccessMethodData"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Each starts afresh with only its own arm.
    bool SetFileStreamAccessData(std::int32_t fileStartPosition, const std::uint8_t* fileData, std::uint16_t length);
    bool SetFileRecordAccessData(std::int32_t fileStartRecord);
    // Appends one record to the record arm.
    bool InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length);

    // The arm when it is the one in use, else null.
    const BACnetFileStreamAccessData* GetFileStreamAccessData() const { return stream_.IsValid() ? &stream_ : nullptr; }
    const BACnetFileRecordAccessData* GetFileRecordAccessData() const { return record_.IsValid() ? &record_ : nullptr; }
};

}  // namespace ZyrBACnetStack
