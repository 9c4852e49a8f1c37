#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// A rate limit of the network layer: up to `capacity` tokens, refilled by
// `refill` for every second of the host's clock or every `ticksPerRefill`
// ticks since the last refill, whichever gives more; a clock that runs
// backwards refills at once. A new bucket is full.
class BACnetTokenBucket {
public:
    BACnetTokenBucket(std::uint8_t capacity, std::uint8_t refill, std::uint32_t ticksPerRefill)
        : capacity_(capacity), refill_(refill), ticksPerRefill_(ticksPerRefill), tokens_(capacity) {}

    // Takes one token when there is one after the refill.
    bool Take(std::uint64_t seconds, std::uint32_t tick);
    // Whether a token is there after the refill, without taking it.
    bool HasToken(std::uint64_t seconds, std::uint32_t tick);
    // Full again, refilled as of now.
    void Fill(std::uint64_t seconds, std::uint32_t tick);
    std::uint8_t GetTokens() const { return tokens_; }

private:
    void Refill(std::uint64_t seconds, std::uint32_t tick);

    std::uint8_t capacity_;
    std::uint8_t refill_;
    std::uint32_t ticksPerRefill_;
    std::uint8_t tokens_;
    std::uint64_t refilledSeconds_ = 0;
    std::uint32_t refilledTick_ = 0;
};

}  // namespace ZyrBACnetStack
