/*
 * Decides whether the hub's private key file can be used and, for an encrypted key, finds the
 * password that opens it. UnlockPrivateKey reads the file, tests it with IsEncryptedKeyText and
 * tries candidates through PasswordUnlocksKey, the configured password before typed ones. The
 * first that works goes to HoldKeyPassword; the parsed key is dropped, since a trial only answers
 * yes or no. The key text and the typed passwords sit in Wiped objects, which clear them when they
 * leave scope.
 */
#include "hub/certs/PrivateKeyUnlock.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include "hub/certs/FileBytes.h"
#include "hub/certs/KeyPassword.h"
#include "hub/certs/KeyPasswordText.h"
#include "hub/certs/OpenSslHandles.h"

namespace ZyrSc {
namespace {

constexpr int kAttempts = 3;

// Wipes a text that held a secret when it goes.
struct Wiped {
    std::string text;
    ~Wiped() { OPENSSL_cleanse(text.data(), text.size()); }
};

void Set(std::string* message, std::string text) {
    if (message != nullptr) {
        *message = std::move(text);
    }
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

bool Unlocked(const std::string& password) {
    HoldKeyPassword(password);
    return true;
}

}  // namespace

bool IsEncryptedKeyText(const std::string& text) {
    // Searches the whole text, so a key that follows certificates in the same file is recognised
    // too.
    return text.find("BEGIN ENCRYPTED PRIVATE KEY") != std::string::npos ||
           text.find("Proc-Type: 4,ENCRYPTED") != std::string::npos;
}

// Tries a full parse, with OpenSSL fetching the password through the callback and its user
// pointer. A key that is not encrypted parses without a password, so callers test for encryption
// first.
bool PasswordUnlocksKey(const std::string& text, const std::string& password) {
    const KeyPasswordText source(password);
    // The BIO reads the text in place, so the text must outlive it.
    OpenSslPtr<BIO> bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    auto* user = const_cast<KeyPasswordText*>(&source);
    OpenSslPtr<EVP_PKEY> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, PemPasswordFromSource, user) : nullptr);
    // A wrong password leaves entries in OpenSSL's error queue that a later call could mistake for
    // its own.
    ERR_clear_error();
    return key != nullptr;
}

bool UnlockPrivateKey(const std::string& path, const std::string& configuredPassword, bool mayAsk, std::string* message,
                      ZyrPlatform::Console& console, LogSink& out) {
    const Wiped key{ReadWholeFile(path)};
    if (key.text.empty() || !IsEncryptedKeyText(key.text)) {
        return true;
    }
    if (configuredPassword.empty() && !mayAsk) {
        Set(message, "private key " + Quoted(path) +
                         " is password protected and there is no console to ask on. Put its password in the config "
                         "file as sc-key-password.");
        return false;
    }
    if (!configuredPassword.empty()) {
        if (PasswordUnlocksKey(key.text, configuredPassword)) {
            Set(message,
                "private key " + Quoted(path) + " is password protected; using sc-key-password from the config file.");
            return Unlocked(configuredPassword);
        }
        if (!mayAsk) {
            Set(message, "sc-key-password in the config file does not unlock the private key " + Quoted(path) +
                             ". BACnet/SC can't start until it is corrected.");
            return false;
        }
        // With a console to ask on, a wrong configured password is only reported, and the prompts
        // follow.
        out.Print(LogStream::Output, "sc-key-password in the config file does not unlock \"%s\".\n", path.c_str());
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        out.Print(LogStream::Output,
                  "The private key \"%s\" is password protected.\nEnter its password (it is kept in memory only; "
                  "try %d of %d): ",
                  path.c_str(), attempt, kAttempts);
        // Declared inside the loop so that each entry is wiped before the next prompt.
        Wiped typed;
        const bool read = console.ReadLineWithoutEcho(typed.text);
        out.Print(LogStream::Output, "\n");
        // A carriage return left from the line ending would count as part of the password and make
        // a right one fail.
        if (!typed.text.empty() && typed.text.back() == '\r') {
            typed.text.pop_back();
        }
        // A failed read ends the asking at once, whatever tries remain, and leads to the final
        // message.
        if (!read) {
            break;
        }
        if (PasswordUnlocksKey(key.text, typed.text)) {
            return Unlocked(typed.text);
        }
        out.Print(LogStream::Output, "That password does not unlock the key%s\n",
                  attempt < kAttempts ? ". Try again." : ".");
    }
    Set(message, "no password that unlocks the private key " + Quoted(path) +
                     " was entered. BACnet/SC can't start until the hub is restarted with the right password (or "
                     "sc-key-password is set in the config file).");
    return false;
}

}  // namespace ZyrSc
