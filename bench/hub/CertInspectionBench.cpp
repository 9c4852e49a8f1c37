// The certificate inspector over a hostile upload: a ZIP of 64 .pem entries,
// each as many objects as one file may hold (private keys and certificates
// of a few devices, over and over), inspected as the set-up guide's file
// inspector does, answer JSON included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hub/certs/ZipWriter.h"
#include "hub/runtime/InspectionOutput.h"
#include "platform/Clock.h"
#include "tests/support/TestPki.h"

namespace {

constexpr int kEntries = 64;
constexpr int kPairsPerEntry = 32;  // a key and a certificate each: 64 objects
constexpr int kDevices = 8;

struct CrowdedUpload {
    CrowdedUpload() {
        const ZyrTest::TestCertificate& root = pki.MakeRoot("root");
        paths.issuerCertificate1 = root.certPath.string();
        paths.issuerCrl = pki.PathOf("issuer-crl.pem").string();
        std::vector<std::string> pairs;
        for (int device = 0; device < kDevices; ++device) {
            ZyrTest::TestCertificateOptions options;
            options.extendedKeyUsage = "clientAuth";
            const ZyrTest::TestCertificate& leaf = pki.MakeLeaf("device-" + std::to_string(device), root, options);
            pairs.push_back(leaf.KeyPem() + leaf.CertPem());
        }
        ZyrSc::ZipArchive archive;
        for (int entry = 0; entry < kEntries; ++entry) {
            std::string pem;
            for (int pair = 0; pair < kPairsPerEntry; ++pair) {
                pem += pairs[static_cast<std::size_t>(pair % kDevices)];
            }
            ZyrSc::ZipAddFile(
                archive, "cert1/device-" + std::to_string(entry) + "/port-2/opr-d" + std::to_string(entry) + ".pem",
                std::move(pem));
        }
        zip = ZyrSc::ZipWriter(archive, {});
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
