#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hub/certs/HubCertPaths.h"
#include "hub/log/LogSink.h"

// Finding the hub's files in a certificate folder: the CARI layout, the flat
// names and the older names.
namespace ZyrSc::CertLayout {

// A hub port folder found under cert1/: "cert1/<device folder>/<port folder>"
// and the instance of its device folder.
struct CariPortFolder {
    std::string folder;
    std::uint32_t deviceInstance = 0;
};

// The paths of the folder for the configured device. A folder with a cert1/
// is CARI; else one with a flat or an older file name uses those names; else
// (empty or missing) it is a new CARI folder for the device. Among several
// hub port folders the last one of the device (in name order) is taken, else
// the first one; `warnings` says so. File-system errors count as absence.
HubCertPaths ResolveHubCertPaths(const std::string& folder, std::uint32_t deviceInstance);

// The hub port folders under cert1/, device folders and then port folders in
// name order.
std::vector<CariPortFolder> ScanCari(const std::filesystem::path& folder);

// The CARI record of the device with port folder cert1/device-<n>/port-2,
// whether or not its files exist.
HubCertPaths DefaultCariPaths(const std::string& folder, std::uint32_t deviceInstance);

// Fills the CARI paths of `portFolder` (and the folder's own files).
void FillCariPaths(HubCertPaths& paths, const std::filesystem::path& folder, const std::string& portFolder,
                   std::uint32_t deviceInstance);

// Fills certDir, trustedIssuers, commitRecord, issuerCrl, certificatesTxt, readmeTxt, clientsFolder.
void FillFolderFiles(HubCertPaths& paths, const std::filesystem::path& folder);

// The joined path of `name` when it exists, else of `olderName` when that
// exists, else of `name`.
std::string PickExisting(const std::filesystem::path& folder, const std::string& name, const std::string& olderName);

// `folder` joined with `relative` by one separator, in forward-slash form.
std::string JoinPath(const std::filesystem::path& folder, const std::string& relative);

// True for "device-" and 1 to 7 decimal digits of a value up to 4194302.
bool ParseDeviceFolder(const std::string& name, std::uint32_t& instance);

// The layout's name for the log and the pages; "?" for an unknown value.
const char* LayoutName(const HubCertPaths& paths);

// `path` relative to `folder` when it lies inside it, else unchanged; in
// forward-slash form.
std::string DisplayPath(const std::string& folder, const std::string& path);

// Every backslash replaced by "/".
std::string ForwardSlashes(std::string text);

// The start-up lines about the resolved folder: the layout (INFO), the
// warnings (WARNING) and, for a layout other than CARI, the migration note.
void LogLayout(LogSink& log, const HubCertPaths& paths, const std::string& folderSetting);

}  // namespace ZyrSc::CertLayout
