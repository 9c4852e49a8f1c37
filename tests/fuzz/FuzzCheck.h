#pragma once

// What every decoder harness does with a value that decoded: render it,
// clone and compare it, encode it into exactly its room and into one octet
// less, and read the octets back. A broken expectation ends the run with a
// line on standard error, which libFuzzer reports as a crash.

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace ZyrFuzz {

using ZyrBACnetStack::BACnetObjectBase;
using ZyrBACnetStack::BACnetStackErrorContainer;
using Owned = std::unique_ptr<BACnetObjectBase>;
using Octets = std::vector<std::uint8_t>;

[[noreturn]] inline void Fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken expectation: %s\n", file, line, check);
    std::abort();
}

#define FUZZ_EXPECT(condition)                               \
    do {                                                     \
        if (!(condition)) {                                  \
            ::ZyrFuzz::Fail(#condition, __FILE__, __LINE__); \
        }                                                    \
    } while (false)

// The faults of the stack that the harnesses know of and that are still to
// be mended, one row each. A harness that meets one steps around it: it
// leaves out the expectation the fault breaks, or the rest of that input,
// and says so once on standard error. Each row's mend deletes the row, and
// with it every line that names it. With ZYR_FUZZ_KNOWN_FAULTS=report in the
// environment the harnesses report these faults as they do any other.
#define ZYR_FUZZ_KNOWN_FAULTS(ROW)

enum class KnownFault {
#define ZYR_FUZZ_KNOWN_FAULT_ID(id, text) id,
    ZYR_FUZZ_KNOWN_FAULTS(ZYR_FUZZ_KNOWN_FAULT_ID)
#undef ZYR_FUZZ_KNOWN_FAULT_ID
};

// Whether the harness steps around `fault`, which it has just met.
inline bool StepAround(KnownFault fault) {
    static const char* const kTexts[] = {
#define ZYR_FUZZ_KNOWN_FAULT_TEXT(id, text) text,
        ZYR_FUZZ_KNOWN_FAULTS(ZYR_FUZZ_KNOWN_FAULT_TEXT)
#undef ZYR_FUZZ_KNOWN_FAULT_TEXT
        nullptr,  // keeps the table whole while no fault is known
    };
    static const bool report = [] {
        const char* setting = std::getenv("ZYR_FUZZ_KNOWN_FAULTS");
        return setting != nullptr && std::string_view(setting) == "report";
    }();
    if (report) {
        return false;
    }
    static bool noted[std::size(kTexts)] = {};
    const auto index = static_cast<std::size_t>(fault);
    if (!noted[index]) {
        noted[index] = true;
        std::fprintf(stderr, "stepping around a known fault: %s\n", kTexts[index]);
    }
    return true;
}

// The stack logs every refusal on standard output; at fuzzing speed that
// would drown libFuzzer's own report, which goes to standard error. Done
// while the harness's globals are built.
inline bool SilenceStackLog() {
#if defined(_WIN32)
    constexpr char kNullDevice[] = "NUL";
#else
    constexpr char kNullDevice[] = "/dev/null";
#endif
    if (std::freopen(kNullDevice, "w", stdout) == nullptr) {
        std::fprintf(stderr, "cannot silence standard output\n");
        return false;
    }
    // The null device is a character device, which the Windows C runtime
    // would write unbuffered, a call for every character.
    return std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ) == 0;
}
inline const bool kStackLogSilenced = SilenceStackLog();

// Calls `visit(node)` for `root` and every part of it that its rendering
// shows, depth first, until a call answers true; answers whether one did.
// Every value that holds others shows them as elements.
template <typename Visit>
bool AnyInTree(const ZyrBACnetStack::IRenderable& root, Visit visit, unsigned depth = 0) {
    FUZZ_EXPECT(depth < 256);
    if (visit(root)) {
        return true;
    }
    ZyrBACnetStack::RenderableElementList elements;
    static_cast<void>(root.GetElements(elements));
    for (const ZyrBACnetStack::RenderableElement& element : elements.GetElements()) {
        if (element.value != nullptr && AnyInTree(*element.value, visit, depth + 1)) {
            return true;
        }
    }
    return false;
}

// As AnyInTree, for the parts that are values of class `Value`.
template <class Value, typename Test>
bool AnyValueInTree(const ZyrBACnetStack::IRenderable& root, Test test) {
    return AnyInTree(root, [&](const ZyrBACnetStack::IRenderable& node) {
        const auto* value = dynamic_cast<const Value*>(&node);
        return value != nullptr && test(*value);
    });
}

// Walks the whole rendering tree, as a diagnostic dump would.
inline void Render(const ZyrBACnetStack::IRenderable& value) {
    AnyInTree(value, [](const ZyrBACnetStack::IRenderable& node) {
        static_cast<void>(node.GetName());
        static_cast<void>(node.GetValueText());
        ZyrBACnetStack::RenderableAttributes attributes;
        static_cast<void>(node.GetAttributes(attributes));
        return false;
    });
}

// Whether a REAL or DOUBLE anywhere in `value` meets `test`.
template <typename Test>
bool AnyRealInTree(const BACnetObjectBase& value, Test test) {
    return AnyValueInTree<BACnetObjectBase>(value, [&](const BACnetObjectBase& part) {
        if (const auto* real = dynamic_cast<const ZyrBACnetStack::BACnetPrimitiveREAL*>(&part)) {
            return test(static_cast<double>(real->GetValue()));
        }
        const auto* real = dynamic_cast<const ZyrBACnetStack::BACnetPrimitiveDOUBLE*>(&part);
        return real != nullptr && test(real->GetValue());
    });
}

// Whether the value equals a copy of itself: a real number that is NaN
// equals nothing, itself included, and neither does a value that holds one
// at any depth.
inline bool EqualsItself(const BACnetObjectBase& value) {
    return !AnyRealInTree(value, [](double real) { return std::isnan(real); });
}

// Whether equality of `value` with another value of its form is equality of
// their octets: reals compare as numbers, so a NaN equals nothing and the two
// zeros, written apart, are equal.
inline bool EqualsWhatIsWrittenTheSame(const BACnetObjectBase& value) {
    return !AnyRealInTree(value, [](double real) { return std::isnan(real) || real == 0.0; });
}

// `a` and `b` hold the same value, both ways round.
inline void ExpectSameValue(const BACnetObjectBase& a, const BACnetObjectBase& b) {
    FUZZ_EXPECT(a.GetDatatype() == b.GetDatatype());
    if (EqualsItself(a)) {
        FUZZ_EXPECT(a.IsEqual(&b));
        FUZZ_EXPECT(b.IsEqual(&a));
    }
}

// Rendering, a clone that equals the value both ways.
inline void CheckDecoded(const BACnetObjectBase& value) {
    FUZZ_EXPECT(value.IsValid());
    Render(value);
    const Owned clone(value.Clone());
    FUZZ_EXPECT(clone != nullptr);
    Render(*clone);
    ExpectSameValue(value, *clone);
}

// Room for the longest message, shared by every encoding into it.
inline constexpr std::uint16_t kLargeRoom = 0xFFFF;
inline std::uint8_t* LargeRoom() {
    static const std::unique_ptr<std::uint8_t[]> room(new std::uint8_t[kLargeRoom]);
    return room.get();
}

// Whether an encoder that is short of room records why.
enum class Refusal {
    kRecorded,
    kUnrecorded,
    kEither,  // depends on where the room runs out
    kNone,    // not tried: the encoder writes something else instead
};

// Runs `encode(buffer, capacity, errorContainer)` into a heap block of
// exactly `length` octets, where it must write all of them, and into one of
// `length - 1`, which it must refuse, recording a reason as `refusal` says.
// Returns the octets.
template <typename Encode>
Octets CheckEncoding(std::uint16_t length, Encode encode, Refusal refusal = Refusal::kRecorded) {
    Octets octets;
    if (length == 0) {
        return octets;
    }
    {
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[length]);
        BACnetStackErrorContainer error;
        FUZZ_EXPECT(encode(exact.get(), length, &error) == length);
        FUZZ_EXPECT(!error.IsSet());
        octets.assign(exact.get(), exact.get() + length);
    }
    if (refusal == Refusal::kNone) {
        return octets;
    }
    const std::uint16_t shorter = static_cast<std::uint16_t>(length - 1);
    const std::unique_ptr<std::uint8_t[]> small(new std::uint8_t[shorter]);
    BACnetStackErrorContainer error;
    FUZZ_EXPECT(encode(small.get(), shorter, &error) == 0);
    if (refusal != Refusal::kEither) {
        FUZZ_EXPECT(error.IsSet() == (refusal == Refusal::kRecorded));
    }
    return octets;
}

// For an encoder that does not tell its length beforehand: what it writes
// into room for the longest message (65535 octets), which must be all it
// writes into exactly that much room (CheckEncoding). No octets when it
// writes none.
template <typename Encode>
Octets CheckEncodingOfAnyLength(Encode encode, Refusal refusal) {
    BACnetStackErrorContainer error;
    const std::uint16_t length = encode(LargeRoom(), kLargeRoom, &error);
    if (length == 0) {
        return {};
    }
    FUZZ_EXPECT(!error.IsSet());
    const Octets octets(LargeRoom(), LargeRoom() + length);
    FUZZ_EXPECT(CheckEncoding(length, encode, refusal) == octets);
    return octets;
}

// Whether `octets` are the first `length` octets at `data`.
inline bool SameOctets(const Octets& octets, const std::uint8_t* data, std::size_t length) {
    return octets.size() == length && std::equal(octets.begin(), octets.end(), data);
}

// What Encode writes, checked by CheckEncoding.
inline Octets CheckPlainEncoding(const BACnetObjectBase& value) {
    return CheckEncoding(value.GetEncodedLength(),
                         [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
                             return value.Encode(buffer, capacity, error);
                         });
}

// What a primitive writes under its own tag: application, or context with
// the number it was read with, checked by CheckEncoding.
inline Octets CheckOwnTagEncoding(const BACnetObjectBase& primitive) {
    const std::uint16_t contextTag = primitive.GetContextTag();
    return CheckEncoding(primitive.GetEncodedLength(), [&](std::uint8_t* buffer, std::uint16_t capacity,
                                                           BACnetStackErrorContainer* error) {
        return contextTag == BACnetObjectBase::kNoContextTag
                   ? primitive.Encode(buffer, capacity, error)
                   : primitive.EncodeWithContext(buffer, capacity, error, static_cast<std::uint8_t>(contextTag));
    });
}

// What EncodeWithContext writes for a constructed value, between an opening
// and a closing tag `tagNumber`, checked by CheckEncoding.
inline Octets CheckEncodingWithContext(const BACnetObjectBase& value, std::uint8_t tagNumber) {
    const std::uint16_t tags = tagNumber < 15 ? 2 : 4;
    return CheckEncoding(static_cast<std::uint16_t>(value.GetEncodedLength() + tags),
                         [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
                             return value.EncodeWithContext(buffer, capacity, error, tagNumber);
                         });
}

// Checks a decoding's result against its input and, when it decoded
// something, the value. Whether it decoded, and is to be encoded again.
inline bool CheckDecoding(const BACnetObjectBase& value, std::uint16_t consumed, std::uint16_t length) {
    FUZZ_EXPECT(consumed <= length);
    if (consumed == 0) {
        return false;
    }
    CheckDecoded(value);
    return true;
}

// The selector octet at the start of an input, whose high nibble is a
// context tag number; 15 takes the number from the next octet.
struct Selector {
    std::uint8_t octet = 0;
    std::uint8_t tagNumber = 0;
    std::size_t rest = 0;  // where the octets to decode start

    bool Read(const std::uint8_t* data, std::size_t size) {
        if (size < 1) {
            return false;
        }
        octet = data[0];
        tagNumber = static_cast<std::uint8_t>(octet >> 4);
        rest = 1;
        if (tagNumber == 15) {
            if (size < 2) {
                return false;
            }
            tagNumber = data[1];
            rest = 2;
        }
        return true;
    }
};

// The octets in a heap block of their own size, so that reading past them
// is caught.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : length_(static_cast<std::uint16_t>(size > 0xFFFF ? 0xFFFF : size)), octets_(new std::uint8_t[length_]) {
        std::copy(data, data + length_, octets_.get());
    }
    const std::uint8_t* Data() const { return octets_.get(); }
    std::uint16_t Length() const { return length_; }

private:
    std::uint16_t length_;
    std::unique_ptr<std::uint8_t[]> octets_;
};

}  // namespace ZyrFuzz
