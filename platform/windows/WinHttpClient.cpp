#include "platform/windows/WinHttpClient.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>

#include "platform/HttpUrl.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {
namespace {

struct HandleClose {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleClose>;

// The secure-failure flags of the last refused certificate of a request.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID information, DWORD) {
    if (status == WINHTTP_CALLBACK_STATUS_SECURE_FAILURE && context != 0 && information != nullptr) {
        *reinterpret_cast<DWORD*>(context) = *static_cast<DWORD*>(information);
    }
}

}  // namespace

HttpClientResult WinHttpClient::Request(const HttpClientRequest& request) {
    HttpClientResult result;
    HttpUrl url;
    if (!HttpUrl::Parse(request.url, url)) {
        result.error = "not an http(s) URL: " + request.url;
        return result;
    }
    if (url.scheme == "http" && !IsLoopbackHttpHost(url.host)) {
        result.error = "plain http is only allowed to this computer (127.0.0.1); use https";
        return result;
    }
    const Handle session(WinHttpOpen(WideText(request.userAgent).c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        // Systems before Windows 8.1 have no automatic proxy: the default one.
        result.error = "could not start an HTTP request";
        return result;
    }
    const int timeout = static_cast<int>(request.timeoutMs);
    WinHttpSetTimeouts(session.get(), timeout, timeout, timeout, timeout);
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof redirects);

    const Handle connection(
        WinHttpConnect(session.get(), WideText(url.host).c_str(), static_cast<INTERNET_PORT>(url.port), 0));
    if (!connection) {
        result.error = ErrorText(GetLastError(), 0);
        return result;
    }
    const DWORD flags = url.scheme == "https" ? WINHTTP_FLAG_SECURE : 0;
    const Handle handle(WinHttpOpenRequest(connection.get(), WideText(request.method).c_str(),
                                           WideText(url.path).c_str(), nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!handle) {
        result.error = ErrorText(GetLastError(), 0);
        return result;
    }
    DWORD noCookies = WINHTTP_DISABLE_COOKIES;
    WinHttpSetOption(handle.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof noCookies);
    DWORD secureFailure = 0;
    WinHttpSetStatusCallback(handle.get(), OnStatus, WINHTTP_CALLBACK_FLAG_SECURE_FAILURE, 0);
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&secureFailure);
    WinHttpSetOption(handle.get(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);

    std::wstring headers;
    for (const auto& [name, value] : request.headers) {
        headers += WideText(name) + L": " + WideText(value) + L"\r\n";
    }
    const bool sent =
        WinHttpSendRequest(handle.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                           static_cast<DWORD>(headers.size()),
                           request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data()),
                           static_cast<DWORD>(request.body.size()), static_cast<DWORD>(request.body.size()), 0) != 0 &&
        WinHttpReceiveResponse(handle.get(), nullptr) != 0;
    if (!sent) {
        result.error = ErrorText(GetLastError(), secureFailure);
        return result;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(handle.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        result.error = ErrorText(GetLastError(), 0);
        return result;
    }
    std::string body;
    for (;;) {
        char chunk[8192];
        DWORD got = 0;
        if (!WinHttpReadData(handle.get(), chunk, sizeof chunk, &got)) {
            result.error = ErrorText(GetLastError(), secureFailure);
            return result;
        }
        if (got == 0) {
            break;
        }
        if (body.size() + got > request.maxBytes) {
            result.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
            return result;
        }
        body.append(chunk, got);
    }
    result.ok = true;
    result.status = static_cast<int>(status);
    result.body = std::move(body);
    return result;
}

std::string WinHttpClient::ErrorText(std::uint32_t error, std::uint32_t secureFailure) {
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT:
            return "timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "the server's name could not be resolved (no DNS / offline?)";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "could not connect to the server";
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "the connection was reset";
        case ERROR_WINHTTP_SECURE_FAILURE:
            if ((secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID) != 0) {
                return "the server's certificate is for another name";
            }
            if ((secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID) != 0) {
                return "the server's certificate has expired or is not yet valid";
            }
            if ((secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED) != 0) {
                return "the server's certificate is revoked";
            }
            if ((secureFailure &
                 (WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT)) != 0) {
                return "the server's certificate is not from a trusted authority";
            }
            return "the server's certificate or TLS settings were not accepted";
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
            return "the server's certificate is for another name";
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
            return "the server's certificate has expired or is not yet valid";
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
            return "the server's certificate is revoked";
        case ERROR_WINHTTP_SECURE_INVALID_CA:
            return "the server's certificate is not from a trusted authority";
        default:
            return "HTTP client error " + std::to_string(error);
    }
}

HttpClient& ProcessHttpClient() {
    static WinHttpClient client;
    return client;
}

}  // namespace ZyrPlatform
