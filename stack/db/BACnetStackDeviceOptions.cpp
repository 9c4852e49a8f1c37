/*
 * Holds option values and presence flags in parallel arrays indexed by key; a value counts only
 * while its flag is set.
 */
#include "stack/db/BACnetStackDeviceOptions.h"

namespace ZyrBACnetStack {

namespace {

// Filled in .def order but read by key, so each entry's key must equal its position, counted from
// 0.
constexpr std::array<std::uint32_t, BACnetStackDeviceOptions::kKeyCount> kDefaults = {
#define BACNET_DEVICE_OPTION(identifier, key, name, defaultValue) defaultValue,
#include "stack/db/BACnetStackDeviceOptions.def"
#undef BACNET_DEVICE_OPTION
};

}  // namespace

BACnetStackDeviceOptions::BACnetStackDeviceOptions(bool withDefaults) {
    if (withDefaults) {
        values_ = kDefaults;
        present_.fill(true);
    }
}

std::uint32_t BACnetStackDeviceOptions::GetOption(std::uint32_t key) const {
    std::uint32_t value = kNoValue;
    TryGetOption(key, &value);
    return value;
}

bool BACnetStackDeviceOptions::TryGetOption(std::uint32_t key, std::uint32_t* value) const {
    if (value == nullptr || key >= kKeyCount || !present_[key]) {
        return false;
    }
    *value = values_[key];
    return true;
}

// The old numbers stay in values_, unreadable while their flags are false.
void BACnetStackDeviceOptions::Clear() {
    present_.fill(false);
}

}  // namespace ZyrBACnetStack
