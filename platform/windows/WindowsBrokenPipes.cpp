#include "platform/BrokenPipes.h"

namespace ZyrPlatform {

// Writing to a closed socket or pipe fails with an error on Windows; no
// signal ends the process.
void IgnoreBrokenPipes() {}

}  // namespace ZyrPlatform
