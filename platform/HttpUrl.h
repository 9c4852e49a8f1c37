#pragma once

#include <string>
#include <string_view>

namespace ZyrPlatform {

// An absolute http or https URL taken apart.
struct HttpUrl {
    std::string scheme;  // "http" or "https"
    std::string host;    // an IPv6 address without its brackets
    int port = 0;
    std::string path;  // begins with "/", with the query, without the fragment

    // False for anything but an http(s) URL with a host and no user
    // information, a port of 1 to 65535 and no space or control octet in the
    // host or the path.
    static bool Parse(std::string_view url, HttpUrl& out);
    // The URL as the client sends it.
    std::string Text() const;
};

// True for "localhost" (any case), "::1" and every host beginning "127.".
bool IsLoopbackHttpHost(std::string_view host);

}  // namespace ZyrPlatform
