#pragma once

#include "hub/certs/CertFileWriter.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/certs/PublicDemoCa.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"
#include "platform/Console.h"

namespace ZyrSc::CertTool {

// What the one-shot certificate commands work with. They print their
// progress as plain text to the output stream and each failure as one line
// beginning "Error: " to the error stream of `out`. The references must
// outlive the command.
struct CertToolServices {
    LogSink& out;
    CertFileWriter& writer;
    ZyrPlatform::Console& console;  // where the password of an encrypted key is asked for
    const ZyrPlatform::Clock& clock;
    // The sc-key-password setting: what an encrypted key is tried with
    // first, and what the keys the commands write are encrypted with (none:
    // they are written unencrypted).
    const KeyPasswordText& keyPassword;
    bool mayAsk = false;  // a key's password may be asked for on the console
    FingerprintList demoCas = PublicDemoCaFingerprints();
};

}  // namespace ZyrSc::CertTool
