#pragma once

#include <string>
#include <string_view>

#include "platform/HttpClient.h"

namespace ZyrPlatform {

// The HTTP client on libcurl. The trust store is OpenSSL's default one (the
// system's certificates, or the file SSL_CERT_FILE names); the URL is taken
// apart and checked first and only what was checked is handed to libcurl.
class CurlHttpClient final : public HttpClient {
public:
    HttpClientResult Request(const HttpClientRequest& request) override;

    // The words for a libcurl result, with the certificate check's verdict
    // and libcurl's own message when the peer failed the check.
    static std::string ErrorText(int curlCode, long verifyResult, std::string_view detail);
};

}  // namespace ZyrPlatform
