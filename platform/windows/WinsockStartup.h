#pragma once

namespace ZyrPlatform {

// Starts Winsock 2.2 for the process once; later calls return at once. True
// when it is available.
bool StartWinsock();

}  // namespace ZyrPlatform
