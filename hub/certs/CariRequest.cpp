/*
 * Builds the ZIP that asks a certificate authority to sign the hub's certificate. The folder's
 * layout and the stored request are checked first; then the archive is assembled in memory and
 * handed over in one step at the end.
 */
#include "hub/certs/CariRequest.h"

#include "hub/certs/CertReading.h"
#include "hub/certs/CertToolTexts.h"
#include "hub/certs/FileBytes.h"
#include "platform/LocalTime.h"

namespace ZyrSc::CertTool {

ZipTimestamp LocalZipTimestamp(const ZyrPlatform::Clock& clock) {
    return ZipTimestampOf(ZyrPlatform::LocalCalendarTime(ZyrPlatform::UnixSeconds(clock.UnixTime100ns())));
}

bool WriteCariRequest(const CertLayout::HubCertPaths& paths, ZipTimestamp timestamp, std::string& archive,
                      std::string& error) {
    if (paths.layout != CertLayout::LayoutKind::Cari || paths.hubPortFolder.empty()) {
        error = "the certificate folder uses an older layout - run --migrate-certs first";
        return false;
    }
    if (!PathExists(paths.signingRequest)) {
        error = "the hub has no certificate signing request yet - run the hub once with --generate-csr";
        return false;
    }
    std::string request = ReadWholeFile(paths.signingRequest);
    // Parsed only as a check; the bytes that go into the archive are the ones read from the file.
    if (!LoadCsr(request)) {
        error = "\"" + paths.signingRequest + "\" is not a certificate signing request";
        return false;
    }
    ZipArchive zip;
    ZipAddFile(zip, paths.hubPortFolder + "/" + EntryBaseName(paths.signingRequest), std::move(request));
    ZipAddFolder(zip, paths.hubPortFolder + "/hub");
    std::string notes(kCariRequestNotes);
    const std::size_t placeholder = notes.find(kInstancePlaceholder);
    // Only the first placeholder is replaced by the device instance; notes without one go in
    // unchanged.
    if (placeholder != std::string::npos) {
        notes.replace(placeholder, kInstancePlaceholder.size(), std::to_string(paths.portDeviceInstance));
    }
    ZipAddFile(zip, "cert1/request-notes.txt", std::move(notes));
    // The only write to `archive`, after every check that can fail here.
    archive = ZipWriter(zip, timestamp);
    return true;
}

}  // namespace ZyrSc::CertTool
