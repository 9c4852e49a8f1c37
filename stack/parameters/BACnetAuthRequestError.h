#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The error of Auth-Request (ANSI/ASHRAE 135 clause 21): errorType [0], then
// errorDetails [1], a CharacterString, optional.
class BACnetAuthRequestError
    : public BACnetValue<BACnetAuthRequestError, BACnetStackDatatype::kAuthRequestError, BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetAuthRequestError)
public:
    static constexpr std::uint8_t kDetailsTag = 1;

    // Error choice 34, no details.
    BACnetAuthRequestError();

    // Details that are there but do not decode are refused.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::string GetName() const override { return "AuthRequestError"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool HasErrorDetails() const { return details_.IsValid(); }
    const BACnetPrimitiveCharSTRING& GetErrorDetails() const { return details_; }

private:
    BACnetPrimitiveCharSTRING details_;
};

}  // namespace ZyrBACnetStack
