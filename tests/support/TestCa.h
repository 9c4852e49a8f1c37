#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestPki.h"

namespace ZyrTest {

// A certificate authority at work on a hub's CARI request: it unpacks the
// request with unzip, signs its CSR from the test PKI, and packs its
// response with zip (the standard tools, not the hub's own ZIP writer).
class TestCa {
public:
    // `portFolder` is the hub port folder of the request, "cert1/device-<n>/port-2".
    TestCa(TestPki& pki, std::string portFolder) : pki_(pki), portFolder_(std::move(portFolder)) {}

    // The response to the request zip, signed by `issuer`; its path.
    std::string Answer(const std::string& requestZip, const TestCertificate& issuer);
    // A response zip of these files (name relative to the zip's root), made with zip; its path.
    std::string Pack(const std::vector<std::pair<std::string, std::string>>& files);

    const TestCertificate* issued = nullptr;  // the last certificate Answer made

private:
    TestPki& pki_;
    std::string portFolder_;
    TempDir work_;
    int count_ = 0;
};

}  // namespace ZyrTest
