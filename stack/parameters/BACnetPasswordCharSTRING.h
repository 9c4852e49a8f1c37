#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>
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

    // The longest password the standard allows: 20 characters, which are
    // at most 80 octets in any character set.
    static constexpr std::uint32_t kMaxCharacters = 20;
    static constexpr std::uint32_t kMaxOctets = 80;

    // The characters of the text by its character set: UTF-8 counts whole
    // characters and none in a text that is not well-formed UTF-8; the
    // two-octet sets count two octets each, UCS-4 four, ISO 8859-1 one (a
    // part character counts whole). 0 without a text.
    std::optional<std::uint32_t> CountCharacters() const;
    // Well-formed in its character set, at most 20 characters and at most
    // 80 octets: a password the standard allows.
    bool IsWithinPasswordLimits() const;
};

// Records Error (security, password-failure) and logs it at `site` for a
// present password outside the standard's limits; true when it did. Such a
// password is answered before any comparison and never reaches the host.
bool RefusePasswordOutsideLimits(const BACnetPasswordCharSTRING& password, BACnetStackErrorContainer* errorContainer,
                                 BACnetLogSite site);

}  // namespace ZyrBACnetStack
