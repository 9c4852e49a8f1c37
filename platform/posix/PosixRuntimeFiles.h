#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/RuntimeFiles.h"

namespace ZyrPlatform {

// Runtime files in `runtimeFolder` ($XDG_RUNTIME_DIR) when it is an
// absolute path to a folder of this user's that no one else may enter,
// else in a folder of this process's own (mode 0700), made in
// `temporaryFolder` (/tmp when that is not an absolute path) when first needed and removed with its last file.
class PosixRuntimeFiles final : public RuntimeFiles {
public:
    PosixRuntimeFiles(std::string runtimeFolder, std::string temporaryFolder)
        : runtimeFolder_(std::move(runtimeFolder)), temporaryFolder_(std::move(temporaryFolder)) {}

    bool CreatePrivate(std::string_view prefix, std::string_view suffix, std::string_view contents, std::string& path,
                       std::string& error) override;
    void Remove(const std::string& path) override;

    // The folder of this process's own, while there is one.
    const std::string& OwnFolder() const { return ownFolder_; }

private:
    // The folder a new file goes into; empty with the reason in `error` when there is none.
    std::string Folder(std::string& error);
    void RemoveOwnFolderWhenEmpty();

    std::string runtimeFolder_;
    std::string temporaryFolder_;
    std::string ownFolder_;
};

}  // namespace ZyrPlatform
