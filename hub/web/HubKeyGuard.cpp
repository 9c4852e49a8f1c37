#include "hub/web/HubKeyGuard.h"

#include <cstddef>

#include "hub/certs/SecretEquals.h"
#include "hub/log/LogLevel.h"
#include "hub/log/LogText.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/HttpText.h"
#include "hub/web/JsonAnswers.h"

namespace ZyrSc {
namespace {

constexpr std::string_view kScheme = "HubKey";
constexpr std::size_t kMaxBase64 = 4096;
constexpr std::size_t kLoggedHostLimit = 512;

constexpr const char* kPasswordFix =
    "Enter the password of the hub's private key (the config file's sc-key-password, or the one typed when the hub "
    "started).";
constexpr const char* kLoopbackPageError = "open this page as http://127.0.0.1 (or localhost)";

bool HasScheme(const HttpRequest& request) {
    return request.authorization.compare(0, kScheme.size(), kScheme) == 0;
}

std::string ForeignHostReason(const HttpRequest& request) {
    return "Host \"" + EscapeForLog(request.host, kLoggedHostLimit) + "\" is not a loopback name (DNS rebinding?)";
}

std::string ForeignOriginReason(const HttpRequest& request) {
    return "Origin \"" + EscapeForLog(request.origin, kLoggedHostLimit) + "\" is not a loopback page (another site?)";
}

bool ForeignOrigin(const HttpRequest& request) {
    return !request.origin.empty() && !IsLoopbackOrigin(request.origin);
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return c == '=' ? 0 : -1;
}

}  // namespace

std::string DecodeBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0 || text.size() > kMaxBase64) {
        return {};
    }
    std::string octets;
    octets.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        unsigned group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int value = Base64Value(text[i + j]);
            if (value < 0) {
                return {};
            }
            group = (group << 6) | static_cast<unsigned>(value);
        }
        octets.push_back(static_cast<char>((group >> 16) & 0xFF));
        octets.push_back(static_cast<char>((group >> 8) & 0xFF));
        octets.push_back(static_cast<char>(group & 0xFF));
    }
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (padding > octets.size()) {
        return {};
    }
    octets.erase(octets.size() - padding);
    return octets;
}

bool IsLoopbackOrigin(std::string_view origin) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (origin.substr(0, scheme.size()) == scheme) {
            const std::string_view host = origin.substr(scheme.size());
            return host.find('/') == std::string_view::npos && IsLoopbackHost(host);
        }
    }
    return false;
}

HubKeyGuard::HubKeyGuard(LogSink& log, const ZyrPlatform::Clock& clock, const KeyPasswordSource* keyPassword)
    : log_(log), keyPassword_(keyPassword), limiter_(clock) {}

const char* HubKeyGuard::KeyPassword() const {
    const char* password = keyPassword_ != nullptr ? keyPassword_->Password() : nullptr;
    return password != nullptr && *password != '\0' ? password : nullptr;
}

HubKeyGate HubKeyGuard::ComputeGate(const HttpRequest& request) const {
    HubKeyGate gate;
    if (KeyPassword() != nullptr) {
        gate.passwordProtectedKey = true;
        gate.explanation =
            "Installing the hub's certificate needs the password of the hub's private key (sc-key-password, or the "
            "one typed when the hub started).";
        if (!request.isHttps && !request.isLoopback) {
            gate.explanation +=
                " This page is plain HTTP from another computer, so the password would cross the network in clear: "
                "the hub refuses it. Use the page on the hub's own computer, or start the hub with --http-tls.";
        }
    } else if (request.isLoopback) {
        gate.allowedWithoutPassword = true;
        gate.explanation =
            "The hub's private key has no password, so installing the hub's certificate works only from the hub's "
            "own computer - which this is.";
    } else {
        gate.explanation =
            "The hub's private key has no password, so installing the hub's certificate works only from the hub's "
            "own computer (127.0.0.1). Open this page there, or protect the key with a password (see the manual, "
            "\"Password-protected private keys\"), set sc-key-password and restart the hub.";
    }
    return gate;
}

bool HubKeyGuard::Refuse(const HttpRequest& request, HttpResponse& response, std::string_view action,
                         std::string_view reason, int status, std::string_view error, std::string_view fix) const {
    LogSetupGuide(log_, request, "REFUSED " + std::string(action) + " - " + std::string(reason));
    SendJsonError(response, status, error, fix, "");
    return false;
}

bool HubKeyGuard::RequireHeader(const HttpRequest& request, HttpResponse& response, std::string_view action) const {
    if (HasScheme(request)) {
        return true;
    }
    return Refuse(request, response, action, "no Authorization: HubKey header (not from the set-up guide)",
                  kHttpForbidden, "this request didn't come from the set-up guide",
                  "Use the page at /setup, or send \"Authorization: HubKey <base64 of the hub key's password>\" "
                  "(\"HubKey -\" when the key has no password).");
}

bool HubKeyGuard::Authorize(const HttpRequest& request, HttpResponse& response, std::string_view action) {
    const HubKeyGate gate = ComputeGate(request);
    if (!RequireHeader(request, response, action)) {
        return false;
    }
    if (gate.passwordProtectedKey) {
        if (!request.isHttps && !request.isLoopback) {
            return Refuse(request, response, action, "password over plain HTTP from another computer", kHttpForbidden,
                          "the password can't be sent over plain HTTP from another computer", gate.explanation);
        }
        // Checked before the password is compared: a limited address is refused even the right one.
        if (limiter_.Limited(request.peerAddress)) {
            return Refuse(request, response, action, "too many wrong passwords", kHttpTooManyRequests,
                          "too many wrong passwords - wait a minute",
                          "At most 5 wrong passwords a minute are accepted from one address (30 in total).");
        }
        const std::string given =
            request.authorization.size() >= 8 ? DecodeBase64(std::string_view(request.authorization).substr(7)) : "";
        const char* password = KeyPassword();
        if (!given.empty() && password != nullptr && SecretEquals(given, password)) {
            return true;
        }
        if (given.empty()) {
            return Refuse(request, response, action, "no password", kHttpUnauthorized,
                          "the hub key's password is needed", kPasswordFix);
        }
        limiter_.RecordWrong(request.peerAddress);
        return Refuse(request, response, action, "wrong password", kHttpUnauthorized, "wrong password", kPasswordFix);
    }
    if (!gate.allowedWithoutPassword) {
        return Refuse(request, response, action, "no key password and not on loopback", kHttpForbidden,
                      "not allowed from this computer", gate.explanation);
    }
    const char* loopbackFix =
        "Without a key password, installing the hub's certificate is only allowed to a page loaded from 127.0.0.1 or "
        "localhost.";
    if (!IsLoopbackHost(request.host)) {
        return Refuse(request, response, action, ForeignHostReason(request), kHttpForbidden, kLoopbackPageError,
                      loopbackFix);
    }
    if (ForeignOrigin(request)) {
        return Refuse(request, response, action, ForeignOriginReason(request), kHttpForbidden, kLoopbackPageError,
                      loopbackFix);
    }
    return true;
}

bool HubKeyGuard::RefuseForPage(std::string_view page, std::string_view action, const HttpRequest& request,
                                HttpResponse& response, std::string_view reason, std::string_view error,
                                std::string_view fix) const {
    log_.Line(kLogInfo, "%.*s: REFUSED %.*s - %.*s (from %s)", static_cast<int>(page.size()), page.data(),
              static_cast<int>(action.size()), action.data(), static_cast<int>(reason.size()), reason.data(),
              request.peerAddress.c_str());
    SendJsonError(response, kHttpForbidden, error, fix, "");
    return false;
}

bool HubKeyGuard::RequireLoopback(const HttpRequest& request, HttpResponse& response, std::string_view action,
                                  std::string_view page) const {
    const std::string name(page);
    if (!HasScheme(request)) {
        return RefuseForPage(page, action, request, response, "no Authorization: HubKey header",
                             "this request didn't come from the " + name + " page", "Use the page at /" + name + ".");
    }
    if (!request.isLoopback) {
        return RefuseForPage(page, action, request, response, "not on loopback", "only from the hub's own computer",
                             "Open the " + name + " page on the hub's own computer (http://127.0.0.1).");
    }
    const char* loopbackFix = "This is only allowed to a page loaded from 127.0.0.1 or localhost.";
    if (!IsLoopbackHost(request.host)) {
        return RefuseForPage(page, action, request, response, ForeignHostReason(request), kLoopbackPageError,
                             loopbackFix);
    }
    if (ForeignOrigin(request)) {
        return RefuseForPage(page, action, request, response, ForeignOriginReason(request), kLoopbackPageError,
                             loopbackFix);
    }
    return true;
}

}  // namespace ZyrSc
