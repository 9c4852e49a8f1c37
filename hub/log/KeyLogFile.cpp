/*
 * Appends TLS session secrets to a file that is opened at most once per object. Attach stores the
 * object in the TLS context and registers a callback; when the library has a line, the callback
 * finds the object through the context and has it write. Open must come before Attach, since
 * attaching while the file is closed does nothing and is not made up for later. One mutex guards
 * the file pointer and the path.
 */
#include "hub/log/KeyLogFile.h"

#include "hub/log/ConsoleLog.h"
#include "platform/FileSecurity.h"

namespace ZyrSc {

namespace {

// The slot of a TLS context that names the key log it writes to.
int KeyLogSlot() {
    // The static asks for the index once, so Attach and the callback use the same slot on every
    // context.
    static const int slot = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

}  // namespace

KeyLogFile::~KeyLogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool KeyLogFile::Open(const std::string& path, std::string& error) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A later call succeeds even with a different path, and the first path stays in use.
        if (file_ != nullptr) {
            return true;
        }
        std::string reason;
        std::FILE* file = ZyrPlatform::OpenOwnerOnlyForAppend(path, reason);
        if (file == nullptr) {
            error = "could not open \"" + path + "\" for writing: " + reason;
            return false;
        }
        file_ = file;
        path_ = path;
    }
    // The lock is already released here, so the log sink is not called while it is held.
    log_.Line(kLogWarning,
              "TLS KEY LOG ON: the session secrets of every BACnet/SC connection are written to "
              "\"%s\". Anyone with this file and a packet capture can read that traffic - use it "
              "for debugging only, then delete the file.",
              path.c_str());
    return true;
}

bool KeyLogFile::Enabled() const {
    std::lock_guard<std::mutex> guard(lock_);
    return file_ != nullptr;
}

std::string KeyLogFile::Path() const {
    std::lock_guard<std::mutex> guard(lock_);
    return path_;
}

void KeyLogFile::Attach(SSL_CTX* context) {
    if (context == nullptr || !Enabled()) {
        return;
    }
    // The context holds a bare pointer, so this object must outlive the context's use of it. It is
    // stored before the callback is set, so the callback can find it.
    SSL_CTX_set_ex_data(context, KeyLogSlot(), this);
    SSL_CTX_set_keylog_callback(context, OnKeyLogLine);
}

void KeyLogFile::WriteLine(const char* line) {
    // Held over all three calls, so that lines from different connections do not mix.
    std::lock_guard<std::mutex> guard(lock_);
    if (file_ == nullptr || line == nullptr) {
        return;
    }
    std::fputs(line, file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

KeyLogFile& ProcessKeyLog() {
    static KeyLogFile keyLog(ProcessLog());
    return keyLog;
}

bool OpenKeyLog(const std::string& path, std::string& error) {
    return ProcessKeyLog().Open(path, error);
}

bool KeyLogEnabled() { return ProcessKeyLog().Enabled(); }

void OnKeyLogLine(const SSL* session, const char* line) {
    SSL_CTX* context = SSL_get_SSL_CTX(session);
    auto* keyLog =
        static_cast<KeyLogFile*>(context != nullptr ? SSL_CTX_get_ex_data(context, KeyLogSlot()) : nullptr);
    if (keyLog != nullptr) {
        keyLog->WriteLine(line);
    }
}

}  // namespace ZyrSc
