/*
 * Takes valid encodings of six primitive types and has ExpectEveryCutRefused try their shortened
 * forms. The second argument is the context tag the decoder should expect, or kNone for the plain
 * form. The samples vary in header length, so cuts fall in the tag number, in the length octets
 * and in the content.
 */
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Every cut-short form of a valid encoding is refused with a reason, in the
// plain and the context form, without a read past the cut.
TEST(PrimitiveTruncation, EveryCutShortEncodingIsRefused) {
    constexpr std::uint16_t kNone = BACnetObjectBase::kNoContextTag;
    ExpectEveryCutRefused<BACnetPrimitiveUINT>(FromHex("24 FF FF FF FF"), kNone);
    ExpectEveryCutRefused<BACnetPrimitiveUINT>(FromHex("25 04 00 00 01 00"), kNone);
    // FC is an extended number in the context class with length 4, and 0x20 is the number 32
    // passed alongside.
    ExpectEveryCutRefused<BACnetPrimitiveUINT>(FromHex("FC 20 01 00 00 00"), 32);
    ExpectEveryCutRefused<BACnetPrimitiveINT>(FromHex("34 80 00 00 00"), kNone);
    ExpectEveryCutRefused<BACnetPrimitiveINT>(FromHex("1B 80 00 01"), 1);
    ExpectEveryCutRefused<BACnetPrimitiveREAL>(FromHex("44 3F 80 00 00"), kNone);
    // FE 00 04 spells length 4 in its three-octet form, adding cuts inside the length itself.
    ExpectEveryCutRefused<BACnetPrimitiveREAL>(FromHex("FD 10 FE 00 04 3F 80 00 00"), 16);
    ExpectEveryCutRefused<BACnetPrimitiveDOUBLE>(FromHex("55 08 3F F0 00 00 00 00 00 00"), kNone);
    ExpectEveryCutRefused<BACnetPrimitiveDOUBLE>(FromHex("FD 0F 08 3F F0 00 00 00 00 00 00"), 15);
    ExpectEveryCutRefused<BACnetPrimitiveBOOL>(FromHex("F9 14 01"), 20);
    // There is no content to cut: F8 without 14 lacks the tag number.
    ExpectEveryCutRefused<BACnetPrimitiveNULL>(FromHex("F8 14"), 20);
}

}  // namespace
}  // namespace ZyrBACnetStack
