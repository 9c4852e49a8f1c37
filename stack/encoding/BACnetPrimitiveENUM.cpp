/*
 * Stores, encodes and names one unsigned 32-bit enumeration value, and serves as the base for
 * classes that override SetValue or GetValueNames. Decode and assignment go through the virtual
 * SetValue, so a derived range check applies there, while the constructors bypass it. SetValue
 * keeps the tag's length in step with the value. The file also has the lookup of the registered
 * enumeration factory and a strict decimal parser.
 */
#include "stack/encoding/BACnetPrimitiveENUM.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <charconv>
#include <new>

namespace ZyrBACnetStack {

BACnetPrimitiveENUM::BACnetPrimitiveENUM() {
    // Qualified because a virtual call in a constructor cannot reach a derived class anyway; a
    // derived Reset does not run here.
    BACnetPrimitiveENUM::Reset();
}

BACnetPrimitiveENUM::BACnetPrimitiveENUM(std::uint32_t value) : BACnetPrimitiveENUM() {
    BACnetPrimitiveENUM::SetValue(value);
}

BACnetPrimitiveENUM::BACnetPrimitiveENUM(const BACnetPrimitiveENUM& other) : BACnetPrimitiveENUM() {
    BACnetPrimitiveENUM::SetValue(other.value_);
    // Comes after SetValue, which marks the object valid and sets a minimal length; the source's
    // own tag and validity must have the last word.
    BACnetPrimitiveBase::operator=(other);
}

BACnetPrimitiveENUM& BACnetPrimitiveENUM::operator=(const BACnetPrimitiveENUM& other) {
    if (this == &other) {
        return *this;
    }
    // A virtual call, unlike in the copy constructor, so the target's class may refuse the value.
    // The base part is then not copied, and the target keeps its own tag.
    if (!SetValue(other.value_)) {
        SetValid(false);
        return *this;
    }
    BACnetPrimitiveBase::operator=(other);
    return *this;
}

std::uint16_t BACnetPrimitiveENUM::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    static constexpr NumericForm kForm = {BACNET_LOG_SITE, "Can not extract Property length ", 1, 4, true};
    // Reset first, so that a refusal leaves the object reset, a missing
    // buffer included, and again after a refused tag, which has been read
    // into the object's own tag.
    Reset();
    const std::uint16_t header = DecodeNumericHeader(buffer, length, errorContainer, kForm);
    if (header == 0) {
        Reset();
        return 0;
    }
    // Taken before SetValue changes the tag's length. For the content 00 00 00 05 this is 4, while
    // SetValue sets the length to 1; the return value must count the four octets received.
    const std::uint32_t content = tag_.GetLengthValueType();
    // SetValue re-derives the length, so that a value received in more octets
    // than it needs goes out again in the fewest. A class whose SetValue
    // refuses the value leaves it standing, not valid, for its own Decode.
    value_ = static_cast<std::uint32_t>(ReadBigEndian(buffer + header, content));
    SetValue(value_);
    // Counts the octets read even if SetValue refused the value, so a nonzero result does not
    // prove that the object is valid.
    return static_cast<std::uint16_t>(header + content);
}

std::uint16_t BACnetPrimitiveENUM::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    return EncodeNumeric(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid primitive enum object", value_);
}

std::uint16_t BACnetPrimitiveENUM::GetEncodedLength() const {
    return GetNumericEncodedLength();
}

void BACnetPrimitiveENUM::Reset() {
    BACnetPrimitiveBase::Reset();
    // Set after the base reset, so that the number holds whatever the base leaves in the tag.
    tag_.SetTagNumber(BACnetStackDatatype::kEnumerated);
    value_ = 0;
}

bool BACnetPrimitiveENUM::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* enumerated = dynamic_cast<const BACnetPrimitiveENUM*>(other);
    return enumerated != nullptr && enumerated->value_ == value_;
}

bool BACnetPrimitiveENUM::SetValue(std::uint32_t value) {
    value_ = value;
    // The length follows the value: 255 fits in one octet, 300 needs two (01 2C).
    tag_.SetLengthValueType(UnsignedContentLength(value));
    SetValid(true);
    return true;
}

const BACnetValueNameMap& BACnetPrimitiveENUM::GetValueNames() const {
    // Static because a reference is returned, which must outlive the call.
    static const BACnetValueNameMap kNoNames;
    return kNoNames;
}

std::string BACnetPrimitiveENUM::GetName() const {
    return "Enumerated";
}

std::string BACnetPrimitiveENUM::GetValueText() const {
    // GetValueNames is virtual, so a derived class gets its texts by supplying a map alone.
    return EnumValueToString(value_, GetValueNames());
}

bool BACnetPrimitiveENUM::GetAttributes(RenderableAttributes& attributes) const {
    BACnetPrimitiveBase::GetAttributes(attributes);
    attributes["value"] = UIntToString(value_);
    return true;
}

std::string BACnetPrimitiveENUM::EnumValueToString(std::uint32_t value, const BACnetValueNameMap& names) {
    const auto found = names.find(value);
    if (found != names.end()) {
        return found->second;
    }
    return "Unknown Enumeration Value (" + UIntToString(value) + ")";
}

BACnetPrimitiveENUM* BACnetPrimitiveENUM::EnumerationFactory(std::uint16_t objectType,
                                                             std::uint32_t propertyIdentifier) {
    // Looked up on each call, so a factory registered later is found without further steps.
    const BACnetObjectFactoryRegistry::EnumerationFactory factory =
        BACnetObjectFactoryRegistry::FindEnumerationFactory();
    if (factory == nullptr) {
        BACNET_LOG_ERROR("no enumeration factory is registered");
        return nullptr;
    }
    return factory(objectType, propertyIdentifier);
}

bool StringToUInt(std::string_view text, std::uint32_t& value) {
    value = 0;
    // One plus sign is removed by hand, since from_chars does not accept it.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // from_chars refuses empty text and a leading blank or sign, so " 5",
    // "-5", "+ 5" and "++5" all fail here.
    std::uint32_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // The error catches empty text and overflow, such as 4294967296; the stop position catches
    // trailing characters, as in "12a".
    if (error != std::errc() || stop != end) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace ZyrBACnetStack
