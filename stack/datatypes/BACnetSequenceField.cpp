#include "stack/datatypes/BACnetSequenceField.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetSequenceOfBase.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace ZyrBACnetStack {

namespace {

using Presence = BACnetSequenceField::Presence;
using Malformed = BACnetSequenceField::Malformed;

// The member of a value that is being decoded or reset, which is not const.
BACnetObjectBase& Writable(const BACnetSequenceField& field) {
    return *const_cast<BACnetObjectBase*>(field.member);
}

bool IsOwnForm(const BACnetSequenceField& field) {
    return field.tagNumber == BACnetSequenceField::kOwnForm;
}

bool IsPrimitive(const BACnetObjectBase& member) {
    return dynamic_cast<const BACnetPrimitiveBase*>(&member) != nullptr;
}

void GiveContextTag(const BACnetSequenceField& field) {
    if (IsOwnForm(field)) {
        return;
    }
    BACnetObjectBase& member = Writable(field);
    if (auto* primitive = dynamic_cast<BACnetPrimitiveBase*>(&member)) {
        primitive->SetContextTag(field.tagNumber);
    } else {
        member.SetContextTag(field.tagNumber);
    }
}

// Whether the next octets stand for the member of context tag `tagNumber`:
// an opening or a primitive tag of that number, or octets that are no tag.
bool NamesField(const BACnetMemberDecoder& decoder, std::uint8_t tagNumber) {
    if (decoder.Remaining() == 0) {
        return false;
    }
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        return true;
    }
    return tag.IsContextTag(tagNumber) && !tag.IsClosingTag();
}

bool DecodeOptional(BACnetMemberDecoder& decoder, const BACnetSequenceField& field) {
    BACnetObjectBase& member = Writable(field);
    if (field.malformed == Malformed::kOnRecord) {
        return decoder.Optional(member, field.tagNumber, field.decodeText);
    }
    if (!NamesField(decoder, field.tagNumber)) {
        member.Reset();
        return true;
    }
    if (decoder.Required(member, field.tagNumber, field.decodeText)) {
        return true;
    }
    // An error or an abort of the member (a value out of range, memory that
    // ran out) says more than the tag.
    const BACnetStackErrorContainer& record = *decoder.Errors();
    if (!record.IsSet() || record.GetKind() == BACnetStackErrorContainer::kReject) {
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    }
    return false;
}

bool DecodeField(BACnetMemberDecoder& decoder, const BACnetSequenceField& field) {
    BACnetObjectBase& member = Writable(field);
    if (IsOwnForm(field)) {
        return IsPrimitive(member) ? decoder.Application(member, field.decodeText)
                                   : decoder.Plain(member, field.decodeText);
    }
    if (field.presence == Presence::kRequired) {
        return decoder.Required(member, field.tagNumber, field.decodeText);
    }
    return DecodeOptional(decoder, field);
}

std::uint16_t BracketLength(std::uint8_t tagNumber) {
    const BACnetTag opening(tagNumber, BACnetTag::kContextSpecific, BACnetTag::kOpeningTagValue);
    return static_cast<std::uint16_t>(2 * opening.GetEncodedLength());
}

}  // namespace

bool IsFieldPresent(const BACnetSequenceField& field) {
    switch (field.presence) {
        case Presence::kRequired:
            return true;
        case Presence::kOptional:
            return field.member->IsValid();
        case Presence::kOptionalList: {
            const auto* list = dynamic_cast<const BACnetSequenceOfBase*>(field.member);
            return list != nullptr && list->GetNumberOfElements() != 0;
        }
    }
    return false;
}

bool DecodeFields(BACnetMemberDecoder& decoder, std::span<const BACnetSequenceField> fields) {
    for (const BACnetSequenceField& field : fields) {
        if (!DecodeField(decoder, field)) {
            return false;
        }
        GiveContextTag(field);
    }
    return true;
}

bool EncodeFields(BACnetMemberEncoder& encoder, std::span<const BACnetSequenceField> fields) {
    using Record = BACnetMemberEncoder::FailureRecord;
    for (const BACnetSequenceField& field : fields) {
        if (!IsFieldPresent(field)) {
            continue;
        }
        const bool written =
            IsOwnForm(field)
                ? encoder.Plain(*field.member, field.encodeText, Record::kKeepMemberRecord)
                : encoder.Context(*field.member, field.tagNumber, field.encodeText, Record::kKeepMemberRecord);
        if (!written) {
            return false;
        }
    }
    return true;
}

std::uint16_t GetFieldsEncodedLength(std::span<const BACnetSequenceField> fields) {
    std::size_t length = 0;
    for (const BACnetSequenceField& field : fields) {
        if (!IsFieldPresent(field)) {
            continue;
        }
        length += field.member->GetEncodedLength();
        if (!IsOwnForm(field) && !IsPrimitive(*field.member)) {
            length += BracketLength(field.tagNumber);
        }
    }
    return static_cast<std::uint16_t>(std::min<std::size_t>(length, std::numeric_limits<std::uint16_t>::max()));
}

void ResetFields(std::span<const BACnetSequenceField> fields) {
    for (const BACnetSequenceField& field : fields) {
        Writable(field).Reset();
        GiveContextTag(field);
    }
}

bool AreFieldsWhole(std::span<const BACnetSequenceField> fields) {
    return std::all_of(fields.begin(), fields.end(), [](const BACnetSequenceField& field) {
        return field.presence == Presence::kOptional || field.member->IsValid();
    });
}

bool AreSameFields(std::span<const BACnetSequenceField> fields, std::span<const BACnetSequenceField> others) {
    if (fields.size() != others.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const BACnetObjectBase& member = *fields[i].member;
        const BACnetObjectBase& other = *others[i].member;
        const bool same =
            fields[i].presence == Presence::kOptional ? IsSameOptionalMember(member, other) : member.IsEqual(&other);
        if (!same) {
            return false;
        }
    }
    return true;
}

void AddFieldElements(RenderableElementList& elements, std::span<const BACnetSequenceField> fields) {
    for (const BACnetSequenceField& field : fields) {
        if (field.elementName == nullptr || !IsFieldPresent(field)) {
            continue;
        }
        if (IsOwnForm(field)) {
            RenderableValue::AddElement(elements, field.member, field.elementName, BACnetObjectBase::kNoContextTag, "");
        } else {
            AddContextElement(elements, *field.member, field.elementName, field.tagNumber);
        }
    }
}

}  // namespace ZyrBACnetStack
