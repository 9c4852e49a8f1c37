/*
 * Parses a JSON object as a stream of events, without building a tree, and keeps only its
 * top-level scalars. The parser calls the handler for each token; a handler that returns false
 * ends the parse, and ParseObject then fails.
 */
#include "hub/web/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>

namespace ZyrSc {
namespace {

using Json = nlohmann::json;

// Keeps the scalar members of the top-level object and refuses any other
// root and nesting past JsonReader::kMaxDepth.
class TopLevelMembers final : public nlohmann::json_sax<Json> {
public:
    std::map<std::string, std::string> members;

    bool null() override { return Scalar("null"); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
    // Keeps the source text, so 1.50 stays "1.50"; an integer too large for 64 bits arrives here
    // too.
    bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
    bool string(string_t& value) override { return Scalar(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(); }
    // Nested keys overwrite key_ as well, harmlessly: in {"a":{"b":1},"c":2} it holds "c" again
    // before 2 is stored.
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool end_object() override { return Close(); }
    // At depth 0 the array would be the root, which must be an object.
    bool start_array(std::size_t) override { return depth_ > 0 && Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value at the level `depth_` (1: a member of the top-level object).
    bool Admit() const { return depth_ >= 1 && depth_ - 1 <= JsonReader::kMaxDepth; }
    bool Scalar(std::string text) {
        if (!Admit()) {
            return false;
        }
        if (depth_ == 1) {
            members[key_] = std::move(text);
        }
        return true;
    }
    // The root object opens at depth 0, where Admit would refuse it. Further down, a value at
    // depth_ 65 still passes (65 - 1 = 64), one at 66 does not.
    bool Open() {
        if (depth_ > 0 && !Admit()) {
            return false;
        }
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::string key_;
};

}  // namespace

bool JsonReader::ParseObject(std::string_view input, std::map<std::string, std::string>& members) {
    if (input.size() > kMaxInput) {
        return false;
    }
    TopLevelMembers reader;
    try {
        // The last argument makes the parser refuse text after the object.
        if (!Json::sax_parse(input.begin(), input.end(), &reader, nlohmann::detail::input_format_t::json, true)) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached only on success, so a failed parse leaves the caller's map as it was.
    members = std::move(reader.members);
    return true;
}

}  // namespace ZyrSc
