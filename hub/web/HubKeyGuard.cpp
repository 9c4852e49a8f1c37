/*
 * Decides whether a web request may act as the hub's operator, and answers the request itself when
 * it may not. RequireOperator, CheckPassword and RequireLoopback all go through Operator, which
 * checks the Origin, then the set-up key, and turns to PasswordOnly when no key was sent. Failed
 * checks end in Refuse, which logs, fills the response and returns false, so a caller must stop on
 * false and leave the response as it is. On true the response is untouched. Between requests the
 * guard itself carries only the wrong-password counts.
 */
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
// Bounds the work on a header value: 4096 characters decode to at most 3072 octets.
constexpr std::size_t kMaxBase64 = 4096;
constexpr std::size_t kLoggedHostLimit = 512;
constexpr std::string_view kSetupGuidePage = "setup guide";
// The schemes of WWW-Authenticate that say which secret a 401 wants.
constexpr std::string_view kSetupKeyChallenge = "HubSetupKey";
constexpr std::string_view kPasswordChallenge = "HubKey";

constexpr const char* kPasswordFix =
    "Enter the password of the hub's private key (the config file's sc-key-password, or the one typed when the hub "
    "started).";

// The password after "HubKey " in Authorization; empty when there is none.
std::string GivenPassword(const HttpRequest& request) {
    const std::string& authorization = request.authorization;
    // The shortest value taken has 8 characters: 6 of the scheme, one separator and one more.
    // Malformed Base64 also comes back empty, so callers treat it like a missing password.
    if (authorization.compare(0, kScheme.size(), kScheme) != 0 || authorization.size() < kScheme.size() + 2) {
        return {};
    }
    return DecodeBase64(std::string_view(authorization).substr(kScheme.size() + 1));
}

// A secret sent from here would cross the network in clear.
bool PlainHttpFromAnotherComputer(const HttpRequest& request) {
    return !request.isHttps && !request.isLoopback;
}

std::string ForeignHostReason(const HttpRequest& request) {
    // The Host is the client's own text, so it is escaped before it reaches a log line.
    return "Host \"" + EscapeForLog(request.host, kLoggedHostLimit) + "\" is not a loopback name (DNS rebinding?)";
}

std::string ForeignOriginReason(const HttpRequest& request) {
    return "Origin \"" + EscapeForLog(request.origin, kLoggedHostLimit) +
           "\" is not a page of this hub (another site?)";
}

// An Origin that is neither a loopback page nor the origin the request was sent to.
bool ForeignOrigin(const HttpRequest& request) {
    // A request without an Origin is not foreign, as clients other than browsers often send none;
    // it still has to prove itself with a secret afterwards.
    if (request.origin.empty() || IsLoopbackOrigin(request.origin)) {
        return false;
    }
    return request.origin != (request.isHttps ? "https://" : "http://") + request.host;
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
    // Padding counts as zero bits so that the last group still fills 24 bits; DecodeBase64 cuts
    // off the surplus octets afterwards.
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
            // Four values of 6 bits make 24, the first one highest: "TWE=" gives 19, 22, 4 and 0,
            // hence the octets 0x4D, 0x61 and 0x00.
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
    // "====" has 4 characters of padding but only 3 octets. Without this test the subtraction
    // below would wrap around and erase would throw.
    if (padding > octets.size()) {
        return {};
    }
    // For "TWE=" one octet goes, which leaves "Ma".
    octets.erase(octets.size() - padding);
    return octets;
}

bool IsLoopbackOrigin(std::string_view origin) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (origin.substr(0, scheme.size()) == scheme) {
            const std::string_view host = origin.substr(scheme.size());
            // The rest must be a host with an optional port and no path. The name is compared
            // whole, so "localhost.example" does not pass for "localhost".
            return host.find('/') == std::string_view::npos && IsLoopbackHost(host);
        }
    }
    return false;
}

// The refusal lines, the password source and the set-up key are kept by reference or pointer, so
// they must outlive the guard.
HubKeyGuard::HubKeyGuard(WebRefusalLines& lines, const ZyrPlatform::Clock& clock, const KeyPasswordSource* keyPassword,
                         const SetupKey* setupKey)
    : lines_(lines), keyPassword_(keyPassword), setupKey_(setupKey), limiter_(clock) {}

const char* HubKeyGuard::KeyPassword() const {
    // The source is asked on each call, nothing is cached here. A null source, a null password and
    // an empty one all become null, which gives callers a single test for "no password".
    const char* password = keyPassword_ != nullptr ? keyPassword_->Password() : nullptr;
    return password != nullptr && *password != '\0' ? password : nullptr;
}

const SetupKey& HubKeyGuard::Key() const {
    // Replaces a null set-up key, so that callers can use Matches and Whereabouts without a null
    // test. It is static because a reference to it is returned.
    static const SetupKey none;
    return setupKey_ != nullptr ? *setupKey_ : none;
}

// Describes the rules without granting anything. It uses the same transport test as Operator and
// PasswordOnly, so what a page explains agrees with what a call then allows.
HubKeyGate HubKeyGuard::ComputeGate(const HttpRequest& request) const {
    HubKeyGate gate;
    gate.passwordProtectedKey = KeyPassword() != nullptr;
    gate.allowedHere = !PlainHttpFromAnotherComputer(request);
    // Transport comes first because it rules out both secrets, whether or not the key has a
    // password.
    if (!gate.allowedHere) {
        gate.explanation =
            "This page is plain HTTP from another computer, so the set-up key or the password would cross the "
            "network in clear: the hub refuses both. Use the page on the hub's own computer, or start the hub with "
            "--http-tls.";
    } else if (gate.passwordProtectedKey) {
        gate.explanation =
            "Installing the hub's certificate needs the hub's set-up key, or the password of the hub's private key "
            "(sc-key-password, or the one typed when the hub started). " +
            Key().Whereabouts();
    } else {
        gate.explanation = "Installing the hub's certificate needs the hub's set-up key. " + Key().Whereabouts();
    }
    return gate;
}

// Returns false throughout, so that a check can end in "return Refuse(...)". The views are printed
// with explicit lengths, as a string_view need not end in a null character.
bool HubKeyGuard::Refuse(std::string_view page, const HttpRequest& request, HttpResponse& response,
                         std::string_view action, std::string_view reason, int status, std::string_view error,
                         std::string_view fix, std::string_view challenge) const {
    // The error, a text of this guard's own, is the cause lines are counted by; the reason may quote the request.
    lines_.Line(kLogInfo, request.peerAddress, error, "%.*s: REFUSED %.*s - %.*s (from %s%s)",
                static_cast<int>(page.size()), page.data(), static_cast<int>(action.size()), action.data(),
                static_cast<int>(reason.size()), reason.data(), request.peerAddress.c_str(),
                request.isHttps ? ", HTTPS" : "");
    SendJsonError(response, status, error, fix, "");
    // Only the 401 refusals pass a challenge; those with 403 or 429 leave it empty and get no
    // header.
    if (!challenge.empty()) {
        response.headers.emplace_back("www-authenticate", std::string(challenge));
    }
    return false;
}

bool HubKeyGuard::Operator(const HttpRequest& request, HttpResponse& response, std::string_view action,
                           std::string_view page) {
    // Comes before any secret is looked at, so a foreign page is refused even with the right key
    // and learns nothing about it.
    if (ForeignOrigin(request)) {
        return Refuse(page, request, response, action, ForeignOriginReason(request), kHttpForbidden,
                      "this request came from another site's page", "Use the hub's own page, loaded from the hub.");
    }
    // A key that was sent settles the matter: a wrong one is refused below without falling back to
    // the password.
    if (request.setupKey.empty()) {
        return PasswordOnly(request, response, action, page);
    }
    // Tested before the key is compared, so the answer does not reveal whether a key sent in clear
    // was the right one.
    if (PlainHttpFromAnotherComputer(request)) {
        return Refuse(page, request, response, action, "set-up key over plain HTTP from another computer",
                      kHttpForbidden, "the set-up key can't be sent over plain HTTP from another computer",
                      "Use the page on the hub's own computer, or start the hub with --http-tls. If that was the "
                      "hub's key, it has crossed the network in clear: delete its file and restart the hub for a new "
                      "one.");
    }
    if (Key().Matches(request.setupKey)) {
        return true;
    }
    // Wrong keys are not recorded in limiter_, which counts passwords alone.
    return Refuse(page, request, response, action, "wrong set-up key", kHttpUnauthorized, "wrong set-up key",
                  Key().Whereabouts(), kSetupKeyChallenge);
}

bool HubKeyGuard::PasswordOnly(const HttpRequest& request, HttpResponse& response, std::string_view action,
                               std::string_view page) {
    const char* password = KeyPassword();
    // With no password to compare, the set-up key is the only proof left and Authorization is not
    // read.
    if (password == nullptr) {
        return Refuse(page, request, response, action, "no set-up key", kHttpUnauthorized,
                      "the hub's set-up key is needed", Key().Whereabouts(), kSetupKeyChallenge);
    }
    if (PlainHttpFromAnotherComputer(request)) {
        return Refuse(page, request, response, action, "password over plain HTTP from another computer", kHttpForbidden,
                      "the password can't be sent over plain HTTP from another computer",
                      ComputeGate(request).explanation);
    }
    // Checked before the password is compared: a limited client is refused even the right one.
    if (limiter_.Limited(request.peerAddress, request.isLoopback)) {
        return Refuse(page, request, response, action, "too many wrong passwords", kHttpTooManyRequests,
                      "too many wrong passwords - wait a minute",
                      "At most 5 wrong passwords a minute are accepted from one computer (30 in all from other "
                      "computers). The set-up key is not limited.");
    }
    const std::string given = GivenPassword(request);
    // A missing or undecodable password is refused without being recorded, so it does not use up
    // the client's allowance of wrong ones.
    if (given.empty()) {
        return Refuse(page, request, response, action, "no set-up key or password", kHttpUnauthorized,
                      "the hub's set-up key or the hub key's password is needed",
                      Key().Whereabouts() + " " + kPasswordFix, kSetupKeyChallenge);
    }
    if (SecretEquals(given, password)) {
        return true;
    }
    // Reached only after a real comparison: requests turned away by the limit above are not
    // counted again.
    limiter_.RecordWrong(request.peerAddress, request.isLoopback);
    return Refuse(page, request, response, action, "wrong password", kHttpUnauthorized, "wrong password", kPasswordFix,
                  kPasswordChallenge);
}

bool HubKeyGuard::RequireOperator(const HttpRequest& request, HttpResponse& response, std::string_view action) {
    return Operator(request, response, action, kSetupGuidePage);
}

bool HubKeyGuard::CheckPassword(const HttpRequest& request, HttpResponse& response, std::string_view action) {
    if (!Operator(request, response, action, kSetupGuidePage)) {
        return false;
    }
    // When a set-up key was sent, Operator has matched it and not looked at the password, so that
    // comparison is still to be done here.
    const char* password = KeyPassword();
    // Without the set-up key the password was the proof.
    if (request.setupKey.empty() || password == nullptr) {
        return true;
    }
    const std::string given = GivenPassword(request);
    if (given.empty()) {
        return Refuse(kSetupGuidePage, request, response, action, "no password", kHttpUnauthorized,
                      "the hub key's password is needed", kPasswordFix, kPasswordChallenge);
    }
    if (SecretEquals(given, password)) {
        return true;
    }
    return Refuse(kSetupGuidePage, request, response, action, "wrong password", kHttpUnauthorized, "wrong password",
                  kPasswordFix, kPasswordChallenge);
}

bool HubKeyGuard::RequireLoopback(const HttpRequest& request, HttpResponse& response, std::string_view action,
                                  std::string_view page) {
    const std::string name(page);
    // Peer and Host are tested separately because a browser on this computer can be led here under
    // another site's name: the peer is then loopback, but the Host is not.
    if (!request.isLoopback) {
        return Refuse(page, request, response, action, "not on loopback", kHttpForbidden,
                      "only from the hub's own computer",
                      "Open the " + name + " page on the hub's own computer (http://127.0.0.1).");
    }
    if (!IsLoopbackHost(request.host)) {
        return Refuse(page, request, response, action, ForeignHostReason(request), kHttpForbidden,
                      "open this page as http://127.0.0.1 (or localhost)",
                      "This is only allowed to a page loaded from 127.0.0.1 or localhost.");
    }
    // Being on this computer is no proof of being the operator, so the set-up key or the password
    // is still required.
    return Operator(request, response, action, page);
}

}  // namespace ZyrSc
