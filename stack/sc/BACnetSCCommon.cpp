/*
 * Supplies random VMACs and recognises secure websocket URIs. The two functions are independent;
 * the seeded flag is the one thing kept between calls, and it is not guarded by a lock here.
 */
#include "stack/sc/BACnetSCCommon.h"

#include "stack/encoding/DebugMessage.h"

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace ZyrBACnetStack::BACnetSCCommon {

namespace {

constexpr std::uint8_t kVmacLength = 6;
// A Random-48 VMAC: the low four bits of its first octet are B'0010', the
// other 44 bits random.
constexpr std::uint8_t kRandom48Mask = 0x0F;
constexpr std::uint8_t kRandom48Bits = 0x02;

bool seeded = false;

}  // namespace

bool GenerateRandomVMAC(std::uint8_t* buffer, std::uint8_t size) {
    if (buffer == nullptr || size == 0) {
        BACNET_LOG_ERROR("Storage location to store the random vmac does not exist");
        return false;
    }
    if (size < kVmacLength) {
        BACNET_LOG_ERROR("Not enough space to store the random vmac");
        return false;
    }
    if (!seeded) {
        const auto now = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
        // The address of the flag is mixed into the clock reading, so two nodes started at the
        // same reading can still get different seeds when they are loaded at different addresses.
        std::srand(static_cast<unsigned>((now ^ reinterpret_cast<std::uintptr_t>(&seeded)) & 0xFFFFFFFFu));
        seeded = true;
    }
    for (std::uint8_t i = 0; i < kVmacLength; ++i) {
        buffer[i] = static_cast<std::uint8_t>(std::rand() & 0xFF);
    }
    // A drawn first octet of X'A7' becomes X'A2': the upper half stays and the lower half is
    // replaced.
    buffer[0] = static_cast<std::uint8_t>((buffer[0] & ~kRandom48Mask) | kRandom48Bits);
    return true;
}

bool IsSecureWebsocketUri(const std::uint8_t* uri, std::uint32_t length) {
    static constexpr char kScheme[] = "wss://";
    // Checked before the loop, which reads six octets without looking at the length again.
    if (uri == nullptr || length < 6) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (std::tolower(uri[i]) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace ZyrBACnetStack::BACnetSCCommon
