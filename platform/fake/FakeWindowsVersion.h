#pragma once

#include "platform/WindowsVersion.h"

namespace ZyrPlatform {

// A version source for tests that answers the record it is given.
class FakeWindowsVersion final : public WindowsVersionSource {
public:
    explicit FakeWindowsVersion(std::optional<WindowsVersionRecord> record = std::nullopt)
        : record_(record) {}
    std::optional<WindowsVersionRecord> Query() override { return record_; }
    void Set(std::optional<WindowsVersionRecord> record) { record_ = record; }

private:
    std::optional<WindowsVersionRecord> record_;
};

}  // namespace ZyrPlatform
