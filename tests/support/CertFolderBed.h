#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/certs/CertBacnetCallbacks.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/DccPassword.h"
#include "tests/support/CertServicesBed.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {

// A CARI certificate folder of device 7 with a working set: the root "ca" in
// issuer slot 1 and the hub's certificate and key, with the staging, the
// certificate services and the BACnet callbacks over it. The dcc-password
// is "s3cret".
class CertFolderBed : public CertServicesBed {
public:
    static constexpr std::uint32_t kDevice = 7;
    static constexpr const char* kPassword = "s3cret";

    CertFolderBed();

    TestPki pki;
    const TestCertificate& ca;
    const TestCertificate& hub;
    TempDir folder;
    ZyrSc::CertLayout::HubCertPaths paths;
    ZyrSc::DccPassword credential{kPassword};
    ZyrSc::CertBacnetCallbacks callbacks{kDevice, staging, services, credential};
    // The peer that proved the password: it writes, commits and reads.
    ZyrSc::CertWriter admin{"admin", "the test writer"};

    // The certificate File objects as the writer sees them.
    const ZyrSc::CertStaging& Staged() const { return callbacks.ViewOf(&admin); }

    // Writes a file, making its folders.
    void Put(const std::string& path, const std::string& contents) const;
    static std::string Read(const std::string& path) { return ReadWholeFile(path); }
    static bool Exists(const std::string& path);

    // The writer's AtomicWriteFile of the whole text at position 0 after
    // File_Size 0, through `through` (none: `callbacks`).
    bool Stage(std::uint32_t fileInstance, const std::string& contents, ZyrSc::CertBacnetCallbacks* through = nullptr);
    // The writer's ReinitializeDevice ACTIVATE_CHANGES with the password; the error code in `code`.
    bool Activate(std::uint32_t* code = nullptr);

private:
    std::string JoinHubMarker() const;
};

}  // namespace ZyrTest
