/*
 * Supplies fixed English texts as compile-time constants, so using them needs no allocation or
 * file access. GenerateCsr writes the readme unchanged, and just when the certificate folder has
 * no readme.txt yet. The request notes are a template instead: they carry a marker that has to be
 * replaced before anyone reads them. Both texts repeat file names, folder names and command
 * options that the code defines elsewhere, such as hub-cari-request.zip, so a change there needs
 * the same change here.
 */
#pragma once

#include <string_view>

// The fixed texts that the certificate commands put into the certificate
// folder and into the CARI request.
namespace ZyrSc::CertTool {

// readme.txt of a CARI certificate folder.
inline constexpr std::string_view kCertFolderReadme =
    "BACnet/SC certificates for the Brenvik BACnet SC Hub\n"
    "=====================================================\n"
    "\n"
    "This folder uses the CARI layout (ANSI/ASHRAE 135-2024 Annex AA.2):\n"
    "\n"
    "  cert1/device-<n>/port-2/key-hub.pem   the hub's private key - KEEP PRIVATE\n"
    "  cert1/device-<n>/port-2/csr-hub.pem   the hub's certificate signing request\n"
    "  cert1/device-<n>/port-2/opr-hub.pem   the hub's certificate, signed by your CA\n"
    "  cert1/device-<n>/port-2/hub/          marks this port as a hub\n"
    "  cert1/issuer/iss-1.pem, iss-2.pem     your CA's issuer certificate(s)\n"
    "  hub-cari-request.zip                  the request to send to your CA\n"
    "\n"
    "The hub never signs certificates. To get the hub's certificate:\n"
    "\n"
    "1. bacnet-sc-hub --generate-csr\n"
    "     (makes the key and the request)\n"
    "2. Send hub-cari-request.zip to your Certificate Authority\n"
    "     (for example the Brenvik BACnet SC Certificate Authority, BACnet International's BACCARI, or any "
    "CARI-compatible CA)\n"
    "3. bacnet-sc-hub --import-cari <the CA's response zip>\n"
    "     (or upload it on the hub's /setup page), then restart the hub.\n"
    "\n"
    "Devices get their certificates from the same CA.\n";

// cert1/request-notes.txt of a CARI request; kInstancePlaceholder stands for
// the device instance.
inline constexpr std::string_view kInstancePlaceholder = "%INSTANCE%";
// For device instance 1234 the filled text asks for cert1/device-1234/port-2/csr-hub.pem to be
// signed. The marker inside the text must stay spelled exactly like kInstancePlaceholder. The two
// key usages named here are the ones MakeCsr puts into the request.
inline constexpr std::string_view kCariRequestNotes =
    "Certificate request for a Brenvik BACnet SC Hub.\n"
    "\n"
    "Sign cert1/device-%INSTANCE%/port-2/csr-hub.pem. This port is a BACnet/SC hub\n"
    "(see the hub/ folder): it needs extendedKeyUsage serverAuth and clientAuth.\n"
    "The request also lists the subjectAltName the hub wants.\n"
    "\n"
    "Answer with a CARI response: this tree plus opr-hub.pem next to the CSR, and\n"
    "your issuer certificate(s) in cert1/issuer/. The user installs it with\n"
    "--import-cari, or on its /setup page.\n";

}  // namespace ZyrSc::CertTool
