#pragma once

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetFileAccessMethodParameters.h"
#include "stack/parameters/BACnetFileServiceBody.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AtomicReadFile-Request (ANSI/ASHRAE 135 clause 21, confirmed service 6):
// fileIdentifier, then the accessMethod CHOICE of stream or record access
// with a start and a count. The object type and the numbers are not checked
// here; the processor does.
class BACnetAtomicReadFileRequest
    : public BACnetFileServiceBody<BACnetAtomicReadFileRequest, BACnetStackDatatype::kAtomicReadFileRequest,
                                   BACnetConfirmedServiceRequest, BACnetPrimitiveObjectIdentifier,
                                   BACnetFileAccessMethodParameters> {
    BACNET_LOG_CLASS(BACnetAtomicReadFileRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kAtomicReadFile;

    // Empty and not valid.
    BACnetAtomicReadFileRequest();
    // File `fileInstance`; access method 0 stream, 1 record. Logs a refusal
    // and is then not valid.
    BACnetAtomicReadFileRequest(std::uint32_t fileInstance, std::uint8_t accessMethod, std::int32_t fileStart,
                                std::uint32_t requestedCount);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "AtomicReadFileRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // File object `fileInstance`; refused above 4194303.
    bool SetFileIdentifier(std::uint32_t fileInstance);
    const BACnetPrimitiveObjectIdentifier& GetFileIdentifier() const { return head_; }

private:
    static constexpr BACnetFileServiceBodyTexts kTexts = {
        "Failed to decode fileIdentifier", "Failed to encode fileIdentifier",
        "Invalid BACnetAtomicReadFileRequest object", "FileIdentifier"};
};

}  // namespace ZyrBACnetStack
