/*
 * Translates the folder's certificate paths into the table that the staging and the validator work
 * from. The staging looks up files and fallbacks by instance, while the validator uses the
 * operational instance, the issuer list and the two key paths.
 */
#include "hub/certs/CertStagingConfig.h"

#include "hub/certs/CertBacnetValues.h"

namespace ZyrSc {

using namespace CertBacnet;

std::string CertFilePath(const CertLayout::HubCertPaths& paths, std::uint32_t fileInstance) {
    switch (fileInstance) {
        case kFileOperational:
            return paths.operationalCertificate;
        case kFileSigningRequest:
            return paths.signingRequest;
        case kFileIssuer1:
            return paths.issuerCertificate1;
        case kFileIssuer2:
            return paths.issuerCertificate2;
        default:
            return {};
    }
}

CertStagingConfig MakeCertStagingConfig(const CertLayout::HubCertPaths& paths) {
    CertStagingConfig config;
    // Each of the four instances gets an entry even if its path is empty. StagedWriteFor goes by
    // the entry, so such a slot can still be staged.
    for (std::uint32_t instance : {kFileOperational, kFileSigningRequest, kFileIssuer1, kFileIssuer2}) {
        config.files[instance] = CertFilePath(paths, instance);
    }
    // Goes one way only: File 3 has no fallback of its own, so a read of File 4 ends there after
    // one step.
    config.fallbacks[kFileIssuer2] = kFileIssuer1;
    config.operationalInstance = kFileOperational;
    // The validator reads and tries the issuers in this order, File 3 first.
    config.issuerInstances = {kFileIssuer1, kFileIssuer2};
    config.privateKeyPath = paths.privateKey;
    config.pendingKeyPath = paths.pendingPrivateKey;
    config.csrInstance = kFileSigningRequest;
    config.commitRecordPath = paths.commitRecord;
    config.trustedIssuersPath = paths.trustedIssuers;
    return config;
}

}  // namespace ZyrSc
