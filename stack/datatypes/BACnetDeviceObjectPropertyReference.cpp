/*
 * Implements a reference to one object property, which may name an array element and a device. The
 * base class handles the object, property and index, and the code here adds the device identifier
 * behind them, so each operation is an address step followed by a device step. A value is filled
 * by the setter or by Decode, and compact text is parsed into numbers that go through the same
 * setter. Both ways mark the value valid as their last step, and Encode refuses a value that is
 * not valid.
 */
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <charconv>
#include <new>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

// Filled by position, so the order must follow the members of Texts. The constructor hands the set
// to the base class, which does the address steps for this type.
constexpr BACnetObjectPropertyAddress::Texts kReferenceTexts = {
    "Failed to decode objectIdentifier",     "Failed to decode propertyIdentifier",
    "propertyArrayIndex is present but malformed",
    "Unable to encode the objectIdentifier", "Unable to encode the propertyIdentifier",
    "Unable to encode the propertyArrayIndex", BACnetMemberEncoder::FailureRecord::kAbortOther,
};

// One field of the compact text: digits only (no sign, no blank), the whole
// field, at most 32 bits.
bool ParseCompactField(std::string_view field, std::uint32_t& value) {
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // Both tests are needed: "12x" converts to 12 without an error but stops at the x, while
    // 4294967296 consumes the whole field and reports an out-of-range error.
    return error == std::errc() && stop == end;
}

}  // namespace

BACnetDeviceObjectPropertyReference::BACnetDeviceObjectPropertyReference()
    : BACnetValue(kReferenceTexts) {
    BACnetDeviceObjectPropertyReference::Reset();
}

BACnetDeviceObjectPropertyReference::BACnetDeviceObjectPropertyReference(
    const BACnetDeviceObjectPropertyReference& other) = default;

BACnetDeviceObjectPropertyReference& BACnetDeviceObjectPropertyReference::operator=(
    const BACnetDeviceObjectPropertyReference& other) = default;

BACnetDeviceObjectPropertyReference::BACnetDeviceObjectPropertyReference(
    std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool hasArrayIndex,
    std::uint32_t arrayIndex, bool hasDeviceIdentifier, std::uint32_t deviceInstance)
    : BACnetDeviceObjectPropertyReference() {
    // A constructor has no result to return, so a caller learns of a refusal through IsValid.
    if (!SetDeviceObjectPropertyReference(objectType, objectInstance, propertyIdentifier, hasArrayIndex, arrayIndex,
                                          hasDeviceIdentifier, deviceInstance)) {
        BACNET_LOG_ERROR("Failed to set the device object property reference");
    }
}

bool BACnetDeviceObjectPropertyReference::SetDeviceObjectPropertyReference(
    std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier, bool hasArrayIndex,
    std::uint32_t arrayIndex, bool hasDeviceIdentifier, std::uint32_t deviceInstance) {
    // Validity is dropped before a member is touched. If the address is accepted and the device
    // then refused, the new address stays in place, but the value is not valid and cannot be
    // encoded.
    SetValid(false);
    if (!SetAddress(objectType, objectInstance, propertyIdentifier, hasArrayIndex, arrayIndex, BACNET_LOG_SITE) ||
        !SetOptionalDeviceIdentifier(deviceIdentifier_, hasDeviceIdentifier, deviceInstance, kDeviceIdentifierTag,
                                     BACNET_LOG_SITE)) {
        return false;
    }
    SetValid(true);
    return true;
}

BACnetDeviceObjectPropertyReference* BACnetDeviceObjectPropertyReference::CreateFromCompactString(
    const char* text, std::uint32_t length) {
    if (text == nullptr || length == 0) {
        BACNET_LOG_ERROR("DeviceObjectPropertyReference compact string does not exist");
        return nullptr;
    }
    // The text needs no terminating NUL, and length must not count one: it would become part of
    // the last field and make that field malformed.
    const std::string_view compact(text, length);
    constexpr std::size_t kMaxFields = 4;
    std::array<std::uint32_t, kMaxFields> fields{};
    std::size_t count = 0;
    bool leftOver = false;
    std::size_t position = 0;
    while (true) {
        const std::size_t comma = compact.find(',', position);
        // Without a further comma the field runs to the end of the text. position is at most the
        // text's size, so substr cannot throw, even just behind a final comma.
        const std::string_view field =
            compact.substr(position, comma == std::string_view::npos ? std::string_view::npos : comma - position);
        // An empty field ends the scan without an error of its own. For "8,,85" count stays at 1,
        // and the check for three fields refuses the text.
        if (field.empty()) {
            break;
        }
        if (!ParseCompactField(field, fields[count])) {
            BACNET_LOG_ERROR("DeviceObjectPropertyReference string has a malformed numeric field=[%s]",
                             EscapeForLog(field, 32).c_str());
            return nullptr;
        }
        ++count;
        if (comma == std::string_view::npos) {
            break;
        }
        // Stops before a fifth field could be written past the end of the array. In "8,1,85,2,9"
        // the comma behind the 2 is found with count at 4, which sets leftOver.
        if (count == kMaxFields) {
            leftOver = true;
            break;
        }
        position = comma + 1;
    }

    if (count < 3) {
        BACNET_LOG_ERROR("DeviceObjectPropertyReference string must be 'objType,objInst,propId[,arrayIndex]'");
        return nullptr;
    }
    if (leftOver) {
        BACNET_LOG_ERROR("DeviceObjectPropertyReference string has more than four fields");
        return nullptr;
    }
    auto* reference = new (std::nothrow) BACnetDeviceObjectPropertyReference();
    if (reference == nullptr) {
        return nullptr;
    }
    // A type that does not fit is refused by the setter, never cut down to one that does.
    const bool typeFits = fields[0] <= BACnetObjectIdentifier::kMaxObjectType;
    // The range test comes first and short-circuits, because the cast alone would turn 65544 into
    // 8. A fourth field is what makes the array index present: "8,1,85,2" sets index 2, while
    // "8,1,85" passes false together with the zero that fields[3] was initialised to.
    if (!typeFits || !reference->SetDeviceObjectPropertyReference(static_cast<std::uint16_t>(fields[0]), fields[1],
                                                                  fields[2], count == kMaxFields, fields[3], false,
                                                                  0)) {
        BACNET_LOG_ERROR("Failed to set DeviceObjectPropertyReference from compact string");
        // Ownership passes to the caller only on success, so a refused object is deleted here.
        delete reference;
        return nullptr;
    }
    return reference;
}

std::uint16_t BACnetDeviceObjectPropertyReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer,
                                BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    // Runs after the argument check, so a call with bad arguments leaves the old value as it was.
    // From here on the old content is gone, even if decoding fails.
    Reset();
    if (!DecodeAddress(decoder) ||
        !decoder.Optional(deviceIdentifier_, kDeviceIdentifierTag, "deviceIdentifier is present but malformed")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDeviceObjectPropertyReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                          BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer,
                                BACNET_LOG_SITE);
    // The chain stops at the first failure and returns 0. The address goes before the device
    // identifier, the same order in which Decode reads them, and an absent device identifier is
    // skipped rather than treated as a failure.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetDeviceObjectPropertyReference object") ||
        !EncodeAddress(encoder) ||
        (HasDeviceIdentifier() && !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag,
                                                   "Unable to encode the deviceIdentifer",
                                                   BACnetMemberEncoder::FailureRecord::kAbortOther))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDeviceObjectPropertyReference::GetEncodedLength() const {
    // Uses the same presence test as Encode, so an absent device adds nothing. The two must change
    // together.
    const std::uint16_t device = HasDeviceIdentifier() ? deviceIdentifier_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(GetAddressEncodedLength() + device);
}

void BACnetDeviceObjectPropertyReference::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    deviceIdentifier_.Reset();
}

bool BACnetDeviceObjectPropertyReference::IsEqual(const BACnetObjectBase* other) const {
    // A null result means that other cannot be compared as this type, and the members are then not
    // looked at.
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameAddress(*same) && IsSameOptionalMember(deviceIdentifier_, same->deviceIdentifier_);
}

bool BACnetDeviceObjectPropertyReference::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    if (HasDeviceIdentifier()) {
        AddContextElement(elements, deviceIdentifier_, "DeviceIdentifier", kDeviceIdentifierTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
