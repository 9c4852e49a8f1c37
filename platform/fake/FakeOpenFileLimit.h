#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/OpenFileLimit.h"

namespace ZyrPlatform {

// An open-file limit for tests: it rises toward what is asked up to `hard`.
class FakeOpenFileLimit final : public OpenFileLimit {
public:
    std::uint64_t current = 1024;
    std::uint64_t hard = 4096;
    std::uint64_t lastWanted = 0;

    std::uint64_t RaiseTo(std::uint64_t wanted) override {
        lastWanted = wanted;
        current = std::max(current, std::min(wanted, hard));
        return current;
    }
};

}  // namespace ZyrPlatform
