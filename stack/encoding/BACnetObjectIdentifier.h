#pragma once

#include <compare>
#include <cstdint>

namespace ZyrBACnetStack {

// A packed object identifier as a plain 4-octet value: the object type in the
// high 10 bits, the instance in the low 22. The key by which the stack finds
// its objects.
class BACnetObjectIdentifier {
public:
    static constexpr std::uint16_t kMaxObjectType = 1023;
    static constexpr std::uint32_t kMaxInstance = 0x3FFFFF;

    constexpr BACnetObjectIdentifier() = default;
    constexpr explicit BACnetObjectIdentifier(std::uint32_t rawValue) : rawValue_(rawValue) {}

    constexpr std::uint16_t GetObjectType() const { return static_cast<std::uint16_t>(rawValue_ >> 22); }
    constexpr std::uint32_t GetObjectInstance() const { return rawValue_ & kMaxInstance; }
    constexpr std::uint32_t GetRawValue() const { return rawValue_; }

    // Packs a checked object type and instance into `output`; false, with
    // `output` untouched, when it is missing or either field is out of range.
    static bool Make(std::uint16_t objectType, std::uint32_t instance, BACnetObjectIdentifier* output) {
        if (output == nullptr || objectType > kMaxObjectType || instance > kMaxInstance) {
            return false;
        }
        output->rawValue_ = (std::uint32_t{objectType} << 22) | instance;
        return true;
    }

    friend constexpr bool operator==(BACnetObjectIdentifier, BACnetObjectIdentifier) = default;
    friend constexpr auto operator<=>(BACnetObjectIdentifier, BACnetObjectIdentifier) = default;

private:
    std::uint32_t rawValue_ = 0;
};

}  // namespace ZyrBACnetStack
