#include "stack/parameters/BACnetCreateObjectRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"

namespace ZyrBACnetStack {

namespace {

// The type objects of the specifier are of, in either of its forms.
std::uint16_t SpecifiedType(const BACnetObjectSpecifier& specifier) {
    const std::uint16_t type = specifier.GetObjectType();
    return type != BACnetObjectSpecifier::kNoObjectType ? type : specifier.GetObjectIdentifierType();
}

}  // namespace

BACnetCreateObjectRequest::BACnetCreateObjectRequest() {
    BACnetCreateObjectRequest::Reset();
}

bool BACnetCreateObjectRequest::SetCreateObjectRequest(const BACnetObjectSpecifier& specifier,
                                                       const BACnetSequenceOfPropertyValue* values) {
    Reset();
    specifier_ = specifier;
    if (values != nullptr) {
        initialValues_ = *values;
    }
    SetValid(specifier_.IsValid());
    return IsValid();
}

void BACnetCreateObjectRequest::Reset() {
    BACnetObjectBase::Reset();
    specifier_.Reset();
    initialValues_.Reset();
}

std::uint16_t BACnetCreateObjectRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(specifier_, kSpecifierTag, "Failed to decode objectSpecifier")) {
        return 0;
    }
    BACnetTag opening;
    if (decoder.Remaining() == 0 || !decoder.PeekTag(opening) || !opening.IsContextTag(kInitialValuesTag)) {
        SetValid(true);
        return decoder.Consumed();
    }
    const auto malformed = [&decoder] {
        BACNET_LOG_ERROR("listOfInitialValues is present but malformed");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return std::uint16_t{0};
    };
    if (!opening.IsOpeningTag() || !decoder.Advance(opening.GetEncodedLength())) {
        return malformed();
    }
    const std::uint16_t values = initialValues_.DecodeWithObjectType(decoder.Position(), decoder.Remaining(),
                                                                     SpecifiedType(specifier_), decoder.Errors());
    // A value with a priority out of range is kept, not valid, for the
    // processor to refuse in its place; any other failure empties the list.
    BACnetTag closing;
    if (!initialValues_.BACnetObjectBase::IsValid() || (values != 0 && !decoder.Advance(values)) ||
        !decoder.PeekTag(closing) || !closing.IsClosingTag(kInitialValuesTag) ||
        !decoder.Advance(closing.GetEncodedLength())) {
        initialValues_.Reset();
        return malformed();
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetCreateObjectRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetCreateObjectRequest object") ||
        !encoder.Context(specifier_, kSpecifierTag, "Failed to encode the objectSpecifier", kRecord)) {
        return 0;
    }
    if (initialValues_.GetNumberOfElements() != 0 &&
        !encoder.Context(initialValues_, kInitialValuesTag, "Failed to encode the listOfInitialValues", kRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetCreateObjectRequest::GetEncodedLength() const {
    const std::uint16_t values = initialValues_.GetNumberOfElements() != 0 ? initialValues_.GetEncodedLength() + 2 : 0;
    return static_cast<std::uint16_t>(specifier_.GetEncodedLength() + 2 + values);
}

bool BACnetCreateObjectRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && specifier_.IsEqual(&same->specifier_) &&
           initialValues_.GetNumberOfElements() == same->initialValues_.GetNumberOfElements() &&
           (initialValues_.GetNumberOfElements() == 0 || initialValues_.IsEqual(&same->initialValues_));
}

bool BACnetCreateObjectRequest::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, specifier_, "", kSpecifierTag);
    AddContextElement(elements, initialValues_, "ListOfInitialValues", kInitialValuesTag);
    return true;
}

}  // namespace ZyrBACnetStack
