/*
 * Keeps log lines and plain text in one list in the order written, and builds the text a test asks
 * for by walking that list. Writers and readers hold the same lock for their whole run, so a
 * reader sees whole entries and no half-finished change.
 */
#include "tests/support/FakeLogSink.h"

namespace ZyrTest {

std::string FakeLogSink::Text() const {
    const std::lock_guard<std::mutex> lock(lock_);
    std::string text;
    for (const Entry& entry : entries) {
        if (entry.line) {
            text.append("[").append(ZyrSc::LogLevelLabel(entry.level)).append("] ");
            // The hub is the default source and goes unnamed; a line from another source gets its
            // name in front of the message.
            if (entry.source != ZyrSc::LogSource::Hub) {
                text.append(ZyrSc::LogSourceName(entry.source)).append(": ");
            }
            text.append(entry.text).append("\n");
        } else {
            text += entry.text;
        }
    }
    return text;
}

std::string FakeLogSink::Lines(std::int32_t level) const {
    const std::lock_guard<std::mutex> lock(lock_);
    std::string text;
    for (const Entry& entry : entries) {
        if (entry.line && entry.level == level) {
            text.append(entry.text).append("\n");
        }
    }
    return text;
}

std::string FakeLogSink::Plain(ZyrSc::LogStream stream) const {
    const std::lock_guard<std::mutex> lock(lock_);
    std::string text;
    for (const Entry& entry : entries) {
        if (!entry.line && entry.stream == stream) {
            text += entry.text;
        }
    }
    return text;
}

void FakeLogSink::WriteLine(std::int32_t level, ZyrSc::LogSource source, std::string_view message) {
    const std::lock_guard<std::mutex> lock(lock_);
    // The stream is only a filler here, as Plain skips log lines. The message is copied because a
    // view does not keep its text alive.
    entries.push_back({true, level, source, ZyrSc::LogStream::Output, std::string(message)});
}

void FakeLogSink::WritePlain(ZyrSc::LogStream stream, std::string_view text) {
    const std::lock_guard<std::mutex> lock(lock_);
    // Level and source are fillers, as Lines skips plain text and Text prints it without a label.
    entries.push_back({false, 0, ZyrSc::LogSource::Hub, stream, std::string(text)});
}

}  // namespace ZyrTest
