#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The Error of ANSI/ASHRAE 135: an error class and an error code, both
// application-tagged Enumerated values. Every 32-bit value is held,
// proprietary classes and codes included.
class BACnetError : public BACnetValue<BACnetError, BACnetStackDatatype::kError> {
    BACNET_LOG_CLASS(BACnetError)
public:
    BACnetError();
    // Runs SetError; logs when it refuses.
    BACnetError(std::uint32_t errorClass, std::uint32_t errorCode);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Error"; }
    // The class and then the code, each rendered by its name.
    bool GetElements(RenderableElementList& elements) const override;

    bool SetError(std::uint32_t errorClass, std::uint32_t errorCode);
    std::uint32_t GetErrorClass() const { return errorClass_.GetValue(); }
    std::uint32_t GetErrorCode() const { return errorCode_.GetValue(); }

private:
    BACnetErrorClass errorClass_;
    BACnetErrorCode errorCode_;
};

}  // namespace ZyrBACnetStack
