#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetFileAccessMethodData.h"
#include "stack/parameters/BACnetFileServiceBody.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AtomicWriteFile-Request (ANSI/ASHRAE 135 clause 21, confirmed service 7):
// fileIdentifier, then the data to write, as stream access (start position,
// -1 to append, and octets) or record access (start record, count and
// records). The object type, the starts and the count are not checked here;
// the processor does.
class BACnetAtomicWriteFileRequest
    : public BACnetFileServiceBody<BACnetAtomicWriteFileRequest, BACnetStackDatatype::kAtomicWriteFileRequest,
                                   BACnetConfirmedServiceRequest, BACnetPrimitiveObjectIdentifier,
                                   BACnetFileAccessMethodData> {
    BACNET_LOG_CLASS(BACnetAtomicWriteFileRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kAtomicWriteFile;

    // Empty and not valid.
    BACnetAtomicWriteFileRequest();
    // Stream access: a copy of the octets to write at `fileStartPosition`.
    BACnetAtomicWriteFileRequest(std::uint32_t fileInstance, std::int32_t fileStartPosition,
                                 const std::uint8_t* fileData, std::uint16_t length);
    // Record access from `fileStartRecord`; the records follow through
    // InsertFileRecordAccessData.
    BACnetAtomicWriteFileRequest(std::uint32_t fileInstance, std::int32_t fileStartRecord);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "AtomicWriteFileRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Appends a copy of one record; the record count follows.
    bool InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length);

    // File object `fileInstance`; refused above 4194303.
    bool SetFileIdentifier(std::uint32_t fileInstance);
    const BACnetPrimitiveObjectIdentifier& GetFileIdentifier() const { return head_; }

private:
    static constexpr BACnetFileServiceBodyTexts kTexts = {
        "Failed to decode fileIdentifier", "Failed to encode fileIdentifier",
        "Invalid BACnetAtomicWriteFileRequest object", "FileIdentifier"};
};

}  // namespace ZyrBACnetStack
