#pragma once

#include <string>
#include <string_view>

namespace ZyrSc {

// The message text as it is sent: a CR directly before an LF dropped, any
// other CR made an LF, octets 0 to 8, 11 to 31 and 127 dropped; tab, LF and
// every other octet kept in order.
std::string CleanMessageText(std::string_view text);

// The text without spaces, tabs, CRs and LFs at either end.
std::string TrimSpace(std::string_view text);

// A contact address the feedback service can answer: at most 254 octets,
// one "@" that is not first, a "." after it that is neither directly after
// the "@" nor last, and only visible octets other than " ( ) , ; < > \.
bool IsPlausibleEmail(std::string_view address);

// The body of one feedback message: the heading, the contact address (or
// "(not given)"), the message and the diagnostic report when there is one,
// without white space at its ends. An empty report with `withReport` set
// still counts as included.
std::string ComposeFeedbackBody(std::string_view message, std::string_view email, bool withReport,
                                std::string_view report);

}  // namespace ZyrSc
