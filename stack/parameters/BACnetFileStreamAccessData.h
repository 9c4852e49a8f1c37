#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The stream arm of the file data of AtomicReadFile-ACK and
// AtomicWriteFile-Request: SEQUENCE { fileStartPosition INTEGER, fileData
// OCTET STRING }, both application-tagged.
class BACnetFileStreamAccessData
    : public BACnetValue<BACnetFileStreamAccessData, BACnetStackDatatype::kFileStreamAccessData> {
    BACNET_LOG_CLASS(BACnetFileStreamAccessData)
public:
    // Empty and not valid.
    BACnetFileStreamAccessData();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Set or decoded, with the start and the data there.
    bool IsValid() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FileStreamAccessData"; }
    bool GetElements(RenderableElementList& elements) const override;

    // The start, then a copy of the data; no data with a length is refused.
    bool SetFileStreamAccessData(std::int32_t fileStartPosition, const std::uint8_t* fileData, std::uint16_t length);
    bool SetFileStartPosition(std::int32_t fileStartPosition);
    bool SetFileData(const std::uint8_t* fileData, std::uint16_t length);

    std::int32_t GetFileStartPosition() const { return fileStartPosition_.GetValue(); }
    // Null when there are no data.
    const std::uint8_t* GetFileData() const { return fileData_.GetValue(); }
    std::uint32_t GetFileDataLength() const { return fileData_.GetLength(); }

private:
    bool MembersValid() const { return fileStartPosition_.IsValid() && fileData_.IsValid(); }

    BACnetPrimitiveINT fileStartPosition_;
    BACnetPrimitiveOctSTRING fileData_;
};

}  // namespace ZyrBACnetStack
