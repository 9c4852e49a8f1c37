#pragma once

#include <string>

#include "hub/certs/HubCertPaths.h"
#include "hub/certs/ZipWriter.h"
#include "platform/Clock.h"

namespace ZyrSc::CertTool {

// The request a certificate authority signs, as a CARI ZIP built from the
// folder: the hub's certificate signing request (the stored bytes, PEM or
// DER, under its own file name in the hub port folder), the hub/ marker
// folder and cert1/request-notes.txt naming the device. Never a key or a
// certificate. False, with the archive untouched, when the folder is not in
// the CARI layout, has no request, or holds something else at its place;
// the reason is in `error`.
bool WriteCariRequest(const CertLayout::HubCertPaths& paths, ZipTimestamp timestamp, std::string& archive,
                      std::string& error);

// The timestamp of archives written now: the clock's time in the computer's time zone.
ZipTimestamp LocalZipTimestamp(const ZyrPlatform::Clock& clock);

}  // namespace ZyrSc::CertTool
