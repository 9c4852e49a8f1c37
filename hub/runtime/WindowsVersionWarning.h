#pragma once

#include "hub/log/LogSink.h"
#include "platform/WindowsVersion.h"

namespace ZyrSc {

// Warns when the hub runs on a Windows version whose own TLS cannot make TLS
// 1.3 client connections (Windows 10 before build 22000, Windows Server
// before build 20348): the hub works, but BACnet/SC tools on that computer
// that use Windows' TLS cannot connect to it. Nothing on other systems.
void WarnAboutWindowsVersion(ZyrPlatform::WindowsVersionSource& source, LogSink& log);

}  // namespace ZyrSc
