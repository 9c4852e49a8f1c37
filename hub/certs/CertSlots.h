#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/HubCertPaths.h"

// The certificate File objects by their names in the HTTP API:
// "operational" 1, "csr" 2, "issuer1" 3, "issuer2" 4.
namespace ZyrSc {

// The File instance of a slot name (exact, case-sensitive); 0 for any other text.
std::uint32_t SlotToFileInstance(const std::string& slot);

// The slot's file path as shown to the user (relative to the certificate
// folder); empty for an instance without a path.
std::string SlotDisplayPath(const CertLayout::HubCertPaths& paths, std::uint32_t fileInstance);

// The upload's slot lookup: true, with the path shown to the user, for a
// known slot that has a file path. Never the file's contents.
bool LookupCertificateSlot(const CertLayout::HubCertPaths& paths, const std::string& slot, std::string& shownPath);

}  // namespace ZyrSc
