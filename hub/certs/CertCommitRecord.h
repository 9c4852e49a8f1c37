#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZyrSc {

// What a commit of the certificate set is to leave on the disk, kept in the
// certificate folder while the commit runs so that a start after a crash can
// finish it or undo it. For each file it names the file, the temporary that
// is moved over it, and the SHA-256 digest of what the file is to hold (none:
// the file is to be removed). Names are as the committer gives them; a name
// holds no tab and no line end. The text:
//
//     certificate commit
//     <64 lower-case hexadecimal digits, or "absent"> TAB <file> TAB <temporary>
//     ...
//     end
struct CertCommitRecord {
    struct File {
        std::string target;
        std::string temporary;
        std::optional<std::string> digest;
    };
    std::vector<File> files;

    std::string Text() const;
    // False for any text that is not a whole record.
    static bool Parse(std::string_view text, CertCommitRecord& record);
    // The digest of `contents` as a record writes it.
    static std::string Digest(std::string_view contents);
    // True when a record can hold `name`.
    static bool CanName(std::string_view name);
};

}  // namespace ZyrSc
