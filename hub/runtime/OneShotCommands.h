#pragma once

#include <optional>
#include <string>

#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DurableFiles.h"
#include "platform/FileOwnership.h"
#include "platform/NetworkAdapters.h"

namespace ZyrSc {

// What the one-shot commands work with, handed in by the start-up.
struct OneShotServices {
    LogSink& out;  // their progress and their "Error: " lines
    ZyrPlatform::Console& console;
    ZyrPlatform::DurableFiles& files;
    const ZyrPlatform::Clock& clock;
    ZyrPlatform::NetworkAdapters& adapters;  // for the hub URI a request names by default
    std::string hostName;                    // the computer's, for the request's subjectAltName
    bool mayAsk = false;                     // a key's password may be asked for on the console
    ZyrPlatform::FileOwnership& ownership;   // whose the certificate folder is
};

// What a one-shot command reads from outside the certificate folder, read
// before it writes there.
struct OneShotInput {
    std::string zip;  // the response of --import-cari
};

// Readies the one-shot certificate command of the command line before the
// start-up opens anything else (the log file among them): reads the
// response zip of --import-cari as the account that started the program;
// then the commands that write into the certificate folder `certDir`
// (--generate-csr, --import-cari, --migrate-certs) write as its owner
// (FileOwnership::BecomeFolderOwner), so that what they leave there, and
// the log file, stay the account's that runs the hub. A folder of another
// account that this process may not take is refused. The exit code (1)
// after the "Error: " line when the program is to end here, else nothing.
std::optional<int> PrepareOneShotCommand(int argc, const char* const argv[], const std::string& certDir,
                                         const OneShotServices& services, OneShotInput& input);

// The hub's run (no one-shot command on the command line) as the
// administrator on a certificate folder `certDir` of another account, the
// service's as a rule: what the run leaves there (device-uuid.txt,
// setup-key.txt) and its log file would be the administrator's, which that
// account could not open. It is refused before anything is opened, with the
// error line that says to run the hub as that account (or, for the
// service's account, to start the service). The exit code (1) when it is
// refused, else nothing.
std::optional<int> RefuseRunAsAdministrator(int argc, const char* const argv[], const std::string& certDir,
                                            const ZyrPlatform::FileOwnership& ownership, LogSink& log);

// The one-shot certificate commands, each of which ends the program:
// --generate-csr, --import-cari <zip> (the zip as `input` holds it) and
// --migrate-certs, on the certificate folder and device of the settings;
// the key password is the configuration file's sc-key-password (empty when
// not set). --inspect <file> prints what the file is and its checks against
// the hub's certificates, and fails when a check fails; it is looked at
// first, and more than one of the other three is refused as such. The exit
// code (0 when the command succeeded, 1 when it failed) when a command was
// given, else nothing.
std::optional<int> RunOneShotCommand(int argc, const char* const argv[], const HubSettings& settings,
                                     const std::string& keyPassword, const OneShotServices& services,
                                     const OneShotInput& input);

}  // namespace ZyrSc
