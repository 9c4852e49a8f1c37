// The entry point of a harness built without libFuzzer: every file named on
// the command line, and every file below each folder named, goes once
// through LLVMFuzzerTestOneInput, in the order of their paths. A folder that
// does not exist holds nothing; no input at all is a failure. When an input
// ends the program (a broken expectation, a sanitizer report), its path is
// the last line on standard error.

#if defined(__SANITIZE_ADDRESS__)
#define ZYR_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYR_FUZZ_SANITIZED 1
#endif
#endif
#ifdef ZYR_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined only by the harnesses that set something up once.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The path of the input being run, for the lines of a run that ends early.
const char* currentInput = nullptr;

void ReportInput() {
    if (currentInput != nullptr) {
        std::fprintf(stderr, "input: %s\n", currentInput);
    }
}

extern "C" void OnAbort(int signal) {
    ReportInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        return {path};
    }
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(path, error)) {
        return inputs;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
#ifdef ZYR_FUZZ_SANITIZED
    __sanitizer_set_death_callback(&ReportInput);
#endif
    std::signal(SIGABRT, &OnAbort);
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& input : InputsOf(argv[i])) {
            // Narrow on every system: a Windows path holds wide characters.
            const std::string path = input.string();
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> octets{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (!file.good() && !file.eof()) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            currentInput = path.c_str();
            // A block of exactly the input's size, as libFuzzer gives, so that
            // a read past the end is caught.
            const std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[octets.size()]);
            std::copy(octets.begin(), octets.end(), block.get());
            LLVMFuzzerTestOneInput(block.get(), octets.size());
            currentInput = nullptr;
            ++count;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    return count == 0 ? 1 : 0;
}
