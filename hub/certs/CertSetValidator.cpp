/*
 * Checks a staged certificate set from the cheapest facts to the full chain: issuers parse and are
 * acceptable, the operational certificate parses, it fits a key, it is no CA, and it verifies for
 * both TLS roles. The first failure ends the check with its reason. Contents come through the
 * staging, so files not staged are judged as they are on disk. The staging is also where the
 * result about the pending key is left for whoever commits the set.
 */
#include "hub/certs/CertSetValidator.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <algorithm>

#include "hub/certs/PemText.h"

namespace ZyrSc {
namespace {

// Verifies `certificate` for `purpose` against a store of the given issuers;
// false with OpenSSL's text for the error in `error`.
bool VerifiesAgainst(X509* certificate, const std::vector<X509*>& issuers, STACK_OF(X509) * intermediates, int purpose,
                     std::string& error) {
    // The context borrows the store without owning it. Declared second, it is destroyed first.
    OpenSslPtr<X509_STORE> store(X509_STORE_new());
    OpenSslPtr<X509_STORE_CTX> context(X509_STORE_CTX_new());
    if (!store || !context) {
        error = "out of memory";
        return false;
    }
    for (X509* issuer : issuers) {
        X509_STORE_add_cert(store.get(), issuer);
    }
    // The purpose has to be set after the init, which resets it. It makes the verification check
    // the key usage extensions for that TLS role as well as the chain.
    bool verified = X509_STORE_CTX_init(context.get(), store.get(), certificate, intermediates) == 1 &&
                    X509_STORE_CTX_set_purpose(context.get(), purpose) == 1 && X509_verify_cert(context.get()) == 1;
    if (!verified) {
        error = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get()));
    }
    ERR_clear_error();
    return verified;
}

}  // namespace

bool CertSetValidator::Validate(std::string& message) {
    const CertStagingConfig& config = staging_.Config();
    CertificateList issuers;
    // All issuer slots add to one list. While File 4 has no contents of its own it reads as File
    // 3, so the same issuer text may be parsed twice.
    for (std::uint32_t instance : config.issuerInstances) {
        std::string reason;
        if (!ParsePemCertificates(staging_.ReadSlotText(instance), issuers, reason)) {
            issuers.clear();
            message = "File " + std::to_string(instance) + " (issuer certificate): " + reason;
            return false;
        }
    }
    if (issuers.empty()) {
        message = "no issuer certificate - both Issuer_Certificate_Files would be empty";
        return false;
    }
    if (std::any_of(issuers.begin(), issuers.end(), [&](const OpenSslPtr<X509>& issuer) {
            return CertTool::IsPublicDemoCa(issuer.get(), services_.demoCas);
        })) {
        message = std::string("refused an issuer certificate: ") + CertTool::kPublicDemoCaSentence;
        return false;
    }

    CertificateList operational;
    std::string reason;
    const std::string operationalPrefix =
        "File " + std::to_string(config.operationalInstance) + " (operational certificate): ";
    if (!ParsePemCertificates(staging_.ReadSlotText(config.operationalInstance), operational, reason)) {
        message = operationalPrefix + reason;
        return false;
    }
    if (operational.empty()) {
        message = operationalPrefix + "empty";
        return false;
    }
    // The first certificate of File 1 is taken as the hub's own, so the order in that file
    // matters. The pointer is borrowed from the list, which must stay unchanged while it is used.
    X509* hub = operational.front().get();

    // Clears what an earlier validation may have left, so that a set fitting the current key does
    // not bring in the pending one.
    staging_.SetUsePendingKey(false);
    const OpenSslPtr<EVP_PKEY> key = LoadPrivateKeyFile(config.privateKeyPath, services_.keyPassword);
    if (!CertificateBelongsToKey(hub, key.get())) {
        // The pending key is tried even when the current key could not be read. Whether the
        // current key loaded then only decides which message is given.
        const OpenSslPtr<EVP_PKEY> pending = LoadPrivateKeyFile(config.pendingKeyPath, services_.newKeyPassword);
        if (CertificateBelongsToKey(hub, pending.get())) {
            staging_.SetUsePendingKey(true);
        } else if (key) {
            message =
                "the operational certificate does not match this hub's private key (sign the Certificate "
                "Signing Request File instead)";
            return false;
        } else {
            message = "could not read this hub's private key \"" + config.privateKeyPath + "\"";
            return false;
        }
    }

    // Any nonzero answer counts as a CA, which includes a self-signed version 1 certificate that
    // has no extensions at all.
    if (X509_check_ca(hub) != 0) {
        message =
            "the operational certificate is a CA certificate (basicConstraints CA:TRUE or keyCertSign), not the "
            "hub's own";
        return false;
    }

    // These only help to build the chain. They are not trusted by themselves, so the chain must
    // still end at an issuer from the issuer slots.
    OpenSslPtr<STACK_OF(X509)> intermediates(sk_X509_new_null());
    for (std::size_t i = 1; i < operational.size(); ++i) {
        sk_X509_push(intermediates.get(), operational[i].get());
    }
    const struct {
        int purpose;
        const char* name;
    } purposes[] = {{X509_PURPOSE_SSL_SERVER, "TLS server"}, {X509_PURPOSE_SSL_CLIENT, "TLS client"}};
    const std::size_t count = issuers.size();
    for (const auto& purpose : purposes) {
        std::string last = "no issuer certificate";
        bool verified = false;
        // With two issuers, k = 0 and 1 try each alone and k = 2 tries both together; with one
        // issuer only k = 0 runs. The joint try matters when one issuer is an intermediate signed
        // by the other: neither completes the chain alone. If all tries fail, the message carries
        // the error of the last one.
        for (std::size_t k = 0; k < count || (k == count && count >= 2); ++k) {
            std::vector<X509*> trusted;
            if (k < count) {
                trusted.push_back(issuers[k].get());
            } else {
                for (const auto& issuer : issuers) {
                    trusted.push_back(issuer.get());
                }
            }
            if (VerifiesAgainst(hub, trusted, intermediates.get(), purpose.purpose, last)) {
                verified = true;
                break;
            }
        }
        if (!verified) {
            message = std::string("the operational certificate does not verify as a ") + purpose.name +
                      " certificate against the issuer certificates (" + last + ")";
            return false;
        }
    }
    return true;
}

}  // namespace ZyrSc
