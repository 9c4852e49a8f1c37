#pragma once

#include <array>
#include <cstdint>

namespace ZyrBACnetStack {

// Options of a device, each a u32 under a key of BACnetStackDeviceOptions.def.
// The database keeps one set with the defaults that every device shares;
// each device keeps its own set, empty unless set, whose values win.
class BACnetStackDeviceOptions {
public:
    enum Key : std::uint32_t {
#define BACNET_DEVICE_OPTION(identifier, key, name, defaultValue) identifier = key,
#include "stack/db/BACnetStackDeviceOptions.def"
#undef BACNET_DEVICE_OPTION
    };
    static constexpr std::uint32_t kKeyCount = 0
#define BACNET_DEVICE_OPTION(identifier, key, name, defaultValue) +1
#include "stack/db/BACnetStackDeviceOptions.def"
#undef BACNET_DEVICE_OPTION
        ;
    // What GetOption answers for a key without a value.
    static constexpr std::uint32_t kNoValue = 0xFFFFFFFF;

    // With the default of every key, or with no key at all.
    explicit BACnetStackDeviceOptions(bool withDefaults = true);

    // The value of `key`, or kNoValue when it has none or is not a key.
    std::uint32_t GetOption(std::uint32_t key) const;
    // Copies the value of `key` into `value`; false, leaving `value` as it
    // was, when `value` is null, `key` is not a key or it has no value.
    bool TryGetOption(std::uint32_t key, std::uint32_t* value) const;
    // Removes every value.
    void Clear();

private:
    std::array<std::uint32_t, kKeyCount> values_{};
    std::array<bool, kKeyCount> present_{};
};

}  // namespace ZyrBACnetStack
