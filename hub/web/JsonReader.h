#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace ZyrSc {

// A strict reader of one JSON object from outside (the update service's
// version document, a feedback form): the whole text must be one object,
// after an optional UTF-8 byte-order mark and with white space around it;
// nesting goes at most kMaxDepth levels below the top-level members, and
// inputs longer than kMaxInput octets are refused at once. Built on
// nlohmann::json's SAX parser, so the grammar (numbers, escapes, surrogate
// pairs, UTF-8 in strings) is RFC 8259's.
class JsonReader {
public:
    static constexpr std::size_t kMaxInput = 262144;
    static constexpr int kMaxDepth = 64;

    // The top-level members with scalar values as texts (a string's decoded
    // content, a number as written, "true", "false", "null"); members with
    // objects or arrays are checked and left out, and a later member of the
    // same name wins. False on any fault, with `members` untouched.
    static bool ParseObject(std::string_view input, std::map<std::string, std::string>& members);
};

}  // namespace ZyrSc
