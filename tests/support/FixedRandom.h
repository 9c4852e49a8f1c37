#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "hub/host/HubDeviceUuid.h"

namespace ZyrTest {

// Random octets that are all one value, and a count of the calls; a source
// that fails when `works` is false.
struct FixedRandom {
    std::uint8_t value = 0xFF;
    int calls = 0;
    bool works = true;
    ZyrSc::RandomOctets Source() {
        return [this](std::uint8_t* octets, std::size_t count) {
            ++calls;
            std::fill(octets, octets + count, value);
            return works;
        };
    }
};

}  // namespace ZyrTest
