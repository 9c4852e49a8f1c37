/*
 * Logs one warning when the queried Windows version has major version 10 and a build below the TLS
 * 1.3 threshold of its kind, workstation or server. Otherwise it stays silent, also when the query
 * gives no version.
 */
#include "hub/runtime/WindowsVersionWarning.h"

namespace ZyrSc {
namespace {

// Windows 11 and Server 2022 report major version 10 as well, so the build number has to tell them
// apart.
constexpr std::uint32_t kWindows10Major = 10;
constexpr std::uint8_t kWorkstation = 1;
// The first builds whose TLS makes TLS 1.3 client connections.
constexpr std::uint32_t kFirstTls13Workstation = 22000;  // Windows 11
constexpr std::uint32_t kFirstTls13Server = 20348;       // Windows Server 2022

}  // namespace

void WarnAboutWindowsVersion(ZyrPlatform::WindowsVersionSource& source, LogSink& log) {
    const auto version = source.Query();
    if (!version || version->majorVersion != kWindows10Major) {
        return;
    }
    const bool workstation = version->productType == kWorkstation;
    // Build 20348 is enough for a server but still warns on a workstation, which needs 22000.
    if (version->buildNumber >= (workstation ? kFirstTls13Workstation : kFirstTls13Server)) {
        return;
    }
    log.Line(kLogWarning,
             "This computer runs %s (build %lu). The hub works, but BACnet/SC tools on this computer that use "
             "Windows' own TLS (for example YABE) can't connect: BACnet/SC requires TLS 1.3, and this Windows "
             "version can't make TLS 1.3 client connections. Use Windows 11 / Server 2022 or later for those tools, "
             "or a client with its own TLS 1.3 (Zyr Scout). See the manual, \"Supported platforms\".",
             workstation ? "Windows 10" : "a Windows Server version older than 2022",
             static_cast<unsigned long>(version->buildNumber));
}

}  // namespace ZyrSc
