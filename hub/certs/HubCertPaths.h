#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc::CertLayout {

// How a certificate folder names its files.
enum class LayoutKind : std::int32_t {
    Cari = 0,   // cert1/device-<n>/port-<id>/ with a hub/ marker, cert1/issuer/
    Flat = 1,   // operational-certificate.pem, private-key.pem, issuer-certificate.pem, ...
    Older = 2,  // hub.crt, hub.key, ca.crt, hub.csr, ca.key
};

// Every file of the hub's certificate folder, in the layout the folder uses.
// Paths are the folder joined with a relative name, in forward-slash form.
struct HubCertPaths {
    LayoutKind layout = LayoutKind::Cari;
    std::string certDir;         // the folder as given, in forward-slash form
    std::string hubPortFolder;   // CARI only: "cert1/<device folder>/<port folder>"
    std::uint32_t portDeviceInstance = 0;  // CARI only: the instance of that device folder
    std::string warnings;        // about the layout, joined by "; "

    std::string operationalCertificate;
    std::string signingRequest;
    std::string issuerCertificate1;
    std::string issuerCertificate2;
    std::string privateKey;
    std::string pendingPrivateKey;  // the key of a request not yet answered
    std::string caCertificate;      // a local certificate authority kept beside the hub's files
    std::string caPrivateKey;
    std::string trustedIssuers;
    std::string commitRecord;  // kept while a change of the certificate set is being committed
    std::string issuerCrl;
    std::string certificatesTxt;
    std::string readmeTxt;
    std::string clientsFolder;
};

}  // namespace ZyrSc::CertLayout
