#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// The password of a DeviceCommunicationControl or ReinitializeDevice
// request: a character string that is rendered by its length only, whose
// text no log line shows, and whose octets are overwritten whenever it is
// reset, replaced or destroyed. It encodes and decodes as the character
// string it is.
class BACnetPasswordCharSTRING : public BACnetCloneable<BACnetPasswordCharSTRING, BACnetPrimitiveCharSTRING> {
    BACNET_LOG_CLASS(BACnetPasswordCharSTRING)
public:
    BACnetPasswordCharSTRING() = default;
    BACnetPasswordCharSTRING(const BACnetPasswordCharSTRING& other) = default;
    BACnetPasswordCharSTRING& operator=(const BACnetPasswordCharSTRING& other);
    ~BACnetPasswordCharSTRING() override;

    // Too little room is refused before the character string's own encoder
    // could show the text in its log line.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    void Reset() override;

    // "(n octets)".
    std::string GetValueText() const override;

    // As the character string's, after the old text is wiped and the value
    // reset (a refused text leaves it reset, not as it was; its context tag
    // is to be set afterwards).
    bool SetValue(std::string_view text, std::int32_t characterSet);
};

}  // namespace ZyrBACnetStack
