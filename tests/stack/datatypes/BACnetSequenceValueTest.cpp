#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

// The value classes that are a SEQUENCE of embedded members, through what
// they share: each writes back what it read, refuses every cut of it, copies
// and clones whole or not at all, and refuses to write a value that is not
// valid.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

template <class T>
void ExpectCodec(const char* hex) {
    SCOPED_TRACE(hex);
    const T value = DecodedWhole<T>(hex);
    ExpectRoundTrip(value, hex);
    // Inside a context wrapper every cut lacks at least the closing tag (a
    // missing closing tag alone is refused without a record of its own).
    const Octets wrapped = Concat(Concat(FromHex("0E"), FromHex(hex)), FromHex("0F"));
    for (std::size_t cut = 1; cut < wrapped.size(); ++cut) {
        SCOPED_TRACE(cut);
        T cutShort;
        CodecResult result;
        CaptureStackLog([&] {
            result = DecodeValueWithContext(
                cutShort, Octets(wrapped.begin(), wrapped.begin() + static_cast<std::ptrdiff_t>(cut)), 0);
        });
        EXPECT_EQ(result.octets, 0);
        EXPECT_FALSE(cutShort.IsValid());
    }
    T copy;
    copy = value;
    ExpectSameAsOriginal(value, copy);
    ExpectNoValidPartialClone(value);
}

template <class T>
void ExpectEncodeRefusalsOf(const char* hex, const char* invalidText, bool logsArguments) {
    SCOPED_TRACE(invalidText);
    const T empty;
    const T value = DecodedWhole<T>(hex);
    EXPECT_FALSE(empty.IsValid());
    ExpectEncodeRefused(empty, true, kEnoughRoom, {kAbort, 0, invalidText});
    ExpectEncodeRefused(value, false, kEnoughRoom, {kAbort, 0, logsArguments ? "Invalid parameters" : nullptr});
    ExpectEncodeRefused(value, true, 0,
                        {kAbort, 4, logsArguments ? "Out of buffer space, segmentation not supported" : nullptr});
}

TEST(BACnetSequenceValue, EachClassWritesBackWhatItRead) {
    const struct {
        const char* what;
        void (*check)(const char*);
        const char* hex;
    } cases[] = {
        {"lighting command, operation only", &ExpectCodec<BACnetLightingCommand>, "09 01"},
        {"lighting command, every parameter", &ExpectCodec<BACnetLightingCommand>,
         "09 01 1C 42 C8 00 00 2C 3F 80 00 00 3C 40 00 00 00 49 64 59 10"},
        {"xy colour", &ExpectCodec<BACnetxyColor>, "44 3E 80 00 00 44 3F 00 00 00"},
        {"colour command to a colour", &ExpectCodec<BACnetColorCommand>,
         "09 01 1E 44 3E 80 00 00 44 3F 00 00 00 1F 39 64"},
        {"colour command to a temperature", &ExpectCodec<BACnetColorCommand>, "09 03 2A 0F A0 49 64 59 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(c.hex);
    }
}

TEST(BACnetSequenceValue, EncodeRefusals) {
    ExpectEncodeRefusalsOf<BACnetLightingCommand>("09 01", "Invalid BACnetLightingCommand object", true);
    ExpectEncodeRefusalsOf<BACnetxyColor>("44 3E 80 00 00 44 3F 00 00 00", "Invalid BACnetxyColor object", true);
    ExpectEncodeRefusalsOf<BACnetColorCommand>("09 01", "Invalid BACnetColorCommand object", true);
}

}  // namespace
}  // namespace ZyrBACnetStack
