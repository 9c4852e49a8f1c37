#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/RuntimeFiles.h"

namespace ZyrPlatform {

// Runtime files for tests, in memory under the folder "/run/test": refuses
// with `failure` when that is set.
class FakeRuntimeFiles final : public RuntimeFiles {
public:
    std::map<std::string, std::string> files;  // path -> contents
    std::string failure;
    int made = 0;

    bool CreatePrivate(std::string_view prefix, std::string_view suffix, std::string_view contents, std::string& path,
                       std::string& error) override {
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        path = "/run/test/" + std::string(prefix) + std::to_string(++made) + std::string(suffix);
        files[path] = std::string(contents);
        return true;
    }

    void Remove(const std::string& path) override { files.erase(path); }
};

}  // namespace ZyrPlatform
