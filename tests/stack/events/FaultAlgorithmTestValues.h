#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetNamedBitStrings.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ZyrTest {

// A holder of `value`, which it takes over.
inline ZyrBACnetStack::BACnetAbstractSyntaxType Holding(ZyrBACnetStack::BACnetObjectBase* value) {
    return ZyrBACnetStack::BACnetAbstractSyntaxType(value);
}

// A holder of the bit string `bits`, such as {false, true, false, false}.
inline ZyrBACnetStack::BACnetAbstractSyntaxType Bits(std::initializer_list<bool> bits) {
    const std::vector<bool> list(bits);
    std::unique_ptr<bool[]> flags(new bool[list.size()]);
    for (std::size_t i = 0; i < list.size(); ++i) {
        flags[i] = list[i];
    }
    return Holding(new ZyrBACnetStack::BACnetStatusFlags(flags.get(), static_cast<std::uint32_t>(list.size())));
}

// The Fault_Parameters of `hex`, which must decode whole.
inline std::unique_ptr<ZyrBACnetStack::BACnetFaultParameter> FaultParameters(const std::string& hex) {
    auto parameters = std::make_unique<ZyrBACnetStack::BACnetFaultParameter>();
    const CodecResult decoded = DecodeValue(*parameters, hex);
    EXPECT_EQ(decoded.octets, FromHex(hex).size()) << hex;
    return parameters;
}

// The hex of the event values, empty when there are none.
inline std::string EventValuesHex(const ZyrBACnetStack::BACnetFaultAlgorithm::EventValues* values) {
    return values == nullptr ? std::string() : EncodeValue(*values).hex;
}

}  // namespace ZyrTest
