#include "platform/posix/XdgWebBrowser.h"

#include <cstdlib>
#include <system_error>

#include "platform/posix/ChildProcess.h"

namespace ZyrPlatform {

bool HasDesktopSession() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool XdgWebBrowser::Open(const std::string& target, std::string& error) {
    if (!desktop_()) {
        error = "no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    int reason = 0;
    if (!StartDetached({opener_, target}, reason)) {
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
