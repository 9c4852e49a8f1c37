#pragma once

#include <cstring>

namespace ZyrCommon {

// Hands the value of each occurrence of the option `name` (the argument that
// follows it) to `consider`, in order, among the arguments from index 1 to
// the last but one, until `consider` answers true. True when it did.
template <typename Consider>
bool ForEachOptionValue(int argc, const char* const argv[], const char* name, Consider consider) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 && consider(argv[i + 1])) {
            return true;
        }
    }
    return false;
}

}  // namespace ZyrCommon
