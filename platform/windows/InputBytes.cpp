#include "platform/windows/InputBytes.h"

#include <thread>

namespace ZyrPlatform {

InputBytes::InputBytes(HANDLE input) {
    std::thread([this, input] {
        for (;;) {
            char chunk[256];
            DWORD got = 0;
            const bool read = ReadFile(input, chunk, sizeof chunk, &got, nullptr) != 0 && got > 0;
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!read) {
                ended_ = true;
                changed_.notify_all();
                return;
            }
            bytes_.insert(bytes_.end(), chunk, chunk + got);
            changed_.notify_all();
        }
    }).detach();
}

std::optional<char> InputBytes::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (bytes_.empty()) {
        return std::nullopt;
    }
    const char byte = bytes_.front();
    bytes_.pop_front();
    return byte;
}

std::optional<char> InputBytes::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !bytes_.empty() || ended_; });
    if (bytes_.empty()) {
        return std::nullopt;
    }
    const char byte = bytes_.front();
    bytes_.pop_front();
    return byte;
}

}  // namespace ZyrPlatform
