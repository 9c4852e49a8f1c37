#pragma once

#include <openssl/x509_vfy.h>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/OpenSslHandles.h"
#include "hub/certs/PemText.h"

namespace ZyrSc::CertInspect {

// What the hub trusts, as one inspection judges certificates against it: the
// distinct certificates of its two issuer files and the CRLs of its issuer
// CRL file. Each file is read and parsed once, when this is made, and the
// verification stores are built then too and shared by every check of the
// inspection; nothing is kept between inspections, so a changed file counts
// from the next one on. Leaves OpenSSL's error queue empty.
class HubTrust {
public:
    explicit HubTrust(const CertLayout::HubCertPaths& paths);

    // The distinct certificates of the two issuer files, in file order.
    const CertificateList& Issuers() const { return issuers_; }
    bool IsIssuer(X509* certificate) const;

    // True when something is at the issuer CRL path.
    bool HasCrlFile() const { return crlFile_; }

    // A store that trusts the issuers; `withCrl` adds the CRLs of the CRL
    // file and checks the verified certificate itself against them (its
    // issuers are not checked). Null when OpenSSL could not make it.
    X509_STORE* Store(bool withCrl) const { return withCrl ? crlStore_.get() : store_.get(); }

private:
    CertificateList issuers_;
    bool crlFile_ = false;
    OpenSslPtr<X509_STORE> store_;
    OpenSslPtr<X509_STORE> crlStore_;
};

// The distinct certificates of the hub's two issuer files.
CertificateList LoadHubIssuers(const CertLayout::HubCertPaths& paths);

}  // namespace ZyrSc::CertInspect
