#include "platform/HttpUrl.h"

#include <cctype>
#include <charconv>

namespace ZyrPlatform {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool HasControlOrSpace(std::string_view text, bool deleteToo) {
    for (const char c : text) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet <= 0x20 || (deleteToo && octet == 0x7F)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HttpUrl::Parse(std::string_view url, HttpUrl& out) {
    const std::size_t separator = url.find("://");
    if (url.size() < 3 || separator == std::string_view::npos) {
        return false;
    }
    HttpUrl parts;
    parts.scheme = Lower(url.substr(0, separator));
    if (parts.scheme != "https" && parts.scheme != "http") {
        return false;
    }
    const std::string_view rest = url.substr(separator + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return false;
    }
    std::string_view portText;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        parts.host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            portText = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        parts.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (parts.host.empty() || HasControlOrSpace(parts.host, false) ||
        parts.host.find_first_of("/\\") != std::string::npos) {
        return false;
    }
    parts.port = parts.scheme == "https" ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) {
            return false;
        }
        parts.port = port;
    }
    std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    path = path.substr(0, path.find('#'));
    if (path.empty() || path.front() != '/') {
        parts.path = '/';
    }
    parts.path += path;
    if (HasControlOrSpace(parts.path, true)) {
        return false;
    }
    out = std::move(parts);
    return true;
}

std::string HttpUrl::Text() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + path;
}

bool IsLoopbackHttpHost(std::string_view host) {
    const std::string lower = Lower(host);
    return lower == "localhost" || lower == "::1" || lower.compare(0, 4, "127.") == 0;
}

}  // namespace ZyrPlatform
