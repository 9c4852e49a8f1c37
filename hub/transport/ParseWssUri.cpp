/*
 * Takes a wss URI apart from the outside in: bytes and scheme are checked first, then the path is
 * cut at the first slash after the scheme, then host and port at the last colon of what remains.
 * The port is mandatory; no default is filled in.
 */
#include "hub/transport/ParseWssUri.h"

#include <cctype>
#include <string_view>

namespace ZyrSc {

namespace {

constexpr std::string_view kScheme = "wss://";
constexpr std::size_t kMostPortDigits = 5;
constexpr unsigned long kMostPort = 65535;

// A URI holds no blank and no control byte.
bool HoldsBlankOrControl(std::string_view uri) {
    for (const char c : uri) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// The scheme is case-insensitive.
bool StartsWithScheme(std::string_view uri) {
    if (uri.size() < kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        // The cast keeps bytes above 0x7F from reaching tolower as negative values, for which its
        // behaviour is undefined.
        if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseWssUri(const std::string& uri, std::string& host, std::uint16_t& port, std::string* path) {
    if (HoldsBlankOrControl(uri) || !StartsWithScheme(uri)) {
        return false;
    }
    const std::size_t slash = uri.find('/', kScheme.size());
    const std::string authority =
        uri.substr(kScheme.size(), slash == std::string::npos ? std::string::npos : slash - kScheme.size());
    if (path != nullptr) {
        *path = slash == std::string::npos ? "/" : uri.substr(slash);
    }
    // The last colon counts because an IPv6 host has its own: "[::1]:443" gives host "[::1]" and
    // port 443.
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string_view digits = std::string_view(authority).substr(colon + 1);
    unsigned long number = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    // The digit limit also rejects a number that wrapped round in the loop. "00443" passes as 443,
    // while "000443" is too long.
    if (digits.empty() || digits.size() > kMostPortDigits || number < 1 || number > kMostPort) {
        return false;
    }
    host = authority.substr(0, colon);
    port = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace ZyrSc
