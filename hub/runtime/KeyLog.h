#pragma once

#include <openssl/ssl.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace ZyrSc {

// The TLS key log: the session secrets of every BACnet/SC connection, in the
// NSS key log format, for decrypting a packet capture while debugging. The
// file holds secrets: it is created readable by its owner only, a symbolic
// link at its path is refused, and a warning is logged when it is opened.
class KeyLog {
public:
    KeyLog() = default;
    ~KeyLog();
    KeyLog(const KeyLog&) = delete;
    KeyLog& operator=(const KeyLog&) = delete;

    // Opens the file for appending. A second call keeps the first file and
    // answers true. False with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    bool Enabled() const;
    std::string Path() const;

    // Registers the key-log callback of the TLS context when the key log is
    // open; nothing for a null context.
    void Attach(SSL_CTX* context);

    // Writes one line and its line end, flushed at once.
    void WriteLine(const char* line);

private:
    mutable std::mutex lock_;
    std::FILE* file_ = nullptr;
    std::string path_;
};

// The process-wide key log.
KeyLog& ProcessKeyLog();

bool OpenKeyLog(const std::string& path, std::string& error);
bool KeyLogEnabled();
std::string KeyLogPath();
void AttachKeyLog(SSL_CTX* context);

// The key-log callback of the TLS library: the line goes to the key log the
// session's context was attached to.
void OnKeyLogLine(const SSL* session, const char* line);

}  // namespace ZyrSc
