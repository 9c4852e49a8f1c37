#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "hub/log/LogSink.h"

namespace ZyrTest {

// A log that keeps what it is given, for tests to read instead of the console.
// Its members may be called from several threads; `entries` is read directly
// only once no other thread writes.
class FakeLogSink final : public ZyrSc::LogSink {
public:
    struct Entry {
        bool line = false;      // a log line; else plain text
        std::int32_t level = 0;  // of a log line
        ZyrSc::LogSource source = ZyrSc::LogSource::Hub;     // of a log line
        ZyrSc::LogStream stream = ZyrSc::LogStream::Output;  // of plain text
        std::string text;       // the message of a line, or the plain text as written
    };

    std::vector<Entry> entries;

    // Everything, in order: each log line as "[LABEL] message\n" (a line of
    // another source's as "[LABEL] source: message\n"), plain text as written.
    std::string Text() const;
    // The messages of the log lines of one level, each followed by a line end.
    std::string Lines(std::int32_t level) const;
    // The plain text written to one stream.
    std::string Plain(ZyrSc::LogStream stream) const;
    void Clear() {
        const std::lock_guard<std::mutex> lock(lock_);
        entries.clear();
    }

protected:
    void WriteLine(std::int32_t level, ZyrSc::LogSource source, std::string_view message) override;
    void WritePlain(ZyrSc::LogStream stream, std::string_view text) override;

private:
    mutable std::mutex lock_;
};

}  // namespace ZyrTest
