#pragma once

#include <string>

#include "hub/certs/KeyPasswordSource.h"

namespace ZyrSc {

// A key password held as text; empty means none.
class KeyPasswordText final : public KeyPasswordSource {
public:
    explicit KeyPasswordText(std::string text = {}) : text_(std::move(text)) {}

    const char* Password() const override { return text_.empty() ? nullptr : text_.c_str(); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace ZyrSc
