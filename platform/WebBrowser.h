#pragma once

#include <string>

namespace ZyrPlatform {

// The user's web browser.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    // Shows the page at `target`, a web address or the absolute path of a
    // local HTML file, in the default browser without waiting for it. The
    // target is handed over as one argument, never through a command
    // interpreter; it is on the opener's command line, which every local
    // user may read, so it never carries a secret. False with the reason in
    // `error` when the opener could not be started.
    virtual bool Open(const std::string& target, std::string& error) = 0;
};

// The browser of this computer's user.
WebBrowser& ProcessWebBrowser();

}  // namespace ZyrPlatform
