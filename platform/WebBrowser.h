#pragma once

#include <string>

namespace ZyrPlatform {

// The user's web browser.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    // Shows the page at `url` in the default browser without waiting for it.
    // The URL is handed over as one argument, never through a command
    // interpreter. False with the reason in `error` when the opener could
    // not be started.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

// The browser of this computer's user.
WebBrowser& ProcessWebBrowser();

}  // namespace ZyrPlatform
