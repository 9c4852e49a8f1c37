#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// BACnet Character String (application tag 7), application or context
// tagged: the text octets exactly as given or received, with the character-set
// code of clause 20.2.9 (0 to 5, 0 is UTF-8). No character set is converted;
// all six are carried alike. A character string that was never set encodes as
// the empty text in character set 0.
class BACnetPrimitiveCharSTRING
    : public BACnetValue<BACnetPrimitiveCharSTRING, BACnetStackDatatype::kCharacterString, BACnetPrimitiveBase> {
    BACNET_LOG_CLASS(BACnetPrimitiveCharSTRING)
public:
    static constexpr std::uint32_t kMaxCharacterSet = 5;
    // Longest text that SetValue takes; Decode takes whatever the buffer holds.
    static constexpr std::size_t kMaxSetLength = 255;

    BACnetPrimitiveCharSTRING();
    // Character set 0.
    explicit BACnetPrimitiveCharSTRING(std::string_view text);
    BACnetPrimitiveCharSTRING(const std::uint8_t* octets, std::uint32_t length, std::uint8_t characterSet);
    BACnetPrimitiveCharSTRING(const BACnetPrimitiveCharSTRING& other);
    BACnetPrimitiveCharSTRING& operator=(const BACnetPrimitiveCharSTRING& other);
    ~BACnetPrimitiveCharSTRING() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    // Not valid, application tag 7, empty text, character set 0.
    void Reset() override;
    // Same datatype, character set and text octets.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override;
    // The text octets, unchanged.
    std::string GetValueText() const override;
    // The primitive attributes, "length" (text octets) and "encoding".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // Stores the text and its character set and makes the value valid. A text
    // of more than 255 octets or a code outside 0 to 5 is refused: the value
    // becomes invalid and keeps its previous text.
    bool SetValue(std::string_view text, std::int32_t characterSet);
    std::string GetValue() const { return text_; }
    // The text followed by a terminating zero.
    const char* GetCString() const { return text_.c_str(); }
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(text_.size()); }
    std::uint32_t GetCharacterSet() const { return characterSet_; }

protected:
    // Overwrites the text's octets and empties it, for a class that holds a
    // secret, before the text is reset, replaced or destroyed. The value is
    // then to be reset or set again.
    void WipeText();

private:
    std::string text_;
    std::uint32_t characterSet_ = 0;
};

}  // namespace ZyrBACnetStack
