/*
 * Checks the names and sizes in a ZIP already read against the cert1/ tree of a CARI request or
 * response, and lists the signing requests it holds. CheckCariLayout sends each folder through
 * CheckFolder and each file through CheckFile, which append to one list of problems; an empty list
 * is the pass. CheckFolder also gathers the device folders seen and those with a port folder, for
 * the checks that need the whole archive. CariPaths skips what it doesn't recognise and reports
 * nothing, so it can't stand in for the layout check.
 */
#include "hub/certs/CariRules.h"

#include <algorithm>

#include "hub/certs/CertLayout.h"

namespace ZyrSc {
namespace {

constexpr std::size_t kMaxSafeName = 128;
constexpr std::size_t kVendorDataLimit = 1048576;
constexpr std::size_t kNotesLimit = 10240;
// The limits are inclusive: a port file of 65536 bytes passes and one of 65537 is reported.
constexpr std::size_t kPortFileLimit = 65536;

constexpr const char* kOutsideCert1 = "everything must be inside the cert1/ folder";
constexpr const char* kNoDeviceFolder = "cert1/: there is no device-<instance> folder";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Uses the same parse as CariPaths, so both agree on what a device folder is.
bool IsDevice(const std::string& name) {
    std::uint32_t ignored = 0;
    return ParseCariDeviceName(name, ignored);
}

// "port-" alone fails, since the empty id left after the five prefix characters is not a safe
// name.
bool IsPortFolder(std::string_view name) {
    return StartsWith(name, "port-") && IsSafeCariName(name.substr(5));
}

// Adds at most one problem per folder, because each branch returns. `sawDevice` and
// `devicesWithPorts` build up over the calls for one archive, so the caller sets them up once,
// before the first folder.
void CheckFolder(const std::string& folder, bool response, std::vector<std::string>& problems, bool& sawDevice,
                 std::vector<std::string>& devicesWithPorts) {
    const std::vector<std::string> parts = SplitPath(folder);
    if (parts.empty() || parts[0] != "cert1") {
        AddProblem(problems, folder, kOutsideCert1);
        return;
    }
    if (parts.size() == 1) {
        return;
    }
    if (parts.size() == 2 && parts[1] == "issuer") {
        if (!response) {
            AddProblem(problems, folder, "issuer/ belongs in a response, not a request");
        }
        return;
    }
    if (!IsDevice(parts[1])) {
        AddProblem(problems, folder, "a folder in cert1/ must be device-<instance> (0..4194302) or issuer");
        return;
    }
    if (parts.size() == 2) {
        sawDevice = true;
        return;
    }
    if (parts.size() == 3 && parts[2] == "router") {
        return;
    }
    if (!IsPortFolder(parts[2])) {
        AddProblem(problems, folder,
                   "a folder in a device folder must be router or port-<id> (no < > : \" / \\ | ? *)");
        return;
    }
    // Recorded once the port name has passed: a device whose sole port folder is misnamed gets
    // that problem and, later, the one for having no port folder.
    if (parts.size() == 3) {
        devicesWithPorts.push_back(parts[1]);
        return;
    }
    if (parts.size() == 4 && parts[3] == "hub") {
        return;
    }
    AddProblem(problems, folder, "unexpected folder (a port folder may only contain hub/)");
}

void CheckTopFile(const std::string& name, const std::string& file, std::size_t size, bool response,
                  std::vector<std::string>& problems) {
    if (file == "vendor-data") {
        if (size > kVendorDataLimit) {
            AddProblem(problems, name, "larger than 1 MB");
        }
    } else if (file == "request-notes.txt" || (response && file == "response-notes.txt")) {
        if (size > kNotesLimit) {
            AddProblem(problems, name, "larger than 10 kB");
        }
    } else if (!(response && file == "errors.txt")) {
        AddProblem(problems, name,
                   std::string("not a CARI file name (cert1/ may hold vendor-data, request-notes.txt") +
                       (response ? ", response-notes.txt, errors.txt" : "") + ")");
    }
}

void CheckFile(const std::string& name, std::size_t size, bool response, std::vector<std::string>& problems) {
    const std::vector<std::string> parts = SplitPath(name);
    if (parts.size() < 2 || parts[0] != "cert1") {
        AddProblem(problems, name, kOutsideCert1);
        return;
    }
    if (parts.size() == 2) {
        CheckTopFile(name, parts[1], size, response, problems);
        return;
    }
    if (parts.size() == 3 && parts[1] == "issuer") {
        if (!response) {
            AddProblem(problems, name, "issuer files belong in a response, not a request");
        } else if (parts[2] != "iss-1.pem" && parts[2] != "iss-2.pem") {
            AddProblem(problems, name, "the issuer folder may only hold iss-1.pem and iss-2.pem");
        }
        return;
    }
    // Just the prefix of the port folder is tested here; its id is judged when CheckFolder meets
    // the folder, so a bad id isn't reported again for each file in it.
    if (parts.size() == 4 && IsDevice(parts[1]) && StartsWith(parts[2], "port-")) {
        std::string ignored;
        if (!SplitCariFileName(parts[3], "csr-", ignored) && !SplitCariFileName(parts[3], "key-", ignored) &&
            !(response && SplitCariFileName(parts[3], "opr-", ignored))) {
            AddProblem(problems, name,
                       std::string("a port folder may only hold csr-<name>.pem, key-<name>.pem") +
                           (response ? ", opr-<name>.pem" : "") + " (no < > : \" / \\ | ? * in <name>)");
        } else if (size > kPortFileLimit) {
            AddProblem(problems, name, "larger than 64 kB");
        }
        return;
    }
    AddProblem(problems, name, "not a place a CARI file can be");
}

}  // namespace

void AddProblem(std::vector<std::string>& problems, const std::string& name, const std::string& message) {
    problems.push_back(name + ": " + message);
}

bool ParseCariDeviceName(const std::string& name, std::uint32_t& instance) {
    return CertLayout::ParseDeviceFolder(name, instance);
}

bool IsSafeCariName(std::string_view text) {
    if (text.empty() || text.size() > kMaxSafeName) {
        return false;
    }
    for (char c : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and count as below 0x20;
        // the cast lets UTF-8 names through.
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x20 || octet == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool SplitCariFileName(std::string_view fileName, std::string_view prefix, std::string& name) {
    constexpr std::string_view kSuffix = ".pem";
    // The length test comes first so that prefix and suffix can't overlap and the length of the
    // middle can't wrap below zero. For "csr-hub.pem" it is 11 - 4 - 4 = 3, giving "hub";
    // "csr-.pem" passes here with 0 and is then refused as an empty name.
    if (fileName.size() < prefix.size() + kSuffix.size() || !StartsWith(fileName, prefix) ||
        fileName.substr(fileName.size() - kSuffix.size()) != kSuffix) {
        return false;
    }
    const std::string_view middle = fileName.substr(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
    if (!IsSafeCariName(middle)) {
        return false;
    }
    name = std::string(middle);
    return true;
}

bool CheckCariLayout(const ZipArchive& archive, bool response, std::vector<std::string>& problems) {
    problems.clear();
    bool sawDevice = false;
    std::vector<std::string> devicesWithPorts;
    for (const std::string& folder : archive.folders) {
        CheckFolder(folder, response, problems, sawDevice, devicesWithPorts);
    }
    for (const auto& [name, bytes] : archive.files) {
        CheckFile(name, bytes.size(), response, problems);
    }
    if (!sawDevice) {
        // The text already starts with its path, so it doesn't go through AddProblem.
        problems.emplace_back(kNoDeviceFolder);
    }
    // A second pass, since the list of devices with ports is complete only when the first one has
    // ended.
    for (const std::string& folder : archive.folders) {
        const std::vector<std::string> parts = SplitPath(folder);
        if (parts.size() == 2 && parts[0] == "cert1" && IsDevice(parts[1]) &&
            std::find(devicesWithPorts.begin(), devicesWithPorts.end(), parts[1]) == devicesWithPorts.end()) {
            AddProblem(problems, folder, "a device folder must contain at least one port-<id> folder");
        }
    }
    return problems.empty();
}

std::vector<CariCsrPaths> CariPaths(const ZipArchive& archive) {
    std::vector<CariCsrPaths> found;
    for (const auto& entry : archive.files) {
        const std::vector<std::string> parts = SplitPath(entry.first);
        // Fresh for each entry: the parses below write into it even when a later test rejects the
        // entry.
        CariCsrPaths paths;
        if (parts.size() != 4 || parts[0] != "cert1" || !ParseCariDeviceName(parts[1], paths.deviceInstance) ||
            !StartsWith(parts[2], "port-") || !SplitCariFileName(parts[3], "csr-", paths.name)) {
            continue;
        }
        paths.deviceFolder = parts[1];
        paths.portFolder = parts[2];
        paths.csrPath = entry.first;
        const std::string port = "cert1/" + paths.deviceFolder + "/" + paths.portFolder;
        paths.oprPath = port + "/opr-" + paths.name + ".pem";
        const std::string key = port + "/key-" + paths.name + ".pem";
        // A missing key is no error: `keyPath` stays empty, while `oprPath` above is filled
        // without looking in the archive.
        if (archive.files.count(key) != 0) {
            paths.keyPath = key;
        }
        paths.hasHubFolder = archive.folders.count(port + "/hub") != 0;
        paths.hasRouterFolder = archive.folders.count("cert1/" + paths.deviceFolder + "/router") != 0;
        found.push_back(std::move(paths));
    }
    return found;
}

}  // namespace ZyrSc
