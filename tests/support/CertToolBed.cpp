/*
 * Gives a test a temporary folder, runs certificate commands on it and reads back what is there.
 * Put, Read and Exists build their paths with PathOf, so they work below the same folder the
 * commands get as certDir. SignRequest takes the request from the file on disk through Request, so
 * a request file has to be there before it is called.
 */
#include "tests/support/CertToolBed.h"

#include <filesystem>
#include <fstream>

#include "hub/certs/CertLayout.h"
#include "hub/certs/CertReading.h"
#include "hub/certs/CsrGeneration.h"
#include "hub/certs/KeyPassword.h"
#include "platform/Clock.h"

namespace ZyrTest {

// Members are built in the order the header declares them, not the order written here: certDir
// needs folder, services needs out, writer, console and password, and ca needs pki, so each must
// stay declared after those.
CertToolBed::CertToolBed()
    : certDir(folder.Path().string()),
      services{out, writer, console, ZyrPlatform::ProcessClock(), password, false},
      ca(pki.MakeRoot("ca")) {
    // No password held from an earlier test.
    ZyrSc::HoldKeyPassword("");
}

ZyrSc::CertLayout::HubCertPaths CertToolBed::Paths() const {
    return ZyrSc::CertLayout::ResolveHubCertPaths(certDir, kDevice);
}

std::string CertToolBed::PathOf(const std::string& relative) const {
    return ZyrSc::CertLayout::JoinPath(folder.Path(), relative);
}

void CertToolBed::Put(const std::string& relative, const std::string& contents) const {
    const std::filesystem::path path(PathOf(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string CertToolBed::Read(const std::string& relative) const {
    return ReadWholeFile(PathOf(relative));
}

bool CertToolBed::Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::exists(PathOf(relative), error);
}

std::map<std::string, std::string> CertToolBed::Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        // The generic form has forward slashes on every platform, so a key reads the same wherever
        // the test runs.
        const std::string relative = std::filesystem::relative(entry.path(), folder.Path()).generic_string();
        entries[relative] = entry.is_directory() ? "/" : ReadWholeFile(entry.path().string());
    }
    return entries;
}

bool CertToolBed::GenerateCsr(const std::string& hubUri, const std::string& hostName) {
    return ZyrSc::CertTool::GenerateCsr(services, certDir, kDevice, kDeviceName, hubUri, hostName);
}

ZyrSc::OpenSslPtr<X509_REQ> CertToolBed::Request() const {
    return ZyrSc::CertTool::LoadCsr(ReadWholeFile(Paths().signingRequest));
}

const TestCertificate& CertToolBed::SignRequest(const TestCertificate& issuer, const TestCertificateOptions& options) {
    const ZyrSc::OpenSslPtr<X509_REQ> request = Request();
    // Counts up before use, so the names run "signed-1", "signed-2" and stay distinct within this
    // bed.
    return pki.SignRequest("signed-" + std::to_string(++signedCount_), request.get(), issuer, options);
}

}  // namespace ZyrTest
