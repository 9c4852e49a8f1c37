/*
 * Carries out one HTTP request per call through libcurl and turns the outcome into a status and
 * body or one readable error. The URL is parsed and checked before libcurl sees anything; then a
 * fresh handle gets its options, the transfer runs while a callback gathers the body under a size
 * limit, and a failure is put into words from the curl code, the certificate verdict and libcurl's
 * message. Requests share nothing but libcurl's one-time global set-up, which has to come before
 * the first handle.
 */
#include "platform/posix/CurlHttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <memory>

#include "platform/HttpUrl.h"

namespace ZyrPlatform {
namespace {

// One deleter for both libcurl types, so that every return from a request frees its handle and its
// header list.
struct CurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The body gathered so far and its limit. tooLarge records that the callback itself ended the
// transfer, which libcurl reports only as a general write error.
struct Answer {
    std::string body;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body. With maxBytes 1000 and 900 bytes held, a piece of
// 200 is refused whole and a piece of 100 still fits. Returning a count other than the length
// given makes libcurl abort.
std::size_t TakeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const std::size_t length = size * count;
    if (answer->body.size() + length > answer->maxBytes) {
        answer->tooLarge = true;
        return 0;  // ends the transfer
    }
    answer->body.append(data, length);
    return length;
}

// The system's trust store, whatever libcurl was built to read.
CURLcode UseDefaultTrust(CURL*, void* context, void*) {
    SSL_CTX_set_default_verify_paths(static_cast<SSL_CTX*>(context));
    return CURLE_OK;
}

// The function-local static makes the global initialisation run once, even when several threads
// send their first request together.
void InitialiseOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

}  // namespace

// Each early return sets the error text. The answer, the header list and the request's body are
// used by libcurl in place, so they have to stay alive until curl_easy_perform returns.
HttpClientResult CurlHttpClient::Request(const HttpClientRequest& request) {
    HttpClientResult result;
    HttpUrl url;
    if (!HttpUrl::Parse(request.url, url)) {
        result.error = "not an http(s) URL: " + request.url;
        return result;
    }
    // Plain http would carry headers and body unencrypted over the network, so it stops here
    // unless the host is this computer; https may go to any host.
    if (url.scheme == "http" && !IsLoopbackHttpHost(url.host)) {
        result.error = "plain http is only allowed to this computer (127.0.0.1); use https";
        return result;
    }
    InitialiseOnce();
    const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        result.error = "could not start an HTTP request";
        return result;
    }
    CURL* handle = curl.get();
    const std::string target = url.Text();
    Answer answer;
    answer.maxBytes = request.maxBytes;
    const long timeoutMs = static_cast<long>(request.timeoutMs);
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, url.scheme.c_str());
    // A redirect comes back as its 3xx status, since the new address would not have passed the
    // checks above.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Resolving, connecting, sending and receiving each have the time-out.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 4 * timeoutMs);
    // A transfer slower than one byte a second for this long is ended as timed out. The option
    // takes whole seconds, so the time is rounded up: 1500 ms gives 2 s, and 200 ms gives 1 s
    // instead of 0, which would switch the check off.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, (timeoutMs + 999) / 1000);
    // CURL_SSLVERSION_MAX_TLSv1_3 is TLS 1.3 shifted into the upper half.
    constexpr long kTls12To13 =
        static_cast<long>(CURL_SSLVERSION_TLSv1_2) | (static_cast<long>(CURL_SSLVERSION_TLSv1_3) << 16);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, kTls12To13);
    // Clears the certificate paths built into libcurl, leaving the trust store to the callback set
    // below.
    curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, UseDefaultTrust);
    // Ends the transfer early when the server announces a larger body; TakeBody catches bodies
    // whose length is not announced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);

    std::unique_ptr<curl_slist, CurlFree> headers;
    auto addHeader = [&headers](const std::string& line) {
        // Append returns the head of the list, or null with the old list untouched. From the
        // second header on the head is the same pointer, so ownership is released before the
        // reset; otherwise the reset would free the list it is about to keep.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown != nullptr) {
            (void)headers.release();
            headers.reset(grown);
        }
    };
    for (const auto& [name, value] : request.headers) {
        addHeader(name + ": " + value);
    }
    addHeader("Expect:");  // the body goes with the request, without waiting for a 100
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (!request.body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        // The explicit size lets the body hold zero bytes; without it libcurl would measure the
        // body with strlen.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(handle);
    // Checked before the general failure, because a transfer ended by TakeBody would otherwise be
    // reported as a bare curl error number.
    if (answer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        long verify = X509_V_OK;
        curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verify);
        result.error = ErrorText(code, verify, detail);
        return result;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Any complete HTTP answer counts as ok, a 404 or 500 too; the caller has to look at the
    // status.
    result.ok = true;
    result.status = static_cast<int>(status);
    result.body = std::move(answer.body);
    return result;
}

std::string CurlHttpClient::ErrorText(int curlCode, long verifyResult, std::string_view detail) {
    switch (curlCode) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the server's name could not be resolved (no DNS / offline?)";
        case CURLE_COULDNT_CONNECT:
            return "could not connect to the server";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return "the connection was reset";
        case CURLE_PEER_FAILED_VERIFICATION:
            // libcurl checks the name itself, after the chain verified.
            if (detail.find("subject name") != std::string_view::npos ||
                detail.find("does not match") != std::string_view::npos) {
                return "the server's certificate is for another name";
            }
            // When only the name check failed, the chain's verdict can still be X509_V_OK and
            // would fall to the default below, which is why the message text is looked at first.
            switch (verifyResult) {
                case X509_V_ERR_CERT_HAS_EXPIRED:
                case X509_V_ERR_CERT_NOT_YET_VALID:
                    return "the server's certificate has expired or is not yet valid";
                case X509_V_ERR_HOSTNAME_MISMATCH:
                case X509_V_ERR_IP_ADDRESS_MISMATCH:
                    return "the server's certificate is for another name";
                case X509_V_ERR_CERT_REVOKED:
                    return "the server's certificate is revoked";
                default:
                    return "the server's certificate is not from a trusted authority";
            }
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CERTPROBLEM:
            return "the server's certificate or TLS settings were not accepted";
        default:
            return "HTTP client error " + std::to_string(curlCode);
    }
}

HttpClient& ProcessHttpClient() {
    static CurlHttpClient client;
    return client;
}

}  // namespace ZyrPlatform
