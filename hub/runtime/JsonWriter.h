#pragma once

#include <string>
#include <string_view>

namespace ZyrSc {

// Hand-written JSON. An items text holds comma-separated JSON values without
// brackets, a members text comma-separated "key":value pairs without braces.
// The Append functions write into the caller's text, so a document grows in
// linear time.

// The JSON string literal of the text, quotes included. Broken UTF-8 bytes
// become \ufffd; a bidirectional or format control (FormatControls.def)
// becomes the text \uNNNN (written \\uNNNN), so that a page or a reader
// shows it rather than letting it reorder a name.
std::string JsonString(std::string_view text);
// Appends the JSON string literal of the text to `out`.
void AppendJsonString(std::string& out, std::string_view text);

// "[" items "]" and "{" members "}".
std::string JsonArray(std::string_view items);
std::string JsonObject(std::string_view members);

// Appends one JSON value to items, with a comma when items is not empty.
void JsonAppendItem(std::string& items, std::string_view valueJson);

// Appends "key":value to members, with a comma when members is not empty.
// The value is JSON already (a number, JsonString of a text, true, ...).
void JsonAppendMember(std::string& members, std::string_view key, std::string_view valueJson);

}  // namespace ZyrSc
