// The certificate inspector over hostile uploads, inspected as the set-up
// guide's file inspector does, answer JSON included: a ZIP of 64 .pem
// entries, each as many objects as one file may hold (private keys and
// certificates of a few devices, over and over), and a .pfx file of 62
// encrypted safes at the largest round count under a password other than
// the empty one, and a .pfx as the hub's users bring one.
#include <benchmark/benchmark.h>

#include <string>

#include "hub/certs/CertInspector.h"
#include "hub/runtime/InspectionOutput.h"
#include "platform/Clock.h"
#include "tests/support/CrowdedInspectionZip.h"
#include "tests/support/ManySafePkcs12.h"
#include "tests/support/TestPki.h"

namespace {

struct CrowdedUpload {
    CrowdedUpload() {
        const ZyrTest::TestCertificate& root = pki.MakeRoot("root");
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();
        zip = ZyrTest::MakeCrowdedInspectionZip(pki, root);
    }
    ZyrTest::TestPki pki;
    ZyrSc::CertLayout::HubCertPaths paths;
    std::string zip;
};

void InspectCrowdedZip(benchmark::State& state) {
    const CrowdedUpload upload;
    std::size_t answer = 0;
    for (auto _ : state) {
        const std::string json =
            ZyrSc::CertInspect::InspectUpload(upload.zip, "crowded.zip", upload.paths, ZyrPlatform::ProcessClock());
        answer = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["zip_bytes"] = static_cast<double>(upload.zip.size());
    state.counters["answer_bytes"] = static_cast<double>(answer);
}
BENCHMARK(InspectCrowdedZip)->Unit(benchmark::kMillisecond);

void InspectPkcs12(benchmark::State& state, int safes, const char* password) {
    ZyrTest::TestPki pki;
    const ZyrTest::TestCertificate& root = pki.MakeRoot("root");
    const std::string pfx =
        ZyrTest::MakeManySafePkcs12(root, safes, static_cast<int>(ZyrSc::CertInspect::kMaxPkcs12Iterations), password);
    const ZyrSc::CertLayout::HubCertPaths paths;
    for (auto _ : state) {
        const std::string json = ZyrSc::CertInspect::InspectUpload(pfx, "file.pfx", paths, ZyrPlatform::ProcessClock());
        benchmark::DoNotOptimize(json.data());
    }
}
// Refused before any key is derived.
BENCHMARK_CAPTURE(InspectPkcs12, many_safes_other_password, 62, "secret")->Unit(benchmark::kMillisecond);
// One safe at the largest count under the empty password: the MAC, the safe.
BENCHMARK_CAPTURE(InspectPkcs12, one_safe_empty_password, 1, "")->Unit(benchmark::kMillisecond);

}  // namespace
