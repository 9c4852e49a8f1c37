#pragma once

#include <cstdint>
#include <string>

#include "hub/certs/CertToolServices.h"

namespace ZyrSc::CertTool {

// --migrate-certs: copies the hub's files of a folder in the flat or the
// older layout into a new CARI tree for the device in the same folder
// (cert1/device-<n>/port-2/ with the hub/ marker, cert1/issuer/, the
// pending key beside cert1/) and writes the CARI readme.txt. The operational
// certificate, the private key and the first issuer must exist; the
// request, the second issuer and the pending key are copied when they do.
// The old files are left as they are. The tree is built beside its place
// and put there in one step, so the folder is either as it was or holds the
// whole tree. Keys stay their owner's alone; with a configured key password
// they are written as encrypted PKCS#8 with it (the private key unlocked as
// at start-up), else copied as they are. Prints each copy; false after its
// "Error: " line.
bool MigrateCerts(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance);

}  // namespace ZyrSc::CertTool
