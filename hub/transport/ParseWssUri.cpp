#include "hub/transport/ParseWssUri.h"

#include <cerrno>
#include <cstdlib>

namespace ZyrSc {

bool ParseWssUri(const std::string& uri, std::string& host, std::uint16_t& port, std::string* path) {
    static constexpr std::string_view kScheme = "wss://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) {
        return false;
    }
    const std::size_t slash = uri.find('/', kScheme.size());
    const std::string authority =
        uri.substr(kScheme.size(), slash == std::string::npos ? std::string::npos : slash - kScheme.size());
    if (path != nullptr) {
        *path = slash == std::string::npos ? "/" : uri.substr(slash);
    }
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string::npos || colon + 1 == authority.size()) {
        return false;
    }
    const std::string portText = authority.substr(colon + 1);
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(portText.c_str(), &end, 10);
    if (errno != 0 || end != portText.c_str() + portText.size() || number < 1 || number > 65535) {
        return false;
    }
    host = authority.substr(0, colon);
    port = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace ZyrSc
