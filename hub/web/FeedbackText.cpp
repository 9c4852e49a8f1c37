/*
 * Turns typed message text and a contact address into the plain-text body of a feedback message.
 * The functions keep no state and work octet by octet, so the octets of UTF-8 letters, which are
 * above 127, pass through unchanged.
 */
#include "hub/web/FeedbackText.h"

namespace ZyrSc {
namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string CleanMessageText(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a plain char can be negative above 127 and would then fail the range
        // test below.
        const auto octet = static_cast<unsigned char>(text[i]);
        if (octet == '\r') {
            // The LF itself is added on the next turn: "a\r\nb" becomes "a\nb", and "a\r\r\nb"
            // becomes "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            cleaned += '\n';
        } else if (octet == '\t' || octet == '\n' || (octet >= 32 && octet != 127)) {
            cleaned += text[i];
        }
    }
    return cleaned;
}

std::string TrimSpace(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool IsPlausibleEmail(std::string_view address) {
    constexpr std::size_t kMaxLength = 254;
    if (address.size() > kMaxLength) {
        return false;
    }
    for (const char c : address) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet <= 32 || octet == 127 || std::string_view("\"(),;<>\\").find(c) != std::string_view::npos) {
            return false;
        }
    }
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::size_t dot = address.find('.', at);
    return dot != std::string_view::npos && dot != at + 1 && dot != address.size() - 1;
}

std::string ComposeFeedbackBody(std::string_view message, std::string_view email, bool withReport,
                                std::string_view report) {
    std::string body = "Brenvik BACnet SC Hub feedback\n";
    body += "Contact email: ";
    body += email.empty() ? std::string_view("(not given)") : email;
    body += "\n\nMessage:\n";
    body += message;
    body += "\n\n";
    if (withReport) {
        body += "Diagnostics (the sender ticked \"Include diagnostics\"):\n";
        body += report;
    } else {
        body += "Diagnostics: not included.";
    }
    // With an empty report the body would end in the line break after its heading; the trim
    // removes it.
    return TrimSpace(body);
}

}  // namespace ZyrSc
