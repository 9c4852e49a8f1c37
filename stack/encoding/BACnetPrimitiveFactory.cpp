/*
 * Creates a default-constructed primitive for an application tag number by calling through a table
 * of maker functions. The result is a raw pointer that the caller has to delete. Null means either
 * a number beyond the table or failed allocation.
 */
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

template <class Primitive>
BACnetPrimitiveBase* Make() {
    // Without nothrow, a failed allocation would throw instead of giving null.
    return new (std::nothrow) Primitive();
}

// Indexed by the application tag number.
using Maker = BACnetPrimitiveBase* (*)();
// Position is meaning: NULL is 0, Date 10, object identifier 12. All makers have the same type, so
// the compiler would not notice two swapped entries, and an entry missing at the end would leave a
// null pointer to be called.
constexpr Maker kMakers[BACnetStackDatatype::kPrimitiveCount] = {
    Make<BACnetPrimitiveNULL>,      Make<BACnetPrimitiveBOOL>,      Make<BACnetPrimitiveUINT>,
    Make<BACnetPrimitiveINT>,       Make<BACnetPrimitiveREAL>,      Make<BACnetPrimitiveDOUBLE>,
    Make<BACnetPrimitiveOctSTRING>, Make<BACnetPrimitiveCharSTRING>, Make<BACnetPrimitiveBitSTRING>,
    Make<BACnetPrimitiveENUM>,      Make<BACnetPrimitiveDATE>,      Make<BACnetPrimitiveTIME>,
    Make<BACnetPrimitiveObjectIdentifier>,
};

}  // namespace

BACnetPrimitiveBase* BACnetPrimitiveBase::PrimitiveFactory(std::uint8_t datatype) {
    // Must come before the table access, as the octet can be as large as 255.
    if (datatype >= BACnetStackDatatype::kPrimitiveCount) {
        BACNET_LOG_ERROR("PANIC - invalid BACnet Primitive datatype=[%u]", static_cast<unsigned>(datatype));
        return nullptr;
    }
    return kMakers[datatype]();
}

}  // namespace ZyrBACnetStack
