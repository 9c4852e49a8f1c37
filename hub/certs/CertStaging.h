#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "hub/certs/CertStagingConfig.h"
#include "platform/Clock.h"

namespace ZyrSc {

// One File object's staged contents and when they last changed (seconds
// since 1970 UTC).
struct StagedFile {
    std::string contents;
    std::int64_t modified = 0;
};

// The certificate File objects as BACnet sees them: writes are staged in
// memory per File object and reach the disk only when activated as a set;
// while a File object is staged every reader sees the staged contents. Not
// for two threads at once: the running hub's own is the main thread's, and
// the pages' changes and checks make stagings of their own.
class CertStaging {
public:
    static constexpr std::size_t kMaxFileSize = 65536;

    explicit CertStaging(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    // The clock of the modification times.
    const ZyrPlatform::Clock& TimeSource() const { return clock_; }

    // Takes the configuration and empties the staging.
    void Configure(const CertStagingConfig& config);
    const CertStagingConfig& Config() const { return config_; }

    bool HasStagedChanges() const { return !staged_.empty(); }
    const std::map<std::uint32_t, StagedFile>& Staged() const { return staged_; }
    // Empties the staging and forgets that the pending key is to be used.
    void Discard();
    // Empties the staging once it is on the disk.
    void ClearCommitted() { staged_.clear(); }

    // Set by the validation when the operational certificate belongs to the
    // pending key rather than the current one.
    bool UsePendingKey() const { return usePendingKey_; }
    void SetUsePendingKey(bool use) { usePendingKey_ = use; }

    // The File object's file path; empty when it is none of the certificate File objects.
    std::string SlotFilePath(std::uint32_t fileInstance) const;
    // The current contents, staged or on disk (or the fallback's while its
    // own file does not exist); false when there is nothing to read.
    bool ReadSlot(std::uint32_t fileInstance, std::string& out) const;
    // The contents on disk, as if nothing were staged.
    bool ReadInstalledSlot(std::uint32_t fileInstance, std::string& out) const;
    // ReadSlot, or empty.
    std::string ReadSlotText(std::uint32_t fileInstance) const;
    // Size and last change (seconds since 1970 UTC) of the current contents.
    bool ModificationTime(std::uint32_t fileInstance, std::uint32_t& size, std::int64_t& time) const;

    // The staged entry, made from the current contents on the first change;
    // null for an instance that is no certificate File object.
    StagedFile* StagedWriteFor(std::uint32_t fileInstance);
    // An AtomicWriteFile: start -1 appends. Error codes: invalid file start
    // position, file full. A refused write still leaves the File object staged.
    bool StageAtomicWrite(std::uint32_t fileInstance, std::int32_t start, const std::uint8_t* data,
                          std::uint32_t count, std::uint32_t& actualStart, std::uint32_t& errorCode);
    // A File_Size write: cuts or zero-fills. Error code: value out of range.
    bool StageFileSize(std::uint32_t fileInstance, std::uint32_t size, std::uint32_t& errorCode);
    // Replaces the whole staged contents. Error code: file full (the entry
    // then stays staged and empty).
    bool StageFileContents(std::uint32_t fileInstance, std::string_view contents, std::uint32_t& errorCode);

private:
    // The File object whose contents stand in for `fileInstance` while its
    // own file does not exist (and, with `withStaged`, it is not staged); 0 for none.
    std::uint32_t FallbackOf(std::uint32_t fileInstance, bool withStaged) const;
    bool Read(std::uint32_t fileInstance, bool withStaged, std::string& out) const;
    std::int64_t Now() const { return ZyrPlatform::UnixSeconds(clock_.UnixTime100ns()); }

    const ZyrPlatform::Clock& clock_;
    CertStagingConfig config_;
    std::map<std::uint32_t, StagedFile> staged_;
    bool usePendingKey_ = false;
};

}  // namespace ZyrSc
