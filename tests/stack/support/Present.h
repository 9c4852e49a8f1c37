#pragma once

#include <stdexcept>

namespace ZyrTest {

// What `value` points to; a test that meets no value fails with an
// exception (GoogleTest reports it), so that nothing reads through null.
template <typename T>
T& Present(T* value) {
    if (value == nullptr) {
        throw std::logic_error("expected a value, found none");
    }
    return *value;
}

}  // namespace ZyrTest
