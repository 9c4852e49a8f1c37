/*
 * Turns the entry list in BACnetOptionalValues.def into one final class per entry, by defining the
 * two entry macros and then including the list. The macro an entry uses picks its base class, and
 * with it how the value is told from NULL on the wire. Both macros must be defined before the
 * include, and they are undefined after it so that another file can expand the same list
 * differently, as the factory registration does.
 */
#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDateTimePattern.h"
#include "stack/datatypes/BACnetOptionalChoice.h"
#include "stack/datatypes/BACnetOptionalConstructed.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"

namespace ZyrBACnetStack {

// The NULL-or-value wrappers of BACnetOptionalValues.def (BACnetOptionalReal,
// BACnetOptionalAny, ...), each a value class of its own datatype that the
// object factory builds. BACnetOptionalUnsigned, which tells its arm by the
// validity of its members, has a file of its own.

#define BACNET_OPTIONAL_CHOICE(Class, datatype, Value, valueTag, elementName, decodeFailureText)                    \
    class Class final                                                                                               \
        : public BACnetOptionalChoice<Class, BACnetStackDatatype::datatype, Value, BACnetStackDatatype::valueTag> { \
        BACNET_OPTIONAL_WRAPPER_MEMBERS(Class, elementName, decodeFailureText)                                      \
    };
// Here armTag is a plain context tag number, not a BACnetStackDatatype name as valueTag is above.
// With armTag 0 the value stands between the octets 0x0E and 0x0F.
#define BACNET_OPTIONAL_CONSTRUCTED(Class, datatype, Value, armTag, elementName, decodeFailureText)             \
    class Class final : public BACnetOptionalConstructed<Class, BACnetStackDatatype::datatype, Value, armTag> { \
        BACNET_OPTIONAL_WRAPPER_MEMBERS(Class, elementName, decodeFailureText)                                  \
    };
#include "stack/datatypes/BACnetOptionalValues.def"
#undef BACNET_OPTIONAL_CHOICE
#undef BACNET_OPTIONAL_CONSTRUCTED

}  // namespace ZyrBACnetStack
