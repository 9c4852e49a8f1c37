#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hub/certs/CertCommitRecord.h"
#include "hub/certs/CertFileWriter.h"
#include "hub/certs/CertStagingConfig.h"

namespace ZyrSc {

// Puts a new certificate set on the disk so that after any crash either the
// old or the new set is in force. The temporaries are written and their
// folders flushed; then the commit record, naming each file with the digest
// of its new contents, is put in force (flushed); then the temporaries are
// moved over their files, the pending key over the private key last; then
// the record is removed (flushed). A move whose flush failed has taken
// place and counts as done. A start that finds the record (`Recover`)
// finishes the commit from its complete temporaries, or undoes it when they
// are not complete (the old files are then still in place); without a
// record, the temporaries a commit cut short left are removed. The files
// and temporaries a record may name are those of the configuration (the
// certificate files and the trusted issuers), so a record can change
// nothing else. One commit at a time: the running hub commits on the main
// thread (a BACnet ReinitializeDevice) or on the HTTP server's worker
// thread (an upload or an import from the pages), each holding the
// certificate change lock (CertBacnetCallbacks::ChangeLock) for the whole
// commit.
class CertCommit {
public:
    // A certificate file of the configuration and what it is to hold.
    struct NewFile {
        std::string path;
        std::string_view contents;
    };

    enum class Recovery {
        None,      // no record: no commit was cut short
        Finished,  // the new set is in place
        Undone,    // the old set stays
        Failed,    // the record could not be acted on; the message says why
    };

    CertCommit(CertFileWriter& writer, const CertStagingConfig& config) : writer_(writer), config_(config) {}

    // Commits `files` and, with `withPendingKey`, the pending key over the
    // private key. False with the reason in `message`: the old set is in
    // place, or, when not even that could be done, the record stays for the
    // next start to finish the commit or put the old set back. True with the
    // new set in place; `message` is then empty or says why the record stays
    // for the next start to remove.
    bool Apply(const std::vector<NewFile>& files, bool withPendingKey, std::string& message);

    // Finishes or undoes a commit that was cut short; `message` says what was
    // done (empty for None), `keyMoved` whether the pending key took the
    // private key's place.
    Recovery Recover(std::string& message, bool& keyMoved);

private:
    // A file of a commit with its temporary and its digest (none: to be removed).
    struct Step {
        std::string target;
        std::string temporary;
        std::optional<std::string> digest;
    };
    // A file as it was before the commit.
    struct Old {
        bool existed = false;
        std::string contents;
    };
    // What a step of a record still needs: nothing, its temporary moved over
    // its file, its file removed; or it cannot be done (Incomplete), or it is
    // not known because a file could not be read.
    enum class State { Done, Move, Remove, Incomplete, Unknown };

    // The record's name of a path: relative to the record's folder when it lies inside it.
    std::string NameOf(const std::string& path) const;
    static std::string FolderOf(const std::string& path);
    static bool OwnTemporary(const Step& step) { return step.temporary == CertFileWriter::TempPathOf(step.target); }

    CertCommitRecord RecordOf(const std::vector<Step>& steps) const;
    // The steps of a record that names only files of the configuration.
    bool StepsOf(const CertCommitRecord& record, std::vector<Step>& steps) const;
    State StateOf(const Step& step) const;

    // Puts the record in force: written beside its place, then moved there.
    ZyrPlatform::MoveOutcome WriteRecord(const std::vector<Step>& steps, std::string& message);
    // Flushes each folder once; false with the reason in `message`.
    bool FlushFolders(const std::vector<std::string>& folders, std::string& message);
    // The files of the configuration a record may name with a temporary of their own.
    std::vector<std::string> OwnFiles() const;
    // Removes every temporary of those files and of the record, adding the
    // folders of those removed to `changed`.
    void RemoveStrayTemporaries(std::set<std::string>& changed);
    // Removes the commit's own temporaries of the first `count` steps.
    void RemoveTemporaries(const std::vector<Step>& steps, std::size_t count);
    // Once the folders are flushed, removes the record; false with the
    // reason added to `message` when it stays.
    bool Close(const std::set<std::string>& folders, std::string& message);
    // After the move of step `moved` failed: gives the files moved before it
    // their old contents by a commit whose record replaces this one.
    void PutBack(const std::vector<Step>& steps, const std::vector<Old>& olds, std::size_t moved, std::string& message);

    CertFileWriter& writer_;
    const CertStagingConfig& config_;
};

}  // namespace ZyrSc
