#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdint>
#include <optional>
#include <string>

#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "hub/log/ScEventRecorder.h"
#include "hub/transport/ScTransportTypes.h"

struct lws;

// Certificate checks and diagnostics of the BACnet/SC transport.
namespace ZyrSc {

// The listener's hook for client certificates: 0 accepts, 1 refuses. A
// certificate the TLS library refused is recorded as "tls-refused" and
// logged unless `lines` leaves the line out for the session's remote address.
int VerifyClientCertificate(X509_STORE_CTX* store, SSL* session, int resultSoFar, LogSink& log, ScEventRecorder& events,
                            LogRepeatLimiter& lines);

// Watches the handshakes of a listener's TLS context: a device that ends one
// with a fatal alert has refused the hub's own certificate (it expired,
// is not valid yet, or its issuer is not one the device trusts); that is
// recorded as "tls-failed" and logged as a WARNING unless `lines` leaves it
// out for the device's address. The three must outlive the context.
void WatchRefusedHandshakes(SSL_CTX* context, LogSink& log, ScEventRecorder& events, LogRepeatLimiter& lines);

// What the TLS library said last on this thread, in its words, as
// " (OpenSSL: <reason>)"; empty when it said nothing. Its queue is emptied.
std::string OpenSslReason();

// Why devices will refuse the hub's certificate `certificateFile` (its
// first certificate, the rest of the file its chain) at `unixSeconds`:
// "expired on <date>", "is not valid until <date>" or "is not signed by an
// issuer in <caFile> (<OpenSSL's reason>)"; empty when none of these holds
// or the file cannot be read (that has lines of its own).
std::string HubCertificateProblem(const std::string& certificateFile, const std::string& caFile,
                                  std::int64_t unixSeconds);

// Names, validity and alternative names of a certificate as log lines.
void LogCertificateDiagnostics(LogSink& log, const std::string& label, X509* certificate);

// "<d> day(s) from now" or "<d> day(s) ago"; "<unknown>" without a time.
std::string RelativeDaysText(const ASN1_TIME* time);

// The subject of the peer's certificate on one line (escaped); "?" when there is none.
std::string PeerCertificateSubject(lws* wsi);

// The certificate identity the peer presented in the connection's TLS
// handshake; none without a TLS session or a peer certificate.
std::optional<ScPeerIdentity> PeerCertificateIdentity(lws* wsi);

// Common name of an X.509 name, or `fallback` when it has none.
std::string CommonNameOf(X509_NAME* name, const char* fallback);

}  // namespace ZyrSc
