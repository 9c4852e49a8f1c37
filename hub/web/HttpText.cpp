/*
 * Parses request text and classifies addresses and Host values by their spelling alone, without
 * name lookups or shared state. HostHeaderName does the splitting; IsLoopbackHost and
 * IsAddressLiteralHost judge only the lower-case name it hands back, so both agree on what a
 * well-formed value is. IsLoopbackAddress stands apart: it takes a peer address, with no port or
 * brackets.
 */
#include "hub/web/HttpText.h"

#include <cstddef>

namespace ZyrSc {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// An empty text passes, so callers test the length first.
bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Exactly four numbers of 1 to 3 digits up to 255, separated by single dots
// (with `loopback`, the first 127).
bool IsDottedIPv4(std::string_view name, bool loopback) {
    int parts = 0;
    while (true) {
        const std::size_t dot = name.find('.');
        const std::string_view part = name.substr(0, dot);
        if (part.empty() || part.size() > 3 || !AllDigits(part)) {
            return false;
        }
        // The part has at most three digits by now, so the value stays within 999 and cannot
        // overflow.
        int value = 0;
        for (const char c : part) {
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (loopback && parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) {
            // "1.2.3" ends here with 3 parts and fails; "1.2.3." fails earlier, on its empty last
            // part.
            return parts == 4;
        }
        name.remove_prefix(dot + 1);
    }
}

}  // namespace

bool IsLoopbackAddress(std::string_view address) {
    constexpr std::string_view kMapped = "::ffff:";
    if (address.substr(0, kMapped.size()) == kMapped) {
        address.remove_prefix(kMapped.size());
    }
    return address == "::1" || address.substr(0, 4) == "127." || address == "localhost";
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, "A". The result is not scanned again, so "%2541"
            // becomes "%41".
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool HostHeaderName(std::string_view host, std::string& name) {
    name.clear();
    std::string_view bare;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        // For "[::1]:8080" close is 4, so bare is "::1" and port ":8080".
        bare = host.substr(1, close - 1);
        port = host.substr(close + 1);
    } else if (host.find(':') != host.rfind(':')) {
        bare = host;  // a bare IPv6 address has no port
    } else {
        const std::size_t colon = host.find(':');
        bare = host.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view{} : host.substr(colon);
    }
    // The size counts the colon, so 2 to 6 means 1 to 5 digits. Failing before the assignment
    // leaves name empty.
    if (!port.empty() && (port.front() != ':' || port.size() < 2 || port.size() > 6 || !AllDigits(port.substr(1)))) {
        return false;
    }
    name.assign(bare);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return true;
}

bool IsLoopbackHost(std::string_view host) {
    std::string name;
    return HostHeaderName(host, name) && (name == "localhost" || name == "::1" || IsDottedIPv4(name, true));
}

bool IsAddressLiteralHost(std::string_view host) {
    std::string name;
    if (!HostHeaderName(host, name) || name.empty()) {
        return false;
    }
    if (name.find(':') == std::string::npos) {
        return IsDottedIPv4(name, false);
    }
    // No host name holds a colon, so only the characters are checked, not the grouping.
    for (const char c : name) {
        if (HexValue(c) < 0 && c != ':' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace ZyrSc
