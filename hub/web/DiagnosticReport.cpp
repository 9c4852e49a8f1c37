/*
 * Describes the running hub in plain text, from the operating system's version to a short status
 * report. The report reads one snapshot of the transport state together with the settings, and
 * takes the system text as an argument, so its caller obtains that beforehand.
 */
#include "hub/web/DiagnosticReport.h"

#include "hub/certs/CertLayout.h"
#include "hub/runtime/TextFunctions.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/VersionDocument.h"
#include "hub/web/WebAssets.h"
#include "platform/SystemIdentity.h"

namespace ZyrSc {
namespace {

constexpr std::uint8_t kWorkstation = 1;

}  // namespace

const char* BuildId() {
    return kBuildId;
}

// A version of 10.0, build 19045 and product type 1 gives "Windows 10.0 build 19045
// (workstation)"; any other product type is called a server.
std::string OperatingSystemText(ZyrPlatform::WindowsVersionSource& source) {
    const auto version = source.Query();
    if (!version) {
        const std::string running = ZyrPlatform::RunningSystemText();
        return running.empty() ? std::string(ZyrPlatform::BuildSystemName()) + " (version unknown)" : running;
    }
    return "Windows " + CountText(version->majorVersion) + "." + CountText(version->minorVersion) + " build " +
           CountText(version->buildNumber) + (version->productType == kWorkstation ? " (workstation)" : " (server)");
}

std::string BuildDiagnosticReport(const HubStatusSources& sources, const std::string& systemText) {
    // Holding the pointer keeps the snapshot alive for the counters reference below, and makes the
    // listener, connection and health lines describe the same moment.
    const std::shared_ptr<const HubStateCopy> state = sources.transport.Current();
    const ScTransportCounters& counters = state->counters;
    const HubSettings& settings = sources.settings;
    std::string report =
        "Product: " + settings.productName + " " + settings.productVersion + " (" + PlatformName() + ")\n";
    report += std::string("Build: ") + BuildId() + "\n";
    report += "Operating system: " + systemText + "\n";
    report += "Zyr BACnet Stack: " + settings.stackVersion + "\n";
    report += "Uptime: " + FormatDuration(sources.uptimeSeconds()) + "\n";
    report += std::string("BACnet/SC hub listening: ") + (state->listening ? "yes" : "no") + "\n";
    report +=
        "Connections: " + CountText(counters.openConnections) + " of " + CountText(settings.maxHubConnections) + "\n";
    report += std::string("Certificate folder layout: ") + CertLayout::LayoutName(sources.paths) + "\n";
    report += std::string("HTTPS for the web pages: ") + (settings.httpTls ? "on" : "off") + "\n";
    // The checks follow on this same line as id=state pairs, each led by a space; the line break
    // comes only with the return.
    report += "Health checklist:";
    for (const HealthCheck& check : CurrentHealthChecks(sources, *state)) {
        report += " " + check.id + "=" + CheckStateName(check.state);
    }
    return report + "\n";
}

}  // namespace ZyrSc
