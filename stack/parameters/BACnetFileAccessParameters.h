#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// One arm of the accessMethod of an AtomicReadFile request: SEQUENCE {
// fileStartPosition INTEGER, requestedOctetCount Unsigned } for stream
// access, SEQUENCE { fileStartRecord INTEGER, requestedRecordCount Unsigned
// } for record access, both application-tagged. The access method says
// which arm this is: 0 stream, 1 record (the CHOICE tag of the encoding).
class BACnetFileAccessParameters
    : public BACnetValue<BACnetFileAccessParameters, BACnetStackDatatype::kFileAccessParameters> {
    BACNET_LOG_CLASS(BACnetFileAccessParameters)
public:
    static constexpr std::uint8_t kStreamAccess = 0;
    static constexpr std::uint8_t kRecordAccess = 1;

    // Empty, stream access, not valid.
    BACnetFileAccessParameters();

    // The access method goes back to stream; the choice that holds the arm
    // sets it.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Set or decoded, with the start and the count there.
    bool IsValid() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "FileAccessParameters"; }
    // Named by the access method; false (logged) for another method.
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses an access method of 2 or more and changes nothing then.
    bool SetFileAccessParameters(std::uint8_t accessMethod, std::int32_t fileStart, std::uint32_t requestedCount);
    bool SetFileAccessMethod(std::uint8_t accessMethod);

    std::uint8_t GetAccessMethod() const { return accessMethod_; }
    std::int32_t GetFileStart() const { return fileStart_.GetValue(); }
    std::uint32_t GetRequestedCount() const { return requestedCount_.GetValue(); }

private:
    static bool CheckAccessMethod(std::uint8_t accessMethod, BACnetLogSite site);
    bool MembersValid() const { return fileStart_.IsValid() && requestedCount_.IsValid(); }

    BACnetPrimitiveINT fileStart_;
    BACnetPrimitiveUINT requestedCount_;
    std::uint8_t accessMethod_ = kStreamAccess;
};

}  // namespace ZyrBACnetStack
