#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// The read of an array (or list) property that an object's state holds as a
// plain member array, with the BACnetARRAY rules: array index 0 gives the
// element count as an Unsigned, an index from 1 to the count that element,
// a larger index property/invalid-array-index (recorded when a container is
// given); without an index, every element in order replaces what `value`
// held and `value` becomes valid.
//
// Each element is made by `make`, which returns a new value object owned by
// the caller (null when it cannot make one). An element that cannot be made
// fails the whole read: a null one is out of memory (resources/out-of-memory
// recorded), one that is not valid is logged; `value` is then left empty and
// not valid for a whole-array read, and as it was for one element.
class BACnetStackArrayPropertyReader {
    BACNET_LOG_CLASS(BACnetStackArrayPropertyReader)
public:
    template <class Element, class Maker>
    static bool Read(bool useArrayIndex, std::uint32_t arrayIndex, std::span<const Element> elements,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value, Maker&& make) {
        if (value == nullptr) {
            BACNET_LOG_ERROR("value container does not exist");
            return false;
        }
        if (useArrayIndex) {
            if (arrayIndex == 0) {
                return Append(*value,
                              new (std::nothrow) BACnetPrimitiveUINT(static_cast<std::uint32_t>(elements.size())), 0,
                              errorContainer);
            }
            if (arrayIndex > elements.size()) {
                if (errorContainer != nullptr) {
                    errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidArrayIndex);
                }
                return false;
            }
            return Append(*value, make(elements[arrayIndex - 1]), arrayIndex, errorContainer);
        }
        value->Reset();
        value->SetValid(true);
        std::uint32_t index = 1;
        for (const Element& element : elements) {
            if (!Append(*value, make(element), index++, errorContainer)) {
                value->Reset();
                return false;
            }
        }
        return true;
    }

    // Elements that are value objects themselves, each read as a copy.
    template <class Element>
    static bool ReadCopies(bool useArrayIndex, std::uint32_t arrayIndex, std::span<const Element> elements,
                           BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
        return Read(useArrayIndex, arrayIndex, elements, errorContainer, value,
                    [](const Element& element) { return element.Clone(); });
    }

    // Texts, each read as a CharacterString (ANSI X3.4).
    static bool ReadTexts(bool useArrayIndex, std::uint32_t arrayIndex, std::span<const std::string> texts,
                          BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
        return Read(useArrayIndex, arrayIndex, texts, errorContainer, value, [](const std::string& text) {
            return new (std::nothrow) BACnetPrimitiveCharSTRING(std::string_view(text));
        });
    }

private:
    // Appends `element` (element number `index`, 0 for the count), taking it
    // over.
    static bool Append(BACnetAbstractSyntaxType& value, BACnetObjectBase* element, std::uint32_t index,
                       BACnetStackErrorContainer* errorContainer) {
        std::unique_ptr<BACnetObjectBase> owned(element);
        if (owned == nullptr) {
            BACNET_LOG_ERROR("no memory for array element [%u]", index);
            if (errorContainer != nullptr) {
                errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOutOfMemory);
            }
            return false;
        }
        if (!owned->IsValid()) {
            BACNET_LOG_ERROR("array element [%u] could not be made", index);
            return false;
        }
        return value.InsertObjectAndTakeOwnership(owned.release());
    }
};

}  // namespace ZyrBACnetStack
