#pragma once

#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AtomicWriteFile-ACK (ANSI/ASHRAE 135 clause 21): CHOICE {
// fileStartPosition [0] INTEGER, fileStartRecord [1] INTEGER }, where the
// write began. The access method is the CHOICE tag: 0 stream, 1 record.
class BACnetAtomicWriteFileACK : public BACnetValue<BACnetAtomicWriteFileACK, BACnetStackDatatype::kAtomicWriteFileACK,
                                                    BACnetConfirmedServiceACK> {
    BACNET_LOG_CLASS(BACnetAtomicWriteFileACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kAtomicWriteFile;
    static constexpr std::uint8_t kStreamAccess = 0;
    static constexpr std::uint8_t kRecordAccess = 1;

    // Stream access without a start; not valid.
    BACnetAtomicWriteFileACK();
    // Another access method is refused (logged) and leaves the ACK not
    // valid.
    BACnetAtomicWriteFileACK(std::uint8_t accessMethod, std::int32_t fileStart);

    // An INTEGER under context tag 0 or 1; any other tag is refused with
    // reject invalid-tag.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Set or decoded, with the start there.
    bool IsValid() const override { return BACnetObjectBase::IsValid() && fileStart_.IsValid(); }
    std::uint16_t GetEncodedLength() const override { return fileStart_.GetEncodedLength(); }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "AtomicWriteFileAck"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetFileStartPosition(std::int32_t fileStartPosition);
    bool SetFileStartRecord(std::int32_t fileStartRecord);

    std::uint8_t GetAccessMethod() const { return accessMethod_; }
    std::int32_t GetFileStart() const { return fileStart_.GetValue(); }

private:
    bool SetFileStart(std::uint8_t accessMethod, std::int32_t fileStart);

    std::uint8_t accessMethod_ = kStreamAccess;
    BACnetPrimitiveINT fileStart_;
};

}  // namespace ZyrBACnetStack
