#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ZyrTest {

// Captures what the stack's log line writes to standard output while the
// object lives; Text() ends the capture and returns it.
class StackLogCapture {
public:
    StackLogCapture() { testing::internal::CaptureStdout(); }
    ~StackLogCapture() {
        if (!taken_) {
            Text();
        }
    }
    StackLogCapture(const StackLogCapture&) = delete;
    StackLogCapture& operator=(const StackLogCapture&) = delete;

    const std::string& Text() {
        if (!taken_) {
            std::fflush(stdout);
            text_ = testing::internal::GetCapturedStdout();
            taken_ = true;
        }
        return text_;
    }
    bool Contains(const std::string& fragment) { return Text().find(fragment) != std::string::npos; }

private:
    bool taken_ = false;
    std::string text_;
};

}  // namespace ZyrTest
