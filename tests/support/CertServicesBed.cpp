/*
 * Wires the certificate services to the bed's own log, writer and passwords, and records their two
 * callbacks: each password set is listed and becomes the current one, and reloads are counted.
 */
#include "tests/support/CertServicesBed.h"

#include "hub/certs/CertStagingConfig.h"

namespace ZyrTest {

CertServicesBed::CertServicesBed()
    : services{log,
               writer,
               keyPassword,
               newKeyPassword,
               [this](const std::string& password) {
                   heldPasswords.push_back(password);
                   keyPassword.text = password;
               },
               [this] { ++reloads; }} {}

void CertServicesBed::Use(const ZyrSc::CertLayout::HubCertPaths& paths) {
    staging.Configure(ZyrSc::MakeCertStagingConfig(paths));
}

}  // namespace ZyrTest
