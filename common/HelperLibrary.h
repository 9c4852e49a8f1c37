#pragma once

namespace ZyrCommon {

// The version of this shared helper library.
inline constexpr const char* kHelperLibraryVersion = "3.1.0";

}  // namespace ZyrCommon
