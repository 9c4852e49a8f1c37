#include "hub/runtime/OneShotCommands.h"

#include "hub/certs/CariResponse.h"
#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertMigration.h"
#include "hub/certs/CertToolFiles.h"
#include "hub/certs/CertToolServices.h"
#include "hub/certs/CsrGeneration.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/ExitCodes.h"
#include "hub/runtime/HubAddresses.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubService.h"
#include "hub/runtime/InspectionOutput.h"

namespace ZyrSc {

namespace {

using ZyrPlatform::OwnerSwitch;

enum class Command { None, Inspect, GenerateCsr, ImportCari, MigrateCerts, MoreThanOne };

Command ChosenCommand(int argc, const char* const argv[]) {
    if (!ReadStringOption(argc, argv, CommandLineName(HubOption::Inspect)).empty()) {
        return Command::Inspect;
    }
    const bool import = !ReadStringOption(argc, argv, CommandLineName(HubOption::ImportCari)).empty();
    const bool generate = HasFlag(argc, argv, CommandLineName(HubOption::GenerateCsr));
    const bool migrate = HasFlag(argc, argv, CommandLineName(HubOption::MigrateCerts));
    const int given = (generate ? 1 : 0) + (import ? 1 : 0) + (migrate ? 1 : 0);
    if (given > 1) {
        return Command::MoreThanOne;
    }
    return generate ? Command::GenerateCsr
                    : (import ? Command::ImportCari : (migrate ? Command::MigrateCerts : Command::None));
}

// The file a command line names, in `contents`; false after the "Error: "
// line that says why it could not be read.
bool ReadGiven(const OneShotServices& services, const std::string& path, std::string& contents) {
    return CertTool::ReadFileOrSay(services.out, services.files, path, CertInspect::ConsoleSafe(path), contents);
}

}  // namespace

std::optional<int> PrepareOneShotCommand(int argc, const char* const argv[], const std::string& certDir,
                                         const OneShotServices& services, OneShotInput& input) {
    const Command command = ChosenCommand(argc, argv);
    if (command == Command::None || command == Command::Inspect || command == Command::MoreThanOne || certDir.empty()) {
        return std::nullopt;
    }
    if (command == Command::ImportCari &&
        !ReadGiven(services, ReadStringOption(argc, argv, CommandLineName(HubOption::ImportCari)), input.zip)) {
        return 1;
    }
    const OwnerSwitch owner = services.ownership.BecomeFolderOwner(certDir);
    const char* folder = certDir.c_str();
    const char* account = owner.account.c_str();
    switch (owner.outcome) {
        case OwnerSwitch::Outcome::Kept:
            return std::nullopt;
        case OwnerSwitch::Outcome::Switched:
            services.out.Print(LogStream::Output, "The certificate folder \"%s\" is %s's: writing as %s.\n", folder,
                               account, account);
            return std::nullopt;
        case OwnerSwitch::Outcome::Failed:
            services.out.Print(LogStream::Error,
                               "Error: the certificate folder \"%s\" is %s's, and this program could not write as %s "
                               "(%s): run it as %s.\n",
                               folder, account, account, owner.error.c_str(), account);
            return 1;
        case OwnerSwitch::Outcome::Foreign:
            services.out.Print(LogStream::Error,
                               "Error: the certificate folder \"%s\" is %s's: run this as %s, or as root (which then "
                               "writes as %s), so that what it writes there stays %s's.\n",
                               folder, account, account, account, account);
            return 1;
    }
    return std::nullopt;
}

std::optional<int> RefuseRunAsAdministrator(int argc, const char* const argv[], const std::string& certDir,
                                            const ZyrPlatform::FileOwnership& ownership, LogSink& log) {
    if (ChosenCommand(argc, argv) != Command::None || certDir.empty()) {
        return std::nullopt;
    }
    const std::string account = ownership.AccountToBecome(certDir);
    if (account.empty()) {
        return std::nullopt;
    }
    const std::string service = account == kServiceAccount
                                    ? std::string("start the service (systemctl start ") + kServiceName + ") or "
                                    : std::string();
    log.Line(kLogError,
             "the certificate folder \"%s\" is %s's, and the hub run as root would leave files there that %s cannot "
             "open: %srun the hub as %s (sudo -u %s before this command).",
             certDir.c_str(), account.c_str(), account.c_str(), service.c_str(), account.c_str(), account.c_str());
    return kExitFailure;
}

std::optional<int> RunOneShotCommand(int argc, const char* const argv[], const HubSettings& settings,
                                     const std::string& keyPassword, const OneShotServices& services,
                                     const OneShotInput& input) {
    const Command command = ChosenCommand(argc, argv);
    if (command == Command::None) {
        return std::nullopt;
    }
    if (command == Command::Inspect) {
        const std::string inspectPath = ReadStringOption(argc, argv, CommandLineName(HubOption::Inspect));
        std::string data;
        if (!ReadGiven(services, inspectPath, data)) {
            return 1;
        }
        const CertInspect::PrintedInspection printed = CertInspect::PrintInspection(
            data, inspectPath, CertLayout::ResolveHubCertPaths(settings.certDir, settings.deviceInstance),
            services.clock);
        services.out.Write(LogStream::Output, printed.text);
        return printed.failed ? 1 : 0;
    }
    if (command == Command::MoreThanOne) {
        services.out.Print(LogStream::Error,
                           "Error: use only one of --generate-csr, --import-cari and --migrate-certs.\n");
        return 1;
    }

    CertFileWriter writer(services.files);
    const KeyPasswordText password(keyPassword);
    const CertTool::CertToolServices tool{services.out,   writer,   services.console,
                                          services.clock, password, services.mayAsk};
    bool done = false;
    if (command == Command::GenerateCsr) {
        std::string hubUri = ReadStringOption(argc, argv, CommandLineName(HubOption::CertHubUri));
        if (hubUri.empty()) {
            hubUri = FormatHubUri(settings, services.adapters);
        }
        done = CertTool::GenerateCsr(tool, settings.certDir, settings.deviceInstance, settings.deviceName, hubUri,
                                     services.hostName);
    } else if (command == Command::MigrateCerts) {
        done = CertTool::MigrateCerts(tool, settings.certDir, settings.deviceInstance);
    } else {
        done = CertTool::ImportCari(tool, settings.certDir, settings.deviceInstance,
                                    ReadStringOption(argc, argv, CommandLineName(HubOption::ImportCari)), input.zip);
    }
    return done ? 0 : 1;
}

}  // namespace ZyrSc
