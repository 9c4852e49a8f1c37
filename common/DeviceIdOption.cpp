/*
 * Scans the command line for a usable device instance, keeping the default until a value passes.
 */
#include "common/DeviceIdOption.h"

#include <cstdio>

#include "common/NumericText.h"
#include "common/OptionScan.h"

namespace ZyrCommon {

std::uint32_t ReadDeviceIdOption(int argc, const char* const argv[], std::uint32_t defaultInstance) {
    // An option with its value needs at least three arguments, counting the program name.
    if (argc < 3) {
        return defaultInstance;
    }
    std::uint32_t instance = defaultInstance;
    ForEachOptionValue(argc, argv, kDeviceIdOption, [&](const char* text) {
        const std::optional<unsigned long> value = text[0] != '\0' ? ParseUnsignedDecimal(text)
                                                                   : std::nullopt;
        // "-1" parses, but wraps to the largest unsigned long and fails this range check.
        // Returning true ends the scan, so later occurrences are not looked at.
        if (value && *value <= kMaximumDeviceInstance) {
            instance = static_cast<std::uint32_t>(*value);
            return true;
        }
        std::printf("Warning: ignoring invalid %s \"%s\" (want 0..%u); using %u.\n", kDeviceIdOption,
                    text, kMaximumDeviceInstance, defaultInstance);
        return false;
    });
    return instance;
}

}  // namespace ZyrCommon
