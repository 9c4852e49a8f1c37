/*
 * Reads the operator's key back from the certificate folder or makes a new one, then answers for
 * it. Load settles which of three states the object is in: key and path, key without a path
 * (memory alone), or neither. Matches, Whereabouts and AddressWithKey go by those two strings and
 * touch no file. A failed read, random source or write becomes a warning in the log, not an error
 * for the caller.
 */
#include "hub/web/SetupKey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "hub/certs/CertLayout.h"
#include "hub/certs/SecretEquals.h"
#include "platform/FileSecurity.h"

namespace ZyrSc {
namespace {

// None of these characters needs escaping in a URL fragment, which is why AddressWithKey can
// append the key as it stands.
bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The file's first line without the white space around it.
std::string FirstLine(const std::string& contents) {
    // Without a line break find_first_of gives npos and substr takes the whole text. The contents
    // " abc \r\nxyz" end as "abc"; an empty or blank first line ends as an empty string, which
    // IsKeyText then refuses.
    const std::string_view line = std::string_view(contents).substr(0, contents.find_first_of("\r\n"));
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(start, line.find_last_not_of(" \t") + 1 - start));
}

// The key's file as an absolute path, so that the operator finds it whatever the working folder.
std::string KeyPath(const std::string& certDir) {
    const std::string joined = CertLayout::JoinPath(std::filesystem::path(certDir), SetupKey::kFileName);
    // The overload with an error code does not throw; when it fails, the joined path is used as it
    // is.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(joined, error);
    return error ? joined : CertLayout::ForwardSlashes(absolute.lexically_normal().string());
}

}  // namespace

bool SetupKey::IsKeyText(std::string_view text) {
    // A key made by Load has 48 characters, inside the range of 32 to 128. Changing kRandomOctets
    // must keep it there, or the next start would refuse the hub's own key.
    return text.size() >= kMinLength && text.size() <= kMaxLength &&
           std::all_of(text.begin(), text.end(), IsKeyCharacter);
}

SetupKey SetupKey::Load(const std::string& certDir, ZyrPlatform::DurableFiles& files, const RandomOctets& random,
                        LogSink& log, bool consoleShowsKey) {
    const std::string path = KeyPath(certDir);
    std::string contents;
    std::string error;
    const ZyrPlatform::ReadOutcome read = files.ReadWhole(path, contents, error);
    if (read == ZyrPlatform::ReadOutcome::Read) {
        std::string kept = FirstLine(contents);
        if (!IsKeyText(kept)) {
            log.Line(kLogWarning, "\"%s\" holds no set-up key; a new one replaces it", path.c_str());
        } else if (ZyrPlatform::IsFileExposedToOthers(path)) {
            // Other users may already know a key they could read, so even a well-formed one is
            // given up here.
            log.Line(kLogWarning, "\"%s\" may be read or written by other users; a new set-up key replaces it",
                     path.c_str());
        } else {
            return SetupKey(std::move(kept), path);
        }
    } else if (read == ZyrPlatform::ReadOutcome::Failed) {
        log.Line(kLogWarning, "could not read the set-up key in \"%s\" (%s); a new one replaces it", path.c_str(),
                 error.c_str());
    }

    std::array<std::uint8_t, kRandomOctets> octets{};
    // A random source that is unset or reports failure ends without a key, so the zero-filled
    // array never becomes one.
    if (!random || !random(octets.data(), octets.size())) {
        log.Line(kLogWarning,
                 "could not make a set-up key: this run, the web calls that change something need the password of "
                 "the hub's private key");
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    key.reserve(2 * octets.size());
    for (const std::uint8_t octet : octets) {
        // High half first: the octet 0xA7 is written as "a7".
        key += kDigits[octet >> 4];
        key += kDigits[octet & 0x0F];
    }
    octets.fill(0);
    error.clear();
    // FirstLine takes the line feed off again at the next start. OwnerOnly matters then too, since
    // Load replaces a key whose file is exposed to others.
    if (files.WriteFlushed(path, key + "\n", ZyrPlatform::FileAccess::OwnerOnly, error)) {
        log.Line(kLogInfo, "made the set-up key of the web pages, kept in \"%s\" for its owner alone", path.c_str());
        return SetupKey(std::move(key), path);
    }
    if (!consoleShowsKey) {
        log.Line(kLogWarning,
                 "could not keep the set-up key in \"%s\" (%s), and no console shows the address that would carry "
                 "it: this run the hub has no set-up key, and the web calls that change something need the password "
                 "of the hub's private key",
                 path.c_str(), error.c_str());
        return {};
    }
    log.Line(kLogWarning,
             "could not keep the set-up key in \"%s\" (%s): it holds for this run only, and only the address shown "
             "on the console at start-up carries it",
             path.c_str(), error.c_str());
    // The empty path marks a key held in memory alone; Whereabouts chooses its wording by it.
    return SetupKey(std::move(key), "");
}

bool SetupKey::Matches(std::string_view presented) const {
    // The empty tests come first because an empty text would otherwise equal the empty key_ of an
    // object without a key.
    return !key_.empty() && !presented.empty() && SecretEquals(presented, key_);
}

std::string SetupKey::Whereabouts() const {
    // This has to come before the path test, since an object without a key has an empty path as
    // well.
    if (!Exists()) {
        return "The hub has no set-up key this run (its log says why).";
    }
    if (path_.empty()) {
        return "The set-up key could not be kept in a file this run: only the address the hub showed on its console "
               "at start-up carries it.";
    }
    return "The set-up key is in \"" + path_ + "\" on the hub's computer.";
}

std::string SetupKey::AddressWithKey(const std::string& url) const {
    return Exists() ? url + "#key=" + key_ : url;
}

}  // namespace ZyrSc
