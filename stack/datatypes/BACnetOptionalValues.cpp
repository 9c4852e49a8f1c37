/*
 * Registers each wrapper class of BACnetOptionalValues.def with the object factory through
 * namespace-scope constants, which are built during static initialization.
 */
#include "stack/datatypes/BACnetOptionalValues.h"

#include "stack/encoding/BACnetObjectFactoryRegistry.h"
#include "stack/encoding/BACnetStackDatatype.h"

namespace ZyrBACnetStack {

namespace {

#define BACNET_OPTIONAL_CHOICE(Class, datatype, ...) \
    const BACnetObjectFactoryRegistration<Class> k##Class##Registration{BACnetStackDatatype::datatype};
// Registration needs only class and datatype, so both entry kinds share one expansion.
#define BACNET_OPTIONAL_CONSTRUCTED BACNET_OPTIONAL_CHOICE
#include "stack/datatypes/BACnetOptionalValues.def"
#undef BACNET_OPTIONAL_CHOICE
#undef BACNET_OPTIONAL_CONSTRUCTED

}  // namespace

}  // namespace ZyrBACnetStack
