// The two readers of WebSocket URIs: the transport's (ParseWssUri) and the
// hub connector's (ParseHubUri, ExtractUriHost). What a reader takes apart
// it must read the same way again from the URI written back from the parts.
//
// Input: the URI.

#include "hub/transport/ParseWssUri.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using ZyrBACnetStack::BACnetHostAddress;
using ZyrBACnetStack::BACnetHostNPort;

void FuzzWssUri(const std::string& uri) {
    std::string host;
    std::uint16_t port = 0;
    std::string path;
    if (!ZyrSc::ParseWssUri(uri, host, port, &path)) {
        return;
    }
    FUZZ_EXPECT(port >= 1 && !path.empty() && path[0] == '/');
    const std::string written = "wss://" + host + ":" + std::to_string(port) + path;
    std::string hostAgain;
    std::uint16_t portAgain = 0;
    std::string pathAgain;
    FUZZ_EXPECT(ZyrSc::ParseWssUri(written, hostAgain, portAgain, &pathAgain));
    FUZZ_EXPECT(hostAgain == host && portAgain == port && pathAgain == path);
}

// The host name of a parsed hub URI, which is always a name.
std::string HostName(const BACnetHostNPort& hostAndPort) {
    const BACnetHostAddress& host = hostAndPort.GetHost();
    FUZZ_EXPECT(host.GetChoice() == BACnetHostAddress::kName && host.GetHostName() != nullptr);
    return std::string(host.GetHostName(), host.GetHostNameLength());
}

void FuzzHubUri(const std::string& uri) {
    static_cast<void>(ZyrBACnetStack::BACnetSCHubConnectorHelpers::ExtractUriHost(uri));
    BACnetHostNPort hostAndPort;
    if (!ZyrBACnetStack::BACnetSCHubConnectorHelpers::ParseHubUri(uri, hostAndPort)) {
        return;
    }
    const std::string host = HostName(hostAndPort);
    const std::uint16_t port = hostAndPort.GetPort();
    FUZZ_EXPECT(!host.empty() && port >= 1);
    FUZZ_EXPECT(host.find('@') == std::string::npos);
    // A host that was read between brackets (an IPv6 literal) goes back
    // between them.
    const bool bracketed = host.find_first_of(":/?#") != std::string::npos || host[0] == '[';
    const std::string written = "wss://" + (bracketed ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    BACnetHostNPort again;
    FUZZ_EXPECT(ZyrBACnetStack::BACnetSCHubConnectorHelpers::ParseHubUri(written, again));
    FUZZ_EXPECT(HostName(again) == host && again.GetPort() == port);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string uri(reinterpret_cast<const char*>(data), size);
    FuzzWssUri(uri);
    FuzzHubUri(uri);
    return 0;
}
