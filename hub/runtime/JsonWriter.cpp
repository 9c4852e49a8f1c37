#include "hub/runtime/JsonWriter.h"

#include <cstdio>

#include "hub/log/Utf8.h"

namespace ZyrSc {

void AppendJsonString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = StructuralUtf8Length(text, i);
            if (FormatControlLength(text, i) != 0) {
                // Its visible form, which a reader's JSON parser keeps.
                out += '\\';
                AppendFormatControlEscape(out, text, i);
                i += length;
                continue;
            }
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escape[7];
                    std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
                    out += escape;
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++i;
    }
    out += '"';
}

std::string JsonString(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

namespace {

std::string Enclose(char open, std::string_view body, char close) {
    std::string out;
    out.reserve(body.size() + 2);
    out += open;
    out += body;
    out += close;
    return out;
}

}  // namespace

std::string JsonArray(std::string_view items) {
    return Enclose('[', items, ']');
}

std::string JsonObject(std::string_view members) {
    return Enclose('{', members, '}');
}

void JsonAppendItem(std::string& items, std::string_view valueJson) {
    if (!items.empty()) {
        items += ',';
    }
    items += valueJson;
}

void JsonAppendMember(std::string& members, std::string_view key, std::string_view valueJson) {
    if (!members.empty()) {
        members += ',';
    }
    AppendJsonString(members, key);
    members += ':';
    members += valueJson;
}

}  // namespace ZyrSc
