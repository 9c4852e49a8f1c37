#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/CertToolServices.h"
#include "hub/certs/OpenSslHandles.h"

namespace ZyrSc::CertTool {

// --generate-csr: everything the hub needs to ask a certificate authority
// for its certificate. In a CARI folder (any other layout is refused) a new
// EC P-256 key (owner-only, encrypted PKCS#8 when a key password is
// configured) and a certificate signing request for it (CN = the device
// name, the subjectAltName of SubjectAltNames, extendedKeyUsage serverAuth
// and clientAuth), the hub/ marker folder, readme.txt when there is none,
// and hub-cari-request.zip in the folder. A key and request already there
// are kept, once the request is known to be for the key (or for the pending
// key of a renewal); a key without a request is refused. The request is put
// in place before the key, so that a key never stands without its request.
// Prints what it made; false after its "Error: " line.
bool GenerateCsr(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance,
                 const std::string& deviceName, const std::string& hubUri, const std::string& hostName);

// The subjectAltName value: DNS:localhost, IP:127.0.0.1, DNS:<host name>
// (localhost when empty), then the host of the hub URI (IP: for digits and
// dots, DNS: otherwise, nothing for a bracketed IPv6 address), each once,
// joined by ",".
std::string SubjectAltNames(const std::string& hubUri, const std::string& hostName);

// A signed request for `key` with the common name and the subjectAltName
// value; null after "Error: could not make the certificate signing
// request" with OpenSSL's reason.
OpenSslPtr<X509_REQ> MakeCsr(LogSink& out, EVP_PKEY* key, const std::string& commonName,
                             const std::string& subjectAltNames);

// " (" + the oldest error of the thread's OpenSSL queue + ")", or empty; the queue is emptied.
std::string OpenSslErrorText();

// "Error: <text><OpenSslErrorText>" on the error stream.
void ReportOpenSslError(LogSink& out, const std::string& text);

}  // namespace ZyrSc::CertTool
