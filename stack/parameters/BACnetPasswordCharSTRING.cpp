#include "stack/parameters/BACnetPasswordCharSTRING.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/enums/BACnetErrorEnumerations.h"

namespace ZyrBACnetStack {

namespace {

// Character-set codes of a character string (clause 20.2.9).
constexpr std::uint32_t kCharacterSetUtf8 = 0;
constexpr std::uint32_t kCharacterSetDbcs = 1;
constexpr std::uint32_t kCharacterSetJisX0208 = 2;
constexpr std::uint32_t kCharacterSetUcs4 = 3;
constexpr std::uint32_t kCharacterSetUcs2 = 4;

}  // namespace

BACnetPasswordCharSTRING& BACnetPasswordCharSTRING::operator=(const BACnetPasswordCharSTRING& other) {
    if (this != &other) {
        WipeText();
        BACnetPrimitiveCharSTRING::operator=(other);
    }
    return *this;
}

BACnetPasswordCharSTRING::~BACnetPasswordCharSTRING() {
    WipeText();
}

std::uint16_t BACnetPasswordCharSTRING::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    if (buffer != nullptr && capacity != 0 && capacity < GetEncodedLength()) {
        BACNET_LOG_ERROR("Not enough space to encode the password");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    return BACnetPrimitiveCharSTRING::Encode(buffer, capacity, errorContainer);
}

void BACnetPasswordCharSTRING::Reset() {
    WipeText();
    BACnetPrimitiveCharSTRING::Reset();
}

std::string BACnetPasswordCharSTRING::GetValueText() const {
    std::string text(1, '(');
    text += UInt64ToString(GetLength());
    text += " octets)";
    return text;
}

bool BACnetPasswordCharSTRING::SetValue(std::string_view text, std::int32_t characterSet) {
    Reset();
    return BACnetPrimitiveCharSTRING::SetValue(text, characterSet);
}

std::optional<std::uint32_t> BACnetPasswordCharSTRING::CountCharacters() const {
    if (!IsValid()) {
        return 0;
    }
    const std::uint32_t octets = GetLength();
    switch (GetCharacterSet()) {
        case kCharacterSetUtf8: {
            const std::optional<std::size_t> characters = CountUtf8Characters(std::string_view(GetCString(), octets));
            if (!characters) {
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(*characters);
        }
        case kCharacterSetDbcs:
        case kCharacterSetJisX0208:
        case kCharacterSetUcs2:
            return (octets + 1) / 2;
        case kCharacterSetUcs4:
            return (octets + 3) / 4;
        default:
            return octets;
    }
}

bool BACnetPasswordCharSTRING::IsWithinPasswordLimits() const {
    const std::optional<std::uint32_t> characters = CountCharacters();
    return characters && *characters <= kMaxCharacters && GetLength() <= kMaxOctets;
}

bool RefusePasswordOutsideLimits(const BACnetPasswordCharSTRING& password, BACnetStackErrorContainer* errorContainer,
                                 BACnetLogSite site) {
    if (!password.IsValid() || password.IsWithinPasswordLimits()) {
        return false;
    }
    BACNET_LOG_ERROR_AT(site,
                        "password of [%u] octets (encoding=[%u]) is not well-formed or longer than 20 characters: "
                        "password failure, not compared",
                        static_cast<unsigned>(password.GetLength()), static_cast<unsigned>(password.GetCharacterSet()));
    errorContainer->SetError(BACnetErrorClass::kSecurity, BACnetErrorCode::kPasswordFailure);
    return true;
}

}  // namespace ZyrBACnetStack
