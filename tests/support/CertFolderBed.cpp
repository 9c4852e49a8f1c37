/*
 * Fills a temporary folder with a root, a hub certificate and its key, and sets the staging over
 * it. Stage and Activate then play the admin writer by calling the BACnet callbacks directly, with
 * no stack or network between: Stage hands over a file's contents, Activate asks for the changes
 * to take effect.
 */
#include "tests/support/CertFolderBed.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "hub/certs/CertBacnetValues.h"

namespace ZyrTest {

CertFolderBed::CertFolderBed()
    : ca(pki.MakeRoot("ca")),
      hub(pki.MakeLeaf("hub", ca)),
      paths(ZyrSc::CertLayout::DefaultCariPaths(folder.Path().string(), kDevice)) {
    std::filesystem::create_directories(JoinHubMarker());
    Put(paths.issuerCertificate1, ca.CertPem());
    Put(paths.operationalCertificate, hub.CertPem());
    Put(paths.privateKey, hub.KeyPem());
    Use(paths);
}

std::string CertFolderBed::JoinHubMarker() const {
    return ZyrSc::CertLayout::JoinPath(folder.Path(), paths.hubPortFolder + "/hub");
}

void CertFolderBed::Put(const std::string& path, const std::string& contents) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line ends as given, and truncation replaces an earlier file whole.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

bool CertFolderBed::Exists(const std::string& path) {
    std::error_code error;
    // With an error code passed, a failing lookup gives false instead of throwing.
    return std::filesystem::exists(path, error);
}

bool CertFolderBed::Stage(std::uint32_t fileInstance, const std::string& contents,
                          ZyrSc::CertBacnetCallbacks* through) {
    ZyrSc::CertBacnetCallbacks& target = through != nullptr ? *through : callbacks;
    std::uint32_t code = ZyrSc::CertBacnet::kErrorNone;
    std::int32_t start = 0;
    // The write is tried only if setting the size to 0 was accepted. The error code stays in here;
    // callers learn just whether both steps passed.
    return target.OnWriteFileSize(kDevice, ZyrSc::CertBacnet::kObjectTypeFile, fileInstance,
                                  ZyrSc::CertBacnet::kPropertyFileSize, 0, false, 0, 16, &admin, &code) &&
           target.OnAtomicWriteFile(kDevice, fileInstance, 0, reinterpret_cast<const std::uint8_t*>(contents.data()),
                                    static_cast<std::uint32_t>(contents.size()), &start, &admin, &code);
}

bool CertFolderBed::Activate(std::uint32_t* code) {
    std::uint32_t ignored = ZyrSc::CertBacnet::kErrorNone;
    // Gives the callback a place for its code even when the caller wants none.
    std::uint32_t* out = code != nullptr ? code : &ignored;
    *out = ZyrSc::CertBacnet::kErrorNone;
    return callbacks.OnReinitializeDevice(kDevice, ZyrSc::CertBacnet::kReinitializeActivateChanges, kPassword,
                                          static_cast<std::uint32_t>(std::strlen(kPassword)), &admin, out);
}

}  // namespace ZyrTest
