#pragma once

#include <string>
#include <vector>

#include "platform/WebBrowser.h"

namespace ZyrPlatform {

// A browser for tests: records what it is asked to open and refuses
// with `failure` when that is set.
class FakeWebBrowser final : public WebBrowser {
public:
    std::vector<std::string> opened;
    std::string failure;

    bool Open(const std::string& target, std::string& error) override {
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        opened.push_back(target);
        return true;
    }
};

}  // namespace ZyrPlatform
