#pragma once

#include <openssl/ssl.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "hub/log/KeyLog.h"
#include "hub/log/LogSink.h"

namespace ZyrSc {

// The TLS key log in a file: the session secrets of every BACnet/SC
// connection, in the NSS key log format. The file holds secrets: it is
// created readable by its owner only, a symbolic link at its path is refused,
// and a warning goes to the log when it is opened. Safe from any thread.
class KeyLogFile final : public KeyLog {
public:
    explicit KeyLogFile(LogSink& log) : log_(log) {}
    ~KeyLogFile() override;
    KeyLogFile(const KeyLogFile&) = delete;
    KeyLogFile& operator=(const KeyLogFile&) = delete;

    // Opens the file for appending. A second call keeps the first file and
    // answers true. False with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    bool Enabled() const override;
    std::string Path() const override;

    // Registers the key-log callback of the TLS context when the key log is
    // open; nothing for a null context.
    void Attach(SSL_CTX* context) override;

    // Writes one line and its line end, flushed at once.
    void WriteLine(const char* line);

private:
    LogSink& log_;
    mutable std::mutex lock_;
    std::FILE* file_ = nullptr;
    std::string path_;
};

// The key log of the process, warning through the process's console log.
KeyLogFile& ProcessKeyLog();

bool OpenKeyLog(const std::string& path, std::string& error);
bool KeyLogEnabled();

// The key-log callback of the TLS library: the line goes to the key log the
// session's context was attached to.
void OnKeyLogLine(const SSL* session, const char* line);

}  // namespace ZyrSc
