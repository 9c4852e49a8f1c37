/*
 * Reads a whole text file into memory and turns its "key = value" lines into the optional fields
 * of ConfigFileValues. ParseConfigFile splits each line, ApplyLine finds the key in the option
 * table and picks the matching field, and StoreValue checks the value and keeps it. The first
 * refused line ends the parse, with its reason in `error`. Warnings that concern the file as a
 * whole come last, and only after a parse that succeeded. Text quoted from the file in an error
 * passes through filters that hide secrets and escape the rest.
 */
#include "hub/runtime/ConfigFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>
#include <type_traits>

#include "hub/log/LogMessage.h"
#include "hub/log/LogText.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubOption.h"
#include "hub/runtime/HubService.h"
#include "platform/FileOwnership.h"
#include "platform/FileSecurity.h"

namespace ZyrSc {

namespace {

// Text from a line that is about to be repeated in a warning. A line that
// starts with the name of a secret keeps only that name, so a password
// written without "=" never reaches the log.
std::string ShownText(const std::string& text) {
    for (const HubOptionInfo& option : kHubOptions) {
        const std::string_view key = option.fileKey;
        // Matches by prefix, so whatever follows the key is hidden, including a longer word that
        // merely begins with it. For a secret key k, "k abc" is shown as "k <hidden>".
        if (option.kind == OptionKind::Secret && text.compare(0, key.size(), key) == 0) {
            return std::string(key) + " <hidden>";
        }
    }
    return text;
}

// Where a line of the file is, for its messages: "config file <path>:<line>: ".
std::string Where(const std::string& path, int lineNumber) {
    return "config file " + path + ":" + std::to_string(lineNumber) + ": ";
}

// Checks one value of `option` and keeps it in `field`; false when it is
// refused (`error` then says why). A secret is never repeated.
template <typename T>
bool StoreValue(const HubOptionInfo& option, const std::string& where, const std::string& key, const std::string& value,
                std::optional<T>& field, std::string& error) {
    const OptionValue read = ReadOptionValue(option, value);
    // An empty `wanted` means the value was accepted; otherwise it describes what the option
    // takes. The order of the branches matters: the password and token checks have their own
    // texts, and the general secret branch must come before the last one, which quotes the value.
    if (!read.wanted.empty()) {
        if (option.check == OptionCheck::Password) {
            error = where + key + " is " + std::to_string(value.size()) + " characters; BACnet allows at most " +
                    std::to_string(option.maximum) + " (DeviceCommunicationControl / ReinitializeDevice password).";
        } else if (option.check == OptionCheck::Token) {
            // Its value, or how long it is, stays out of the log.
            error = where + key + " is too short: it needs " + std::to_string(option.minimum) +
                    " characters or more (make one with: openssl rand -hex 16).";
        } else if (option.kind == OptionKind::Secret) {
            error = where + key + " is not valid (want " + read.wanted + ").";
        } else {
            error = where + key + " = \"" + EscapeForLog(value, kShownValueLimit) + "\" is not valid (want " +
                    read.wanted + ").";
        }
        return false;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        // An empty text under this check is accepted but leaves the field untouched, so it does
        // not count as a setting. Under other checks an empty string is stored and the field then
        // holds a value, which WarnAfterParse relies on.
        if (option.check != OptionCheck::TextUnlessEmpty || !value.empty()) {
            field = value;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        field = read.on;
    } else {
        // The cast checks nothing itself, so the limits in the option table must fit the field's
        // type.
        field = static_cast<T>(read.number);
    }
    return true;
}

// Applies one key = value line; false when it is refused.
bool ApplyLine(const std::string& path, int lineNumber, const std::string& key, const std::string& value,
               std::map<std::string, int>& lines, ConfigFileValues& values) {
    const std::string where = Where(path, lineNumber);
    const HubOptionInfo* option = FindFileKey(key);
    if (option == nullptr) {
        values.error = where + "unknown key \"" + EscapeForLog(ShownText(key), kShownValueLimit) +
                       "\" (the keys are the options of --help without \"--\"; --deviceID is device-id).";
        return false;
    }
    // Handled before the line is recorded, so a removed key given twice brings this warning twice
    // and no warning about duplicates.
    if (option->kind == OptionKind::Removed) {
        LogMessage(kLogWarning,
                   "config file %s:%d: ignoring \"%s\" - BACnet/IP was removed in version "
                   "1.1.0; the hub is reachable only over BACnet/SC. Delete this line.",
                   path.c_str(), lineNumber, key.c_str());
        return true;
    }
    const auto [earlier, first] = lines.try_emplace(key, lineNumber);
    if (!first) {
        LogMessage(kLogWarning, "config file %s:%d: %s is set on line %d too; line %d wins.", path.c_str(), lineNumber,
                   key.c_str(), earlier->second, lineNumber);
        earlier->second = lineNumber;
    }
    // The include below expands to one case for each option kept from the file. The type of the
    // chosen field selects the StoreValue instance, so a new entry in the table needs no code
    // here.
    switch (option->id) {
#define ZYR_HUB_FILE_OPTION(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Value, Group, \
                            Layout, Help)                                                                       \
    case HubOption::Id:                                                                                         \
        return StoreValue(*option, where, key, value, values.Field, values.error);
#include "hub/runtime/HubOptions.def"
        default:
            return true;
    }
}

// Tells a secret that is really set from one that is absent or given as empty; an empty one
// exposes nothing.
bool IsSetAndNotEmpty(const std::optional<std::string>& value) {
    return value && !value->empty();
}

void WarnAfterParse(const std::string& path, const ConfigFileValues& values) {
    const char* file = path.c_str();
    if (values.dccPassword && values.dccPassword->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": dcc-password is empty, so DeviceCommunicationControl and "
                   "ReinitializeDevice stay refused (no password is set).",
                   file);
    }
    if (values.httpUploadToken && values.httpUploadToken->empty()) {
        LogMessage(kLogWarning,
                   "config file \"%s\": http-upload-token is empty, so POST /certs/<slot> stays "
                   "disabled.",
                   file);
    }
    const bool holdsSecret = IsSetAndNotEmpty(values.dccPassword) || IsSetAndNotEmpty(values.scKeyPassword) ||
                             IsSetAndNotEmpty(values.httpUploadToken) || IsSetAndNotEmpty(values.feedbackSigningKey);
    // The permissions are looked at only when the file holds a secret. The check also answers true
    // when they cannot be read, hence "appears" in the message.
    if (holdsSecret && CheckConfigFilePermissions(path)) {
        LogMessage(kLogWarning,
                   "config file \"%s\" sets a password or token and appears readable by more than %s. See "
                   "docs/manual.md \"Configuration file\".",
                   file, ZyrPlatform::ExposedFileAdvice(path, kServiceAccount).c_str());
    }
}

// The whole file; false with the error that says why it could not be read.
bool ReadConfigText(const std::string& path, std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // errno is saved at once, because building the message may call functions that change it.
        const int reason = errno;
        error = "could not open --config file \"" + path +
                "\": " + ZyrPlatform::ProcessFileOwnership().WhyNotOpened(path, reason, false) + ".";
        return false;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // It and errno must be read before fclose, which ends the use of the stream and may change
    // errno.
    const bool read = std::ferror(file) == 0;
    const int reason = errno;
    std::fclose(file);
    if (!read) {
        error = "could not read --config file \"" + path +
                "\": " + ZyrPlatform::ProcessFileOwnership().WhyNotOpened(path, reason, false) + ".";
    }
    return read;
}

}  // namespace

std::string FindConfigOption(int argc, const char* const argv[]) {
    return ReadStringOption(argc, argv, CommandLineName(HubOption::Config));
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        // Text of white space only leaves begin equal to end and gives an empty string. The casts
        // keep isspace within the values it is defined for.
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

bool CheckConfigFilePermissions(const std::string& path) {
    return ZyrPlatform::IsFileExposedBeyondGroup(path, kServiceAccount);
}

// Fields stored from lines before a refused one stay set in `values`, so a caller must look at the
// result before using them.
bool ParseConfigFile(const std::string& path, ConfigFileValues& values) {
    std::string text;
    if (!ReadConfigText(path, text, values.error)) {
        return false;
    }
    std::istringstream in(text);
    std::map<std::string, int> lines;
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        // Trimming also drops the carriage return of a file with Windows line ends, which the
        // binary read keeps. A "#" starts a comment only as the first character left; further on
        // it belongs to the value.
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        // Without "=" the position is npos and substr takes the whole line, so this is harmless
        // ahead of the test that follows.
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        if (equals == std::string::npos) {
            values.error = Where(path, lineNumber) + "\"" + EscapeForLog(ShownText(line), kShownValueLimit) +
                           "\" is no \"key = value\" line.";
            return false;
        }
        if (key.empty()) {
            // The value is not repeated: it may be a secret whose key was lost.
            values.error = Where(path, lineNumber) + "the line has no key before \"=\".";
            return false;
        }
        // Only the first "=" separates: "k = a=b" gives the value "a=b". With nothing after it the
        // value is empty, and the option's own check decides on that.
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        if (!ApplyLine(path, lineNumber, key, value, lines, values)) {
            return false;
        }
    }
    WarnAfterParse(path, values);
    return true;
}

}  // namespace ZyrSc
