#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetTag;

// Holder of a value whose datatype the field that carries it leaves open
// (ABSTRACT-SYNTAX.&Type): a property value, the value exchanged with the
// host, an "any" field. It holds either decoded value objects, in order, or
// the raw encoded octets of one or more values; where both are filled, the
// octets win when encoding and comparing.
//
// Three decodings:
// - Decode, generic: whatever tagged values follow, primitives by their
//   application tags and a nested holder per constructed value, up to the end
//   of the input or the closing tag of the enclosing value (left unread);
// - DecodeByDatatype, typed: the values between an opening and a closing
//   context tag as objects of the datatype the property profile names;
// - DecodeProprietaryValue: the generic decoding between context tags.
//
// A decoding takes at most 4096 values into one holder (abort reason 1
// beyond that) and opening tags nested at most 32 deep (reject reason 0).
class BACnetAbstractSyntaxType : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetAbstractSyntaxType)
public:
    // The most values one decoding takes into one holder, the stack's bound
    // for decoded lists; it also bounds the unknown tagged values that one
    // decoding makes in all its nested holders together.
    static constexpr std::size_t kMaxDecodedValues = 4096;
    // The deepest nesting of opening tags that the generic decoding accepts.
    static constexpr std::uint8_t kMaxNestingDepth = 32;

    // Empty and not valid.
    BACnetAbstractSyntaxType() = default;
    // Takes ownership of `value` and becomes valid; a null value leaves the
    // holder empty and not valid.
    explicit BACnetAbstractSyntaxType(BACnetObjectBase* value);
    // Deep copies. When a held object cannot be cloned or the octets cannot
    // be copied (out of memory), the copy is left empty and not valid.
    BACnetAbstractSyntaxType(const BACnetAbstractSyntaxType& other);
    BACnetAbstractSyntaxType& operator=(const BACnetAbstractSyntaxType& other);
    ~BACnetAbstractSyntaxType() override;

    // The generic decoding, starting at the nesting depth the container holds.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The encoded octets when there are any, else every held object in order;
    // a held holder with a context tag goes between its opening and closing
    // tags, as it was decoded. An empty, valid holder writes nothing and
    // records nothing.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out, also for a held object.
    BACnetObjectBase* Clone() const override;
    // The holder's own flag and every held object's.
    bool IsValid() const override;
    std::uint8_t GetDatatype() const override;
    // What Encode writes: the encoded octets when there are any, else the
    // sum of the held objects' lengths, at most 65535.
    std::uint16_t GetEncodedLength() const override;
    // Not valid, no context tag, no objects, no octets.
    void Reset() override;
    // Equal octets, equal objects in order, or objects that encode to the
    // other side's octets.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "AbstractSyntaxType"; }
    // One untagged element per held object; true, also when empty.
    bool GetElements(RenderableElementList& elements) const override;

    // The generic decoding from nesting depth `nestingDepth`.
    std::uint16_t DecodeAtNestingDepth(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer, std::uint8_t nestingDepth);
    // The typed decoding: an opening context tag `tagNumber`, values of
    // `datatype` (one object each; none for an empty list or array property)
    // and the closing tag, which is consumed. Enumerated values take the
    // enumeration class of the property; a datatype without a class of its
    // own is decoded by the values' own tags. Each call counts one level of
    // the container's nesting depth.
    std::uint16_t DecodeByDatatype(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                   std::uint16_t objectType, std::uint32_t propertyIdentifier, std::uint8_t datatype);
    // The generic decoding between an opening and a closing context tag
    // `tagNumber`, both consumed.
    std::uint16_t DecodeProprietaryValue(const std::uint8_t* buffer, std::uint16_t length, std::uint8_t tagNumber,
                                         BACnetStackErrorContainer* errorContainer);

    // Appends one value read from its compact text (the host's form of a
    // primitive value or a date-time); the holder is not reset first. False,
    // with the holder unchanged, for a text that does not fit the datatype.
    bool DecodeString(std::uint8_t datatype, const char* text, std::uint32_t textLength);

    // A new, default-constructed object of the class of `datatype`, owned by
    // the caller: a primitive for 0 to 12, the registered class for the
    // numbers the factory builds (BACnetObjectFactoryRegistry; a holder for
    // 73, a value of any datatype), otherwise an unknown tagged value
    // (logged). Null only when memory runs out.
    static BACnetObjectBase* ObjectFactory(std::uint8_t datatype);

    std::size_t GetNumberOfObjects() const { return objects_.size(); }
    // Still owned by the holder; null beyond the end.
    BACnetObjectBase* GetObjectAtOffset(std::size_t index) const;
    // 255 beyond the end.
    std::uint8_t GetDatatypeAtOffset(std::size_t index) const;
    // The object at `index` when it is of `datatype`; a priority value is
    // looked through to the value it holds and never returned itself. Still
    // owned by the holder; null when nothing matches.
    BACnetObjectBase* GetObjectByDatatype(std::uint8_t datatype, std::size_t index) const;
    // A new object owned by the caller: a clone of GetObjectByDatatype, or,
    // when the holder has encoded octets, the value at `index` decoded from
    // them as `datatype`. The holder is not changed.
    BACnetObjectBase* GetObjectByDatatypeAndTakeControl(std::uint8_t datatype, std::size_t index) const;
    // The first object when it is of primitive `datatype`, or else the
    // primitive decoded from the encoded octets into `scratch`, which then
    // owns it. Null when neither gives one.
    BACnetObjectBase* GetOrDecodePrimitiveByDatatype(std::uint8_t datatype, BACnetAbstractSyntaxType* scratch) const;
    // The encoded octets, for callers that fill or read them directly.
    BACnetStackMemoryBuffer& GetEncodedBuffer() { return encoded_; }
    const BACnetStackMemoryBuffer& GetEncodedBuffer() const { return encoded_; }

    // Appends `value` and makes the holder valid; false for a null value.
    bool InsertObjectAndTakeOwnership(BACnetObjectBase* value);
    // Appends the encoding of `value` to the encoded octets and deletes it,
    // whether or not that succeeds.
    bool InsertEncodedObjectAndCleanUpMemory(BACnetObjectBase* value);
    // Keeps the objects first to first + count - 1 and deletes the others.
    // False, changing nothing, when the range reaches beyond the objects.
    bool KeepObjectRange(std::size_t first, std::size_t count);

private:
    using Owned = std::unique_ptr<BACnetObjectBase>;

    // What one decoding shares with the decodings nested in it.
    struct DecodeBudget {
        std::size_t unknownValuesLeft = kMaxDecodedValues;
    };

    bool CopyFrom(const BACnetAbstractSyntaxType& other);
    std::uint16_t DecodeGeneric(const std::uint8_t* buffer, std::uint16_t length,
                                BACnetStackErrorContainer* errorContainer, std::uint8_t nestingDepth,
                                DecodeBudget& budget);
    // The value that starts with `tag` (of `header` octets) at the start of
    // `buffer`, with the octets it takes in `consumed`; null (logged) when it
    // cannot be decoded.
    Owned DecodeGenericValue(const std::uint8_t* buffer, std::uint16_t length, const BACnetTag& tag,
                             std::uint16_t header, BACnetStackErrorContainer* errorContainer, std::uint8_t nestingDepth,
                             DecodeBudget& budget, std::uint16_t& consumed);
    std::uint16_t DecodeTypedValues(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer, std::uint8_t tagNumber,
                                    std::uint16_t objectType, std::uint32_t propertyIdentifier, std::uint8_t datatype);
    // Appends the value or values of one encoded value of `datatype`;
    // returns its octets, 0 (logged) on failure.
    std::uint16_t DecodeTypedValue(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer, std::uint16_t objectType,
                                   std::uint32_t propertyIdentifier, std::uint8_t datatype, DecodeBudget& budget);
    // Whether one more value fits the holder; logs and records the refusal.
    bool HasRoomForValue(BACnetStackErrorContainer* errorContainer, BACnetLogSite site) const;
    // Whether the decoding may make one more unknown tagged value; logs and
    // records the refusal.
    static bool TakeUnknownValue(DecodeBudget& budget, BACnetStackErrorContainer* errorContainer, BACnetLogSite site);

    std::vector<Owned> objects_;
    BACnetStackMemoryBuffer encoded_;
};

}  // namespace ZyrBACnetStack
