#pragma once

#include <gtest/gtest.h>

#include "tests/support/Argv.h"

namespace ZyrTest {

// Runs `body` and returns what it wrote to standard output and standard error.
template <typename Body>
CapturedOutput CaptureOutput(Body body) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    body();
    CapturedOutput captured;
    captured.out = testing::internal::GetCapturedStdout();
    captured.err = testing::internal::GetCapturedStderr();
    return captured;
}

}  // namespace ZyrTest
