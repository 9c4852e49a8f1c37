/*
 * Plays the authority's side of a certificate request: Answer unpacks the request zip, loads the
 * CSR from the port folder, has the PKI sign it, and passes the new certificate and its issuer's
 * to Pack, which zips them. An unreadable CSR gives an empty path and leaves `issued` as it was.
 */
#include "tests/support/TestCa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hub/certs/CertReading.h"
#include "tests/support/StandardTool.h"

namespace ZyrTest {

namespace fs = std::filesystem;

std::string TestCa::Answer(const std::string& requestZip, const TestCertificate& issuer) {
    const ToolRun unzip = RunStandardTool({"unzip", "-q", "-o", requestZip, "-d", work_.File("request")});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output;
    const ZyrSc::OpenSslPtr<X509_REQ> request =
        ZyrSc::CertTool::LoadCsr(ReadWholeFile(work_.File("request/" + portFolder_ + "/csr-hub.pem")));
    EXPECT_TRUE(request);
    if (!request) {
        return {};
    }
    TestCertificateOptions options;
    options.subjectAltNames = {"DNS:localhost", "IP:127.0.0.1"};
    // Answer and Pack share the counter, so names do not repeat: a first Answer uses "issued-1"
    // and "response-2".
    const TestCertificate& signed_ =
        pki_.SignRequest("issued-" + std::to_string(++count_), request.get(), issuer, options);
    issued = &signed_;
    return Pack({{portFolder_ + "/opr-hub.pem", signed_.CertPem()}, {"cert1/issuer/iss-1.pem", issuer.CertPem()}});
}

std::string TestCa::Pack(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = work_.File("response-" + std::to_string(++count_));
    for (const auto& [name, contents] : files) {
        const fs::path path = fs::path(folder) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }
    const std::string zip = folder + ".zip";
    // Running zip inside the folder makes the entry names start at "cert1"; files given outside
    // that folder are not packed.
    const ToolRun run = RunStandardTool({"zip", "-q", "-r", zip, "cert1"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return zip;
}

}  // namespace ZyrTest
