#pragma once

#include "stack/datatypes/BACnetPropertyDatatype.h"

namespace ZyrBACnetStack {

// The application layer's rules for property access. It offers the datatype
// look-ups of the property profiles (GetDatatype, GetPropertyValueDatatype),
// which the value library answers for the decoders of property values.
class BACnetBusinessLogic : public BACnetPropertyDatatype {
public:
    BACnetBusinessLogic() = delete;
};

}  // namespace ZyrBACnetStack
