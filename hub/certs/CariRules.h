#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/ZipArchive.h"

// The rules of the cert1/ tree that a CARI request or response holds, checked
// on an archive already read; they only report, never change the archive.
namespace ZyrSc {

// One certificate signing request of an archive and the entries that belong to it.
struct CariCsrPaths {
    std::string deviceFolder;  // "device-7"
    std::uint32_t deviceInstance = 0;
    std::string portFolder;        // "port-2"
    std::string name;              // between "csr-" and ".pem"
    std::string csrPath;           // the request's entry name
    std::string oprPath;           // where its certificate goes, whether or not the archive holds it
    std::string keyPath;           // the key's entry name when the archive holds it, else empty
    bool hasHubFolder = false;     // the port folder holds hub/
    bool hasRouterFolder = false;  // the device folder holds router/
};

// Empties `problems` and fills it with one text per rule the archive breaks,
// each the folder or file name + ": " + what is wrong (folders named without
// a trailing "/"), in the order folders, files, the missing device folder,
// device folders without a port folder. True when there is none. A response
// may also hold cert1/issuer/, the certificates opr-<name>.pem,
// response-notes.txt and errors.txt.
bool CheckCariLayout(const ZipArchive& archive, bool response, std::vector<std::string>& problems);

// The requests of the archive (cert1/device-<n>/port-<id>/csr-<name>.pem), in name order.
std::vector<CariCsrPaths> CariPaths(const ZipArchive& archive);

// Appends name + ": " + message.
void AddProblem(std::vector<std::string>& problems, const std::string& name, const std::string& message);

// True, with the instance, for "device-" and 1 to 7 decimal digits of a value up to 4194302.
bool ParseCariDeviceName(const std::string& name, std::uint32_t& instance);

// True, with the part between `prefix` and ".pem" in `name`, when the file
// name has both and that part is a safe name.
bool SplitCariFileName(std::string_view fileName, std::string_view prefix, std::string& name);

// 1 to 128 bytes, no control byte (below 0x20, 0x7F) and none of < > : " / \ | ? *.
bool IsSafeCariName(std::string_view text);

}  // namespace ZyrSc
