/*
 * Turns the two ends and the names of a connection into text, and reads some of that text back.
 * Addresses from libwebsockets or a socket address go through WithoutIpv4MappedPrefix, so an IPv4
 * peer looks the same on whichever path it came. RemoteHost undoes AddressAndPort, and
 * ClientNumberOfConnection undoes AssignConnectionString, so a change to either written form must
 * be made in its reader too. No state is kept between calls, and the functions that return a view
 * point into the caller's text.
 */
#include "hub/transport/ScConnectionText.h"

#include "platform/SocketAddress.h"

#include <libwebsockets.h>

#include <cctype>
#include <charconv>
#include <cstdio>

namespace ZyrSc {

std::string PeerAddressOfConnection(lws* wsi) {
    // Zero-filled, so that a null connection leaves an empty address and gives "?:?".
    char ip[64] = {};
    if (wsi != nullptr) {
        lws_get_peer_simple(wsi, ip, sizeof ip);
    }
    const bool known = std::isdigit(static_cast<unsigned char>(ip[0])) != 0 || ip[0] == ':';
    const lws_sockfd_type fd = wsi != nullptr ? lws_get_socket_fd(wsi) : LWS_SOCK_INVALID;
    const unsigned port =
        fd != LWS_SOCK_INVALID ? ZyrPlatform::PeerPortOfSocket(static_cast<ZyrPlatform::SocketHandle>(fd)) : 0u;
    return AddressAndPort(known ? ip : "", port);
}

std::string AddressAndPort(std::string_view address, unsigned port) {
    const std::string_view shown = WithoutIpv4MappedPrefix(address);
    const bool bracketed = shown.find(':') != std::string_view::npos;
    std::string text;
    if (shown.empty()) {
        text.push_back('?');
    } else {
        if (bracketed) {
            text.push_back('[');
        }
        text.append(shown.data(), shown.size());
        if (bracketed) {
            text.push_back(']');
        }
    }
    text.push_back(':');
    if (port != 0) {
        text += std::to_string(port);
    } else {
        text.push_back('?');
    }
    return text;
}

std::string_view WithoutIpv4MappedPrefix(std::string_view address) {
    static constexpr std::string_view kMapped = "::ffff:";
    // The dot tells the dotted form from a hexadecimal one: "::ffff:c000:201" stays whole, since
    // cutting it would leave "c000:201".
    if (address.substr(0, kMapped.size()) == kMapped && address.find('.') != std::string_view::npos) {
        address.remove_prefix(kMapped.size());
    }
    return address;
}

std::string_view RemoteHost(std::string_view addressAndPort) {
    // Without a colon rfind gives npos and substr keeps the whole text. "[2001:db8::7]:55554" is
    // cut at its last colon, then loses its brackets.
    std::string_view host = addressAndPort.substr(0, addressAndPort.rfind(':'));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return WithoutIpv4MappedPrefix(host);
}

std::string CloseCodeText(std::uint32_t code) {
    return code == 0 ? "no close frame: the connection dropped" : "close code " + std::to_string(code);
}

std::string FormatSocketAddress(const void* socketAddress) {
    const std::string text = ZyrPlatform::NumericAddressText(socketAddress);
    const std::string_view shown = WithoutIpv4MappedPrefix(text);
    // The view points into the local text, so the result has to be a copy.
    return shown.empty() ? "?" : std::string(shown);
}

std::string FormatSocketAddressAndPort(const void* socketAddress) {
    return AddressAndPort(ZyrPlatform::NumericAddressText(socketAddress),
                          ZyrPlatform::PortOfSocketAddress(socketAddress));
}

bool SubprotocolListContains(std::string_view list, std::string_view name) {
    // Each round compares one item, the last one included: "a, b" gives "a", then " b" trimmed to
    // "b". An empty list is one empty item.
    while (true) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) {
            item.remove_prefix(1);
        }
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) {
            item.remove_suffix(1);
        }
        if (item == name) {
            return true;
        }
        if (comma == std::string_view::npos) {
            return false;
        }
        list.remove_prefix(comma + 1);
    }
}

namespace {

constexpr std::string_view kClientSeparator = "|client=";

}  // namespace

void AssignConnectionString(std::string& out, const std::string& uri, std::uint64_t clientNumber) {
    out.assign(uri);
    if (clientNumber != 0) {
        // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, clientNumber);
        out.append(kClientSeparator).append(digits, written.ptr);
    }
}

std::optional<std::uint64_t> ClientNumberOfConnection(std::string_view connection, std::string_view listeningUri) {
    if (connection.substr(0, listeningUri.size()) != listeningUri) {
        return std::nullopt;
    }
    connection.remove_prefix(listeningUri.size());
    // Keeps apart URIs that merely begin alike: under a listening URI ending in ":1", a string
    // with ":10|client=5" leaves "0|client=5" and is refused.
    if (connection.substr(0, kClientSeparator.size()) != kClientSeparator) {
        return std::nullopt;
    }
    connection.remove_prefix(kClientSeparator.size());
    // Refuses "0", which marks a hub connection, and "07", so that each client number has one
    // spelling.
    if (connection.empty() || connection.front() < '1' || connection.front() > '9') {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    const char* end = connection.data() + connection.size();
    const auto parsed = std::from_chars(connection.data(), end, number);
    // Refuses trailing characters, as in "5x", and numbers that overflow 64 bits.
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace ZyrSc
