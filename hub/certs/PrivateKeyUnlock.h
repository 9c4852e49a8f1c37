#pragma once

#include <string>

#include "hub/log/LogSink.h"
#include "platform/Console.h"

namespace ZyrSc {

// Finds out once, at start-up, whether the hub's private key is encrypted
// and, when it is, obtains the password that unlocks it: the configured one,
// else (when `mayAsk`) up to three entries typed on the console without
// echo, the prompts written to `out` as plain text. A password that unlocks
// the key is held for the life of the process (KeyPassword()); it is never
// logged. True when the key can be used as it is (no or an empty file, not
// encrypted, or unlocked); false when an encrypted key stays locked. The
// reason of a false, or an informational line of a true, goes to `message`
// when one is given.
bool UnlockPrivateKey(const std::string& path, const std::string& configuredPassword, bool mayAsk,
                      std::string* message, ZyrPlatform::Console& console, LogSink& out);

// True when the PEM text holds an encrypted private key (PKCS#8 or traditional).
bool IsEncryptedKeyText(const std::string& text);

// True when `password` unlocks the PEM private key `text`.
bool PasswordUnlocksKey(const std::string& text, const std::string& password);

}  // namespace ZyrSc
