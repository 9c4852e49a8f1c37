#include "common/BacnetNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace ZyrCommon {
namespace {

struct NameRange {
    std::uint32_t first;
    std::uint32_t end;
};

// FNV-1a over one line, "number name", per named number of the ranges.
std::uint64_t Fingerprint(const char* (*lookup)(std::uint32_t), std::initializer_list<NameRange> ranges,
                          std::size_t& named) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    named = 0;
    for (const NameRange& range : ranges) {
        for (std::uint32_t number = range.first; number < range.end; ++number) {
            const char* name = lookup(number);
            if (name == nullptr) {
                continue;
            }
            ++named;
            for (const char ch : std::to_string(number) + " " + name + "\n") {
                hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
            }
        }
    }
    return hash;
}

// Every object type and property name as it prints: a changed, lost or added
// name changes the fingerprint.
TEST(BacnetNames, ObjectTypeAndPropertyNamesStayTheSame) {
    std::size_t named = 0;
    EXPECT_EQ(Fingerprint(&ObjectTypeName, {{0, 1024}}, named), 0x5c0e29fbb3fec9c2u);
    EXPECT_EQ(named, 65u);
    EXPECT_EQ(Fingerprint(&PropertyName, {{0, 1024}, {4194304, 4194400}}, named), 0xa7f70e5f351c8a5eu);
    EXPECT_EQ(named, 522u);
}

// By the stack's name, withdrawn ones included; no name for other text.
TEST(BacnetNames, ByTheStacksName) {
    EXPECT_STREQ(ObjectTypeNameOf("analogInput"), "Analog_Input");
    EXPECT_STREQ(ObjectTypeNameOf("networkPort"), "Network_Port");
    EXPECT_STREQ(PropertyNameOf("presentValue"), "Present_Value");
    EXPECT_STREQ(PropertyNameOf("protocolServicesSupported"), "Protocol_Services_Supported");
    for (const char* text : {"", "AnalogInput", "analogInput ", "128"}) {
        EXPECT_EQ(ObjectTypeNameOf(text), nullptr) << text;
        EXPECT_EQ(PropertyNameOf(text), nullptr) << text;
    }
}

}  // namespace
}  // namespace ZyrCommon
