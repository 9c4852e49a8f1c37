#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ZyrTest {

// Captures what the stack's log line writes to standard output while the
// object lives; Text() ends the capture and returns it. GoogleTest reports
// failures on standard output too: a failure met during the capture is
// written out again when the capture ends, so that it is not lost.
class StackLogCapture {
public:
    StackLogCapture() : failedAtStart_(testing::Test::HasFailure()) { testing::internal::CaptureStdout(); }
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
            if (!failedAtStart_ && testing::Test::HasFailure()) {
                std::fputs(text_.c_str(), stdout);
            }
        }
        return text_;
    }
    bool Contains(const std::string& fragment) { return Text().find(fragment) != std::string::npos; }

private:
    bool failedAtStart_;
    bool taken_ = false;
    std::string text_;
};

// The log lines that `action` writes.
template <typename Action>
std::string CaptureStackLog(Action&& action) {
    StackLogCapture capture;
    action();
    return capture.Text();
}

inline bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace ZyrTest
