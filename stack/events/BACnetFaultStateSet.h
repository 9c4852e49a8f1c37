#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;

// The numeric states that mean a fault to the state and life-safety
// algorithms: at most 64, in the order they were configured.
class BACnetFaultStateSet {
public:
    static constexpr std::size_t kMaxStates = 64;

    // Replaces the states with the first `count` of `states`; false,
    // changing nothing, for more than kMaxStates.
    bool Assign(const std::uint32_t* states, std::size_t count);
    void Clear() { count_ = 0; }
    bool Contains(std::uint32_t state) const;
    std::size_t GetCount() const { return count_; }
    std::uint32_t GetState(std::size_t index) const { return states_[index]; }

    // The first value of `holder` when it is an Unsigned or an Enumerated
    // (from its encoded octets when it has any); false otherwise.
    static bool ReadState(const BACnetAbstractSyntaxType& holder, std::uint32_t& state);

private:
    std::array<std::uint32_t, kMaxStates> states_{};
    std::size_t count_ = 0;
};

}  // namespace ZyrBACnetStack
