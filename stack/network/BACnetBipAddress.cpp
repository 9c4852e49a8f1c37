#include "stack/network/BACnetBipAddress.h"

#include <algorithm>
#include <cstdio>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kFirstMulticastOctet = 224;
constexpr std::uint8_t kLastMulticastOctet = 239;

}  // namespace

std::string FormatBipAddress(const std::uint8_t* address) {
    char text[sizeof "255.255.255.255:65535"];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", unsigned{address[0]}, unsigned{address[1]}, unsigned{address[2]},
                  unsigned{address[3]}, (unsigned{address[4]} << 8) | address[5]);
    return text;
}

std::string FormatOctetsUpperHex(const std::uint8_t* octets, std::size_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(kDigits[octets[i] >> 4]);
        text.push_back(kDigits[octets[i] & 0x0F]);
    }
    return text;
}

bool IsUsableBipAddress(const std::uint8_t* address) {
    const bool allZero = address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0;
    const bool allOnes = address[0] == 0xFF && address[1] == 0xFF && address[2] == 0xFF && address[3] == 0xFF;
    const bool multicast = address[0] >= kFirstMulticastOctet && address[0] <= kLastMulticastOctet;
    const bool noPort = address[4] == 0 && address[5] == 0;
    return !allZero && !allOnes && !multicast && !noPort;
}

bool CopyCheckedOctets(const std::uint8_t* from, std::uint8_t* to, std::uint16_t length, std::size_t count,
                       const char* nullText, const char* shortText, BACnetLogSite site) {
    if (from == nullptr || to == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", nullText);
        return false;
    }
    if (length < count) {
        BACNET_LOG_ERROR_AT(site, "%s", shortText);
        return false;
    }
    std::copy_n(from, count, to);
    return true;
}

}  // namespace ZyrBACnetStack
