/*
 * Creates a value object from a datatype number, trying the primitive factory first, then the
 * registry, and falling back to an unknown-APDU object.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackUnknownAPDU.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetObjectBase* BACnetAbstractSyntaxType::ObjectFactory(std::uint8_t datatype) {
    if (datatype < BACnetStackDatatype::kPrimitiveCount) {
        return BACnetPrimitiveBase::PrimitiveFactory(datatype);
    }
    // The registry must be filled before this runs; until then a non-primitive number ends in the
    // fallback below.
    if (const BACnetObjectFactoryRegistry::Maker maker = BACnetObjectFactoryRegistry::Find(datatype)) {
        return maker();
    }
    // Callers read such a value by its own tags.
    BACNET_LOG_ERROR("unknown datatype=[%u]", static_cast<unsigned>(datatype));
    // Null when memory runs out, so callers must check the result.
    return new (std::nothrow) BACnetStackUnknownAPDU();
}

}  // namespace ZyrBACnetStack
