#pragma once

#include <string>

#include "hub/certs/KeyPasswordSource.h"

namespace ZyrTest {

// A key password a test sets; empty means none.
class FixedKeyPassword final : public ZyrSc::KeyPasswordSource {
public:
    std::string text;

    const char* Password() const override { return text.empty() ? nullptr : text.c_str(); }
};

}  // namespace ZyrTest
