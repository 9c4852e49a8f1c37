/*
 * Turns the file list of a certificate commit into text and back, strictly enough that a record
 * cut short or damaged in form is refused rather than half read. Text and Parse share the header,
 * end and absent constants, so a change to one of them changes both directions.
 */
#include "hub/certs/CertCommitRecord.h"

#include <openssl/evp.h>

#include <algorithm>

namespace ZyrSc {
namespace {

constexpr std::string_view kHeader = "certificate commit\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::string_view kAbsent = "absent";
constexpr std::size_t kDigestDigits = 64;

bool IsDigest(std::string_view text) {
    return text.size() == kDigestDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The views point into the caller's text and must not outlive it. An empty line gives one empty
// field, and a trailing tab gives an empty last field.
std::vector<std::string_view> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

}  // namespace

std::string CertCommitRecord::Text() const {
    std::string text(kHeader);
    for (const File& file : files) {
        text += file.digest ? *file.digest : std::string(kAbsent);
        text += '\t' + file.target + '\t' + file.temporary + '\n';
    }
    text += kEnd;
    return text;
}

bool CertCommitRecord::Parse(std::string_view text, CertCommitRecord& record) {
    if (text.substr(0, kHeader.size()) != kHeader) {
        return false;
    }
    text.remove_prefix(kHeader.size());
    std::vector<File> files;
    // The loop ends normally only when the rest is exactly the end line. A cut-off record runs out
    // of line ends, and text after the end line turns that line into a one-field entry; both
    // return false.
    while (text != kEnd) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return false;
        }
        const std::vector<std::string_view> fields = SplitAtTabs(text.substr(0, end));
        if (fields.size() != 3 || fields[1].empty() || fields[2].empty() ||
            (fields[0] != kAbsent && !IsDigest(fields[0]))) {
            return false;
        }
        File file{std::string(fields[1]), std::string(fields[2]), std::nullopt};
        if (fields[0] != kAbsent) {
            file.digest = std::string(fields[0]);
        }
        files.push_back(std::move(file));
        text.remove_prefix(end + 1);
    }
    // Assigned once the whole text has passed, so a failed parse leaves the caller's record as it
    // was.
    record.files = std::move(files);
    return true;
}

// Gives an empty string when OpenSSL cannot take the digest.
std::string CertCommitRecord::Digest(std::string_view contents) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(contents.data(), contents.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0F];
    }
    return text;
}

// Text writes names unescaped, so a name must pass here before it goes into a record: a tab would
// shift the fields and a line end would split the entry.
bool CertCommitRecord::CanName(std::string_view name) {
    return !name.empty() && name.find_first_of("\t\r\n") == std::string_view::npos;
}

}  // namespace ZyrSc
