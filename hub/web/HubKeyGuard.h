#pragma once

#include <string>
#include <string_view>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/SetupKey.h"
#include "hub/web/WebRefusalLines.h"
#include "hub/web/WrongPasswordLimiter.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Whether and how installing the hub's certificate is allowed for a request.
struct HubKeyGate {
    bool passwordProtectedKey = false;
    bool allowedHere = false;  // the peer is this computer, or the request came over HTTPS
    std::string explanation;   // one or two sentences for the user
};

// The guard of the web calls that change something or probe files. The
// operator proves to be the operator with the set-up key (SetupKey) in the
// header X-Hub-Setup-Key, compared in constant time, from this computer or
// over HTTPS; or, where the hub's private key has a password, with that
// password in "Authorization: HubKey <Base64 of it>", under the same rule
// of transport, compared in constant time, wrong ones limited
// (WrongPasswordLimiter). Neither is ever taken over plain HTTP from
// another computer. Another site's page can send neither header without a
// CORS preflight, which the hub never answers; a request whose Origin is
// another site's is refused all the same.
//
// A refusal has answered with the JSON error envelope, whose fix says where
// the set-up key is, and logged the INFO line "<page>: REFUSED <action> -
// <reason> (from <peer>[, HTTPS])", a few of them per peer and error and
// then a summary a minute (WebRefusalLines); no secret is ever logged or
// sent back.
// A refusal for want of the set-up key is a 401 with the challenge
// "WWW-Authenticate: HubSetupKey" (pages then ask for the key), one of the
// password a 401 with "WWW-Authenticate: HubKey".
class HubKeyGuard {
public:
    // The key password may be null (no key password source at all), and so
    // may the set-up key (then only a password lets a request through).
    HubKeyGuard(WebRefusalLines& lines, const ZyrPlatform::Clock& clock, const KeyPasswordSource* keyPassword,
                const SetupKey* setupKey);

    HubKeyGate ComputeGate(const HttpRequest& request) const;
    // `action` names what the caller wants to do in the log lines (the set-up guide's).
    bool RequireOperator(const HttpRequest& request, HttpResponse& response, std::string_view action);
    // The password check of the set-up guide: with the set-up key, the
    // password in Authorization when the hub's key has one (no limiter: the
    // key holder is the operator), nothing more when it has none; without
    // the set-up key, RequireOperator.
    bool CheckPassword(const HttpRequest& request, HttpResponse& response, std::string_view action);
    // For pages that act on this computer alone: the peer is this computer
    // and the Host a loopback name, then RequireOperator. `page` names the
    // page whose call this is ("about" for /about).
    bool RequireLoopback(const HttpRequest& request, HttpResponse& response, std::string_view action,
                         std::string_view page);

    const WrongPasswordLimiter& Limiter() const { return limiter_; }

private:
    const char* KeyPassword() const;
    const SetupKey& Key() const;
    bool Operator(const HttpRequest& request, HttpResponse& response, std::string_view action, std::string_view page);
    bool PasswordOnly(const HttpRequest& request, HttpResponse& response, std::string_view action,
                      std::string_view page);
    // The refusal: the log line, the error envelope and, when `challenge` is
    // not empty, the header WWW-Authenticate with it.
    bool Refuse(std::string_view page, const HttpRequest& request, HttpResponse& response, std::string_view action,
                std::string_view reason, int status, std::string_view error, std::string_view fix,
                std::string_view challenge = {}) const;

    WebRefusalLines& lines_;
    const KeyPasswordSource* keyPassword_;
    const SetupKey* setupKey_;
    WrongPasswordLimiter limiter_;
};

// The octets of a standard Base64 text with its padding; empty for an empty
// text, a length that is not a multiple of 4 or above 4096, or any
// character outside the alphabet.
std::string DecodeBase64(std::string_view text);

// True when an Origin header value is "http://" or "https://" followed by
// a loopback host (IsLoopbackHost) and nothing else.
bool IsLoopbackOrigin(std::string_view origin);

}  // namespace ZyrSc
