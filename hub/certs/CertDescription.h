#pragma once

#include <string>
#include <string_view>

#include "hub/certs/InspectionItem.h"

// What a parsed certificate, request or key holds, as inspection fields, and
// the checks that need nothing but the object itself. None of these fails:
// a part that cannot be read shows as "?" or in raw form, and each leaves
// OpenSSL's error queue empty.
namespace ZyrSc::CertInspect {

// Subject, issuer, serial, version, validity, key, signature algorithm, the
// SHA-256 and SHA-1 fingerprints and one field per extension, in that order.
void DescribeCertificate(InspectionItem& item, X509* certificate);

// Subject, key, signature algorithm, the requested extensions and the
// signature's verdict; then the checks of the request's signature, key,
// subject and (when there are any) requested extensions.
void DescribeCsr(InspectionItem& item, X509_REQ* request);

// Appends a "private-key" item that holds its own reference to `key`. Only
// the key's kind and size are shown, never its contents.
void InspectPrivateKey(InspectionItems& items, EVP_PKEY* key, std::string_view label);

// "Key strength": passes EC keys of at least 256 bits and RSA keys of at
// least 2048 bits, fails every other key.
void CheckKeyStrength(InspectionItem& item, EVP_PKEY* key);

// "ECDSA P-256 (prime256v1, 256-bit)", "RSA 2048-bit", "<type> <bits>-bit";
// "?" for no key.
std::string KeyDescription(EVP_PKEY* key);

// "<long name> (<dotted oid>)" with ", critical" for a critical extension.
std::string ExtensionLabel(X509_EXTENSION* extension);
// The extension as OpenSSL prints it on one line, else "(raw) <hex>".
std::string ExtensionValue(X509_EXTENSION* extension);

// The digest of the DER encoding as upper-case hex pairs joined by ":"; empty
// when it cannot be taken.
std::string Fingerprint(X509* certificate, const EVP_MD* digest);
std::string HexBytes(std::string_view bytes, std::string_view separator);

// "%Y-%m-%d %H:%M:%S UTC"; "?" for no time or one that cannot be converted.
std::string FormatAsn1Time(const ASN1_TIME* time);
// RFC 2253 with UTF-8 kept, most specific attribute first.
std::string NameToString(const X509_NAME* name);
// Everything written into a memory BIO; frees the BIO.
std::string MemBioToString(BIO* bio);
// Whole days from now until `time` (negative in the past) and, when asked,
// the remaining seconds of the same sign; 0 when the time cannot be read.
int DaysUntil(const ASN1_TIME* time, int* seconds = nullptr);
// True when `time` lies in the past.
bool HasPassed(const ASN1_TIME* time);

}  // namespace ZyrSc::CertInspect
