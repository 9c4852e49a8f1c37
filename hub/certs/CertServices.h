#pragma once

#include <functional>
#include <string>

#include "hub/certs/CertFileWriter.h"
#include "hub/certs/KeyPasswordSource.h"
#include "hub/certs/PublicDemoCa.h"
#include "hub/log/LogSink.h"

namespace ZyrSc {

// What the certificate changes of the running hub work with, handed in by
// the start-up. The references must outlive every user.
struct CertServices {
    LogSink& log;
    CertFileWriter& writer;
    // The password of the hub's current private key (none when it is not encrypted).
    const KeyPasswordSource& keyPassword;
    // What keys the hub makes are encrypted with (in the running hub the
    // current key's password, else the sc-key-password setting); none: they
    // are written unencrypted.
    const KeyPasswordSource& newKeyPassword;
    // Told the password of the hub's key after the pending key took its
    // place (empty: none), so that later loads of the key use it.
    std::function<void(const std::string&)> holdKeyPassword;
    // Asks for the BACnet/SC transport to load its certificates again.
    std::function<void()> requestReload;
    CertTool::FingerprintList demoCas = CertTool::PublicDemoCaFingerprints();
    // Whether a line about a refused request (a wrong password, a change
    // from a peer without the proof of it) may be written now; false while
    // its peer causes them too often. None: every line is written.
    std::function<bool()> admitRefusalLine = {};
};

}  // namespace ZyrSc
