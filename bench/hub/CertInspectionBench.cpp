// The certificate inspector over a hostile upload: a ZIP of 64 .pem entries,
// each as many objects as one file may hold (private keys and certificates
// of a few devices, over and over), inspected as the set-up guide's file
// inspector does, answer JSON included.
#include <benchmark/benchmark.h>

#include <string>

#include "hub/runtime/InspectionOutput.h"
#include "platform/Clock.h"
#include "tests/support/CrowdedInspectionZip.h"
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

}  // namespace
