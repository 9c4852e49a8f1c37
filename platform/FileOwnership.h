#pragma once

#include <string>

namespace ZyrPlatform {

// What became of a request to write into a folder as its owner.
struct OwnerSwitch {
    enum class Outcome {
        Kept,      // this process keeps its account: it is not the administrator, or the folder is the administrator's
        Switched,  // this process runs as the folder's owner from now on
        Failed,    // it was to run as the folder's owner but could not
        Foreign,   // the folder belongs to another account, which this process may not take
    };
    Outcome outcome = Outcome::Kept;
    std::string account;  // the folder's owner, for all but Kept
    std::string error;    // why, for Failed
};

// Who owns files and folders, and who this process is: for writing into a
// folder that belongs to a service's account, and for saying why a file
// could not be opened.
class FileOwnership {
public:
    virtual ~FileOwnership() = default;

    // Why `path` could not be opened for reading, or with `writing` for
    // writing (made when missing), after the C library's error `error` (an
    // errno value): the system's words and, where access was denied, which
    // file or folder denied it, whose it is and its permissions, whom this
    // process runs as, and what lets it in.
    virtual std::string WhyNotOpened(const std::string& path, int error, bool writing) const = 0;

    // When `folder` (or, while it is missing, the nearest folder above it)
    // belongs to an account other than this process's and the
    // administrator's: a process of the administrator takes that account's
    // user, group and groups for good, so that nothing it opens from then on
    // is opened with the administrator's rights (a link in the folder is
    // followed only as far as the account may go); any other process is
    // told Foreign. Where the system has no such accounts: Kept.
    virtual OwnerSwitch BecomeFolderOwner(const std::string& folder) = 0;

    // The account BecomeFolderOwner would take for `folder`, without taking
    // it: the owner of the folder (or, while it is missing, of the nearest
    // folder above it) when this process is the administrator's and the
    // folder belongs to another account; empty otherwise, and where the
    // system has no such accounts.
    virtual std::string AccountToBecome(const std::string& folder) const = 0;
};

// The file ownership of this process.
FileOwnership& ProcessFileOwnership();

}  // namespace ZyrPlatform
