// The compact value strings: the short texts in which the host hands the
// stack a primitive value or a date-time through the function API.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackCommon.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <charconv>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

namespace ZyrBACnetStack {

namespace {

// Room of the octet and bit string forms.
constexpr std::uint32_t kScratchSize = 256;

// Drops one leading plus sign, which the number readers below do not take;
// false for a sign after it.
bool DropPlusSign(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        return text.empty() || (text.front() != '+' && text.front() != '-');
    }
    return true;
}

// A whole text of one number, locale-independent; no leading blank.
template <typename Number>
bool ReadWhole(std::string_view text, Number& value) {
    if (!DropPlusSign(text)) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Decimal digits with a point, a fraction and an exponent; no "inf", "nan"
// or hexadecimal forms. Out of the type's range is refused.
template <typename Floating>
bool ReadFloating(std::string_view text, Floating& value) {
    return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos &&
           ReadWhole(text, value);
}

bool ReadBoolean(std::string_view text, bool& value) {
    std::uint32_t number = 0;
    if (!StringToUInt(text, number) || number > 1) {
        return false;
    }
    value = number == 1;
    return true;
}

BACnetObjectBase* Refuse(BACnetLogSite site, const char* text) {
    BACNET_LOG_ERROR_AT(site, "%s", text);
    return nullptr;
}

BACnetObjectBase* MakeObjectIdentifier(std::string_view text, BACnetLogSite site) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return Refuse(site, "ObjectIdentifier string must be 'objectType,objectInstance'");
    }
    std::uint32_t objectType = 0;
    if (!StringToUInt(text.substr(0, comma), objectType) || objectType > BACnetObjectIdentifier::kMaxObjectType) {
        return Refuse(site, "Failed to extract a valid object type from ObjectIdentifier string");
    }
    std::uint32_t instance = 0;
    if (!StringToUInt(text.substr(comma + 1), instance) || instance > BACnetObjectIdentifier::kMaxInstance) {
        return Refuse(site, "Failed to extract a valid object instance from ObjectIdentifier string");
    }
    return new (std::nothrow) BACnetPrimitiveObjectIdentifier(static_cast<std::uint16_t>(objectType), instance);
}

// A date-time is an application-tagged date followed by an application-tagged
// time; the class registered for the number reads it from that encoding.
BACnetObjectBase* MakeDateTime(std::string_view text, BACnetLogSite site) {
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) {
        return Refuse(site, "DateTime string must be '<date>;<time>'");
    }
    std::array<std::uint8_t, 4> date{};
    if (!BACnetStackCommon::StringToDate(text.substr(0, semicolon), &date[0], &date[1], &date[2], &date[3])) {
        return Refuse(site, "Failed to extract date from DateTime string");
    }
    std::array<std::uint8_t, 4> time{};
    if (!BACnetStackCommon::StringToTime(text.substr(semicolon + 1), &time[0], &time[1], &time[2], &time[3])) {
        return Refuse(site, "Failed to extract time from DateTime string");
    }

    const BACnetPrimitiveDATE datePart(date[0], date[1], date[2], date[3]);
    const BACnetPrimitiveTIME timePart(time[0], time[1], time[2], time[3]);
    std::array<std::uint8_t, 16> encoded{};
    BACnetStackErrorContainer error;
    const std::uint16_t dateLength =
        datePart.Encode(encoded.data(), static_cast<std::uint16_t>(encoded.size()), &error);
    const std::uint16_t timeLength =
        dateLength == 0 ? 0
                        : timePart.Encode(encoded.data() + dateLength,
                                          static_cast<std::uint16_t>(encoded.size() - dateLength), &error);
    std::unique_ptr<BACnetObjectBase> dateTime(BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kDateTime));
    if (dateTime == nullptr) {
        return nullptr;
    }
    const auto length = static_cast<std::uint16_t>(dateLength + timeLength);
    if (timeLength == 0 || dateTime->GetDatatype() != BACnetStackDatatype::kDateTime ||
        dateTime->Decode(encoded.data(), length, &error) != length || !dateTime->IsValid()) {
        return Refuse(site, "Failed to set datetime");
    }
    return dateTime.release();
}

// The new object for the text, null (logged at `site`) when the text does not
// fit.
BACnetObjectBase* MakeFromText(std::uint8_t datatype, std::string_view text, BACnetLogSite site) {
    switch (datatype) {
        case BACnetStackDatatype::kNull:
            return new (std::nothrow) BACnetPrimitiveNULL();
        case BACnetStackDatatype::kBoolean: {
            bool value = false;
            return ReadBoolean(text, value) ? new (std::nothrow) BACnetPrimitiveBOOL(value)
                                            : Refuse(site, "Failed to extract boolean from string");
        }
        case BACnetStackDatatype::kUnsignedInteger: {
            std::uint32_t value = 0;
            return StringToUInt(text, value) ? new (std::nothrow) BACnetPrimitiveUINT(value)
                                             : Refuse(site, "Failed to extract unsigned integer from string");
        }
        case BACnetStackDatatype::kSignedInteger: {
            std::int32_t value = 0;
            return ReadWhole(text, value) ? new (std::nothrow) BACnetPrimitiveINT(value)
                                          : Refuse(site, "Failed to extract signed integer from string");
        }
        case BACnetStackDatatype::kReal: {
            float value = 0;
            return ReadFloating(text, value) ? new (std::nothrow) BACnetPrimitiveREAL(value)
                                             : Refuse(site, "Failed to extract real from string");
        }
        case BACnetStackDatatype::kDouble: {
            double value = 0;
            return ReadFloating(text, value) ? new (std::nothrow) BACnetPrimitiveDOUBLE(value)
                                             : Refuse(site, "Failed to extract double from string");
        }
        case BACnetStackDatatype::kOctetString: {
            std::array<std::uint8_t, kScratchSize> octets{};
            std::uint32_t length = 0;
            if (!BACnetStackCommon::StringToOctstring(text, octets.data(), &length, kScratchSize)) {
                return Refuse(site, "Failed to extract octetString from string");
            }
            return new (std::nothrow) BACnetPrimitiveOctSTRING(octets.data(), static_cast<std::uint16_t>(length));
        }
        case BACnetStackDatatype::kCharacterString:
            if (text.size() > BACnetPrimitiveCharSTRING::kMaxSetLength) {
                BACNET_LOG_ERROR_AT(site, "Character string of [%zu] octets is longer than [%zu]", text.size(),
                                    BACnetPrimitiveCharSTRING::kMaxSetLength);
                return nullptr;
            }
            return new (std::nothrow) BACnetPrimitiveCharSTRING(text);
        case BACnetStackDatatype::kBitString: {
            std::array<bool, kScratchSize> bits{};
            std::uint32_t count = 0;
            if (!BACnetStackCommon::StringToBitstring(text, bits.data(), &count, kScratchSize)) {
                return Refuse(site, "Failed to extract bitString from string");
            }
            return new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), count);
        }
        case BACnetStackDatatype::kEnumerated: {
            std::uint32_t value = 0;
            return StringToUInt(text, value) ? new (std::nothrow) BACnetPrimitiveENUM(value)
                                             : Refuse(site, "Failed to extract enumerated value from string");
        }
        case BACnetStackDatatype::kDate: {
            std::array<std::uint8_t, 4> f{};
            return BACnetStackCommon::StringToDate(text, &f[0], &f[1], &f[2], &f[3])
                       ? new (std::nothrow) BACnetPrimitiveDATE(f[0], f[1], f[2], f[3])
                       : Refuse(site, "Failed to extract date from string");
        }
        case BACnetStackDatatype::kTime: {
            std::array<std::uint8_t, 4> f{};
            return BACnetStackCommon::StringToTime(text, &f[0], &f[1], &f[2], &f[3])
                       ? new (std::nothrow) BACnetPrimitiveTIME(f[0], f[1], f[2], f[3])
                       : Refuse(site, "Failed to extract time from string");
        }
        case BACnetStackDatatype::kObjectIdentifier:
            return MakeObjectIdentifier(text, site);
        case BACnetStackDatatype::kDateTime:
            return MakeDateTime(text, site);
        default:
            return Refuse(site, "Unknown or non-primitive datatype, cannot decode string");
    }
}

}  // namespace

bool BACnetAbstractSyntaxType::DecodeString(std::uint8_t datatype, const char* text, std::uint32_t textLength) {
    const bool noText = text == nullptr || textLength == 0;
    if (noText && datatype != BACnetStackDatatype::kNull) {
        BACNET_LOG_ERROR("value to decode does not exist");
        return false;
    }
    BACnetObjectBase* value =
        MakeFromText(datatype, noText ? std::string_view() : std::string_view(text, textLength), BACNET_LOG_SITE);
    if (value == nullptr) {
        return false;
    }
    return InsertObjectAndTakeOwnership(value);
}

}  // namespace ZyrBACnetStack
