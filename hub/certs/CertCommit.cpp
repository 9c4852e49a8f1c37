/*
 * Replaces a set of certificate files, and optionally the private key, so that a run cut short can
 * still be settled as a whole. Apply writes the new contents to temporaries, puts a record in
 * force that names each target, temporary and digest, and only then moves the temporaries over the
 * targets. When a move fails, PutBack puts a record of the old contents in force before it
 * restores them. Recover takes a record left on the disk, compares its digests with the files, and
 * finishes the commit, undoes it or leaves it for later. Close removes the record last, once the
 * changed folders are flushed.
 */
#include "hub/certs/CertCommit.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ZyrSc {
namespace {

using ZyrPlatform::FileAccess;
using ZyrPlatform::MoveOutcome;
using ZyrPlatform::ReadOutcome;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

}  // namespace

// Paths below the record's own folder are stored relative to it, others whole. With the record at
// "/d/certs/rec", "/d/certs/a/b.pem" becomes "a/b.pem" and "/x/b.pem" stays as it is. A record
// path without a slash gives an empty prefix, and every path is then kept whole.
std::string CertCommit::NameOf(const std::string& path) const {
    const std::size_t slash = config_.commitRecordPath.find_last_of('/');
    const std::string prefix =
        slash == std::string::npos ? std::string() : config_.commitRecordPath.substr(0, slash + 1);
    return !prefix.empty() && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0
               ? path.substr(prefix.size())
               : path;
}

// A bare file name has no parent path, so "a.pem" gives ".", which can be flushed like any other
// folder.
std::string CertCommit::FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

CertCommitRecord CertCommit::RecordOf(const std::vector<Step>& steps) const {
    CertCommitRecord record;
    for (const Step& step : steps) {
        record.files.push_back({NameOf(step.target), NameOf(step.temporary), step.digest});
    }
    return record;
}

// Turns a record read from the disk into steps, accepting only target and temporary pairs that the
// configuration itself yields. The paths in the steps come from the configuration, not from the
// record's text, so a damaged or foreign record cannot direct a move or a removal elsewhere. A
// target named twice is refused too. On false, `steps` may already hold some entries and must not
// be used.
bool CertCommit::StepsOf(const CertCommitRecord& record, std::vector<Step>& steps) const {
    std::vector<Step> allowed;
    for (const std::string& path : OwnFiles()) {
        allowed.push_back({path, CertFileWriter::TempPathOf(path), std::nullopt});
    }
    if (!config_.privateKeyPath.empty() && !config_.pendingKeyPath.empty()) {
        allowed.push_back({config_.privateKeyPath, config_.pendingKeyPath, std::nullopt});
    }
    std::set<std::string> seen;
    for (const CertCommitRecord::File& file : record.files) {
        const auto found = std::find_if(allowed.begin(), allowed.end(), [&](const Step& step) {
            return NameOf(step.target) == file.target && NameOf(step.temporary) == file.temporary;
        });
        // Only a file with a temporary of its own may be removed: the key is never.
        if (found == allowed.end() || !seen.insert(found->target).second || (!file.digest && !OwnTemporary(*found))) {
            return false;
        }
        steps.push_back({found->target, found->temporary, file.digest});
    }
    return true;
}

// Decides from the disk alone what a step still needs. The target is looked at first, because a
// finished move has taken the temporary away: a target with the recorded digest is Done whether or
// not a temporary exists. A step without a digest stands for a file that should not exist.
CertCommit::State CertCommit::StateOf(const Step& step) const {
    ZyrPlatform::DurableFiles& disk = writer_.Files();
    std::string contents;
    std::string reason;
    const ReadOutcome target = disk.ReadWhole(step.target, contents, reason);
    const bool done = step.digest ? target == ReadOutcome::Read && CertCommitRecord::Digest(contents) == *step.digest
                                  : target == ReadOutcome::Absent;
    // The step may be the private key's, so what was read is wiped before the buffer is used again
    // or freed.
    OPENSSL_cleanse(contents.data(), contents.size());
    if (done) {
        return State::Done;
    }
    if (!step.digest) {
        return State::Remove;
    }
    const ReadOutcome temporary = disk.ReadWhole(step.temporary, contents, reason);
    const bool complete = temporary == ReadOutcome::Read && CertCommitRecord::Digest(contents) == *step.digest;
    OPENSSL_cleanse(contents.data(), contents.size());
    if (complete) {
        return State::Move;
    }
    // A file that could not be read might be the one that makes the set whole.
    return target == ReadOutcome::Failed || temporary == ReadOutcome::Failed ? State::Unknown : State::Incomplete;
}

// Puts a record in force by moving it into place whole, so a reader finds either the earlier
// record or the new one. NotMoved leaves the earlier state in force and drops the temporary.
// NotFlushed means the new record is in place but may not survive a power cut, which both callers
// treat as a failure.
MoveOutcome CertCommit::WriteRecord(const std::vector<Step>& steps, std::string& message) {
    const std::string& path = config_.commitRecordPath;
    const std::string temporary = CertFileWriter::TempPathOf(path);
    if (!writer_.WriteTempFile(path, RecordOf(steps).Text(), FileAccess::Default, message)) {
        return MoveOutcome::NotMoved;
    }
    std::string reason;
    const MoveOutcome moved = writer_.Files().MoveReplacing(temporary, path, reason);
    if (moved == MoveOutcome::NotMoved) {
        writer_.Files().Remove(temporary);
    }
    if (moved != MoveOutcome::Done) {
        message = "could not replace " + Quoted(path) + ": " + reason;
    }
    return moved;
}

// Flushes each folder once, however often it is listed, and stops at the first failure.
bool CertCommit::FlushFolders(const std::vector<std::string>& folders, std::string& message) {
    std::set<std::string> flushed;
    for (const std::string& folder : folders) {
        std::string reason;
        if (flushed.insert(folder).second && !writer_.Files().FlushFolder(folder, reason)) {
            message = "could not flush the folder " + Quoted(folder);
            return false;
        }
    }
    return true;
}

// The private key is left out on purpose: StepsOf adds it with its pending file, and
// RemoveStrayTemporaries, which works from this list, therefore never deletes a pending key.
std::vector<std::string> CertCommit::OwnFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : config_.files) {
        files.push_back(entry.second);
    }
    if (!config_.trustedIssuersPath.empty()) {
        files.push_back(config_.trustedIssuersPath);
    }
    return files;
}

void CertCommit::RemoveStrayTemporaries(std::set<std::string>& changed) {
    std::vector<std::string> owners = OwnFiles();
    if (!config_.commitRecordPath.empty()) {
        owners.push_back(config_.commitRecordPath);
    }
    std::error_code ignored;
    for (const std::string& owner : owners) {
        const std::string temporary = CertFileWriter::TempPathOf(owner);
        // symlink_status does not follow links, so a dangling link in the temporary's place counts
        // as present and is removed as well. Only a folder that really lost an entry is reported
        // for flushing.
        if (std::filesystem::symlink_status(temporary, ignored).type() != std::filesystem::file_type::not_found &&
            writer_.Files().Remove(temporary)) {
            changed.insert(FolderOf(temporary));
        }
    }
}

// Removes the temporaries of the first `count` steps. The pending key is skipped, since it is the
// only copy of a key that a later commit may still need.
void CertCommit::RemoveTemporaries(const std::vector<Step>& steps, std::size_t count) {
    for (std::size_t i = 0; i < count && i < steps.size(); ++i) {
        if (OwnTemporary(steps[i])) {
            writer_.Files().Remove(steps[i].temporary);
        }
    }
}

// The order matters: the moves must be durable before the record goes. If the record vanished
// first, a power cut could bring back some old files with nothing left to say that the set is
// mixed. On failure the reason is appended to what `message` already holds.
bool CertCommit::Close(const std::set<std::string>& folders, std::string& message) {
    std::string ignored;
    const std::string& record = config_.commitRecordPath;
    const bool flushed = FlushFolders(std::vector<std::string>(folders.begin(), folders.end()), ignored);
    if (!flushed || !writer_.Files().Remove(record) || !writer_.Files().FlushFolder(FolderOf(record), ignored)) {
        message += (message.empty() ? "" : "; ") + Quoted(record) +
                   " could not be removed with every change flushed first; the hub removes it when it starts again";
        return false;
    }
    return true;
}

// Until the record is in force, every failure only drops temporaries and the installed files stay
// untouched. After that, a failed move is reversed through PutBack. True can come with a non-empty
// `message`: the files are in place, but Close could not remove the record. No lock is taken here,
// so the caller has to keep other changes out.
bool CertCommit::Apply(const std::vector<NewFile>& files, bool withPendingKey, std::string& message) {
    message.clear();
    if (files.empty() && !withPendingKey) {
        return true;
    }
    ZyrPlatform::DurableFiles& disk = writer_.Files();
    std::vector<Step> steps;
    std::vector<Old> olds;
    for (const NewFile& file : files) {
        Old old;
        std::string reason;
        const ReadOutcome read = disk.ReadWhole(file.path, old.contents, reason);
        if (read == ReadOutcome::Failed) {
            message = "could not read " + Quoted(file.path);
            return false;
        }
        // An absent file and an empty one have to be told apart, because PutBack removes the
        // target in the first case and rewrites it in the second.
        old.existed = read == ReadOutcome::Read;
        olds.push_back(std::move(old));
        steps.push_back({file.path, CertFileWriter::TempPathOf(file.path), CertCommitRecord::Digest(file.contents)});
    }
    if (withPendingKey) {
        std::string key;
        std::string reason;
        const bool read = disk.ReadWhole(config_.pendingKeyPath, key, reason) == ReadOutcome::Read;
        // The key's step goes last and has no entry in `olds`. PutBack relies on both: index i
        // means the same file in `steps` and `olds`, and no step that needs reversing is the
        // key's.
        steps.push_back({config_.privateKeyPath, config_.pendingKeyPath, CertCommitRecord::Digest(key)});
        OPENSSL_cleanse(key.data(), key.size());
        if (!read) {
            message = "could not read the pending key " + Quoted(config_.pendingKeyPath);
            return false;
        }
    }
    // Checked before anything is written, so a name the record cannot hold or an empty digest ends
    // the commit with nothing to clean up.
    for (const Step& step : steps) {
        if (!CertCommitRecord::CanName(NameOf(step.target)) || !CertCommitRecord::CanName(NameOf(step.temporary)) ||
            step.digest->empty()) {
            message = "could not name " + Quoted(step.target) + " in " + Quoted(config_.commitRecordPath);
            return false;
        }
    }

    std::vector<std::string> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A folder that never held a file of its slot (cert1/issuer/ of a hub without certificates) is made first.
        const std::string folder = FolderOf(files[i].path);
        std::error_code missing;
        std::string reason;
        if (!std::filesystem::exists(folder, missing) && !disk.MakeFolders(folder, reason)) {
            message = "could not make the folder " + Quoted(folder) + ": " + reason;
            RemoveTemporaries(steps, i);
            return false;
        }
        if (!writer_.WriteTempFile(files[i].path, files[i].contents, FileAccess::Default, message)) {
            RemoveTemporaries(steps, i);
            return false;
        }
        folders.push_back(FolderOf(steps[i].temporary));
    }
    // The temporaries' directory entries must be durable before a record names them; otherwise a
    // power cut could leave a record in force whose temporaries are gone.
    if (!FlushFolders(folders, message)) {
        RemoveTemporaries(steps, files.size());
        return false;
    }
    // This is the point of no return: once the record is in force, Recover finishes the commit
    // from the temporaries instead of dropping them.
    const MoveOutcome recorded = WriteRecord(steps, message);
    if (recorded != MoveOutcome::Done) {
        // The record may already be in place here, so it is removed before the temporaries it
        // names.
        if (recorded == MoveOutcome::NotFlushed) {
            std::string ignored;
            disk.Remove(config_.commitRecordPath);
            disk.FlushFolder(FolderOf(config_.commitRecordPath), ignored);
        }
        RemoveTemporaries(steps, files.size());
        return false;
    }

    std::set<std::string> unflushed;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string reason;
        const MoveOutcome moved = disk.MoveReplacing(steps[i].temporary, steps[i].target, reason);
        if (moved == MoveOutcome::NotMoved) {
            message = "could not replace " + Quoted(steps[i].target);
            if (!OwnTemporary(steps[i])) {
                message += " with the pending key " + Quoted(steps[i].temporary);
            }
            message += ": " + reason;
            PutBack(steps, olds, i, message);
            return false;
        }
        // The file is replaced, only not yet durably. The commit goes on, and Close flushes the
        // folder before it removes the record.
        if (moved == MoveOutcome::NotFlushed) {
            unflushed.insert(FolderOf(steps[i].target));
        }
    }
    Close(unflushed, message);
    return true;
}

// Reverses the first `moved` steps. With files A and B and then the key, a failure at B gives
// `moved` = 1: A is restored from `olds`, while B still has its old contents and only loses its
// temporary. A failure at the key gives 2, so both files are restored and the pending key stays
// where it is.
void CertCommit::PutBack(const std::vector<Step>& steps, const std::vector<Old>& olds, std::size_t moved,
                         std::string& message) {
    // Every step before `moved` is a certificate file: the pending key moves last.
    std::vector<Step> back;
    std::vector<std::string> folders;
    bool ok = true;
    for (std::size_t i = 0; i < olds.size(); ++i) {
        const Old& old = olds[i];
        // Files that were not replaced are named as well, with the digest of what they hold now,
        // so Recover finds them Done and does not install their new temporaries. The key is not
        // named and so cannot be moved by this record.
        back.push_back(
            {steps[i].target, steps[i].temporary,
             old.existed ? std::optional<std::string>(CertCommitRecord::Digest(old.contents)) : std::nullopt});
        if (i < moved && old.existed) {
            std::string ignored;
            ok = ok && writer_.WriteTempFile(steps[i].target, old.contents, FileAccess::Default, ignored);
            folders.push_back(FolderOf(steps[i].temporary));
        }
    }
    std::string ignored;
    // No target is touched until the reversed record is in force. If this fails, the forward
    // record still holds: the replaced targets match its digests, and the others still have their
    // temporaries to move.
    ok = ok && FlushFolders(folders, ignored) && WriteRecord(back, ignored) == MoveOutcome::Done;

    std::set<std::string> changed;
    for (std::size_t i = 0; ok && i < moved; ++i) {
        std::string reason;
        if (back[i].digest) {
            ok = writer_.Files().MoveReplacing(back[i].temporary, back[i].target, reason) != MoveOutcome::NotMoved;
        } else {
            ok = writer_.Files().Remove(back[i].target);
        }
        changed.insert(FolderOf(back[i].target));
    }
    if (!ok) {
        // The record in force still names a complete set: the next start finishes it.
        message += "; not every replaced file could be put back";
        return;
    }
    for (std::size_t i = moved; i < olds.size(); ++i) {
        writer_.Files().Remove(back[i].temporary);
        changed.insert(FolderOf(back[i].temporary));
    }
    std::string note;
    Close(changed, note);
}

// Settles what an earlier run left behind. `keyMoved` becomes true only when this call moves the
// pending key into place, not when the key was already there. Failed can leave the record in force
// for another try, but a record that does not fit the configuration is removed.
CertCommit::Recovery CertCommit::Recover(std::string& message, bool& keyMoved) {
    message.clear();
    keyMoved = false;
    ZyrPlatform::DurableFiles& disk = writer_.Files();
    const std::string& path = config_.commitRecordPath;
    std::string text;
    std::string reason;
    const ReadOutcome read = path.empty() ? ReadOutcome::Absent : disk.ReadWhole(path, text, reason);
    if (read == ReadOutcome::Absent) {
        // A commit cut short before its record was in force leaves only
        // temporaries, and the files in place are the set.
        std::set<std::string> changed;
        RemoveStrayTemporaries(changed);
        if (!changed.empty()) {
            std::string ignored;
            FlushFolders(std::vector<std::string>(changed.begin(), changed.end()), ignored);
        }
        return Recovery::None;
    }
    if (read == ReadOutcome::Failed) {
        message = "could not read " + Quoted(path) + " (" + reason +
                  "): a certificate commit that was cut short may have left old and new files mixed";
        return Recovery::Failed;
    }
    CertCommitRecord record;
    std::vector<Step> steps;
    if (!CertCommitRecord::Parse(text, record) || !StepsOf(record, steps)) {
        disk.Remove(path);
        disk.FlushFolder(FolderOf(path), reason);
        message = Quoted(path) +
                  " is not a certificate commit record of this hub's files: it was removed, and no "
                  "certificate file was changed";
        return Recovery::Failed;
    }

    // Every step is judged before the first change to the disk, so one unreadable file leaves the
    // whole commit exactly as it was found.
    std::vector<State> states;
    for (const Step& step : steps) {
        states.push_back(StateOf(step));
        if (states.back() == State::Unknown) {
            message = "could not read " + Quoted(step.target) + " or " + Quoted(step.temporary) +
                      ": a certificate commit that was cut short is left as it stands for the next start";
            return Recovery::Failed;
        }
    }
    // A record written beside its place that never got there.
    disk.Remove(CertFileWriter::TempPathOf(path));
    std::set<std::string> changed;
    // A single incomplete step is enough to give up the whole commit, because finishing the others
    // would mix old and new files. Their temporaries are removed even when complete; a pending key
    // is kept.
    const auto incomplete = std::find(states.begin(), states.end(), State::Incomplete);
    if (incomplete != states.end()) {
        RemoveStrayTemporaries(changed);
        message = "a certificate commit was cut short before its temporaries were complete (" +
                  Quoted(steps[static_cast<std::size_t>(incomplete - states.begin())].temporary) +
                  " was not): it is undone, and the files in place are kept";
        Close(changed, message);
        return Recovery::Undone;
    }

    std::string finished;
    // Repeating this is harmless. If an earlier run moved A but not B, the states are Done and
    // Move, and only B is touched. A failure returns with the record still in force, and the next
    // run judges the steps afresh.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        bool ok = true;
        if (states[i] == State::Move) {
            ok = disk.MoveReplacing(step.temporary, step.target, reason) != MoveOutcome::NotMoved;
            keyMoved = keyMoved || (ok && !OwnTemporary(step));
        } else if (states[i] == State::Remove) {
            ok = disk.Remove(step.target);
        }
        if (!ok) {
            message = "could not finish a certificate commit that was cut short: " + Quoted(step.target) +
                      " could not be put in place; the next start tries again";
            return Recovery::Failed;
        }
        if (states[i] != State::Done) {
            finished += (finished.empty() ? "" : ", ") + Quoted(step.target);
            changed.insert(FolderOf(step.target));
        }
    }
    // The temporaries of the record and those of files it does not name.
    RemoveStrayTemporaries(changed);
    message = finished.empty() ? "a certificate commit was cut short after its last file was in place: its record "
                                 "is removed"
                               : "a certificate commit was cut short: it is finished from its complete temporaries (" +
                                     finished + " replaced)";
    Close(changed, message);
    return Recovery::Finished;
}

}  // namespace ZyrSc
