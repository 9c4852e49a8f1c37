#pragma once

#include <cstdint>
#include <string>

#include "platform/HttpClient.h"

namespace ZyrPlatform {

// The HTTP client on WinHTTP: TLS 1.2 or 1.3 against the system's trust
// store, no redirects followed, no proxy credentials or cookies sent, plain
// http to this computer only.
class WinHttpClient final : public HttpClient {
public:
    HttpClientResult Request(const HttpClientRequest& request) override;

    // The words for a WinHTTP error code (and, for a refused certificate, the
    // flags of its secure-failure callback).
    static std::string ErrorText(std::uint32_t error, std::uint32_t secureFailure);
};

}  // namespace ZyrPlatform
