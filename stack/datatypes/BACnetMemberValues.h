#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetMemberDecoder;
class BACnetMemberEncoder;
class BACnetPrimitiveObjectIdentifier;
class BACnetPrimitiveUINT;
class BACnetTag;
class RenderableElementList;

// Small steps that the constructed values of the stack share for their
// members: filling a member for a context field, comparing optional members
// and rendering a context-tagged member.

// Sets the identifier and gives it context tag `tagNumber`. A type above
// 1023 or an instance above 4194303 is refused (the member is then reset),
// never packed into another object's identifier.
bool SetObjectIdentifierMember(BACnetPrimitiveObjectIdentifier& member, std::uint16_t objectType,
                               std::uint32_t instance, std::uint8_t tagNumber);

// An optional device identifier: present, it is the device `deviceInstance`
// (refused above 4194303 with the two log lines at `site`); absent, the
// member is reset so that it holds no value.
bool SetOptionalDeviceIdentifier(BACnetPrimitiveObjectIdentifier& member, bool present, std::uint32_t deviceInstance,
                                 std::uint8_t tagNumber, BACnetLogSite site);

// An optional unsigned member (an array index, a priority): present, it
// holds `value` under context tag `tagNumber`; absent, it is reset.
void SetOptionalUnsigned(BACnetPrimitiveUINT& member, bool present, std::uint32_t value, std::uint8_t tagNumber);

// Two optional members are the same when both are absent, or both are
// present with equal values; an absent member's stored value plays no part.
bool IsSameOptionalMember(const BACnetObjectBase& member, const BACnetObjectBase& other);

// Two held values (an owned holder, a slot's value) are the same when
// neither side holds one, or both hold equal values.
bool IsSameHeldValue(const BACnetObjectBase* value, const BACnetObjectBase* other);

// Decodes a new holder of a value of any datatype between the context tags
// `tagNumber` into `value`, which holds it afterwards also when it fails
// (logged as `failureText`); abort reason 9 when memory runs out.
bool DecodeHeldValue(BACnetMemberDecoder& decoder, std::unique_ptr<BACnetAbstractSyntaxType>& value,
                     std::uint8_t tagNumber, const char* failureText);

// Decodes into `value` a value written to a property, between the context
// tags `tagNumber` whose opening tag `opening` the decoder stands at, as the
// datatype that property takes when written (see
// BACnetPropertyDatatype::GetPropertyValueDatatype). A datatype that cannot
// be told is the error property / datatype-not-supported.
bool DecodeWrittenValue(BACnetMemberDecoder& decoder, const BACnetTag& opening, BACnetAbstractSyntaxType& value,
                        std::uint8_t tagNumber, std::uint16_t objectType, std::uint32_t propertyIdentifier,
                        bool hasArrayIndex, std::uint32_t arrayIndex);

// After DecodeWrittenValue refused a value (the decoder still at
// `opening`) whose tags are well formed up to its closing tag `tagNumber`:
// the refusal becomes the property's error, value-out-of-range when the
// datatype's decoder refused it by range (Reject parameter-out-of-range, or
// the error property / value-out-of-range it recorded itself), else
// invalid-data-type; with `failedElement`, as the error of that element
// (counted from 1). Answers the octets of the refused value with its opening
// and closing tag, so that a list of values can go on after it; 0, with the
// record as it was, when the tags are not well formed or the refusal was
// another error or memory running out.
std::uint16_t RecordWrittenValueRefusal(BACnetMemberDecoder& decoder, const BACnetTag& opening, std::uint8_t tagNumber,
                                        std::optional<std::uint32_t> failedElement);

// A copy of a held holder; null when there is none or memory runs out.
std::unique_ptr<BACnetAbstractSyntaxType> CloneHeldValue(const BACnetAbstractSyntaxType* value);

// `other` as a value of the class `Value` when it is one and reports the same
// datatype as `self`; null otherwise. The first step of every comparison.
template <class Value>
const Value* AsSameValue(const Value& self, const BACnetObjectBase* other) {
    if (other == nullptr || other->GetDatatype() != self.GetDatatype()) {
        return nullptr;
    }
    return dynamic_cast<const Value*>(other);
}

// One arm of a CHOICE of context-tagged members whose context tag is the
// arm's number, and the text logged when it does not decode.
struct BACnetContextArm {
    BACnetObjectBase* member;
    const char* decodeFailureText;
};

// Decodes the arm of such a CHOICE that the next tag selects: `arms[n]` for
// context tag n, logging its text when it fails (its own record stays). A
// missing tag logs "Failed to decode the choice tag" (reject reason 0), a tag
// that selects no arm "Invalid <className> choice tag=[<number>]" (reject
// reason 4). The arm's number; -1 on failure.
int DecodeContextChoice(BACnetMemberDecoder& decoder, std::initializer_list<BACnetContextArm> arms,
                        const char* className);

// Encodes the chosen `arm` under context tag `choice`. No arm (null) logs
// "No <className> choice selected" (abort reason 0); an arm that writes
// nothing logs "Failed to encode the <className> choice" and keeps its own
// record.
bool EncodeContextChoice(BACnetMemberEncoder& encoder, const BACnetObjectBase* arm, std::uint8_t choice,
                         const char* className);

// Two values of a CHOICE that chose the same arm are equal when they chose
// one (`arm` is not null) and hold equal values in it.
bool IsSameArm(const BACnetObjectBase* arm, const BACnetObjectBase* otherArm);

// Adds the chosen `arm`, when there is one, as the element `names[choice]`
// without a context tag.
void AddArmElement(RenderableElementList& elements, const BACnetObjectBase* arm, const char* const* names, int choice);

// Adds `member` as an element under its context tag with the annotation
// "context".
void AddContextElement(RenderableElementList& elements, const BACnetObjectBase& member, std::string name,
                       std::uint8_t tagNumber);

}  // namespace ZyrBACnetStack
