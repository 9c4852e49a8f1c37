/*
 * Builds a child's environment in two steps, first the strings and then the null-terminated
 * pointer array, which points into those strings rather than copying them.
 */
#include "tests/support/ChildEnvironment.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace ZyrTest {

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
    const auto overridden = [&added](std::string_view entry) {
        const std::size_t equals = entry.find('=');
        // The name keeps its '=', so an added "PATH=/x" replaces "PATH=/bin" but leaves "PATHS=/y"
        // alone. Without a '=' the npos + 1 wraps to 0 and the name is empty; the test for npos
        // below keeps such an entry.
        const std::string_view name = entry.substr(0, equals + 1);
        return equals != std::string_view::npos &&
               std::any_of(added.begin(), added.end(), [name](const std::string& a) { return a.starts_with(name); });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    environment.insert(environment.end(), added.begin(), added.end());
    return environment;
}

std::vector<char*> EnvironmentPointers(std::vector<std::string>& entries) {
    std::vector<char*> pointers;
    pointers.reserve(entries.size() + 1);
    for (std::string& entry : entries) {
        pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace ZyrTest
