#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace ZyrTest {

// An argument vector for functions that take main's arguments; the program
// name comes first.
class Argv {
public:
    Argv(std::initializer_list<std::string> arguments) : Argv(std::vector<std::string>(arguments)) {}
    explicit Argv(const std::vector<std::string>& arguments) {
        strings_.reserve(arguments.size() + 1);
        strings_.emplace_back("hub");
        strings_.insert(strings_.end(), arguments.begin(), arguments.end());
        for (const std::string& s : strings_) {
            pointers_.push_back(s.c_str());
        }
        pointers_.push_back(nullptr);
    }
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;

    int argc() const { return static_cast<int>(strings_.size()); }
    const char* const* argv() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<const char*> pointers_;
};

// What a block of code wrote to standard output and standard error.
struct CapturedOutput {
    std::string out;
    std::string err;
};

}  // namespace ZyrTest
