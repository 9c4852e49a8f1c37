#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "hub/host/HubDeviceUuid.h"
#include "hub/log/LogSink.h"
#include "platform/DurableFiles.h"

namespace ZyrSc {

// The secret the hub's operator holds for the web calls that change
// something or probe files: random text made at the first start and kept,
// owner-only, in a file of the certificate folder, read back on later
// starts. Where the folder cannot be written the key lives for this run
// alone. The key never goes into a log line or an answer; only the address
// shown on the interactive console, and the owner-only page that opens it
// in the browser from there, carry it (in its fragment, which no request
// carries).
class SetupKey {
public:
    static constexpr const char* kFileName = "setup-key.txt";
    // Random octets in a new key, written as two lower-case hexadecimal digits each.
    static constexpr std::size_t kRandomOctets = 24;
    // What a key read back may be: this many characters of A-Z, a-z, 0-9, "-" and "_".
    static constexpr std::size_t kMinLength = 32;
    static constexpr std::size_t kMaxLength = 128;

    // No key: nothing matches.
    SetupKey() = default;
    // `path` is empty for a key kept in memory alone.
    SetupKey(std::string key, std::string path) : key_(std::move(key)), path_(std::move(path)) {}

    // The key of the folder's file. Without one, with a file that holds no
    // key, or with one that others than its owner may read or write, a new
    // key replaces it. Where none can be written, the new key is kept in
    // memory for this run when `consoleShowsKey` (the interactive console
    // shows the address that carries it), else there is none, since no one
    // could learn it; either with a WARNING. Where none can be made, there
    // is none, with a WARNING.
    static SetupKey Load(const std::string& certDir, ZyrPlatform::DurableFiles& files, const RandomOctets& random,
                         LogSink& log, bool consoleShowsKey);

    // Whether the presented text is the key, in constant time; false
    // without a key and for an empty text.
    bool Matches(std::string_view presented) const;
    bool Exists() const { return !key_.empty(); }
    // The key's file; empty for a key kept in memory alone (or none).
    const std::string& Path() const { return path_; }
    // One or two sentences for the operator on where the key is; no secret.
    std::string Whereabouts() const;
    // `url` with "#key=" and the key: for the interactive console and the
    // page that opens the browser from it alone. `url` itself without a key.
    std::string AddressWithKey(const std::string& url) const;

    // True for a text a key may be (kMinLength to kMaxLength characters of the alphabet).
    static bool IsKeyText(std::string_view text);

private:
    std::string key_;
    std::string path_;
};

}  // namespace ZyrSc
