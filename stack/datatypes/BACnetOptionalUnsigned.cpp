/*
 * Fills the wrapper's message and name table by position, so the strings must stay in the member
 * order of BACnetNullOrValueTexts.
 */
#include "stack/datatypes/BACnetOptionalUnsigned.h"

#include "stack/encoding/BACnetStackDatatype.h"

namespace ZyrBACnetStack {

const BACnetNullOrValueTexts BACnetOptionalUnsigned::kTexts{
    "BACnetOptionalUnsigned variants are application-tagged, got a context tag",
    "Failed to decode null",
    "Failed to decode unsigned integer",
    "Invalid OptionalUnsigned object",
    "Failed to encode null",
    "Failed to encode unsigned",
    "NULL",
    "Unsigned",
};

}  // namespace ZyrBACnetStack
