#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertToolServices.h"
#include "hub/certs/HubCertPaths.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/certs/OpenSslHandles.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FaultyDurableFiles.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {

// A certificate folder for the one-shot certificate commands of device 7,
// with what they work with: their output kept, the real file system with
// failures a test chooses, a console that types what a test gives it, the
// sc-key-password a test sets, and a test PKI whose root "ca" signs.
class CertToolBed {
public:
    static constexpr std::uint32_t kDevice = 7;
    static constexpr const char* kDeviceName = "Test Hub";

    CertToolBed();

    TempDir folder;
    std::string certDir;  // the folder itself
    FakeLogSink out;
    ZyrPlatform::FakeConsole console;
    ZyrPlatform::FaultyDurableFiles files;
    ZyrSc::CertFileWriter writer{files};
    ZyrSc::KeyPasswordText password;  // sc-key-password
    ZyrSc::CertTool::CertToolServices services;
    TestPki pki;
    const TestCertificate& ca;

    // The folder's paths as the commands resolve them.
    ZyrSc::CertLayout::HubCertPaths Paths() const;
    std::string PathOf(const std::string& relative) const;
    void Put(const std::string& relative, const std::string& contents) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Every file and folder below the folder (relative path to contents; a folder as "/").
    std::map<std::string, std::string> Snapshot() const;
    std::string Errors() const { return out.Plain(ZyrSc::LogStream::Error); }
    std::string Output() const { return out.Plain(ZyrSc::LogStream::Output); }

    // --generate-csr for the device with the hub URI and the host name.
    bool GenerateCsr(const std::string& hubUri = "wss://192.168.1.20:4443/", const std::string& hostName = "HUBPC");
    // The folder's certificate signing request.
    ZyrSc::OpenSslPtr<X509_REQ> Request() const;
    // The certificate `issuer` makes for the folder's request.
    const TestCertificate& SignRequest(const TestCertificate& issuer, const TestCertificateOptions& options = {});

private:
    int signedCount_ = 0;
};

}  // namespace ZyrTest
