#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc {

// Splits "wss://host:port/path" (the scheme in any case; no blank or control
// byte anywhere). The host is everything before the last ":" of the
// authority (may be empty; IPv6 brackets are kept); the port is decimal
// digits of 1..65535; the path defaults to "/". On failure host and port
// are left alone; the path, when asked for, is set as soon as the scheme
// matched.
bool ParseWssUri(const std::string& uri, std::string& host, std::uint16_t& port, std::string* path = nullptr);

}  // namespace ZyrSc
