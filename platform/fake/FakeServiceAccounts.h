#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ServiceAccounts.h"

namespace ZyrPlatform {

// Service accounts for tests: they touch no account and no file, record
// every call in order ("Ensure <name>", "GiveFolder <name> <folder>",
// "LetRead <name> <file>"), and fail the kind of call a test names.
class FakeServiceAccounts final : public ServiceAccounts {
public:
    std::vector<std::string> calls;
    std::string failing;  // "Ensure", "GiveFolder" or "LetRead": that call fails
    std::string failure = "refused";

    bool Ensure(const std::string& name, std::string& error) override { return Record("Ensure", name, "", error); }
    bool GiveFolder(const std::string& name, const std::string& folder, std::string& error) override {
        return Record("GiveFolder", name, " " + folder, error);
    }
    bool LetRead(const std::string& name, const std::string& file, std::string& error) override {
        return Record("LetRead", name, " " + file, error);
    }

private:
    bool Record(const std::string& kind, const std::string& name, const std::string& path, std::string& error) {
        calls.push_back(kind + " " + name + path);
        if (kind == failing) {
            error = failure;
            return false;
        }
        return true;
    }
};

}  // namespace ZyrPlatform
