#pragma once

#include <string>
#include <string_view>

#include "hub/certs/OpenSslHandles.h"

// Reading the certificates and requests that come in CARI archives and
// certificate folders, and the texts shown about them. Each leaves OpenSSL's
// error queue empty.
namespace ZyrSc::CertTool {

// The first PEM "CERTIFICATE REQUEST" block of the text, else one DER
// request covering the whole text; null when neither.
OpenSslPtr<X509_REQ> LoadCsr(std::string_view text);

// The first PEM "CERTIFICATE" block of the text, else one DER certificate
// covering the whole text; null when neither.
OpenSslPtr<X509> LoadCertificate(std::string_view text);

// The part of an entry name after its last "/", or the whole name.
std::string EntryBaseName(const std::string& name);

// The name in RFC 2253 form (CN usually first), UTF-8 left unescaped; "?"
// when it cannot be printed.
std::string NameText(const X509_NAME* name);

// The notAfter day as "%Y-%m-%d" in UTC; "?" when it cannot be read.
std::string NotAfterDate(const X509* certificate);

// The SHA-256 digest of the DER encoding as upper-case hexadecimal pairs
// joined by ":"; empty when it cannot be taken.
std::string ColonFingerprint(X509* certificate);

}  // namespace ZyrSc::CertTool
