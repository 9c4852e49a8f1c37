#pragma once

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetSequenceOfBase.h"
#include "stack/encoding/BACnetValue.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

// The log scope of the list of one element class. Declared for each
// element class by BACNET_DECLARE_SEQUENCE_OF; a list of a class without
// the declaration does not compile.
template <class T>
struct BACnetSequenceOfElement;

// The value class of a SEQUENCE OF (or list of) elements of class `T`, all
// owned by the list, in insertion order, which is the order of encoding (see
// BACnetSequenceOfBase). `T` is a value class with a default constructor
// that makes an empty element ready for Decode; an entry may be of a class
// derived from `T`, and copies keep each entry's class through its Clone.
// Clone gives a plain instance also for a class derived from the list.
//
// Holders add elements with InsertAndTakeControl and read them by position.
template <class T>
class BACnetSequenceOf : public BACnetCloneable<BACnetSequenceOf<T>, BACnetSequenceOfBase> {
public:
    BACnetSequenceOf() = default;
    BACnetSequenceOf(const BACnetSequenceOf& other) : BACnetCloneable<BACnetSequenceOf, BACnetSequenceOfBase>() {
        this->AssignElements(other);
    }
    // The source's context tag is not copied.
    BACnetSequenceOf& operator=(const BACnetSequenceOf& other) {
        this->AssignElements(other);
        return *this;
    }
    ~BACnetSequenceOf() override = default;

    // Appends `element`, created on the heap, and takes it over; marks the
    // list valid. The element is not examined. Null is refused.
    bool InsertAndTakeControl(T* element) { return this->AppendAndTakeControl(element); }
    // The element at the zero-based index, still owned by the list; null
    // when the index is not below the count.
    T* GetElementAtOffset(std::size_t index) { return static_cast<T*>(this->ElementAt(index)); }
    const T* GetElementAtOffset(std::size_t index) const { return static_cast<const T*>(this->ElementAt(index)); }

private:
    BACnetObjectBase* NewElement() const override { return new (std::nothrow) T(); }
    bool IsElementClass(const BACnetObjectBase& element) const override {
        return dynamic_cast<const T*>(&element) != nullptr;
    }
    bool HoldsPrimitives() const override { return std::is_base_of_v<BACnetPrimitiveBase, T>; }
    const char* LogScope() const override { return BACnetSequenceOfElement<T>::kLogScope; }
};

}  // namespace ZyrBACnetStack

// Declares the list of `Class` elements, inside namespace ZyrBACnetStack,
// once for the program (beside the element class): the scope of its log
// lines, and that one source file instantiates it with
// BACNET_DEFINE_SEQUENCE_OF(Class).
#define BACNET_DECLARE_SEQUENCE_OF(Class)                                         \
    template <>                                                                   \
    struct BACnetSequenceOfElement<Class> {                                       \
        static constexpr char kLogScope[] =                                       \
            "ZyrBACnetStack::BACnetSequenceOf<class ZyrBACnetStack::" #Class ">"; \
    };                                                                            \
    extern template class BACnetSequenceOf<Class>

// Instantiates the list of `Class` elements, in one source file, inside
// namespace ZyrBACnetStack.
#define BACNET_DEFINE_SEQUENCE_OF(Class) template class BACnetSequenceOf<Class>
