#pragma once

namespace ZyrPlatform {

// Writing to a socket or pipe whose reader has gone fails with an error
// instead of ending the process. Called before anything is written; the
// programs the process starts get the default behaviour back.
void IgnoreBrokenPipes();

}  // namespace ZyrPlatform
