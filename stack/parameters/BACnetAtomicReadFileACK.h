#pragma once

#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetFileAccessMethodData.h"
#include "stack/parameters/BACnetFileServiceBody.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AtomicReadFile-ACK (ANSI/ASHRAE 135 clause 21): endOfFile, then the data
// read, as stream access (start position and octets) or record access
// (start record, count and records).
class BACnetAtomicReadFileACK
    : public BACnetFileServiceBody<BACnetAtomicReadFileACK, BACnetStackDatatype::kAtomicReadFileACK,
                                   BACnetConfirmedServiceACK, BACnetPrimitiveBOOL, BACnetFileAccessMethodData> {
    BACNET_LOG_CLASS(BACnetAtomicReadFileACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kAtomicReadFile;

    // Empty and not valid.
    BACnetAtomicReadFileACK();
    // Record access from `fileStartRecord`, without records yet.
    BACnetAtomicReadFileACK(bool endOfFile, std::int32_t fileStartRecord);
    // Stream access: a copy of the octets read from `fileStartPosition`.
    BACnetAtomicReadFileACK(bool endOfFile, std::int32_t fileStartPosition, const std::uint8_t* fileData,
                            std::uint16_t length);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "AtomicReadFileAck"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Appends a copy of one record to the record access data.
    bool InsertFileRecordAccessData(const std::uint8_t* data, std::uint16_t length);

    bool IsEndOfFile() const { return head_.GetValue(); }

private:
    static constexpr BACnetFileServiceBodyTexts kTexts = {"Failed to decode endOfFile", "Failed to encode endOfFile",
                                                          "Invalid BACnetAtomicReadFileACK object", "EndOfFile"};
};

}  // namespace ZyrBACnetStack
