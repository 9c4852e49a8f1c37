#include "hub/certs/CertMigration.h"

#include <openssl/crypto.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "hub/certs/CertLayout.h"
#include "hub/certs/CertToolFiles.h"
#include "hub/certs/CertToolKeys.h"
#include "hub/certs/CertToolTexts.h"
#include "hub/certs/FileBytes.h"

namespace ZyrSc::CertTool {
namespace {

using CertLayout::HubCertPaths;
using ZyrPlatform::FileAccess;

// A file of the hub that the migration copies: its field in the source and
// the target record, whether the source must exist, and whether it holds a key.
struct Row {
    std::string HubCertPaths::*field;
    bool required;
    bool key;
};

constexpr Row kRows[] = {
    {&HubCertPaths::operationalCertificate, true, false}, {&HubCertPaths::privateKey, true, true},
    {&HubCertPaths::signingRequest, false, false},        {&HubCertPaths::issuerCertificate1, true, false},
    {&HubCertPaths::issuerCertificate2, false, false},    {&HubCertPaths::pendingPrivateKey, false, true},
};

// One file to copy, with what the copy holds; a key's text is wiped when it goes.
struct Copy {
    std::string source;
    std::string target;
    std::string contents;
    bool key = false;

    Copy() = default;
    Copy(Copy&&) = default;
    Copy& operator=(Copy&&) = default;
    ~Copy() { OPENSSL_cleanse(contents.data(), contents.size()); }
};

// What a key's copy holds: with a configured password the key written
// again, encrypted with it; else, or when it does not read as a key, the
// file as it is. False after the error line when the private key stays locked.
bool KeyCopy(const CertToolServices& services, const Row& row, Copy& copy) {
    if (services.keyPassword.Text().empty()) {
        return true;
    }
    OpenSslPtr<EVP_PKEY> key;
    if (row.field == &HubCertPaths::privateKey) {
        std::string message;
        if (!UnlockHubKey(services, copy.source, message)) {
            services.out.Print(LogStream::Error, "Error: %s\n", message.c_str());
            return false;
        }
        key = ReadHubKey(copy.source);
    } else {
        key = ReadPendingKey(services, copy.source);
    }
    const std::string pem = key ? KeyPemToWrite(services, key.get()) : std::string();
    if (!pem.empty()) {
        OPENSSL_cleanse(copy.contents.data(), copy.contents.size());
        copy.contents = pem;
    }
    return true;
}

// The copies of the rows whose source exists, read before anything is written.
bool ReadCopies(const CertToolServices& services, const HubCertPaths& source, const HubCertPaths& target,
                std::vector<Copy>& copies) {
    for (const Row& row : kRows) {
        Copy copy;
        copy.source = source.*row.field;
        copy.target = target.*row.field;
        copy.key = row.key;
        if (!PathExists(copy.source)) {
            continue;
        }
        if (!ReadFileOrSay(services.out, services.writer.Files(), copy.source, copy.source, copy.contents)) {
            return false;
        }
        if (row.key && !KeyCopy(services, row, copy)) {
            return false;
        }
        copies.push_back(std::move(copy));
    }
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Builds the cert1/ tree beside its place (`staged`) and puts it there;
// copies outside it go in place first. False after the error line, with the
// folder as it was.
bool PutTree(const CertToolServices& services, const HubCertPaths& target, const std::vector<Copy>& copies) {
    ZyrPlatform::DurableFiles& disk = services.writer.Files();
    const std::string tree = CertLayout::JoinPath(target.certDir, "cert1");
    const std::string staged = CertFileWriter::TempPathOf(tree);
    std::error_code ignored;
    std::filesystem::remove_all(staged, ignored);
    const auto inStage = [&](const std::string& path) { return staged + path.substr(tree.size()); };

    std::vector<std::string> placed;  // copies outside the tree that did not exist before
    const auto fail = [&](const std::string& path, const std::string& why) {
        std::error_code unused;
        std::filesystem::remove_all(staged, unused);
        for (const std::string& file : placed) {
            disk.Remove(file);
        }
        services.out.Print(LogStream::Error, "Error: could not create \"%s\" (%s).\n", path.c_str(), why.c_str());
        return false;
    };

    std::string reason;
    const std::string marker = CertLayout::JoinPath(target.certDir, target.hubPortFolder + "/hub");
    if (!disk.MakeFolders(inStage(marker), reason)) {
        return fail(marker, reason);
    }
    std::set<std::string> folders{ParentOf(inStage(marker))};
    for (const Copy& copy : copies) {
        if (!StartsWith(copy.target, tree + "/")) {
            continue;
        }
        const std::string path = inStage(copy.target);
        const FileAccess access = copy.key ? FileAccess::OwnerOnly : FileAccess::Default;
        if (!disk.MakeFolders(ParentOf(path), reason) || !disk.WriteFlushed(path, copy.contents, access, reason)) {
            return fail(copy.target, reason);
        }
        folders.insert(ParentOf(path));
    }
    // Every folder of the tree, so that each name in it is on the disk.
    for (std::string folder : std::set<std::string>(folders)) {
        while (folder.size() > staged.size() && StartsWith(folder, staged + "/")) {
            folder = ParentOf(folder);
            folders.insert(folder);
        }
    }
    for (const std::string& folder : folders) {
        if (!disk.FlushFolder(folder, reason)) {
            return fail(tree, reason);
        }
    }
    for (const Copy& copy : copies) {
        if (StartsWith(copy.target, tree + "/")) {
            continue;
        }
        const bool existed = PathExists(copy.target);
        std::string message;
        if (!services.writer.WriteFileAtomically(copy.target, copy.contents,
                                                 copy.key ? FileAccess::OwnerOnly : FileAccess::Default, message)) {
            return fail(copy.target, message);
        }
        if (!existed) {
            placed.push_back(copy.target);
        }
    }
    if (disk.MoveReplacing(staged, tree, reason) == ZyrPlatform::MoveOutcome::NotMoved) {
        return fail(tree, reason);
    }
    return true;
}

// What the migration writes outside cert1/ (the pending key, the readme):
// a file already there with other contents is kept beside it first, as
// `<name>.before-cari`; `created` gets the ones that were not there.
struct OutsideFile {
    std::string path;
    std::string_view contents;
    bool key = false;
};
constexpr std::string_view kKeptSuffix = ".before-cari";

bool KeepWhatIsReplaced(const CertToolServices& services, const std::vector<OutsideFile>& files,
                        std::vector<std::string>& created, std::vector<std::string>& kept) {
    for (const OutsideFile& file : files) {
        if (!PathExists(file.path)) {
            created.push_back(file.path);
            continue;
        }
        Copy old;
        old.key = file.key;
        if (!ReadFileOrSay(services.out, services.writer.Files(), file.path, file.path, old.contents)) {
            return false;
        }
        if (old.contents == file.contents) {
            continue;
        }
        const std::string keep = file.path + std::string(kKeptSuffix);
        std::string reason;
        if (!services.writer.Files().WriteFlushed(keep, old.contents,
                                                  file.key ? FileAccess::OwnerOnly : FileAccess::Default, reason)) {
            services.out.Print(LogStream::Error, "Error: could not create \"%s\" (%s).\n", keep.c_str(),
                               reason.c_str());
            return false;
        }
        kept.push_back(file.path);
    }
    return true;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

}  // namespace

bool MigrateCerts(const CertToolServices& services, const std::string& folder, std::uint32_t deviceInstance) {
    LogSink& out = services.out;
    const HubCertPaths source = CertLayout::ResolveHubCertPaths(folder, deviceInstance);
    if (source.layout == CertLayout::LayoutKind::Cari) {
        const bool cert1 = PathExists(CertLayout::JoinPath(folder, "cert1"));
        out.Print(LogStream::Error, "Error: \"%s\" already uses the CARI layout%s.\n", folder.c_str(),
                  cert1 ? " (cert1/ exists)" : " or has no certificates");
        return false;
    }
    const HubCertPaths target = CertLayout::DefaultCariPaths(folder, deviceInstance);
    for (const Row& row : kRows) {
        if (row.required && !PathExists(source.*row.field)) {
            out.Print(LogStream::Error, "Error: \"%s\" is missing - nothing to migrate.\n",
                      (source.*row.field).c_str());
            return false;
        }
    }
    std::vector<Copy> copies;
    if (!ReadCopies(services, source, target, copies)) {
        return false;
    }
    std::vector<OutsideFile> outside;
    const std::string tree = CertLayout::JoinPath(target.certDir, "cert1");
    for (const Copy& copy : copies) {
        if (!StartsWith(copy.target, tree + "/")) {
            outside.push_back({copy.target, copy.contents, copy.key});
        }
    }
    outside.push_back({target.readmeTxt, kCertFolderReadme, false});
    std::vector<std::string> created;
    std::vector<std::string> kept;
    out.Print(LogStream::Output,
              "Copying the %s certificate files in \"%s\" into the CARI layout (the old files are left as they "
              "are):\n",
              CertLayout::LayoutName(source), folder.c_str());
    if (!KeepWhatIsReplaced(services, outside, created, kept) || !PutTree(services, target, copies)) {
        return false;
    }
    for (const Copy& copy : copies) {
        out.Print(LogStream::Output, "  %s -> %s\n", CertLayout::DisplayPath(source.certDir, copy.source).c_str(),
                  CertLayout::DisplayPath(target.certDir, copy.target).c_str());
    }
    WriteWholeFile(services, target.readmeTxt, kCertFolderReadme, false);
    std::vector<std::string> remove{"cert1/"};
    for (const std::string& path : created) {
        remove.push_back(CertLayout::DisplayPath(target.certDir, path));
    }
    std::vector<std::string> putBack;
    for (const std::string& path : kept) {
        const std::string shown = CertLayout::DisplayPath(target.certDir, path);
        out.Print(LogStream::Output, "  %s was replaced; the old one is kept as %s%s\n", shown.c_str(), shown.c_str(),
                  std::string(kKeptSuffix).c_str());
        putBack.push_back(shown + std::string(kKeptSuffix));
    }
    out.Print(
        LogStream::Output, "Done. The hub now uses cert1/ (restart it). To go back, delete %s%s.\n",
        Listed(remove).c_str(),
        putBack.empty()
            ? ""
            : (", then rename " + Listed(putBack) + " back without \"" + std::string(kKeptSuffix) + "\"").c_str());
    return true;
}

}  // namespace ZyrSc::CertTool
