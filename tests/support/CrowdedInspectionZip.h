#pragma once

#include <string>

#include "tests/support/TestPki.h"

namespace ZyrTest {

// How a hostile upload to the file inspector is made: a ZIP of `entries`
// .pem entries, each `pairsPerEntry` private keys with their certificates
// (as many objects as one file may hold), of `devices` devices over and over.
struct CrowdedInspectionZipShape {
    int entries = 64;
    int pairsPerEntry = 32;  // a key and a certificate each: 64 objects
    int devices = 8;
};

// The ZIP's bytes; the devices' certificates are made in `pki`, signed by
// `issuer`, named "crowded-device-<n>".
std::string MakeCrowdedInspectionZip(TestPki& pki, const TestCertificate& issuer,
                                     const CrowdedInspectionZipShape& shape = {});

}  // namespace ZyrTest
