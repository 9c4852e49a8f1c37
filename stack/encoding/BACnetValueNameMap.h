#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ZyrBACnetStack {

// Names of the values of one enumeration, in ascending value order. Each
// enumeration class has one such map, built before the program's entry runs
// and read-only afterwards, so that readers on any thread need no lock.
using BACnetValueNameMap = std::map<std::uint32_t, std::string>;

}  // namespace ZyrBACnetStack
