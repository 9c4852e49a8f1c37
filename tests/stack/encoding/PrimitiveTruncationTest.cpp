#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "tests/support/ValueCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Every cut-short form of a valid encoding is refused with a reason, in the
// plain and the context form; each input sits in a heap block of exactly its
// size, so a read past it is caught by the address sanitizer.
TEST(PrimitiveTruncation, EveryCutShortEncodingIsRefused) {
    using Factory = std::function<std::unique_ptr<BACnetObjectBase>()>;
    const struct {
        Factory make;
        const char* hex;
        std::uint8_t contextTag;  // 255: application form
    } cases[] = {
        {[] { return std::make_unique<BACnetPrimitiveUINT>(); }, "24 FF FF FF FF", 255},
        {[] { return std::make_unique<BACnetPrimitiveUINT>(); }, "25 04 00 00 01 00", 255},
        {[] { return std::make_unique<BACnetPrimitiveUINT>(); }, "FC 20 01 00 00 00", 32},
        {[] { return std::make_unique<BACnetPrimitiveINT>(); }, "34 80 00 00 00", 255},
        {[] { return std::make_unique<BACnetPrimitiveINT>(); }, "1B 80 00 01", 1},
        {[] { return std::make_unique<BACnetPrimitiveREAL>(); }, "44 3F 80 00 00", 255},
        {[] { return std::make_unique<BACnetPrimitiveREAL>(); }, "FD 10 FE 00 04 3F 80 00 00", 16},
        {[] { return std::make_unique<BACnetPrimitiveDOUBLE>(); }, "55 08 3F F0 00 00 00 00 00 00", 255},
        {[] { return std::make_unique<BACnetPrimitiveDOUBLE>(); }, "FD 0F 08 3F F0 00 00 00 00 00 00", 15},
        {[] { return std::make_unique<BACnetPrimitiveBOOL>(); }, "F9 14 01", 20},
        {[] { return std::make_unique<BACnetPrimitiveNULL>(); }, "F8 14", 20},
    };
    for (const auto& c : cases) {
        const Octets full = FromHex(c.hex);
        for (std::size_t cut = 1; cut < full.size(); ++cut) {
            SCOPED_TRACE(std::string(c.hex) + " cut to " + std::to_string(cut));
            const auto input = std::make_unique<std::uint8_t[]>(cut);
            std::copy(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut), input.get());
            const auto value = c.make();
            BACnetStackErrorContainer error;
            std::uint16_t consumed = 0;
            CaptureStackLog([&] {
                consumed = c.contextTag == 255
                               ? value->Decode(input.get(), static_cast<std::uint16_t>(cut), &error)
                               : value->DecodeWithContext(input.get(), static_cast<std::uint16_t>(cut), &error,
                                                          c.contextTag, false);
            });
            EXPECT_EQ(consumed, 0);
            EXPECT_FALSE(value->IsValid());
            EXPECT_TRUE(error.IsSet());
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
        }
        const auto value = c.make();
        BACnetStackErrorContainer error;
        const std::uint16_t consumed =
            c.contextTag == 255
                ? value->Decode(full.data(), static_cast<std::uint16_t>(full.size()), &error)
                : value->DecodeWithContext(full.data(), static_cast<std::uint16_t>(full.size()), &error, c.contextTag,
                                           false);
        EXPECT_EQ(consumed, full.size()) << c.hex;
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
