#pragma once

#include "stack/encoding/BACnetObjectBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The most elements one Decode of a list accepts; more are refused (abort
// reason buffer-overflow). Insertion by the program has no limit.
#ifndef STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS
#define STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS 4096
#endif

namespace ZyrBACnetStack {

// What every BACnetSequenceOf<T> does, whatever its element class: an
// ordered list of owned element objects, decoded one after another until a
// closing tag or the end of the octets and encoded back to back, with no tag
// or count of its own (the context wrappers of BACnetObjectBase bracket it).
// Datatype 34 for every instance. A new list is empty and valid.
//
// The element class enters only through the four hooks that
// BACnetSequenceOf<T> supplies: creating an empty element, recognising one,
// whether it is a primitive, and the log scope of its log lines. Every entry
// is an object of the element class (or of a class derived from it).
class BACnetSequenceOfBase : public BACnetObjectBase {
public:
    static constexpr std::size_t kMaxDecodedElements = STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS;

    BACnetSequenceOfBase(const BACnetSequenceOfBase&) = delete;
    BACnetSequenceOfBase& operator=(const BACnetSequenceOfBase&) = delete;
    ~BACnetSequenceOfBase() override = default;

    // Elements until a closing tag of any number (not consumed) or the end of
    // the octets; the result is 0 with the list valid for an empty list. An
    // element of a primitive class stands under its application tag: a
    // context tag in its place is refused (reject reason 4).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // The elements' encodings back to back; 0 for an empty list, with
    // nothing recorded.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The valid flag is set and every entry is there and valid.
    bool IsValid() const override;
    std::uint8_t GetDatatype() const override;
    // The sum of the elements' encoded lengths, held at 65535.
    std::uint16_t GetEncodedLength() const override;
    // Deletes the elements; the list is empty, valid and has no context tag.
    void Reset() override;
    // Another list with as many entries, equal position by position. Two
    // empty lists are equal whatever their element classes.
    bool IsEqual(const BACnetObjectBase* other) const override;

    // Every element in order, without name or tag.
    bool GetElements(RenderableElementList& elements) const override;
    // "count": the number of elements.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    std::size_t GetNumberOfElements() const { return elements_.size(); }

protected:
    BACnetSequenceOfBase();

    // Appends the element and takes it over; marks the list valid. Null is
    // refused and changes nothing.
    bool AppendAndTakeControl(BACnetObjectBase* element);
    // The entry at `index`, still owned by the list; null past the end.
    BACnetObjectBase* ElementAt(std::size_t index) const;
    // The copy assignment of every instance: empties this list, then appends
    // a clone of each of the source's elements. A clone that cannot be made
    // (or is not of the element class) leaves this list empty and invalid;
    // otherwise the list is as valid as the source.
    void AssignElements(const BACnetSequenceOfBase& source);

private:
    // An empty element, ready for Decode; null when memory runs out.
    virtual BACnetObjectBase* NewElement() const = 0;
    // Whether `element` is of the element class.
    virtual bool IsElementClass(const BACnetObjectBase& element) const = 0;
    // Whether the element class is a primitive (an enumeration included).
    virtual bool HoldsPrimitives() const = 0;
    // The scope of the instance's log lines.
    virtual const char* LogScope() const = 0;

    std::vector<std::unique_ptr<BACnetObjectBase>> elements_;
};

}  // namespace ZyrBACnetStack
