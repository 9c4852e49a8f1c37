#pragma once

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ChangeList-Error (ANSI/ASHRAE 135 clause 21), the error of AddListElement
// and RemoveListElement: the error in context tag 0, then the number of the
// first element that failed in context tag 1 (0 when none is named).
class BACnetChangeListError : public BACnetValue<BACnetChangeListError, BACnetStackDatatype::kChangeListError,
                                                 BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetChangeListError)
public:
    explicit BACnetChangeListError(std::uint32_t serviceChoice);
    // Valid when `BACnetError::SetError` accepts class and code.
    BACnetChangeListError(std::uint32_t serviceChoice, std::uint32_t errorClass, std::uint32_t errorCode,
                          std::uint32_t firstFailedElementNumber);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::string GetName() const override { return "ChangeListError"; }
    // The error, then "FirstFailedElementNumber" (context tag 1).
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetFirstFailedElementNumber() const { return firstFailedElement_.GetValue(); }

private:
    BACnetPrimitiveUINT firstFailedElement_;
};

}  // namespace ZyrBACnetStack
