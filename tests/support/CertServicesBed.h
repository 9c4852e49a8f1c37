#pragma once

#include <string>
#include <vector>

#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertServices.h"
#include "hub/certs/CertStaging.h"
#include "hub/certs/HubCertPaths.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FaultyDurableFiles.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedKeyPassword.h"

namespace ZyrTest {

// What the running hub's certificate changes work with, for a test: a log
// that keeps its lines, the real file system with failures a test chooses,
// key passwords a test sets, and the staging of the certificate File
// objects once `Use` names a folder's files.
class CertServicesBed {
public:
    CertServicesBed();

    // Stages over the folder's files and trusts its trusted-issuers file.
    void Use(const ZyrSc::CertLayout::HubCertPaths& paths);

    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrPlatform::FaultyDurableFiles files;
    ZyrSc::CertFileWriter writer{files};
    FixedKeyPassword keyPassword;
    FixedKeyPassword newKeyPassword;
    std::vector<std::string> heldPasswords;  // what the key's password was set to, in order
    int reloads = 0;
    ZyrSc::CertServices services;
    ZyrSc::CertStaging staging{clock};
};

}  // namespace ZyrTest
