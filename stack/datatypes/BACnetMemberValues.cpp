/*
 * Helpers that constructed values share for setting, comparing, decoding, encoding and rendering
 * their members. Decoding and encoding run through the caller's BACnetMemberDecoder or
 * BACnetMemberEncoder, which carries the position, the error container and the log site from one
 * helper to the next. For a written property value, DecodeWrittenValue runs first, and after it
 * fails RecordWrittenValueRefusal can turn the record into a property error. That second step
 * needs the decoder still standing on the opening tag.
 */
#include "stack/datatypes/BACnetMemberValues.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"

#include <new>
#include <optional>

namespace ZyrBACnetStack {

bool SetObjectIdentifierMember(BACnetPrimitiveObjectIdentifier& member, std::uint16_t objectType,
                               std::uint32_t instance, std::uint8_t tagNumber) {
    // A refused value returns before the context tag is touched.
    if (!member.SetValue(objectType, instance)) {
        return false;
    }
    member.SetContextTag(tagNumber);
    return true;
}

bool SetOptionalDeviceIdentifier(BACnetPrimitiveObjectIdentifier& member, bool present, std::uint32_t deviceInstance,
                                 std::uint8_t tagNumber, BACnetLogSite site) {
    // Absence counts as success and drops any earlier identifier, so false can only mean that a
    // given instance was refused.
    if (!present) {
        member.Reset();
        return true;
    }
    if (!SetObjectIdentifierMember(member, BACnetObjectType::kDevice, deviceInstance, tagNumber)) {
        BACNET_LOG_ERROR("Failed to set the value for the device Identifier");
        BACNET_LOG_ERROR_AT(site, "Failed to set the device identifier");
        return false;
    }
    return true;
}

void SetOptionalUnsigned(BACnetPrimitiveUINT& member, bool present, std::uint32_t value, std::uint8_t tagNumber) {
    // Resetting first makes an absent member lose its earlier value. Presence is told by the flag
    // and not by the value, so a present 0 is still set and tagged.
    member.Reset();
    if (present) {
        member.SetValue(value);
        member.SetContextTag(tagNumber);
    }
}

bool IsSameOptionalMember(const BACnetObjectBase& member, const BACnetObjectBase& other) {
    // Validity stands for presence here. Two absent members are the same without their contents
    // being compared, and a present one never equals an absent one.
    if (member.IsValid() != other.IsValid()) {
        return false;
    }
    return !member.IsValid() || member.IsEqual(&other);
}

bool IsSameHeldValue(const BACnetObjectBase* value, const BACnetObjectBase* other) {
    if (value == nullptr || other == nullptr) {
        // With at least one side null, the pointers are equal only when both are, so two missing
        // values count as the same.
        return value == other;
    }
    return value->IsEqual(other);
}

bool DecodeHeldValue(BACnetMemberDecoder& decoder, std::unique_ptr<BACnetAbstractSyntaxType>& value,
                     std::uint8_t tagNumber, const char* failureText) {
    // The old value is released before anything is decoded, so it is lost even when decoding
    // fails. After a failed decode the pointer is not null, and only the return value tells that
    // the holder was not filled.
    value.reset(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return decoder.Required(*value, tagNumber, failureText);
}

bool DecodeWrittenValue(BACnetMemberDecoder& decoder, const BACnetTag& opening, BACnetAbstractSyntaxType& value,
                        std::uint8_t tagNumber, std::uint16_t objectType, std::uint32_t propertyIdentifier,
                        bool hasArrayIndex, std::uint32_t arrayIndex) {
    // The datatype is looked up from the octets behind the opening tag without moving the decoder.
    // The header is compared first because the subtraction is in 16 bits: with 1 octet left and a
    // header of 2 it would give 65535.
    const std::uint16_t header = opening.GetEncodedLength();
    std::uint8_t datatype = BACnetStackDatatype::kNone;
    if (header > decoder.Remaining() ||
        !BACnetPropertyDatatype::GetPropertyValueDatatype(
            decoder.Position() + header, static_cast<std::uint16_t>(decoder.Remaining() - header), objectType,
            propertyIdentifier, hasArrayIndex, arrayIndex, &datatype)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Error occurred when attempting to determine datatype of propertyValue");
        // RecordWrittenValueRefusal leaves this error as it is, since it is an error other than
        // value out of range.
        decoder.Errors()->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kDatatypeNotSupported);
        return false;
    }
    // Decoding starts at the opening tag itself, not behind it, so the octets returned are counted
    // from there.
    const std::uint16_t octets = value.DecodeByDatatype(decoder.Position(), decoder.Remaining(), decoder.Errors(),
                                                        tagNumber, objectType, propertyIdentifier, datatype);
    // On failure the decoder stays on the opening tag, where RecordWrittenValueRefusal expects it.
    if (octets == 0 || !decoder.Advance(octets)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode propertyValue");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return false;
    }
    return true;
}

// Works out how far the refused value reaches and replaces the decode failure with an error of
// class property. Returns the octets from the opening tag through the closing tag, or 0 when the
// record already there is left to stand.
std::uint16_t RecordWrittenValueRefusal(BACnetMemberDecoder& decoder, const BACnetTag& opening, std::uint8_t tagNumber,
                                        std::optional<std::uint32_t> failedElement) {
    BACnetStackErrorContainer* errors = decoder.Errors();
    const bool isError = errors->IsSet() && errors->GetKind() == BACnetStackErrorContainer::kError;
    // A datatype that checks its own ranges records the error itself.
    const bool recordedOutOfRange = isError && errors->GetErrorClass() == BACnetErrorClass::kProperty &&
                                    errors->GetCode() == BACnetErrorCode::kValueOutOfRange;
    const bool outOfMemory = errors->IsSet() && errors->GetKind() == BACnetStackErrorContainer::kAbort &&
                             errors->GetCode() == BACnetAbortReasonCode::kOutOfResources;
    // An error already recorded for another cause, or a lack of memory, says more than a wrong
    // datatype would, so it is kept.
    if ((isError && !recordedOutOfRange) || outOfMemory) {
        return 0;
    }
    const std::uint16_t header = opening.GetEncodedLength();
    if (header > decoder.Remaining()) {
        return 0;
    }
    const std::uint8_t* value = decoder.Position() + header;
    const auto room = static_cast<std::uint16_t>(decoder.Remaining() - header);
    const std::optional<std::uint16_t> valueLength = BACnetTag::WellFormedLength(value, room);
    BACnetTag closing;
    // The closing tag is looked for right behind the value. With no well-formed length, or a
    // length of 0, closingLength becomes 0 and the refusal is not rewritten.
    const std::uint16_t closingLength =
        valueLength.has_value() && *valueLength != 0
            ? closing.Decode(value + *valueLength, static_cast<std::uint16_t>(room - *valueLength), nullptr)
            : 0;
    // The end of the value is trusted only when the tag found there closes the same tag number;
    // otherwise the original record stays.
    if (closingLength == 0 || !closing.IsClosingTag(tagNumber)) {
        return 0;
    }
    // Out of range can arrive in two forms, as a property error or as a reject; other records that
    // get this far become an invalid datatype.
    const bool outOfRange = recordedOutOfRange || (errors->GetKind() == BACnetStackErrorContainer::kReject &&
                                                   errors->GetCode() == BACnetRejectReasonCode::kParameterOutOfRange);
    const std::uint16_t code = outOfRange ? BACnetErrorCode::kValueOutOfRange : BACnetErrorCode::kInvalidDataType;
    BACNET_LOG_ERROR_AT(decoder.Site(), "the written value is %s of the property",
                        outOfRange ? "out of the range" : "not of the datatype");
    // Tests presence and not the number, so a failed element of 0 is still passed on.
    if (failedElement.has_value()) {
        errors->SetError(BACnetErrorClass::kProperty, code, *failedElement);
    } else {
        errors->SetError(BACnetErrorClass::kProperty, code);
    }
    // An opening tag of 1 octet, a value of 5 and a closing tag of 1 give 7. The decoder itself
    // has not moved, so a caller that goes on behind the value has to advance by this result.
    return static_cast<std::uint16_t>(header + *valueLength + closingLength);
}

std::unique_ptr<BACnetAbstractSyntaxType> CloneHeldValue(const BACnetAbstractSyntaxType* value) {
    if (value == nullptr) {
        return nullptr;
    }
    // The caller owns the copy. The cast is unchecked and relies on Clone returning an object of
    // the same type as its source.
    return std::unique_ptr<BACnetAbstractSyntaxType>(static_cast<BACnetAbstractSyntaxType*>(value->Clone()));
}

int DecodeContextChoice(BACnetMemberDecoder& decoder, std::initializer_list<BACnetContextArm> arms,
                        const char* className) {
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode the choice tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return -1;
    }
    int choice = 0;
    // An arm's place in the list is its context tag and the result. With three arms and context
    // tag 2, the first two are passed over, the third is decoded and 2 is returned. Reordering the
    // list therefore changes the encoding that is accepted. The peek consumed nothing, so Required
    // reads the same tag again.
    for (const BACnetContextArm& arm : arms) {
        const auto tagNumber = static_cast<std::uint8_t>(choice);
        if (tag.IsContextTag(tagNumber)) {
            return decoder.Required(*arm.member, tagNumber, arm.decodeFailureText) ? choice : -1;
        }
        ++choice;
    }
    // Reached by a context tag beyond the list and by a tag that is not context-specific.
    BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid %s choice tag=[%u]", className,
                        static_cast<unsigned>(tag.GetTagNumber()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    return -1;
}

bool EncodeContextChoice(BACnetMemberEncoder& encoder, const BACnetObjectBase* arm, std::uint8_t choice,
                         const char* className) {
    if (arm == nullptr) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "No %s choice selected", className);
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // No text is passed, so the encoder logs nothing and the line below, which names the class, is
    // the one written here. The abort record has already been left by the encoder.
    if (!encoder.Context(*arm, choice, nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode the %s choice", className);
        return false;
    }
    return true;
}

bool IsSameArm(const BACnetObjectBase* arm, const BACnetObjectBase* otherArm) {
    // Unlike IsSameHeldValue, two null arms are not the same: a choice with nothing selected
    // equals nothing.
    return arm != nullptr && arm->IsEqual(otherArm);
}

void AddArmElement(RenderableElementList& elements, const BACnetObjectBase* arm, const char* const* names, int choice) {
    // The name is looked up only for an arm that is there, so a choice of -1 does no harm with a
    // null arm. Otherwise names needs an entry at choice.
    if (arm != nullptr) {
        RenderableValue::AddElement(elements, arm, names[choice], BACnetObjectBase::kNoContextTag, "");
    }
}

void AddContextElement(RenderableElementList& elements, const BACnetObjectBase& member, std::string name,
                       std::uint8_t tagNumber) {
    RenderableValue::AddElement(elements, &member, std::move(name), tagNumber, "context");
}

}  // namespace ZyrBACnetStack
