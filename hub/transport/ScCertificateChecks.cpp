/*
 * Checks and describes certificates through OpenSSL, before, during and after a handshake. Two
 * paths lead from a failed handshake to the log and the event recorder: VerifyClientCertificate,
 * for a certificate refused on this side, and OnHandshakeInfo, installed by
 * WatchRefusedHandshakes, for a peer that ends the handshake with a fatal alert. On both, the
 * repeat limiter decides about the log line only; the event is recorded either way. The other
 * functions read certificate files or the session's peer certificate and return text or an
 * identity, and names taken from certificates are escaped before they are logged.
 */
#include "hub/transport/ScCertificateChecks.h"

#include "hub/certs/FileBytes.h"
#include "hub/certs/OpenSslHandles.h"
#include "hub/certs/PemText.h"
#include "hub/log/LogText.h"
#include "hub/transport/ScConnectionText.h"
#include "platform/SocketAddress.h"

#include <libwebsockets.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ZyrSc {
namespace {

constexpr std::size_t kEscapeLimit = 512;
// A certificate with fewer whole days left than this is logged as a warning.
constexpr int kExpiringDays = 30;

// Copies the octets, so the text outlives the BIO; a BIO nothing was written to gives an empty
// string.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// The remote end of a TLS session's socket as AddressAndPort writes it.
std::string SessionPeerAddress(SSL* session) {
    char address[64] = {};
    // Without a session or a socket the descriptor is -1; the address then stays empty and the
    // port 0.
    const int fd = session != nullptr ? SSL_get_fd(session) : -1;
    unsigned port = 0;
    if (fd >= 0) {
        lws_get_peer_simple_fd(static_cast<lws_sockfd_type>(fd), address, sizeof address);
        port = ZyrPlatform::PeerPortOfSocket(static_cast<ZyrPlatform::SocketHandle>(fd));
    }
    const bool known = std::isdigit(static_cast<unsigned char>(address[0])) != 0 || address[0] == ':';
    return AddressAndPort(known ? address : "", port);
}

// An X.509 name as one line of RFC 2253 text, bounded for a log line.
std::string Rfc2253Text(const X509_NAME* name) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    // A negative result is the failure; 0 is the length of a name without entries.
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253) < 0) {
        return std::string();
    }
    return EscapeForLog(BioText(bio.get()), kEscapeLimit);
}

// SHA-256 over the DER encoding of the subject followed by that of the issuer.
bool NamesDigest(const X509_NAME* subject, const X509_NAME* issuer,
                 std::array<std::uint8_t, ScPeerIdentity::kDigestLength>& digest) {
    // These pointers lead into the names' own encodings and are not freed here. Hashing the
    // encodings rather than the printed names keeps the digest independent of the escaping and
    // shortening done for log lines.
    const unsigned char* subjectDer = nullptr;
    const unsigned char* issuerDer = nullptr;
    std::size_t subjectLength = 0;
    std::size_t issuerLength = 0;
    if (X509_NAME_get0_der(subject, &subjectDer, &subjectLength) != 1 ||
        X509_NAME_get0_der(issuer, &issuerDer, &issuerLength) != 1) {
        return false;
    }
    OpenSslPtr<EVP_MD_CTX> context(EVP_MD_CTX_new());
    unsigned int length = 0;
    // The order of the two updates is part of the digest: issuer first would give another value
    // for the same certificate.
    return context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(context.get(), subjectDer, subjectLength) == 1 &&
           EVP_DigestUpdate(context.get(), issuerDer, issuerLength) == 1 &&
           EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size();
}

// What a listener's handshake watch writes to, kept with its TLS context.
struct HandshakeWatch {
    LogSink& log;
    ScEventRecorder& events;
    LogRepeatLimiter& lines;
};

// OpenSSL calls this for the slot when a context is freed, so the watch lives as long as its TLS
// context. The pointer is null for a context that never had a watch, and deleting null does
// nothing.
void FreeHandshakeWatch(void*, void* watch, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<HandshakeWatch*>(watch);
}

// The static reserves one index for the whole process on first use. A new index on each call would
// make the data stored under the one before unreachable.
int HandshakeWatchSlot() {
    static const int slot = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeHandshakeWatch);
    return slot;
}

// The alerts with which a peer says it refuses the certificate it was shown.
bool RefusesCertificate(int alert) {
    // Other alerts, such as handshake_failure or protocol_version, end the handshake too but say
    // nothing about the certificate, so they fall to the default and are reported without blaming
    // it.
    switch (alert) {
        case SSL3_AD_BAD_CERTIFICATE:
        case SSL3_AD_UNSUPPORTED_CERTIFICATE:
        case SSL3_AD_CERTIFICATE_REVOKED:
        case SSL3_AD_CERTIFICATE_EXPIRED:
        case SSL3_AD_CERTIFICATE_UNKNOWN:
        case TLS1_AD_UNKNOWN_CA:
            return true;
        default:
            return false;
    }
}

// Called by OpenSSL when a session is freed; it releases the address OnHandshakeInfo allocated, or
// gets null when none was stored.
void FreeSessionAddress(void*, void* address, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<std::string*>(address);
}

// The slot of a session that keeps its peer's address from the start of the
// handshake: a peer that ends it has often closed its socket by the time.
int SessionAddressSlot() {
    static const int slot = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, FreeSessionAddress);
    return slot;
}

// OpenSSL calls this at many points of each handshake on the context. `where` is a set of bits
// that names the event, and `value` carries the alert when the event is one. Two events matter
// here: the start, when the peer's address is stored, and a fatal alert that was read, which is
// reported with that address.
void OnHandshakeInfo(const SSL* constSession, int where, int value) {
    SSL* session = const_cast<SSL*>(constSession);
    // The null test keeps the first address if a handshake starts again on the same session;
    // setting the slot anew would leak the string already there.
    if ((where & SSL_CB_HANDSHAKE_START) != 0 && SSL_get_ex_data(session, SessionAddressSlot()) == nullptr) {
        SSL_set_ex_data(session, SessionAddressSlot(), new std::string(SessionPeerAddress(session)));
        return;
    }
    // A fatal alert read before the handshake is done: the device gave up on it.
    if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (value >> 8) != SSL3_AL_FATAL || !SSL_in_init(session)) {
        // SSL_CB_READ_ALERT joins a read bit and an alert bit, so the whole mask is compared:
        // testing for non-zero would also let through alerts this side wrote. Warnings such as
        // close_notify and alerts after the handshake end here as well.
        return;
    }
    auto* watch = static_cast<HandshakeWatch*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(session), HandshakeWatchSlot()));
    if (watch == nullptr) {
        return;
    }
    const auto* kept = static_cast<const std::string*>(SSL_get_ex_data(session, SessionAddressSlot()));
    const std::string address = kept != nullptr ? *kept : SessionPeerAddress(session);
    // The high octet is the alert's level and the low one its description: 0x0230 is level 2,
    // fatal, with description 48, unknown_ca, which RefusesCertificate counts as a refusal.
    const int alert = value & 0xFF;
    const std::string description = SSL_alert_desc_string_long(value);
    const bool hubRefused = RefusesCertificate(alert);
    if (watch->lines.Admit(LogLineKind::kHubRefused, {}, LogLinePeer{RemoteHost(address), {}, {}})) {
        watch->log.Line(kLogWarning, "SC TLS handshake FAILED - the device at %s ended it with the alert \"%s\"%s",
                        address.c_str(), description.c_str(),
                        hubRefused ? ": it refused the hub's certificate (the status page's health checklist says "
                                     "what is wrong with it)"
                                   : "");
    }
    watch->events.Record("tls-failed", address, "", "",
                         (hubRefused ? "the device refused the hub's certificate (TLS alert \""
                                     : "the device ended the TLS handshake (TLS alert \"") +
                             description + "\")");
}

// The fields of std::tm count years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is
// printed as "2024-01". ASN.1 times convert to UTC, hence the fixed suffix.
std::string DateOf(const ASN1_TIME* time) {
    std::tm when{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &when) != 1) {
        return "?";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min);
    return text;
}

// All or nothing: if parsing fails, certificates read before the failure are dropped too, and
// callers see an empty list. The error queue is emptied so that a later OpenSslReason does not
// report this file's failure as the cause of something else.
CertificateList ReadCertificates(const std::string& path) {
    CertificateList certificates;
    std::string reason;
    if (!ParsePemCertificates(ReadWholeFile(path), certificates, reason)) {
        certificates.clear();
    }
    ERR_clear_error();
    return certificates;
}

}  // namespace

void WatchRefusedHandshakes(SSL_CTX* context, LogSink& log, ScEventRecorder& events, LogRepeatLimiter& lines) {
    if (context == nullptr) {
        return;
    }
    // SSL_CTX_set_ex_data overwrites the pointer without calling the slot's free function, so a
    // watch from an earlier call on this context has to be deleted first.
    delete static_cast<HandshakeWatch*>(SSL_CTX_get_ex_data(context, HandshakeWatchSlot()));
    SSL_CTX_set_ex_data(context, HandshakeWatchSlot(), new HandshakeWatch{log, events, lines});
    SSL_CTX_set_info_callback(context, OnHandshakeInfo);
}

std::string HubCertificateProblem(const std::string& certificateFile, const std::string& caFile,
                                  std::int64_t unixSeconds) {
    const CertificateList chain = ReadCertificates(certificateFile);
    if (chain.empty()) {
        return {};
    }
    X509* hub = chain.front().get();
    auto now = static_cast<std::time_t>(unixSeconds);
    // X509_cmp_time gives 1 for a time after `now`, -1 for one at or before it and 0 for one it
    // cannot read, so an unreadable date passes both tests and is left to the verification below.
    // The dates come first because the verification would fail on them as well, with a less direct
    // message.
    if (X509_cmp_time(X509_get0_notBefore(hub), &now) > 0) {
        return "is not valid until " + DateOf(X509_get0_notBefore(hub));
    }
    if (X509_cmp_time(X509_get0_notAfter(hub), &now) < 0) {
        return "expired on " + DateOf(X509_get0_notAfter(hub));
    }
    const CertificateList issuers = ReadCertificates(caFile);
    OpenSslPtr<X509_STORE> store(X509_STORE_new());
    OpenSslPtr<X509_STORE_CTX> context(X509_STORE_CTX_new());
    OpenSslPtr<STACK_OF(X509)> untrusted(sk_X509_new_null());
    if (!store || !context || !untrusted) {
        return {};
    }
    // Only the certificates of `caFile` go into the store and can anchor trust. The rest of the
    // hub's file is passed as untrusted: it can complete the path to an anchor but not replace
    // one.
    for (const auto& issuer : issuers) {
        X509_STORE_add_cert(store.get(), issuer.get());
    }
    // Starts at 1 because the first certificate is the one being verified. The stack holds bare
    // pointers, so `chain` has to outlive the verification.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        sk_X509_push(untrusted.get(), chain[i].get());
    }
    std::string problem;
    if (X509_STORE_CTX_init(context.get(), store.get(), hub, untrusted.get()) == 1) {
        // Also requires that the certificate may be used by a TLS server.
        X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
        // Verifies at the caller's time instead of the system clock, so that the result agrees
        // with the date tests above.
        X509_STORE_CTX_set_time(context.get(), 0, now);
        if (X509_verify_cert(context.get()) != 1) {
            problem = "is not signed by an issuer in \"" + caFile + "\" (" +
                      X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())) + ")";
        }
    }
    ERR_clear_error();
    return problem;
}

// X509_NAME_get_text_by_NID gives -1 when there is no common name and cuts a longer one to the
// buffer, so at most 255 octets come back. The result is not escaped; the callers here do that
// before they log it.
std::string CommonNameOf(X509_NAME* name, const char* fallback) {
    char text[256] = {};
    if (name == nullptr || X509_NAME_get_text_by_NID(name, NID_commonName, text, sizeof text) < 0 || text[0] == 0) {
        return fallback;
    }
    return text;
}

int VerifyClientCertificate(X509_STORE_CTX* store, SSL* session, int resultSoFar, LogSink& log, ScEventRecorder& events,
                            LogRepeatLimiter& lines) {
    // The scales are opposite: a non-zero `resultSoFar` means the library accepted the
    // certificate, while 0 is this hook's own acceptance. The hook reports a refusal but never
    // changes the library's verdict.
    if (resultSoFar != 0) {
        return 0;
    }
    int code = -1;
    std::string text = "unknown error (no X509_STORE_CTX available)";
    std::string subject = "<unknown>";
    std::string issuer = "<unknown>";
    if (store != nullptr) {
        code = X509_STORE_CTX_get_error(store);
        text = X509_verify_cert_error_string(code);
        // This is the certificate at which the verification stopped, which can be an issuer in the
        // chain. When none is set, the placeholders above stay.
        if (X509* current = X509_STORE_CTX_get_current_cert(store)) {
            subject = CommonNameOf(X509_get_subject_name(current), "<unknown>");
            issuer = CommonNameOf(X509_get_issuer_name(current), "<unknown>");
        }
    }
    subject = EscapeForLog(subject, kEscapeLimit);
    issuer = EscapeForLog(issuer, kEscapeLimit);
    const std::string address = SessionPeerAddress(session);
    if (lines.Admit(LogLineKind::kTlsRefused, {}, LogLinePeer{RemoteHost(address), {}, {}})) {
        log.Line(kLogWarning,
                 "SC TLS handshake REJECTED - the certificate of the device at %s failed verification: \"%s\" "
                 "(OpenSSL error code %d); presented cert subject CN=\"%s\" issuer CN=\"%s\"",
                 address.c_str(), text.c_str(), code, subject.c_str(), issuer.c_str());
    }
    events.Record("tls-refused", address, subject, issuer,
                  text + " (OpenSSL verify error " + std::to_string(code) + ")");
    return 1;
}

std::string OpenSslReason() {
    // The code has to be read before the queue is cleared. The reason text is a static string, so
    // it stays valid afterwards; it is null for a code the library has no text for.
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return reason != nullptr ? std::string(" (OpenSSL: ") + reason + ")" : std::string();
}

std::string RelativeDaysText(const ASN1_TIME* time) {
    if (time == nullptr) {
        return "<unknown>";
    }
    int days = 0;
    int seconds = 0;
    // A null start time means now. Days and seconds carry the same sign, so within the last day
    // only the seconds tell past from future: 0 days and -3600 seconds gives "0 day(s) ago", +3600
    // seconds "0 day(s) from now".
    if (ASN1_TIME_diff(&days, &seconds, nullptr, time) != 1) {
        return "<unparseable>";
    }
    if (days > 0 || (days == 0 && seconds >= 0)) {
        return std::to_string(days) + " day(s) from now";
    }
    return std::to_string(std::abs(days)) + " day(s) ago";
}

void LogCertificateDiagnostics(LogSink& log, const std::string& label, X509* certificate) {
    // Certificates reach the hub over BACnet and the web too: their names are outside text.
    const std::string subject = EscapeForLog(CommonNameOf(X509_get_subject_name(certificate), "<none>"), kEscapeLimit);
    const std::string issuer = EscapeForLog(CommonNameOf(X509_get_issuer_name(certificate), "<none>"), kEscapeLimit);
    const ASN1_TIME* notAfter = X509_get0_notAfter(certificate);
    int days = 0;
    int seconds = 0;
    // Days are whole and negative once the date is past, so one comparison covers both cases: 29
    // days and 23 hours left warns, exactly 30 days does not, and -5 days warns. A date that
    // cannot be read does not warn.
    const bool expiring =
        notAfter != nullptr && ASN1_TIME_diff(&days, &seconds, nullptr, notAfter) == 1 && days < kExpiringDays;
    log.Line(expiring ? kLogWarning : kLogInfo,
             "cert diagnostics: %s subject CN=\"%s\" issuer CN=\"%s\" notBefore=(%s) notAfter=(%s)%s", label.c_str(),
             subject.c_str(), issuer.c_str(), RelativeDaysText(X509_get0_notBefore(certificate)).c_str(),
             RelativeDaysText(notAfter).c_str(), expiring ? " - EXPIRING SOON OR ALREADY EXPIRED (notAfter)" : "");

    // The decoded extension is a new object that belongs to the caller, hence the owning pointer.
    OpenSslPtr<GENERAL_NAMES> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    if (!names) {
        log.Line(kLogInfo,
                 "cert diagnostics: %s has no Subject Alternative Name extension (not a problem for this hub: its hub "
                 "connector does not check host names)",
                 label.c_str());
        return;
    }
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    if (!bio) {
        return;
    }
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        if (i > 0) {
            BIO_puts(bio.get(), ", ");
        }
        GENERAL_NAME_print(bio.get(), sk_GENERAL_NAME_value(names.get(), i));
    }
    // The joined list is escaped as a whole, so the limit applies to all entries together.
    log.Line(kLogInfo, "cert diagnostics: %s SAN entries: %s", label.c_str(),
             EscapeForLog(BioText(bio.get()), kEscapeLimit).c_str());
}

std::string PeerCertificateSubject(lws* wsi) {
    SSL* session = wsi != nullptr ? lws_get_ssl(wsi) : nullptr;
    if (session == nullptr) {
        return "?";
    }
    OpenSslPtr<X509> certificate(SSL_get1_peer_certificate(session));
    // The BIO is made only when there is a certificate, so the one test below covers both
    // failures.
    OpenSslPtr<BIO> bio(certificate ? BIO_new(BIO_s_mem()) : nullptr);
    if (!bio) {
        return "?";
    }
    // Without ESC_MSB, OpenSSL leaves octets above 127 as they are instead of writing each as a
    // hex escape: a UTF-8 "ü" stays two octets rather than becoming "\C3\BC". EscapeForLog still
    // handles the whole text after that.
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(certificate.get()), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    return EscapeForLog(BioText(bio.get()), kEscapeLimit);
}

std::optional<ScPeerIdentity> PeerCertificateIdentity(lws* wsi) {
    SSL* session = wsi != nullptr ? lws_get_ssl(wsi) : nullptr;
    if (session == nullptr) {
        return std::nullopt;
    }
    OpenSslPtr<X509> certificate(SSL_get1_peer_certificate(session));
    if (!certificate) {
        return std::nullopt;
    }
    const X509_NAME* subject = X509_get_subject_name(certificate.get());
    const X509_NAME* issuer = X509_get_issuer_name(certificate.get());
    ScPeerIdentity identity;
    // Without a digest there is no identity at all, so a caller never gets one whose digest was
    // not computed. The two texts below are less strict: one that cannot be printed is left empty
    // and the identity still stands.
    if (subject == nullptr || issuer == nullptr || !NamesDigest(subject, issuer, identity.digest)) {
        return std::nullopt;
    }
    identity.subject = Rfc2253Text(subject);
    identity.issuer = Rfc2253Text(issuer);
    return identity;
}

}  // namespace ZyrSc
