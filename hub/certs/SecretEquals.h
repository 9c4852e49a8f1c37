#pragma once

#include <string_view>

namespace ZyrSc {

// Compares a presented secret with a configured one: the SHA-256 digests of
// both, compared in constant time.
bool SecretEquals(std::string_view presented, std::string_view configured);

}  // namespace ZyrSc
