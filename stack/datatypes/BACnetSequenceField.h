#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetSequenceOf.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetMemberDecoder;
class BACnetMemberEncoder;
class RenderableElementList;

// One member of a SEQUENCE value as the value lists it: the member, where it
// stands in the encoding, whether it must be there, its element name and
// the texts logged when it fails. A value lists its fields in the order of
// its encoding (see BACnetSequenceValue); the functions below run over that
// list.
struct BACnetSequenceField {
    enum class Presence : std::uint8_t {
        kRequired,
        // There when it is valid.
        kOptional,
        // A list that is there when it has entries; absent, it is empty.
        kOptionalList,
    };
    // What tells an optional member that is there but broken from one that
    // is absent.
    enum class Malformed : std::uint8_t {
        // The attempt to decode it left a record, which stands.
        kOnRecord,
        // The next octets hold no tag, or an opening or a primitive context
        // tag of the member's number (a closing tag ends its holder): the
        // member must decode there, else reject reason 4 (invalid-tag) in
        // place of a reject the member recorded; its error or abort stands.
        kOnTag,
    };
    // In place of a context tag number: the member stands in its own form,
    // an application-tagged primitive or an untagged SEQUENCE.
    static constexpr std::uint8_t kOwnForm = 0xFF;

    // Owned by the value; written to only when the value itself is not const.
    const BACnetObjectBase* member = nullptr;
    std::uint8_t tagNumber = kOwnForm;
    Presence presence = Presence::kRequired;
    // Null: not rendered.
    const char* elementName = nullptr;
    // Logged when a required member fails or an optional one is malformed;
    // null: nothing.
    const char* decodeText = nullptr;
    // Logged when the member writes nothing; null: nothing.
    const char* encodeText = nullptr;
    Malformed malformed = Malformed::kOnTag;

    // An optional primitive parameter under context tag `tagNumber` that is
    // malformed only when its attempt left a record.
    static BACnetSequenceField Parameter(const BACnetObjectBase& parameter, std::uint8_t tagNumber, const char* name,
                                         const char* malformedText, const char* encodeText) {
        return {.member = &parameter,
                .tagNumber = tagNumber,
                .presence = Presence::kOptional,
                .elementName = name,
                .decodeText = malformedText,
                .encodeText = encodeText,
                .malformed = Malformed::kOnRecord};
    }
};

// Whether the field is part of the value's encoding.
bool IsFieldPresent(const BACnetSequenceField& field);

// Decodes the fields in order from the decoder's position. A field that
// fails ends it (false); constructed members then carry their context tags.
bool DecodeFields(BACnetMemberDecoder& decoder, std::span<const BACnetSequenceField> fields);
// Writes the present fields in order; false when one writes nothing (its
// own record kept).
bool EncodeFields(BACnetMemberEncoder& encoder, std::span<const BACnetSequenceField> fields);
// What EncodeFields writes: the present members with the tags around the
// constructed ones.
std::uint16_t GetFieldsEncodedLength(std::span<const BACnetSequenceField> fields);
// Resets every member and gives it its context tag.
void ResetFields(std::span<const BACnetSequenceField> fields);
// Every required member and every list is valid: what a copy cut short by
// a lack of memory is not.
bool AreFieldsWhole(std::span<const BACnetSequenceField> fields);
// Field by field the same: equal required members and lists, optional
// members absent in both or equal.
bool AreSameFields(std::span<const BACnetSequenceField> fields, std::span<const BACnetSequenceField> others);
// An element for each present field with an element name, under its
// context tag.
void AddFieldElements(RenderableElementList& elements, std::span<const BACnetSequenceField> fields);

}  // namespace ZyrBACnetStack
