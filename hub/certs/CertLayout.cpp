/*
 * Turns a certificate folder and a device instance into a record of file paths by probing which
 * names are on disk. ResolveHubCertPaths makes the choice: a cert1/ directory is scanned for hub
 * port folders, and otherwise known file names select a layout; the Fill functions then build the
 * paths as text. Nothing here opens, creates or renames a file, so a path in the record says where
 * a file belongs, not that it is there. No state is kept, so a record made before the folder
 * changes has to be resolved again.
 */
#include "hub/certs/CertLayout.h"

#include <algorithm>
#include <system_error>

namespace ZyrSc::CertLayout {
namespace {

namespace fs = std::filesystem;

// BACnet instance numbers have 22 bits, and the top value, 4194303, is reserved for "unspecified",
// so a device can't own it.
constexpr std::uint32_t kMaxDeviceInstance = 4194302;
constexpr const char* kHubPort = "2";  // Network Port 2 is the hub's BACnet/SC port

// The error_code overload keeps a denied or broken path from throwing; the error is dropped and
// the answer is false. Links are followed, so a dangling link counts as absent.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The names in a folder, in byte order; empty when it cannot be listed.
std::vector<std::string> SortedEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // On failure the iterator equals the end one and the loop is skipped. An error partway through
    // ends the loop too, and the names read until then are returned.
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        names.push_back(entries->path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes the folder chosen in
    // ResolveHubCertPaths the same on each run. The order is textual: "device-10" comes before
    // "device-9".
    std::sort(names.begin(), names.end());
    return names;
}

bool ExistsIn(const fs::path& folder, const std::string& name) {
    return Exists(fs::path(JoinPath(folder, name)));
}

bool AnyExists(const fs::path& folder, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return ExistsIn(folder, name); });
}

}  // namespace

std::string ForwardSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string JoinPath(const fs::path& folder, const std::string& relative) {
    std::string joined = ForwardSlashes(folder.string());
    // An empty folder gets no separator, so "" and "cert1" give the relative "cert1" and not
    // "/cert1" at the root.
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    return joined + ForwardSlashes(relative);
}

std::string PickExisting(const fs::path& folder, const std::string& name, const std::string& olderName) {
    if (ExistsIn(folder, name)) {
        return JoinPath(folder, name);
    }
    if (ExistsIn(folder, olderName)) {
        return JoinPath(folder, olderName);
    }
    return JoinPath(folder, name);
}

bool ParseDeviceFolder(const std::string& name, std::uint32_t& instance) {
    static constexpr std::string_view kPrefix = "device-";
    // compare() clamps to the name's length, so a short name such as "dev" just differs, and the
    // substr below starts within the string.
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) {
        return false;
    }
    const std::string digits = name.substr(kPrefix.size());
    // These checks must precede stoul, which throws on text without digits and accepts signs and
    // leading spaces. Seven digits stay far below overflow. Leading zeros pass: "device-0000012"
    // gives 12, so two folders can carry the same instance.
    if (digits.empty() || digits.size() > 7 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const unsigned long value = std::stoul(digits);
    if (value > kMaxDeviceInstance) {
        return false;
    }
    instance = static_cast<std::uint32_t>(value);
    return true;
}

void FillFolderFiles(HubCertPaths& paths, const fs::path& folder) {
    paths.certDir = ForwardSlashes(folder.string());
    paths.trustedIssuers = JoinPath(folder, "trusted-issuers.pem");
    paths.commitRecord = JoinPath(folder, "certificate-commit.txt");
    paths.issuerCrl = JoinPath(folder, "issuer-crl.pem");
    paths.certificatesTxt = JoinPath(folder, "certificates.txt");
    paths.readmeTxt = JoinPath(folder, "readme.txt");
    paths.clientsFolder = JoinPath(folder, "clients");
}

// `portFolder` is relative to `folder` and has no trailing slash: "certs" and
// "cert1/device-12/port-2" give "certs/cert1/device-12/port-2/opr-hub.pem". The issuer files are
// shared by the device folders under cert1/.
void FillCariPaths(HubCertPaths& paths, const fs::path& folder, const std::string& portFolder,
                   std::uint32_t deviceInstance) {
    FillFolderFiles(paths, folder);
    paths.layout = LayoutKind::Cari;
    paths.hubPortFolder = portFolder;
    paths.portDeviceInstance = deviceInstance;
    paths.operationalCertificate = JoinPath(folder, portFolder + "/opr-hub.pem");
    paths.signingRequest = JoinPath(folder, portFolder + "/csr-hub.pem");
    paths.issuerCertificate1 = JoinPath(folder, "cert1/issuer/iss-1.pem");
    paths.issuerCertificate2 = JoinPath(folder, "cert1/issuer/iss-2.pem");
    paths.privateKey = JoinPath(folder, portFolder + "/key-hub.pem");
    // Lies outside cert1/, so the migration, which moves that tree into place as a whole, has to
    // write this file separately.
    paths.pendingPrivateKey = JoinPath(folder, "key-hub-pending.pem");
    paths.caCertificate = JoinPath(folder, "ca/ca-cert.pem");
    paths.caPrivateKey = JoinPath(folder, "ca/ca-key.pem");
}

HubCertPaths DefaultCariPaths(const std::string& folder, std::uint32_t deviceInstance) {
    HubCertPaths paths;
    FillCariPaths(paths, fs::path(folder), "cert1/device-" + std::to_string(deviceInstance) + "/port-" + kHubPort,
                  deviceInstance);
    return paths;
}

std::vector<CariPortFolder> ScanCari(const fs::path& folder) {
    std::vector<CariPortFolder> found;
    const fs::path cert1 = fs::path(JoinPath(folder, "cert1"));
    for (const std::string& deviceName : SortedEntries(cert1)) {
        std::uint32_t instance = 0;
        const fs::path device = fs::path(JoinPath(cert1, deviceName));
        // The name is tested first, so `instance` is used only after a successful parse and
        // unrelated entries cost no disk access.
        if (!ParseDeviceFolder(deviceName, instance) || !IsDirectory(device)) {
            continue;
        }
        for (const std::string& portName : SortedEntries(device)) {
            const fs::path port = fs::path(JoinPath(device, portName));
            // Any "port-" suffix is accepted; the "hub" subfolder is what marks a hub port. The
            // migration creates that folder even though it puts no file in it, so that its tree is
            // found here.
            if (portName.compare(0, 5, "port-") == 0 && IsDirectory(port) &&
                IsDirectory(fs::path(JoinPath(port, "hub")))) {
                found.push_back({"cert1/" + deviceName + "/" + portName, instance});
            }
        }
    }
    return found;
}

HubCertPaths ResolveHubCertPaths(const std::string& folderText, std::uint32_t deviceInstance) {
    const fs::path folder(folderText);
    // Tested before the file names, so cert1/ wins even when flat or older files lie beside it.
    // This is how a migrated folder switches over while its old files stay.
    if (IsDirectory(fs::path(JoinPath(folder, "cert1")))) {
        const std::vector<CariPortFolder> entries = ScanCari(folder);
        if (entries.empty()) {
            return DefaultCariPaths(folderText, deviceInstance);
        }
        const CariPortFolder* chosen = &entries.front();
        // No break, so a later match replaces an earlier one. With device-12/port-1,
        // device-12/port-2 and device-5/port-2, device 12 gets its port-2, while device 7 matches
        // nothing and keeps device-12/port-1.
        for (const CariPortFolder& entry : entries) {
            if (entry.deviceInstance == deviceInstance) {
                chosen = &entry;
            }
        }
        HubCertPaths paths;
        FillCariPaths(paths, folder, chosen->folder, chosen->deviceInstance);
        // The record keeps the folder's instance, not the configured one, so the mismatch is only
        // reported.
        if (chosen->deviceInstance != deviceInstance) {
            paths.warnings = "the certificate folder " + chosen->folder + " is for device instance " +
                             std::to_string(chosen->deviceInstance) + ", but this device is " +
                             std::to_string(deviceInstance) + "; using it anyway (rename the folder to device-" +
                             std::to_string(deviceInstance) + " to match)";
        }
        if (entries.size() > 1) {
            paths.warnings += (paths.warnings.empty() ? "" : "; ") + std::to_string(entries.size()) +
                              " hub port folders found under cert1/, using " + chosen->folder;
        }
        return paths;
    }

    // One flat name is enough for the flat layout, even when the other files still have older
    // names.
    const bool flat = AnyExists(folder, {"operational-certificate.pem", "private-key.pem", "issuer-certificate.pem"});
    if (!flat && !AnyExists(folder, {"hub.crt", "hub.key", "ca.crt"})) {
        return DefaultCariPaths(folderText, deviceInstance);
    }
    HubCertPaths paths;
    FillFolderFiles(paths, folder);
    paths.layout = flat ? LayoutKind::Flat : LayoutKind::Older;
    // Each file is picked on its own: operational-certificate.pem beside hub.key resolves to both.
    // With neither name present the newer one is returned, so a file written later gets it.
    paths.operationalCertificate = PickExisting(folder, "operational-certificate.pem", "hub.crt");
    paths.signingRequest = PickExisting(folder, "certificate-signing-request.pem", "hub.csr");
    paths.privateKey = PickExisting(folder, "private-key.pem", "hub.key");
    paths.issuerCertificate1 = PickExisting(folder, "issuer-certificate.pem", "ca.crt");
    paths.issuerCertificate2 = JoinPath(folder, "issuer-certificate-2.pem");
    paths.pendingPrivateKey = JoinPath(folder, "private-key-pending.pem");
    // Copies the name picked above, so it must come after issuerCertificate1 is set; here one file
    // serves as both issuer and CA certificate.
    paths.caCertificate = paths.issuerCertificate1;
    paths.caPrivateKey = PickExisting(folder, "issuer-private-key.pem", "ca.key");
    return paths;
}

const char* LayoutName(const HubCertPaths& paths) {
    switch (paths.layout) {
        case LayoutKind::Cari:
            return "CARI (cert1/)";
        case LayoutKind::Flat:
            return "flat names from 1.4 (operational-certificate.pem, ...)";
        case LayoutKind::Older:
            return "older names (hub.crt, hub.key, ca.crt)";
    }
    return "?";
}

std::string DisplayPath(const std::string& folder, const std::string& path) {
    std::error_code error;
    // Both paths are made absolute and canonical so that "./certs" and "certs" compare equal; the
    // weak form accepts a tail that doesn't exist yet.
    const fs::path base = fs::weakly_canonical(fs::absolute(fs::path(folder), error), error);
    if (error) {
        return ForwardSlashes(path);
    }
    const fs::path target = fs::weakly_canonical(fs::absolute(fs::path(path), error), error);
    if (error) {
        return ForwardSlashes(path);
    }
    const std::string relative = target.lexically_relative(base).generic_string();
    // Empty means no relative form exists, as between two drives; a leading ".." means the path
    // lies outside the folder.
    if (relative.empty() || relative.compare(0, 2, "..") == 0) {
        return ForwardSlashes(path);
    }
    return ForwardSlashes(relative);
}

void LogLayout(LogSink& log, const HubCertPaths& paths, const std::string& folderSetting) {
    std::error_code error;
    // One status query serves both tests below. A failed query gives a status that doesn't count
    // as existing, so it is logged as a missing folder.
    const fs::file_status status = fs::status(fs::path(paths.certDir), error);
    if (!fs::exists(status)) {
        log.Line(kLogInfo, "certificates: no folder \"%s\" yet; it is made, with the CARI (cert1/) layout",
                 folderSetting.c_str());
        return;
    }
    if (!fs::is_directory(status)) {
        log.Line(kLogWarning, "certificates: \"%s\" is not a folder; no certificate can be read from it or kept in it",
                 folderSetting.c_str());
        return;
    }
    const bool cari = paths.layout == LayoutKind::Cari;
    log.Line(kLogInfo, "certificates: %s layout in \"%s\"%s%s", LayoutName(paths), folderSetting.c_str(),
             cari ? ", hub port folder " : "", cari ? paths.hubPortFolder.c_str() : "");
    // Empty unless the CARI branch of ResolveHubCertPaths found a mismatch or several folders.
    if (!paths.warnings.empty()) {
        log.Line(kLogWarning, "certificates: %s", paths.warnings.c_str());
    }
    if (!cari) {
        log.Line(kLogInfo,
                 "certificates: this folder uses an older layout; it keeps working. --migrate-certs copies it into "
                 "the CARI layout (ANSI/ASHRAE 135-2024 Annex AA.2) without changing the old files.");
    }
}

}  // namespace ZyrSc::CertLayout
