/*
 * Gathers the PEM certificates of both issuer files into one list without duplicates and builds
 * two OpenSSL stores from it, a plain one and one that also checks CRLs. The constructor does all
 * the reading; later calls only look at its results. Both stores are made from issuers_, so that
 * member has to stay declared ahead of them.
 */
#include "hub/certs/HubTrust.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <string>

#include "hub/certs/FileBytes.h"

namespace ZyrSc::CertInspect {
namespace {

// The BIO reads straight from the text without copying it, so the text must outlive it. OpenSSL
// takes the length as an int, hence null for a longer text.
OpenSslPtr<BIO> MemoryOf(const std::string& text) {
    return OpenSslPtr<BIO>(text.size() > INT_MAX ? nullptr
                                                 : BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

bool ContainsCertificate(const CertificateList& list, X509* certificate) {
    for (const auto& kept : list) {
        if (X509_cmp(kept.get(), certificate) == 0) {
            return true;
        }
    }
    return false;
}

OpenSslPtr<X509_STORE> StoreOf(const CertificateList& issuers) {
    OpenSslPtr<X509_STORE> store(X509_STORE_new());
    if (store) {
        for (const auto& issuer : issuers) {
            // The store takes its own reference, so the list and both stores share one certificate
            // object.
            X509_STORE_add_cert(store.get(), issuer.get());
        }
    }
    return store;
}

}  // namespace

CertificateList LoadHubIssuers(const CertLayout::HubCertPaths& paths) {
    CertificateList issuers;
    for (const std::string* path : {&paths.issuerCertificate1, &paths.issuerCertificate2}) {
        const std::string text = path->empty() ? std::string() : ReadWholeFile(*path);
        const OpenSslPtr<BIO> bio = MemoryOf(text);
        // Each read goes on after the previous block. The first read that yields nothing ends the
        // loop, and the certificates read before it are kept.
        while (bio && !text.empty()) {
            OpenSslPtr<X509> certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
            if (!certificate) {
                break;
            }
            if (!ContainsCertificate(issuers, certificate.get())) {
                issuers.push_back(std::move(certificate));
            }
        }
        // Running out of PEM blocks is itself an OpenSSL error, so even a good file leaves one
        // queued here.
        ERR_clear_error();
    }
    return issuers;
}

HubTrust::HubTrust(const CertLayout::HubCertPaths& paths)
    : issuers_(LoadHubIssuers(paths)),
      crlFile_(!paths.issuerCrl.empty() && PathExists(paths.issuerCrl)),
      store_(StoreOf(issuers_)),
      crlStore_(StoreOf(issuers_)) {
    if (crlStore_) {
        const std::string text = crlFile_ ? ReadWholeFile(paths.issuerCrl) : std::string();
        const OpenSslPtr<BIO> bio = MemoryOf(text);
        while (bio && !text.empty()) {
            OpenSslPtr<X509_CRL> crl(PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr));
            if (!crl) {
                break;
            }
            X509_STORE_add_crl(crlStore_.get(), crl.get());
        }
        // Set even when no CRL was loaded; verification against this store then fails for want of
        // a CRL.
        X509_STORE_set_flags(crlStore_.get(), X509_V_FLAG_CRL_CHECK);
    }
    ERR_clear_error();
}

bool HubTrust::IsIssuer(X509* certificate) const {
    return ContainsCertificate(issuers_, certificate);
}

}  // namespace ZyrSc::CertInspect
