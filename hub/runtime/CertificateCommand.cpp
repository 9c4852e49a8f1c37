/*
 * Builds a shell command line in which the program, the paths and the device number are joined,
 * each path first made absolute and then quoted as one shell word.
 */
#include "hub/runtime/CertificateCommand.h"

#include <filesystem>
#include <system_error>

#include "platform/SystemIdentity.h"

namespace ZyrSc {
namespace {

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // A path that cannot be resolved is kept as given. The folding works on the text alone,
    // without following links: /a/b/../c becomes /a/c.
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

std::string CertificateCommand(const std::string& program, const std::string& configOption,
                               const HubSettings& settings) {
    std::string command = ZyrPlatform::ShellWord(program);
    if (!configOption.empty()) {
        command += " --config " + ZyrPlatform::ShellWord(AbsolutePath(configOption));
    }
    command += " --sc-cert-dir " + ZyrPlatform::ShellWord(AbsolutePath(settings.certDir));
    command += " --deviceID " + std::to_string(settings.deviceInstance);
    return command;
}

}  // namespace ZyrSc
