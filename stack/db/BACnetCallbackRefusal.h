#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetStackErrorContainer;

// The error class of a host's error code: resources for
// no-space-to-write-property and out-of-memory, object for
// file-access-denied, else property.
std::uint32_t ErrorClassForCallbackErrorCode(std::uint32_t errorCode);

// Records the refusal a host's error code stands for: an Abort (other) for
// abort-other, an Error for any other code but success. False when the code
// is success and nothing was recorded.
bool RecordCallbackRefusal(BACnetStackErrorContainer* errorContainer, std::uint32_t errorCode);

}  // namespace ZyrBACnetStack
