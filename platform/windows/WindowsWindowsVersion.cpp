/*
 * Reads the Windows version by looking up RtlGetVersion in ntdll at run time and copying the
 * fields into a record. A missing module, missing function or failed call gives no value instead
 * of a partly filled record.
 */
#include <windows.h>

#include "platform/WindowsVersion.h"

namespace ZyrPlatform {
namespace {

// The version the kernel reports (RtlGetVersion), which, unlike
// GetVersionEx, no compatibility manifest bends.
class KernelWindowsVersion final : public WindowsVersionSource {
public:
    std::optional<WindowsVersionRecord> Query() override {
        using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
        // Takes no reference on the module, so there is nothing to free.
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (ntdll == nullptr) {
            return std::nullopt;
        }
        const auto function =
            reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (function == nullptr) {
            return std::nullopt;
        }
        OSVERSIONINFOEXW info{};
        // The callee tells from this size which version structure it was given, so it must be set
        // before the call.
        info.dwOSVersionInfoSize = sizeof info;
        // Returns an NTSTATUS, where zero is success, unlike the BOOL of most Windows calls.
        if (function(&info) != 0) {
            return std::nullopt;
        }
        WindowsVersionRecord record;
        record.majorVersion = info.dwMajorVersion;
        record.minorVersion = info.dwMinorVersion;
        record.buildNumber = info.dwBuildNumber;
        record.productType = info.wProductType;
        return record;
    }
};

}  // namespace

WindowsVersionSource& ProcessWindowsVersion() {
    static KernelWindowsVersion source;
    return source;
}

}  // namespace ZyrPlatform
