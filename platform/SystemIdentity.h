#pragma once

#include <string>
#include <string_view>

namespace ZyrPlatform {

// The system and processor this program was built for, as the update
// service names its downloads: "win32/x64", "linux/x64", "linux/arm64".
const char* BuildPlatformPath();

// The name users know the system by that this program was built for:
// "Windows", "Linux".
const char* BuildSystemName();

// The running system's name, release and processor as it tells them
// ("Linux 6.1.0-18-amd64 x86_64"); empty where the system says nothing of
// the kind (on Windows its version comes from WindowsVersionSource).
std::string RunningSystemText();

// `word` as one word of this system's command shell, quoted only where it
// has to be: in single quotes for a POSIX shell, in double quotes for the
// Windows command prompt.
std::string ShellWord(std::string_view word);

}  // namespace ZyrPlatform
