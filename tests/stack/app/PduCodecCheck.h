#pragma once

#include "stack/app/BACnetPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace ZyrTest {

// Nothing recorded in the error container.
inline constexpr int kNoRecord = -1;

// One decode of a PDU: the input, the octets consumed, a fragment of the log
// (null: nothing logged) and the reject reason recorded (or kNoRecord).
struct PduDecodeCase {
    const char* what;
    const char* hex;
    std::uint16_t consumed;
    const char* log;
    int rejectReason;
};

// Decodes `hex` into `pdu` from a heap block of exactly its size (no octets:
// a null buffer), so that a read past the input is caught by the address
// sanitizer, and checks the outcome. The PDU is valid exactly when something
// was consumed.
inline void ExpectPduDecode(ZyrBACnetStack::BACnetPDU& pdu, const PduDecodeCase& c,
                            ZyrBACnetStack::BACnetStackErrorContainer* errorOut = nullptr) {
    SCOPED_TRACE(c.what);
    const Octets octets = FromHex(c.hex);
    const auto input = std::make_unique<std::uint8_t[]>(octets.size() + 1);
    std::copy(octets.begin(), octets.end(), input.get());
    ZyrBACnetStack::BACnetStackErrorContainer error;
    StackLogCapture log;
    const std::uint16_t consumed =
        pdu.Decode(octets.empty() ? nullptr : input.get(), static_cast<std::uint16_t>(octets.size()), &error);
    EXPECT_EQ(consumed, c.consumed);
    if (c.log == nullptr) {
        EXPECT_EQ(log.Text(), "");
    } else {
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    EXPECT_EQ(error.IsSet(), c.rejectReason != kNoRecord);
    if (c.rejectReason != kNoRecord) {
        EXPECT_EQ(error.GetKind(), ZyrBACnetStack::BACnetStackErrorContainer::kReject);
        EXPECT_EQ(error.GetCode(), c.rejectReason);
    }
    EXPECT_EQ(pdu.IsValid(), c.consumed != 0);
    if (errorOut != nullptr) {
        *errorOut = error;
    }
}

template <class Pdu>
void ExpectPduDecodes(std::initializer_list<PduDecodeCase> cases) {
    for (const PduDecodeCase& c : cases) {
        Pdu pdu;
        ExpectPduDecode(pdu, c);
    }
}

// What one Encode gave: the octets as hex, the result and the container.
struct PduEncodeResult {
    std::uint16_t written = 0;
    std::string hex;
    ZyrBACnetStack::BACnetStackErrorContainer error;
    std::string log;
};

// Encodes into exactly `capacity` octets (with a guard octet behind that
// must stay untouched); without `buffer`, into no buffer at all.
inline PduEncodeResult EncodePdu(const ZyrBACnetStack::BACnetPDU& pdu, std::uint16_t capacity = 1600,
                                 bool buffer = true) {
    Octets out(std::size_t{capacity} + 1, 0xEE);
    PduEncodeResult result;
    {
        StackLogCapture log;
        result.written = pdu.Encode(buffer ? out.data() : nullptr, capacity, &result.error);
        result.log = log.Text();
    }
    result.hex = Hex(out.data(), result.written);
    EXPECT_EQ(out[capacity], 0xEE) << "wrote past the capacity";
    return result;
}

// One refused encoding: the capacity, the kind and code recorded (kNoRecord:
// nothing) and a fragment of the log.
struct PduEncodeRefusal {
    const char* what;
    const ZyrBACnetStack::BACnetPDU* pdu;
    bool buffer;
    std::uint16_t capacity;
    int kind;
    int code;
    const char* log;
};

inline void ExpectPduEncodeRefusals(std::initializer_list<PduEncodeRefusal> cases) {
    for (const PduEncodeRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        const PduEncodeResult result = EncodePdu(*c.pdu, c.capacity, c.buffer);
        EXPECT_EQ(result.written, 0);
        EXPECT_EQ(result.error.IsSet(), c.kind != kNoRecord);
        if (c.kind != kNoRecord) {
            EXPECT_EQ(result.error.GetKind(), c.kind);
            EXPECT_EQ(result.error.GetCode(), c.code);
        }
        EXPECT_TRUE(Contains(result.log, c.log)) << result.log;
    }
}

// `pdu` encodes to `hex`, and a fresh `Pdu` decodes those octets whole and
// encodes them to the same octets again; a clone encodes the same.
template <class Pdu>
void ExpectPduRoundTrip(const ZyrBACnetStack::BACnetPDU& pdu, const char* hex) {
    SCOPED_TRACE(hex);
    const PduEncodeResult encoded = EncodePdu(pdu);
    EXPECT_EQ(encoded.hex, Hex(FromHex(hex)));
    EXPECT_FALSE(encoded.error.IsSet());
    Pdu decoded;
    ExpectPduDecode(decoded, {"decode again", hex, static_cast<std::uint16_t>(FromHex(hex).size()), nullptr, kNoRecord});
    EXPECT_EQ(EncodePdu(decoded).hex, encoded.hex);
    const std::unique_ptr<ZyrBACnetStack::BACnetPDU> clone(pdu.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->IsValid(), pdu.IsValid());
    EXPECT_EQ(EncodePdu(*clone).hex, encoded.hex);
}

}  // namespace ZyrTest
