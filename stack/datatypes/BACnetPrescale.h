#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetPrescale: the multiplier [0] and modulo divide [1] that turn an
// Accumulator's input pulses into counts. A modulo divide of 0 is out of
// the domain and refused by Decode. Filled by Decode, copied by Clone.
class BACnetPrescale : public BACnetValue<BACnetPrescale, BACnetStackDatatype::kPrescale> {
    BACNET_LOG_CLASS(BACnetPrescale)
public:
    BACnetPrescale();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Prescale"; }
    // "Multiplier" and "ModuloDivide", without context tags.
    bool GetElements(RenderableElementList& elements) const override;

    std::uint32_t GetMultiplier() const { return multiplier_.GetValue(); }
    std::uint32_t GetModuloDivide() const { return moduloDivide_.GetValue(); }

private:
    static constexpr std::uint8_t kMultiplierTag = 0;
    static constexpr std::uint8_t kModuloDivideTag = 1;

    BACnetPrimitiveUINT multiplier_;
    BACnetPrimitiveUINT moduloDivide_;
};

}  // namespace ZyrBACnetStack
