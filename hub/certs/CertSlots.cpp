/*
 * Maps the slot names of the HTTP API to File instances and from there to a path fit for display.
 * An unknown name becomes instance 0, which has no path, so the lookup needs no separate check for
 * it.
 */
#include "hub/certs/CertSlots.h"

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertStagingConfig.h"

namespace ZyrSc {

std::uint32_t SlotToFileInstance(const std::string& slot) {
    using namespace CertBacnet;
    if (slot == "operational") {
        return kFileOperational;
    }
    if (slot == "csr") {
        return kFileSigningRequest;
    }
    if (slot == "issuer1") {
        return kFileIssuer1;
    }
    if (slot == "issuer2") {
        return kFileIssuer2;
    }
    return 0;
}

std::string SlotDisplayPath(const CertLayout::HubCertPaths& paths, std::uint32_t fileInstance) {
    const std::string path = CertFilePath(paths, fileInstance);
    // An empty path stays empty instead of going through DisplayPath, because
    // LookupCertificateSlot takes an empty text as "no such slot".
    return path.empty() ? std::string() : CertLayout::DisplayPath(paths.certDir, path);
}

bool LookupCertificateSlot(const CertLayout::HubCertPaths& paths, const std::string& slot, std::string& shownPath) {
    shownPath = SlotDisplayPath(paths, SlotToFileInstance(slot));
    return !shownPath.empty();
}

}  // namespace ZyrSc
