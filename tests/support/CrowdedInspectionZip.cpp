/*
 * Makes one key and certificate per device, then repeats their PEM text through all entries of a
 * ZIP, so a big archive costs only a few generated keys.
 */
#include "tests/support/CrowdedInspectionZip.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "hub/certs/ZipWriter.h"

namespace ZyrTest {

std::string MakeCrowdedInspectionZip(TestPki& pki, const TestCertificate& issuer,
                                     const CrowdedInspectionZipShape& shape) {
    std::vector<std::string> pairs;
    for (int device = 0; device < shape.devices; ++device) {
        TestCertificateOptions options;
        options.extendedKeyUsage = "clientAuth";
        const TestCertificate& leaf = pki.MakeLeaf("crowded-device-" + std::to_string(device), issuer, options);
        pairs.push_back(leaf.KeyPem() + leaf.CertPem());
    }
    ZyrSc::ZipArchive archive;
    for (int entry = 0; entry < shape.entries; ++entry) {
        std::string pem;
        for (int pair = 0; pair < shape.pairsPerEntry; ++pair) {
            // Goes round the devices: with 8 of them, pair 9 takes pairs[1]. The remainder needs
            // shape.devices above 0 whenever an entry has pairs.
            pem += pairs[static_cast<std::size_t>(pair % shape.devices)];
        }
        ZyrSc::ZipAddFile(archive,
                          "cert1/device-" + std::to_string(entry) + "/port-2/opr-d" + std::to_string(entry) + ".pem",
                          std::move(pem));
    }
    return ZyrSc::ZipWriter(archive, {});
}

}  // namespace ZyrTest
