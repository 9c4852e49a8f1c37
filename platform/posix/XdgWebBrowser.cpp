#include "platform/posix/XdgWebBrowser.h"

#include <system_error>

#include "platform/posix/ChildProcess.h"

namespace ZyrPlatform {

bool XdgWebBrowser::Open(const std::string& url, std::string& error) {
    int reason = 0;
    if (!StartDetached({opener_, url}, reason)) {
        error = "could not start " + opener_ + " (error " + std::to_string(reason) + ": " +
                std::error_code(reason, std::generic_category()).message() + ")";
        return false;
    }
    return true;
}

WebBrowser& ProcessWebBrowser() {
    static XdgWebBrowser browser;
    return browser;
}

}  // namespace ZyrPlatform
