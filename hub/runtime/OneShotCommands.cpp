#include "hub/runtime/OneShotCommands.h"

#include <cstdio>

#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"

namespace ZyrSc {
namespace {

int Unavailable(const char* command) {
    std::fprintf(stderr, "Error: %s is not available in this build of the hub.\n", command);
    return 1;
}

}  // namespace

std::optional<int> RunOneShotCommand(int argc, const char* const argv[]) {
    const char* inspect = CommandLineName(HubOption::Inspect);
    if (!ReadStringOption(argc, argv, inspect).empty()) {
        return Unavailable(inspect);
    }
    const char* given = nullptr;
    int count = 0;
    for (HubOption option : {HubOption::GenerateCsr, HubOption::ImportCari, HubOption::MigrateCerts}) {
        const char* name = CommandLineName(option);
        const bool present = option == HubOption::ImportCari ? !ReadStringOption(argc, argv, name).empty()
                                                             : HasFlag(argc, argv, name);
        if (present) {
            given = name;
            ++count;
        }
    }
    if (count > 1) {
        std::fprintf(stderr, "Error: use only one of --generate-csr, --import-cari and --migrate-certs.\n");
        return 1;
    }
    if (given != nullptr) {
        return Unavailable(given);
    }
    return std::nullopt;
}

}  // namespace ZyrSc
