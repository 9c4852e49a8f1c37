/*
 * Judges uploaded certificates and private keys against the hub's trust and against each other,
 * and adds the verdicts to their items. CheckKeyMatch drives the work: it gathers the upload's CA
 * certificates, runs CheckCertificate on each certificate, then pairs each private key with the
 * certificates and requests that carry its public half. The hub's stores supply the trusted
 * issuers, while uploaded CA certificates serve as untrusted links that can lead to such an issuer
 * but do not count as one. The `hubMode` flag chooses whether a certificate is judged as a hub's
 * or a device's.
 */
#include "hub/certs/CertHubChecks.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "hub/certs/CertDescription.h"

namespace ZyrSc::CertInspect {
namespace {

bool IsCa(X509* certificate) {
    // X509_check_ca gives different nonzero values for the ways a certificate can count as a CA,
    // among them a self-signed version 1 certificate without basic constraints. Each of them
    // counts here.
    return X509_check_ca(certificate) != 0;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void CheckChainAndRevocation(InspectionItem& item, X509* certificate, const std::vector<X509*>& chain, bool hubMode,
                             const HubTrust& hub) {
    // Verification runs in two passes, first without and then with the revocation list, so that a
    // revoked certificate shows a passed chain and a failed revocation check rather than one mixed
    // error. `chained` stays false when the hub has no issuers or the first pass fails; the second
    // pass is then left out, as it needs a chain to an issuer too.
    bool chained = false;
    if (hub.Issuers().empty()) {
        AddCheck(item, "Signed by this hub's CA", "warn", "the hub has no issuer certificate to check against",
                 "Install the hub's certificate from your Certificate Authority (--import-cari, or the set-up guide), "
                 "which also installs its issuer (cert1/issuer/iss-1.pem).");
    } else {
        const VerifyResult result = VerifyAgainstHub(certificate, chain, hubMode, hub, false);
        chained = result.code == X509_V_OK;
        if (chained) {
            AddCheck(item, "Signed by this hub's CA", "pass",
                     std::string("chains to the hub's issuer, with the usage a ") + (hubMode ? "hub" : "device") +
                         " needs - the hub's TLS check will accept it",
                     "");
        } else {
            AddCheck(item, "Signed by this hub's CA", "fail",
                     "OpenSSL: " + Quoted(result.text) + " (verify error " + std::to_string(result.code) + ")",
                     VerifyErrorAdvice(result.code));
        }
    }
    if (!hub.HasCrlFile()) {
        AddCheck(item, "Not revoked", "info", "the hub has no issuer-crl.pem, so revocation isn't checked", "");
    } else if (chained) {
        const VerifyResult result = VerifyAgainstHub(certificate, chain, hubMode, hub, true);
        if (result.code == X509_V_OK) {
            AddCheck(item, "Not revoked (issuer-crl.pem)", "pass", "not on the revocation list", "");
        } else {
            AddCheck(item, "Not revoked (issuer-crl.pem)", "fail", "OpenSSL: " + Quoted(result.text),
                     VerifyErrorAdvice(result.code));
        }
    }
    // CheckCertificate calls this function for non-CA certificates only, so the statement holds
    // without a test here.
    AddCheck(item, "Not a CA certificate", "pass", "CA:FALSE - an operational certificate, as it should be", "");
}

void CheckValidNow(InspectionItem& item, X509* certificate) {
    const ASN1_TIME* start = X509_get0_notBefore(certificate);
    const ASN1_TIME* end = X509_get0_notAfter(certificate);
    int startSeconds = 0;
    const int startDays = DaysUntil(start, &startSeconds);
    const int endDays = DaysUntil(end);
    // Days and seconds carry the same sign, and the seconds decide within a day: a start 2 hours
    // ahead is 0 days and 7200 seconds, which still counts as not yet valid.
    if (startDays > 0 || (startDays == 0 && startSeconds > 0)) {
        AddCheck(item, "Valid now", "fail", "not valid until " + FormatAsn1Time(start),
                 "Check the clock on the hub and on the device - one of them is behind.");
    } else if (HasPassed(end)) {
        AddCheck(item, "Valid now", "fail", "expired " + FormatAsn1Time(end),
                 "Sign a new certificate from the device's CSR.");
    } else if (endDays >= 30) {
        // The day count is cut to whole days, so an end 30 days and 1 hour away passes here, while
        // one 29 days and 23 hours away gets the warning below.
        AddCheck(item, "Valid now", "pass", std::to_string(endDays) + " days left", "");
    } else {
        AddCheck(item, "Valid now", "warn", "expires in " + std::to_string(endDays) + " days",
                 "Renew it soon: sign a new certificate from the same CSR.");
    }
}

void CheckUsages(InspectionItem& item, X509* certificate, bool hubMode) {
    // X509_get_extended_key_usage gives UINT32_MAX when the extension is absent.
    const uint32_t extended = X509_get_extended_key_usage(certificate);
    // With every bit set, a certificate without the extension shows both usages as allowed, in
    // line with X.509, where a missing extension restricts nothing.
    const bool serverAuth = (extended & XKU_SSL_SERVER) != 0;
    const bool clientAuth = (extended & XKU_SSL_CLIENT) != 0;
    const auto yes = [](bool allowed) { return allowed ? "yes" : "NO"; };
    if (hubMode) {
        const bool both = serverAuth && clientAuth;
        AddCheck(item, "Extended Key Usage", both ? "pass" : "fail",
                 std::string("serverAuth ") + yes(serverAuth) + ", clientAuth " + yes(clientAuth),
                 both ? ""
                      : "A hub certificate needs serverAuth (devices connect to it) and clientAuth (it connects "
                        "to other hubs).");
    } else {
        AddCheck(item, "Extended Key Usage", clientAuth ? "pass" : "fail",
                 std::string("clientAuth ") + yes(clientAuth) + (serverAuth ? ", serverAuth yes" : ""),
                 clientAuth ? "" : "A device certificate needs clientAuth. Sign a new one from its CSR here.");
    }
    // A certificate without the Key Usage extension is not restricted by it, so it gets no "Key
    // Usage" check at all.
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE) != 0) {
        const uint32_t usage = X509_get_key_usage(certificate);
        if ((usage & KU_DIGITAL_SIGNATURE) != 0) {
            AddCheck(item, "Key Usage", "pass", "digitalSignature", "");
        } else if ((usage & KU_KEY_AGREEMENT) != 0) {
            // The hub's TLS check (OpenSSL's TLS client and server purposes)
            // takes keyAgreement in place of digitalSignature.
            AddCheck(item, "Key Usage", "warn", "keyAgreement, no digitalSignature - this hub accepts it",
                     "TLS 1.3 signs the handshake with the certificate's key, which needs digitalSignature "
                     "(RFC 8446, section 4.4.2.2): a strict peer may refuse this certificate. Sign a new one with "
                     "digitalSignature.");
        } else {
            AddCheck(item, "Key Usage", "fail", "no digitalSignature",
                     "TLS 1.3 needs digitalSignature. Sign a new certificate.");
        }
    }
}

// Gives the public key that a private key may be matched with, borrowed from the item and not to
// be freed. CA certificates give null, so a key is neither compared with an uploaded CA
// certificate nor reported as belonging to it.
EVP_PKEY* PublicKeyOf(const InspectionItem& item) {
    if (item.certificate) {
        return IsCa(item.certificate.get()) ? nullptr : X509_get0_pubkey(item.certificate.get());
    }
    return item.request ? X509_REQ_get0_pubkey(item.request.get()) : nullptr;
}

// A SHA-256 digest that equal public keys share however they are encoded:
// of the SubjectPublicKeyInfo, except for an EC key, of the x coordinate of
// its point, which compressed and uncompressed points and named and
// explicit curves have in common. Empty when the key cannot be encoded.
std::string MatchDigest(EVP_PKEY* key) {
    std::string material;
    BIGNUM* x = nullptr;
    // The call allocates `x`, which `owned` then frees. Two different points of a curve, P and -P,
    // share one x coordinate, so equal digests only suggest equal keys; CheckKeyMatch settles it
    // with EVP_PKEY_eq.
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_EC && EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_X, &x) == 1) {
        const OpenSslPtr<BIGNUM> owned(x);
        // The prefix keeps this form apart from the DER form below, which begins with a SEQUENCE
        // tag.
        material.assign("EC x ");
        const std::size_t start = material.size();
        // The space must be there first, since BN_bn2bin writes BN_num_bytes bytes without
        // checking the room. It writes no leading zero bytes, so equal coordinates give equal
        // material.
        material.resize(start + static_cast<std::size_t>(BN_num_bytes(owned.get())));
        BN_bn2bin(owned.get(), reinterpret_cast<unsigned char*>(material.data() + start));
    } else {
        unsigned char* der = nullptr;
        // With a null output pointer i2d_PUBKEY allocates the buffer itself. On failure the length
        // is not positive, the material stays empty, and so does the result.
        const int length = i2d_PUBKEY(key, &der);
        if (length > 0) {
            material.assign(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
        }
        OPENSSL_free(der);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (material.empty() || EVP_Digest(material.data(), material.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// What a key that belongs to none of `compared` (item positions, in
// order) was compared with.
std::string NoMatchDetail(const InspectionItems& items, const std::vector<std::size_t>& compared) {
    // Expects at least one position; CheckKeyMatch calls it only when there is something to
    // compare with. The cap keeps the message short for a large upload: if it were 3, seven items
    // would give three labels and " and 4 more".
    std::string detail =
        "this key is NOT the one in " +
        (compared.size() == 1 ? std::string("it: ") : "any of the " + std::to_string(compared.size()) + ": ");
    for (std::size_t i = 0; i < compared.size() && i < kMaxComparedLabels; ++i) {
        detail += (i == 0 ? "" : ", ") + items[compared[i]].label;
    }
    if (compared.size() > kMaxComparedLabels) {
        detail += " and " + std::to_string(compared.size() - kMaxComparedLabels) + " more";
    }
    return detail;
}

}  // namespace

std::vector<X509*> ChainCandidates(const InspectionItems& items) {
    // The pointers are borrowed, so the result is usable only while the items keep their
    // certificates. Repeated certificates do not use up the cap, which bounds both the pairwise
    // comparing here and the material each verification has to search.
    std::vector<X509*> chain;
    for (const auto& item : items) {
        if (chain.size() == kMaxChainCertificates) {
            break;
        }
        X509* certificate = item.certificate.get();
        if (certificate == nullptr || !IsCa(certificate)) {
            continue;
        }
        const bool seen =
            std::any_of(chain.begin(), chain.end(), [&](X509* kept) { return X509_cmp(kept, certificate) == 0; });
        if (!seen) {
            chain.push_back(certificate);
        }
    }
    ERR_clear_error();
    return chain;
}

VerifyResult VerifyAgainstHub(X509* certificate, const std::vector<X509*>& chain, bool hubMode, const HubTrust& hub,
                              bool withCrl) {
    VerifyResult result;
    X509_STORE* store = hub.Store(withCrl);
    const OpenSslPtr<X509_STORE_CTX> context(X509_STORE_CTX_new());
    const OpenSslPtr<STACK_OF(X509)> untrusted(sk_X509_new_null());
    // A missing store is reported with the same code as a failed allocation, so the caller gets a
    // code and a text in either case.
    if (store == nullptr || !context || !untrusted) {
        result.code = X509_V_ERR_OUT_OF_MEM;
    } else {
        for (X509* candidate : chain) {
            // The push takes no reference; the certificates still belong to the items.
            sk_X509_push(untrusted.get(), candidate);
        }
        if (X509_STORE_CTX_init(context.get(), store, certificate, untrusted.get()) != 1) {
            result.code = X509_V_ERR_UNSPECIFIED;
        } else {
            // The purpose makes OpenSSL check the key usages along with the chain. A hub
            // certificate is verified as a server here; its clientAuth usage is judged separately
            // in CheckUsages.
            X509_STORE_CTX_set_purpose(context.get(), hubMode ? X509_PURPOSE_SSL_SERVER : X509_PURPOSE_SSL_CLIENT);
            result.code = X509_verify_cert(context.get()) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context.get());
        }
    }
    result.text = X509_verify_cert_error_string(result.code);
    ERR_clear_error();
    return result;
}

std::string VerifyErrorAdvice(int code) {
    switch (code) {
        // These four codes have one meaning for the user: no path led to an issuer the hub trusts.
        // A self-signed device certificate gives the depth-zero code, while a chain that ends in
        // an uploaded root unknown to the hub gives the self-signed-in-chain code.
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
            return "This certificate was not signed by a CA this hub trusts. Have the hub's Certificate Authority sign "
                   "the device's CSR, or add the device's CA to the hub as an issuer (File 4 / POST /certs/issuer2).";
        case X509_V_ERR_UNABLE_TO_GET_CRL:
            return "issuer-crl.pem exists but has no CRL from this certificate's issuer, so the hub refuses it. Add that "
                   "CA's CRL to the file, or remove the file.";
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return "The certificate is not valid yet - check the clock on this computer and on the device.";
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return "The certificate has expired. Have your Certificate Authority sign a new one from the device's CSR.";
        case X509_V_ERR_CRL_HAS_EXPIRED:
            return "The CRL in issuer-crl.pem is past its next-update date. Publish a fresh CRL.";
        case X509_V_ERR_CERT_REVOKED:
            return "The certificate is on the hub's revocation list (issuer-crl.pem). Issue a new one.";
        case X509_V_ERR_INVALID_PURPOSE:
            return "The certificate's Extended Key Usage doesn't allow this use. A device needs clientAuth; a hub needs "
                   "serverAuth and clientAuth. Sign a new one (the hub's signing adds the right usages).";
        default:
            return "See the OpenSSL error above.";
    }
}

void CheckCertificate(InspectionItem& item, X509* certificate, const std::vector<X509*>& chain, bool hubMode,
                      const HubTrust& hub) {
    // A CA certificate gets a role and an issuer verdict in place of the chain, revocation and
    // usage checks, which apply to operational certificates. The validity and key strength checks
    // apply to both kinds.
    const bool ca = IsCa(certificate);
    if (!ca) {
        CheckChainAndRevocation(item, certificate, chain, hubMode, hub);
    } else {
        AddCheck(item, "Role", "info", "a CA (issuer) certificate - it signs other certificates", "");
        if (hub.IsIssuer(certificate)) {
            AddCheck(item, "One of this hub's issuers", "pass",
                     "the hub trusts devices this CA signed (Issuer_Certificate_Files)", "");
        } else {
            AddCheck(item, "One of this hub's issuers", "info", "the hub does not trust this CA",
                     "To accept devices it signed, add it as the hub's second issuer (File 4 or POST /certs/issuer2), "
                     "then ReinitializeDevice ACTIVATE_CHANGES.");
        }
    }
    CheckValidNow(item, certificate);
    if (!ca) {
        CheckUsages(item, certificate, hubMode);
    }
    ERR_clear_error();
    CheckKeyStrength(item, X509_get0_pubkey(certificate));
}

void CheckKeyMatch(InspectionItems& items, const HubTrust& hub, bool hubMode) {
    // Gathered before the loop because an intermediate may come later in the upload than the
    // certificate it issued.
    const std::vector<X509*> chain = ChainCandidates(items);
    for (auto& item : items) {
        if (item.certificate) {
            CheckCertificate(item, item.certificate.get(), chain, hubMode, hub);
        }
    }
    // The certificates and requests a key is compared with, by the digest
    // of their public keys; a key looks up those that share its digest.
    std::vector<std::pair<std::string, std::size_t>> index;
    // Keeps the order of the upload for the message, which `index` loses when it is sorted by
    // digest.
    std::vector<std::size_t> compared;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (EVP_PKEY* publicKey = PublicKeyOf(items[i])) {
            // A public key whose digest cannot be taken is entered under an empty string. It still
            // counts as compared, but the search below does not run for an empty digest and so
            // never reaches it.
            index.emplace_back(MatchDigest(publicKey), i);
            compared.push_back(i);
        }
    }
    // Sorted so that each private key finds its candidates by binary search instead of being
    // compared with every item; entries with equal digests follow the order of the upload.
    std::sort(index.begin(), index.end());
    const std::string noMatch = compared.empty() ? std::string() : NoMatchDetail(items, compared);
    for (auto& keyItem : items) {
        if (!keyItem.key) {
            continue;
        }
        if (index.empty()) {
            AddCheck(keyItem, "Matches a certificate", "info",
                     "no certificate or CSR in the same upload to compare with", "");
            continue;
        }
        bool matched = false;
        const std::string digest = MatchDigest(keyItem.key.get());
        // Position 0 is the lowest possible, so the search lands on the first entry with this
        // digest. With entries (a, 0), (b, 2), (b, 5) and digest b, the search for (b, 0) stops at
        // (b, 2), and the loop then visits items 2 and 5.
        auto candidate = std::lower_bound(index.begin(), index.end(), std::make_pair(digest, std::size_t{0}));
        for (; !digest.empty() && candidate != index.end() && candidate->first == digest; ++candidate) {
            InspectionItem& other = items[candidate->second];
            // EVP_PKEY_eq compares the public parts, so a private key can equal the key of a
            // certificate. Mismatches, differing types and errors give values other than 1, and
            // none of them counts as a match.
            if (EVP_PKEY_eq(keyItem.key.get(), PublicKeyOf(other)) != 1) {
                continue;
            }
            matched = true;
            // The loop goes on after a match, since one key may belong both to a request and to
            // the certificate signed from it. Each such pair is noted on both items.
            AddCheck(keyItem, "Matches " + other.label, "pass", "this key belongs to it", "");
            AddCheck(other, "Matches the private key " + keyItem.label, "pass",
                     "the key in the same upload belongs to it", "");
        }
        if (!matched) {
            AddCheck(keyItem, "Matches a certificate", "fail", noMatch,
                     "The key and the certificate/CSR are from different sets. Find the key that was made with "
                     "this CSR.");
        }
    }
    ERR_clear_error();
}

}  // namespace ZyrSc::CertInspect
