// The system's header before the shell's, which uses its types.
#include <windows.h>

#include <shellapi.h>

#include "platform/WebBrowser.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {
namespace {

// Opens the address, or the HTML file at the path, with the user's default
// browser (ShellExecute's "open").
class ShellWebBrowser final : public WebBrowser {
public:
    bool Open(const std::string& target, std::string& error) override {
        const std::wstring wide = WideText(target);
        const auto result =
            reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (result <= 32) {
            const DWORD reason = GetLastError();
            error =
                "could not open the browser (error " + std::to_string(reason) + ": " + SystemErrorText(reason) + ")";
            return false;
        }
        return true;
    }
};

}  // namespace

WebBrowser& ProcessWebBrowser() {
    static ShellWebBrowser browser;
    return browser;
}

}  // namespace ZyrPlatform
