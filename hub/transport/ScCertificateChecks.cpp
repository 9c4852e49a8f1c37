#include "hub/transport/ScCertificateChecks.h"

#include "hub/log/LogText.h"
#include "hub/transport/ScConnectionText.h"
#include "hub/certs/OpenSslHandles.h"

#include <libwebsockets.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ZyrSc {
namespace {

constexpr std::size_t kEscapeLimit = 512;
constexpr int kExpiringDays = 30;

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// The remote address of a TLS session's socket; "?" when it cannot be read.
std::string SessionPeerAddress(SSL* session) {
    char address[64] = {};
    const int fd = session != nullptr ? SSL_get_fd(session) : -1;
    if (fd >= 0) {
        lws_get_peer_simple_fd(static_cast<lws_sockfd_type>(fd), address, sizeof address);
    }
    return address[0] != 0 ? std::string(WithoutIpv4MappedPrefix(address)) : std::string("?");
}

// An X.509 name as one line of RFC 2253 text, bounded for a log line.
std::string Rfc2253Text(const X509_NAME* name) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253) < 0) {
        return std::string();
    }
    return EscapeForLog(BioText(bio.get()), kEscapeLimit);
}

// SHA-256 over the DER encoding of the subject followed by that of the issuer.
bool NamesDigest(const X509_NAME* subject, const X509_NAME* issuer,
                 std::array<std::uint8_t, ScPeerIdentity::kDigestLength>& digest) {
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
    return context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(context.get(), subjectDer, subjectLength) == 1 &&
           EVP_DigestUpdate(context.get(), issuerDer, issuerLength) == 1 &&
           EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size();
}

}  // namespace

std::string CommonNameOf(X509_NAME* name, const char* fallback) {
    char text[256] = {};
    if (name == nullptr || X509_NAME_get_text_by_NID(name, NID_commonName, text, sizeof text) < 0 || text[0] == 0) {
        return fallback;
    }
    return text;
}

int VerifyClientCertificate(X509_STORE_CTX* store, SSL* session, int resultSoFar, LogSink& log,
                            ScEventRecorder& events, LogRepeatLimiter& lines) {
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
        if (X509* current = X509_STORE_CTX_get_current_cert(store)) {
            subject = CommonNameOf(X509_get_subject_name(current), "<unknown>");
            issuer = CommonNameOf(X509_get_issuer_name(current), "<unknown>");
        }
    }
    subject = EscapeForLog(subject, kEscapeLimit);
    issuer = EscapeForLog(issuer, kEscapeLimit);
    if (lines.Admit(LogLineKind::kTlsRefused, SessionPeerAddress(session))) {
        log.Line(kLogWarning,
                 "SC TLS handshake REJECTED - client certificate failed verification: \"%s\" (OpenSSL error code %d); "
                 "presented cert subject CN=\"%s\" issuer CN=\"%s\"",
                 text.c_str(), code, subject.c_str(), issuer.c_str());
    }
    events.Record("tls-refused", "", subject, issuer, text + " (OpenSSL verify error " + std::to_string(code) + ")");
    return 1;
}

std::string RelativeDaysText(const ASN1_TIME* time) {
    if (time == nullptr) {
        return "<unknown>";
    }
    int days = 0;
    int seconds = 0;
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
    const bool expiring = notAfter != nullptr && ASN1_TIME_diff(&days, &seconds, nullptr, notAfter) == 1 &&
                          days < kExpiringDays;
    log.Line(expiring ? kLogWarning : kLogInfo,
             "cert diagnostics: %s subject CN=\"%s\" issuer CN=\"%s\" notBefore=(%s) notAfter=(%s)%s", label.c_str(),
             subject.c_str(), issuer.c_str(), RelativeDaysText(X509_get0_notBefore(certificate)).c_str(),
             RelativeDaysText(notAfter).c_str(), expiring ? " - EXPIRING SOON OR ALREADY EXPIRED (notAfter)" : "");

    OpenSslPtr<GENERAL_NAMES> names(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    if (!names) {
        log.Line(kLogInfo,
                 "cert diagnostics: %s has no Subject Alternative Name extension (not a problem - this transport's "
                 "connector skips hostname checking, see ScTransport::Connect)",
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
    log.Line(kLogInfo, "cert diagnostics: %s SAN entries: %s", label.c_str(),
             EscapeForLog(BioText(bio.get()), kEscapeLimit).c_str());
}

bool FileIsReadable(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

std::string PeerCertificateSubject(lws* wsi) {
    SSL* session = wsi != nullptr ? lws_get_ssl(wsi) : nullptr;
    if (session == nullptr) {
        return "?";
    }
    OpenSslPtr<X509> certificate(SSL_get1_peer_certificate(session));
    OpenSslPtr<BIO> bio(certificate ? BIO_new(BIO_s_mem()) : nullptr);
    if (!bio) {
        return "?";
    }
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
    if (subject == nullptr || issuer == nullptr || !NamesDigest(subject, issuer, identity.digest)) {
        return std::nullopt;
    }
    identity.subject = Rfc2253Text(subject);
    identity.issuer = Rfc2253Text(issuer);
    return identity;
}

}  // namespace ZyrSc
