#include "hub/runtime/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/NumericText.h"
#include "common/OptionScan.h"

namespace ZyrSc {

namespace {

constexpr std::string_view kValuedOptionNames[] = {
    "--deviceID",       "--sc-port",          "--sc-cert-dir",
    "--sc-hub-uri",     "--sc-failover-uri",  "--http-port",
    "--http-bind",      "--http-tls-cert",    "--http-tls-key",
    "--sc-max-hub-connections", "--sc-rate-limit", "--sc-rate-limit-total",
    "--device-name",    "--sc-network-number", "--log-file",
    "--log-max-size-mb", "--log-max-files",   "--config",
    "--cert-hub-uri",   "--import-cari",      "--sc-keylog-file",
    "--inspect",        "--ip-address",
};
constexpr std::string_view kOnOffOptionNames[] = {
    "--http-tls", "--sc-accept-hub-without-hello", "--sc-accept-device-without-hello"};
constexpr std::string_view kRemovedOptionNames[] = {"--port", "--bacnet-ip", "--ip-network-number"};
constexpr std::string_view kFlagNames[] = {
    "--generate-csr", "--migrate-certs", "--xml",     "--xmlLog",  "--service",
    "--install-service", "--uninstall-service", "--help", "-h", "/?",
    "--version",      "--no-update-check",
};
constexpr std::string_view kSecretOptionNames[] = {"--dcc-password", "--sc-key-password",
                                                   "--http-upload-token"};

bool InTable(std::span<const std::string_view> table, std::string_view argument) {
    return std::find(table.begin(), table.end(), argument) != table.end();
}

bool StartsWithDashes(const char* text) { return text[0] == '-' && text[1] == '-'; }

// The secret option an argument names, alone or as "--name=value".
std::string_view SecretOptionOf(std::string_view argument) {
    for (std::string_view secret : kSecretOptionNames) {
        if (argument.substr(0, secret.size()) == secret &&
            (argument.size() == secret.size() || argument[secret.size()] == '=')) {
            return secret;
        }
    }
    return {};
}

// The scan of the signed readers: the first value within the range wins.
std::uint16_t ReadSignedRangedOption(int argc, const char* const argv[], const char* name,
                                     long minimum, std::uint16_t defaultValue) {
    std::uint16_t result = defaultValue;
    ZyrCommon::ForEachOptionValue(argc, argv, name, [&](const char* text) {
        const std::optional<long> value = ZyrCommon::ParseSignedDecimal(text);
        if (value && *value >= minimum && *value <= 65535) {
            result = static_cast<std::uint16_t>(*value);
            return true;
        }
        std::printf("Warning: ignoring invalid %s \"%s\" (want %ld..65535); using %u.\n", name, text,
                    minimum, defaultValue);
        return false;
    });
    return result;
}

}  // namespace

const std::span<const std::string_view> kValuedOptions{kValuedOptionNames};
const std::span<const std::string_view> kOnOffOptions{kOnOffOptionNames};
const std::span<const std::string_view> kRemovedOptions{kRemovedOptionNames};
const std::span<const std::string_view> kFlags{kFlagNames};
const std::span<const std::string_view> kFileOnlySecretOptions{kSecretOptionNames};

bool ValidateCommandLine(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasNext = i + 1 < argc;

        // Secrets never on the command line: they would show in process
        // listings. The value, if any, is not repeated.
        if (const std::string_view secret = SecretOptionOf(argument); !secret.empty()) {
            const std::string_view key = secret.substr(2);
            std::fprintf(stderr,
                         "Error: %.*s is not accepted on the command line (it would show in "
                         "process listings). Set %.*s in a --config file instead.\n",
                         static_cast<int>(secret.size()), secret.data(),
                         static_cast<int>(key.size()), key.data());
            return false;
        }
        if (InTable(kRemovedOptions, argument)) {
            const bool takesValue = hasNext && !StartsWithDashes(argv[i + 1]);
            std::fprintf(stderr,
                         "Warning: ignoring %s%s%s - BACnet/IP was removed in version 1.1.0; the hub "
                         "is reachable only over BACnet/SC. Remove it from the command line.\n",
                         argv[i], takesValue ? " " : "", takesValue ? argv[i + 1] : "");
            i += takesValue ? 1 : 0;
            continue;
        }
        if (InTable(kValuedOptions, argument)) {
            if (!hasNext || StartsWithDashes(argv[i + 1])) {
                std::fprintf(stderr, "Error: %s needs a value.\n", argv[i]);
                return false;
            }
            ++i;
            continue;
        }
        if (InTable(kOnOffOptions, argument)) {
            bool ignored = false;
            if (hasNext && ParseOnOff(argv[i + 1], ignored)) {
                ++i;
            }
            continue;
        }
        if (InTable(kFlags, argument)) {
            continue;
        }
        std::fprintf(stderr, "Error: unknown %s \"%s\" - see --help.\n",
                     argument.substr(0, 1) == "-" ? "option" : "argument", argv[i]);
        return false;
    }
    return true;
}

bool HasFlag(int argc, const char* const argv[], const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return true;
        }
    }
    return false;
}

std::string ReadStringOption(int argc, const char* const argv[], const char* name) {
    std::string value;
    ZyrCommon::ForEachOptionValue(argc, argv, name, [&](const char* text) {
        value = text;
        return true;
    });
    return value;
}

bool ParseOnOff(std::string_view text, bool& value) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "on" || lower == "true" || lower == "yes" || lower == "1") {
        value = true;
        return true;
    }
    if (lower == "off" || lower == "false" || lower == "no" || lower == "0") {
        value = false;
        return true;
    }
    return false;
}

bool ReadOnOffOption(int argc, const char* const argv[], const char* name, bool defaultValue) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) {
            continue;
        }
        bool value = true;
        if (i + 1 < argc && ParseOnOff(argv[i + 1], value)) {
            return value;
        }
        return true;
    }
    return defaultValue;
}

int ReadRangedOption(int argc, const char* const argv[], const char* name, unsigned minimum,
                     unsigned maximum, int defaultValue) {
    int result = defaultValue;
    ZyrCommon::ForEachOptionValue(argc, argv, name, [&](const char* text) {
        const std::optional<unsigned long> value = ZyrCommon::ParseUnsignedDecimal(text);
        if (value && *value >= minimum && *value <= maximum) {
            result = static_cast<int>(*value);
            return true;
        }
        std::printf("Warning: ignoring invalid %s \"%s\" (want %u..%u).\n", name, text, minimum,
                    maximum);
        return false;
    });
    return result;
}

std::uint16_t ReadU16Option(int argc, const char* const argv[], const char* name,
                            std::uint16_t defaultValue) {
    return ReadSignedRangedOption(argc, argv, name, 0, defaultValue);
}

std::uint16_t ReadPortOption(int argc, const char* const argv[], const char* name,
                             std::uint16_t defaultValue) {
    return ReadSignedRangedOption(argc, argv, name, 1, defaultValue);
}

}  // namespace ZyrSc
