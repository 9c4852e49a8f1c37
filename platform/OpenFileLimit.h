#pragma once

#include <cstdint>

namespace ZyrPlatform {

// The number of files (sockets included) the process may have open at once.
class OpenFileLimit {
public:
    virtual ~OpenFileLimit() = default;

    // Raises the limit toward `wanted` as far as the system lets this
    // process, never lowering it; returns the limit in force afterwards.
    virtual std::uint64_t RaiseTo(std::uint64_t wanted) = 0;
};

// The open-file limit of this process.
OpenFileLimit& ProcessOpenFileLimit();

}  // namespace ZyrPlatform
