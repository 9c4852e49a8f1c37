#pragma once

#include <string>

#include "platform/WebBrowser.h"

namespace ZyrPlatform {

// The desktop's default browser, reached through the opener program
// (xdg-open), which gets the URL as its one argument.
class XdgWebBrowser final : public WebBrowser {
public:
    explicit XdgWebBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    bool Open(const std::string& url, std::string& error) override;

private:
    std::string opener_;
};

}  // namespace ZyrPlatform
