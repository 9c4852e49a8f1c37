#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace ZyrPlatform {

// Input that is no console (a pipe, a file): a thread of its own reads it
// with blocking reads, so that a key press is taken without waiting whatever
// kind of handle the input is. The thread runs until the input ends; the
// object must outlive it (the process's one lives as long as the process).
class InputBytes {
public:
    explicit InputBytes(HANDLE input);
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    // The next byte when one is there, else nothing; never waits.
    std::optional<char> Take();
    // Waits for the next byte; nothing at the end of the input.
    std::optional<char> Wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<char> bytes_;
    bool ended_ = false;
};

}  // namespace ZyrPlatform
