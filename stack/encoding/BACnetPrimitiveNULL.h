#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnet NULL (application tag 0): a tag without content. Valid as soon as
// it is made; Reset makes it not valid until it is decoded again. Encoding
// does not look at the valid flag.
class BACnetPrimitiveNULL : public BACnetValue<BACnetPrimitiveNULL, BACnetStackDatatype::kNull, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveNULL)
public:
    BACnetPrimitiveNULL();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return tag_.GetEncodedLength(); }
    // Any other NULL.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Null"; }
};

}  // namespace ZyrBACnetStack
