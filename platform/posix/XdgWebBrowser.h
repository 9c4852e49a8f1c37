#pragma once

#include <functional>
#include <string>

#include "platform/WebBrowser.h"

namespace ZyrPlatform {

// True when the process runs in a graphical session (DISPLAY or
// WAYLAND_DISPLAY is set), where a browser can open.
bool HasDesktopSession();

// The desktop's default browser, reached through the opener program
// (xdg-open), which gets the address or file as its one argument. Without a graphical
// session nothing is started: there is no browser to show the page.
class XdgWebBrowser final : public WebBrowser {
public:
    explicit XdgWebBrowser(std::string opener = "xdg-open", std::function<bool()> desktop = HasDesktopSession)
        : opener_(std::move(opener)), desktop_(std::move(desktop)) {}

    bool Open(const std::string& target, std::string& error) override;

private:
    std::string opener_;
    std::function<bool()> desktop_;
};

}  // namespace ZyrPlatform
