#pragma once

#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// WritePropertyMultiple-Error (ANSI/ASHRAE 135 clause 21): the error in
// context tag 0, then the first write that failed, as an object property
// reference in context tag 1. Its error choice is always 16.
class BACnetWritePropertyMultipleError
    : public BACnetValue<BACnetWritePropertyMultipleError, BACnetStackDatatype::kWritePropertyMultipleError,
                         BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetWritePropertyMultipleError)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kWritePropertyMultiple;

    // Empty and not valid, ready for Decode.
    BACnetWritePropertyMultipleError();
    // Valid when `BACnetError::SetError` accepts class and code and the
    // reference is valid.
    BACnetWritePropertyMultipleError(std::uint32_t errorClass, std::uint32_t errorCode,
                                     const BACnetObjectPropertyReference& firstFailedWriteAttempt);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "WritePropertyMultipleError"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetObjectPropertyReference& GetFirstFailedWriteAttempt() const { return firstFailedWriteAttempt_; }

private:
    BACnetObjectPropertyReference firstFailedWriteAttempt_;
};

}  // namespace ZyrBACnetStack
