#pragma once

#include <string>

namespace ZyrPlatform {

// The computer's host name as the system gives it (at most 255 bytes);
// empty when the system cannot say.
std::string ComputerHostName();

}  // namespace ZyrPlatform
