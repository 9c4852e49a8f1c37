#pragma once

#include <string>
#include <vector>

#include "platform/WebBrowser.h"

namespace ZyrPlatform {

// A browser for tests: records the URLs it is asked to open and refuses
// with `failure` when that is set.
class FakeWebBrowser final : public WebBrowser {
public:
    std::vector<std::string> opened;
    std::string failure;

    bool Open(const std::string& url, std::string& error) override {
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        opened.push_back(url);
        return true;
    }
};

}  // namespace ZyrPlatform
