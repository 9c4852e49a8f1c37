#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetFileAccessChoice.h"
#include "stack/parameters/BACnetFileAccessParameters.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The accessMethod of an AtomicReadFile request: CHOICE { streamAccess [0]
// { fileStartPosition, requestedOctetCount }, recordAccess [1] {
// fileStartRecord, requestedRecordCount } }.
class BACnetFileAccessMethodParameters
    : public BACnetFileAccessChoice<BACnetFileAccessMethodParameters, BACnetStackDatatype::kFileAccessMethodParameters,
                                    BACnetFileAccessParameters, BACnetFileAccessParameters> {
    BACNET_LOG_CLASS(BACnetFileAccessMethodParameters)
public:
    // Neither arm, not valid.
    BACnetFileAccessMethodParameters();

    // The decoded arm takes the access method of its CHOICE tag.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;

    std::string GetName() const override { return "FileAccessMethodParameters"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Only the arm of `accessMethod` (0 stream, 1 record) holds the start
    // and count afterwards; another access method changes nothing.
    bool SetReadFileAccessMethodParameters(std::uint8_t accessMethod, std::int32_t fileStart,
                                           std::uint32_t requestedCount);

    // The arm when it is the one in use, else null.
    const BACnetFileAccessParameters* GetStreamAccessMethod() const { return stream_.IsValid() ? &stream_ : nullptr; }
    const BACnetFileAccessParameters* GetRecordAccessMethod() const { return record_.IsValid() ? &record_ : nullptr; }

private:
    bool SetStreamAccessMethod(std::int32_t fileStart, std::uint32_t requestedCount);
    bool SetRecordAccessMethod(std::int32_t fileStart, std::uint32_t requestedCount);
};

}  // namespace ZyrBACnetStack
