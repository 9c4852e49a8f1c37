#include "hub/runtime/OneShotCommands.h"

#include "hub/certs/CariResponse.h"
#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertLayout.h"
#include "hub/certs/CertMigration.h"
#include "hub/certs/CertToolServices.h"
#include "hub/certs/CsrGeneration.h"
#include "hub/certs/FileBytes.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubAddresses.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/InspectionOutput.h"

namespace ZyrSc {

std::optional<int> RunOneShotCommand(int argc, const char* const argv[], const HubSettings& settings,
                                     const std::string& keyPassword, const OneShotServices& services) {
    const std::string inspectPath = ReadStringOption(argc, argv, CommandLineName(HubOption::Inspect));
    if (!inspectPath.empty()) {
        std::string data;
        if (!ReadFileBytes(inspectPath, data)) {
            services.out.Print(LogStream::Error, "Error: could not read \"%s\".\n",
                               CertInspect::ConsoleSafe(inspectPath).c_str());
            return 1;
        }
        const CertInspect::PrintedInspection printed = CertInspect::PrintInspection(
            data, inspectPath, CertLayout::ResolveHubCertPaths(settings.certDir, settings.deviceInstance),
            services.clock);
        services.out.Write(LogStream::Output, printed.text);
        return printed.failed ? 1 : 0;
    }
    const std::string zipPath = ReadStringOption(argc, argv, CommandLineName(HubOption::ImportCari));
    const bool generate = HasFlag(argc, argv, CommandLineName(HubOption::GenerateCsr));
    const bool migrate = HasFlag(argc, argv, CommandLineName(HubOption::MigrateCerts));
    const int given = (generate ? 1 : 0) + (zipPath.empty() ? 0 : 1) + (migrate ? 1 : 0);
    if (given == 0) {
        return std::nullopt;
    }
    if (given > 1) {
        services.out.Print(LogStream::Error,
                           "Error: use only one of --generate-csr, --import-cari and --migrate-certs.\n");
        return 1;
    }

    CertFileWriter writer(services.files);
    const KeyPasswordText password(keyPassword);
    const CertTool::CertToolServices tool{services.out,   writer,   services.console,
                                          services.clock, password, services.mayAsk};
    bool done = false;
    if (generate) {
        std::string hubUri = ReadStringOption(argc, argv, CommandLineName(HubOption::CertHubUri));
        if (hubUri.empty()) {
            hubUri = FormatHubUri(settings, services.adapters);
        }
        done = CertTool::GenerateCsr(tool, settings.certDir, settings.deviceInstance, settings.deviceName, hubUri,
                                     services.hostName);
    } else if (migrate) {
        done = CertTool::MigrateCerts(tool, settings.certDir, settings.deviceInstance);
    } else {
        done = CertTool::ImportCari(tool, settings.certDir, settings.deviceInstance, zipPath);
    }
    return done ? 0 : 1;
}

}  // namespace ZyrSc
