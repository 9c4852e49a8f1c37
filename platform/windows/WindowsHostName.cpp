/*
 * Gives the computer's DNS host name as UTF-8, or an empty string when the system does not supply
 * it.
 */
#include <windows.h>

#include "platform/HostName.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {

std::string ComputerHostName() {
    wchar_t name[256] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) {
        return {};
    }
    return Utf8Text(std::wstring_view(name, size));
}

}  // namespace ZyrPlatform
