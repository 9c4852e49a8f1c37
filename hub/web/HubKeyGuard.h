#pragma once

#include <string>
#include <string_view>

#include "hub/certs/KeyPasswordSource.h"
#include "hub/log/LogSink.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "hub/web/WrongPasswordLimiter.h"
#include "platform/Clock.h"

namespace ZyrSc {

// Whether and how installing the hub's certificate is allowed for a request.
struct HubKeyGate {
    bool passwordProtectedKey = false;
    bool allowedWithoutPassword = false;  // no key password, and the peer is this computer
    std::string explanation;              // one or two sentences for the user
};

// The guard of the web calls that change or probe something that matters.
// Each must carry "Authorization: HubKey ...", which another site's page
// cannot add without a CORS preflight the hub never answers.
//
// Authorize (set-up guide): with a password-protected key the header holds
// "HubKey " and the Base64 of the key's password, compared in constant time,
// never over plain HTTP from another computer, and wrong passwords are
// limited (WrongPasswordLimiter); without one, "HubKey" with anything after
// it, from this computer, through a page named by a loopback Host and, when
// the request carries an Origin, a loopback origin.
//
// RequireHeader: the header with any value, from anywhere.
//
// RequireLoopback (pages without a password): the header with any value,
// from this computer, a loopback Host and no foreign Origin.
//
// A refusal has answered with the JSON error envelope and logged one INFO
// line; the password is never logged or sent back.
class HubKeyGuard {
public:
    // The key password may be null (no key password source at all).
    HubKeyGuard(LogSink& log, const ZyrPlatform::Clock& clock, const KeyPasswordSource* keyPassword);

    HubKeyGate ComputeGate(const HttpRequest& request) const;
    // `action` names what the caller wants to do in the log lines.
    bool Authorize(const HttpRequest& request, HttpResponse& response, std::string_view action);
    // The header alone, with any value, from anywhere: for calls that read
    // an upload but change nothing.
    bool RequireHeader(const HttpRequest& request, HttpResponse& response, std::string_view action) const;
    // `page` names the page whose call this is ("about" for /about).
    bool RequireLoopback(const HttpRequest& request, HttpResponse& response, std::string_view action,
                         std::string_view page) const;

    const WrongPasswordLimiter& Limiter() const { return limiter_; }

private:
    const char* KeyPassword() const;
    bool Refuse(const HttpRequest& request, HttpResponse& response, std::string_view action, std::string_view reason,
                int status, std::string_view error, std::string_view fix) const;
    bool RefuseForPage(std::string_view page, std::string_view action, const HttpRequest& request,
                       HttpResponse& response, std::string_view reason, std::string_view error,
                       std::string_view fix) const;

    LogSink& log_;
    const KeyPasswordSource* keyPassword_;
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
