/*
 * Turns the results of a certificate inspection into a console report or into JSON members.
 * PrintInspection and InspectUpload both run InspectCariZip over the given bytes, while
 * CheckInstalledFiles reads a file from disk and inspects that. Text taken from the inspected data
 * is cut to a length and then escaped, by ConsoleSafe for the console and by JsonSafeString for
 * JSON, so control characters in a certificate do not reach the reader raw. A second limit, on the
 * whole output, is checked between items, so an item is either written whole or left out.
 */
#include "hub/runtime/InspectionOutput.h"

#include "hub/certs/CertHubChecks.h"
#include "hub/certs/CertInspector.h"
#include "hub/certs/FileBytes.h"
#include "hub/log/Utf8.h"
#include "hub/runtime/CertInspection.h"
#include "hub/runtime/JsonWriter.h"

namespace ZyrSc::CertInspect {
namespace {

// The length of the well-formed UTF-8 character at `at`, 0 when the bytes
// there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // Unsigned, because a plain char may be negative from 0x80 up and the range comparisons below
    // would then fail.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The range allowed for the second byte. E0 and F0 raise its lower end to refuse overlong
    // forms, ED lowers its upper end to refuse surrogates, and F4 lowers it to stop at U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // ASCII, stray continuation bytes, C0 and C1 (overlong) and F5 upwards all end here, so a
        // caller handles ASCII before asking.
        return 0;
    }
    // The length is tested first, which keeps the reads of the following bytes inside the text.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// `prefix` followed by the byte as two hex digits, upper- or lower-case.
std::string Escaped(std::string_view prefix, unsigned char byte, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(prefix);
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
    return text;
}

// True for U+0080 to U+009F, encoded as C2 80 to C2 9F. `length` must come from Utf8Length: a 2
// there already proves that the second byte exists and is at least 0x80.
bool IsC1(std::string_view text, std::size_t at, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// The start of the text, at most kMaxInspectionText bytes; a view into the caller's text, not a
// copy.
std::string_view Cut(std::string_view text) {
    if (text.size() <= kMaxInspectionText) {
        return text;
    }
    std::size_t end = kMaxInspectionText;
    // text[end] is the first byte dropped. If a three-byte character starts one byte before the
    // limit, text[end] is its second byte; one step back reaches its lead byte, and the whole
    // character is dropped.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;  // not inside a character
    }
    return text.substr(0, end);
}

// "fix" is written even when it is empty or the check passed, unlike in the console report.
std::string CheckJson(const InspectionCheck& check) {
    std::string members;
    JsonAppendMember(members, "name", JsonSafeString(check.name));
    JsonAppendMember(members, "status", JsonSafeString(check.status));
    JsonAppendMember(members, "detail", JsonSafeString(check.detail));
    JsonAppendMember(members, "fix", JsonSafeString(check.fix));
    return JsonObject(members);
}

std::string ItemJson(const InspectionItem& item) {
    std::string fields;
    for (const auto& field : item.fields) {
        std::string members;
        JsonAppendMember(members, "name", JsonSafeString(field.name));
        JsonAppendMember(members, "value", JsonSafeString(field.value));
        JsonAppendItem(fields, JsonObject(members));
    }
    std::string checks;
    for (const auto& check : item.checks) {
        JsonAppendItem(checks, CheckJson(check));
    }
    std::string members;
    JsonAppendMember(members, "kind", JsonSafeString(item.kind));
    JsonAppendMember(members, "label", JsonSafeString(item.label));
    JsonAppendMember(members, "fields", JsonArray(fields));
    JsonAppendMember(members, "checks", JsonArray(checks));
    return JsonObject(members);
}

bool AnyFailed(const InspectionItems& items) {
    for (const auto& item : items) {
        for (const auto& check : item.checks) {
            if (check.status == "fail") {
                return true;
            }
        }
    }
    return false;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

const char* kCutNote = "the rest of the inspection is left out: its output is too long";

}  // namespace

// Printable ASCII is copied; a line break becomes \x0A, so a value cannot start a line of its own
// in the report.
std::string ConsoleSafe(std::string_view text) {
    const std::string_view kept = Cut(text);
    std::string safe;
    safe.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size();) {
        const auto byte = static_cast<unsigned char>(kept[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            safe += kept[i++];
            continue;
        }
        const std::size_t length = byte >= 0x80 ? Utf8Length(kept, i) : 0;
        // Only one byte is consumed, so the scan picks up again right behind it: E2 41 gives \xE2
        // followed by A.
        if (length == 0) {
            safe += Escaped("\\x", byte, true);
            ++i;
        } else if (FormatControlLength(kept, i) != 0) {
            AppendFormatControlEscape(safe, kept, i);
            i += length;
        } else if (IsC1(kept, i, length)) {
            safe += Escaped("\\u00", static_cast<unsigned char>(kept[i + 1]), true);
            i += 2;
        } else {
            safe.append(kept.substr(i, length));
            i += length;
        }
    }
    // Added after the cut, so the result can be longer than kMaxInspectionText, as it can through
    // the escapes.
    if (kept.size() < text.size()) {
        safe += "...";
    }
    return safe;
}

std::string EscapeC1InJson(std::string_view json) {
    // JsonString writes broken UTF-8 as \ufffd, so a C2 byte followed by 80
    // to 9F in its output is always one of the C1 controls.
    std::string safe;
    safe.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (static_cast<unsigned char>(json[i]) == 0xC2 && i + 1 < json.size() &&
            static_cast<unsigned char>(json[i + 1]) >= 0x80 && static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
            safe += Escaped("\\u00", static_cast<unsigned char>(json[i + 1]), false);
            ++i;
        } else {
            safe += json[i];
        }
    }
    return safe;
}

// Cuts before escaping, so that an escape sequence is never split.
std::string JsonSafeString(std::string_view text) {
    const std::string_view kept = Cut(text);
    return EscapeC1InJson(JsonString(kept.size() < text.size() ? std::string(kept) + "..." : std::string(kept)));
}

// One failure decides the sentence, and warnings are then not mentioned. Warnings on a
// "private-key" item are not counted, so the summary can say that all checks passed while such a
// warning is listed.
std::string InspectionSummary(const InspectionItems& items) {
    std::size_t fails = 0;
    std::size_t warns = 0;
    for (const auto& item : items) {
        for (const auto& check : item.checks) {
            if (check.status == "fail") {
                ++fails;
            } else if (check.status == "warn" && item.kind != "private-key") {
                ++warns;
            }
        }
    }
    if (fails > 0) {
        return std::to_string(fails) + " problem" + (fails == 1 ? "" : "s") +
               " found - see the red checks below, each says what to do.";
    }
    if (warns > 0) {
        return "Looks usable, with " + std::to_string(warns) + " warning" + (warns == 1 ? "" : "s") + ".";
    }
    return "All checks passed.";
}

void AppendInspectionJson(std::string& members, const InspectionItems& items) {
    std::string array;
    bool cutShort = false;
    for (const auto& item : items) {
        // Tested before an item is added, so the array may pass the limit by one item but remains
        // valid JSON.
        if (array.size() > kMaxInspectionOutput) {
            cutShort = true;
            break;
        }
        JsonAppendItem(array, ItemJson(item));
    }
    JsonAppendMember(members, "items", JsonArray(array));
    if (cutShort) {
        JsonAppendMember(members, "cutShort", JsonString(kCutNote));
    }
}

PrintedInspection PrintInspection(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                                  const ZyrPlatform::Clock& clock) {
    InspectionItems items;
    std::string detected;
    std::string cariJson;
    InspectionBudget budget(clock);
    InspectCariZip(data, label, paths, budget, items, detected, cariJson);
    PrintedInspection printed;
    // Taken from all items, including those the length limit keeps out of the text.
    printed.failed = AnyFailed(items);
    std::string& text = printed.text;
    text = (label.empty() ? std::string("The file") : ConsoleSafe(label)) + " is " + ConsoleSafe(detected) + ". " +
           InspectionSummary(items) + "\n";
    for (const auto& item : items) {
        if (text.size() > kMaxInspectionOutput) {
            text += "\n(" + std::string(kCutNote) + ")\n";
            break;
        }
        text += "\n== " + ConsoleSafe(item.label) + " (" + item.kind + ")\n";
        for (const auto& check : item.checks) {
            text +=
                "  [" + Upper(check.status) + "] " + ConsoleSafe(check.name) + ": " + ConsoleSafe(check.detail) + "\n";
            if (!check.fix.empty() && check.status != "pass") {
                text += "         -> " + ConsoleSafe(check.fix) + "\n";
            }
        }
        for (const auto& field : item.fields) {
            text += "    " + ConsoleSafe(field.name) + ": " + ConsoleSafe(field.value) + "\n";
        }
    }
    return printed;
}

std::string InspectUpload(std::string_view data, std::string_view label, const CertLayout::HubCertPaths& paths,
                          const ZyrPlatform::Clock& clock) {
    std::string members;
    // Answers with the same "detected", "summary" and "items" members as a real inspection,
    // without running one.
    if (data.empty()) {
        JsonAppendMember(members, "detected", JsonString("nothing"));
        JsonAppendMember(members, "summary", JsonString("the upload was empty - choose a file or paste its text"));
        JsonAppendMember(members, "items", "[]");
        return JsonObject(members);
    }
    InspectionItems items;
    std::string detected;
    std::string cariJson;
    InspectionBudget budget(clock);
    InspectCariZip(data, label, paths, budget, items, detected, cariJson);
    if (!cariJson.empty()) {
        // Already JSON, so it is not quoted again; only its C1 controls are escaped.
        JsonAppendMember(members, "cari", EscapeC1InJson(cariJson));
    }
    JsonAppendMember(members, "detected", JsonSafeString(detected));
    JsonAppendMember(members, "summary", JsonString(InspectionSummary(items)));
    AppendInspectionJson(members, items);
    return JsonObject(members);
}

// Adds "items", and "cutShort" when needed, to the members the caller is collecting; closing the
// object is left to the caller.
void CheckInstalledFiles(std::string& members, const std::string& path, std::string_view label, bool hubMode,
                         const CertLayout::HubCertPaths& paths, const ZyrPlatform::Clock& clock) {
    InspectionItems items;
    const std::string bytes = ReadWholeFile(path);
    if (!bytes.empty()) {
        InspectionBudget budget(clock);
        InspectFile(items, bytes, label, budget);
        budget.AppendNotice(items, label);
        // Comes last because it works on the items gathered above.
        CheckKeyMatch(items, HubTrust(paths), hubMode);
    } else {
        // The missing file is reported as an item with a failed check, so it appears in the same
        // list as inspected files.
        InspectionItem item;
        item.kind = "missing";
        item.label = std::string(label);
        AddCheck(item, "Present", "fail", "\"" + path + "\" is missing or empty",
                 "Run the hub once with --generate-csr (the set-up guide shows the whole command for this hub), "
                 "have your Certificate Authority sign the request, then install its response with --import-cari.");
        items.push_back(std::move(item));
    }
    AppendInspectionJson(members, items);
}

}  // namespace ZyrSc::CertInspect
