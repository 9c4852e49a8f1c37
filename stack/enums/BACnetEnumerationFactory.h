#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetPrimitiveENUM;

// Which enumeration class a property of an object type holds, when its
// datatype is Enumerated (BACnetEnumerationFactory.def). The value classes
// reach it through BACnetPrimitiveENUM::EnumerationFactory, to which the
// value library's registration (BACnetObjectFactoryClasses::RegisterValueClasses)
// hands Create.
class BACnetEnumerationFactory {
public:
    BACnetEnumerationFactory() = delete;

    // A new object, in its default state, of the enumeration class that the
    // property holds in objects of that type: BACnetPropertyIdentifier for
    // Property_List of any type. Null for an object type the table does not
    // know and for a property that is not an enumeration there, each logged
    // as a line of BACnetPrimitiveENUM::EnumerationFactory; null also when
    // memory runs out. The caller owns the object.
    static BACnetPrimitiveENUM* Create(std::uint16_t objectType, std::uint32_t propertyIdentifier);
};

}  // namespace ZyrBACnetStack
