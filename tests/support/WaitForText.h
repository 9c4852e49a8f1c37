#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

namespace ZyrTest {

// Waits until `buffer` holds `text` at or after `from`, reading more into it
// with `drain(wait)` (false once nothing more can come), until `timeout`
// has passed; true when the text came.
template <typename Drain>
bool WaitForText(const std::string& buffer, const std::string& text, std::chrono::milliseconds timeout,
                 std::size_t from, Drain&& drain) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (buffer.find(text, from) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !drain(std::min(left, std::chrono::milliseconds(100)))) {
            return buffer.find(text, from) != std::string::npos;
        }
    }
    return true;
}

}  // namespace ZyrTest
