/*
 * Keeps pending changes to the certificate files in a map by File instance and answers reads from
 * it before the disk. A first write copies the current contents into the map, and later writes
 * edit that copy. Reads look for a staged entry, then for a fallback instance, then for the slot's
 * own file. Nothing here writes to disk: the committer takes the entries from Staged() and then
 * calls ClearCommitted(), or Discard() drops them.
 */
#include "hub/certs/CertStaging.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/FileBytes.h"

namespace ZyrSc {
namespace {

namespace fs = std::filesystem;

}  // namespace

void CertStaging::Configure(const CertStagingConfig& config) {
    config_ = config;
    staged_.clear();
}

void CertStaging::Discard() {
    staged_.clear();
    usePendingKey_ = false;
}

std::string CertStaging::SlotFilePath(std::uint32_t fileInstance) const {
    const auto found = config_.files.find(fileInstance);
    return found != config_.files.end() ? found->second : std::string();
}

// Returns 0 as soon as the slot can speak for itself: it is staged, or its file exists. An
// instance without a path gets no fallback either.
std::uint32_t CertStaging::FallbackOf(std::uint32_t fileInstance, bool withStaged) const {
    const std::string path = SlotFilePath(fileInstance);
    if ((withStaged && staged_.count(fileInstance) != 0) || path.empty() || PathExists(path)) {
        return 0;
    }
    const auto found = config_.fallbacks.find(fileInstance);
    return found != config_.fallbacks.end() ? found->second : 0;
}

bool CertStaging::Read(std::uint32_t fileInstance, bool withStaged, std::string& out) const {
    if (withStaged) {
        const auto staged = staged_.find(fileInstance);
        // A staged entry wins even when it is empty, so a slot cut to nothing reads as empty and
        // not as its file or its fallback.
        if (staged != staged_.end()) {
            out = staged->second.contents;
            return true;
        }
    }
    if (const std::uint32_t fallback = FallbackOf(fileInstance, withStaged); fallback != 0) {
        // The flag is passed on, so File 4 without a file shows File 3's staged contents in the
        // one view and File 3's installed contents in the other. The configured fallbacks must not
        // form a loop, or this would not end.
        return Read(fallback, withStaged, out);
    }
    const std::string path = SlotFilePath(fileInstance);
    return !path.empty() && ReadFileBytes(path, out);
}

bool CertStaging::ReadSlot(std::uint32_t fileInstance, std::string& out) const {
    return Read(fileInstance, true, out);
}

bool CertStaging::ReadInstalledSlot(std::uint32_t fileInstance, std::string& out) const {
    return Read(fileInstance, false, out);
}

std::string CertStaging::ReadSlotText(std::uint32_t fileInstance) const {
    std::string contents;
    return ReadSlot(fileInstance, contents) ? contents : std::string();
}

bool CertStaging::ModificationTime(std::uint32_t fileInstance, std::uint32_t& size, std::int64_t& time) const {
    const auto staged = staged_.find(fileInstance);
    if (staged != staged_.end()) {
        size = static_cast<std::uint32_t>(staged->second.contents.size());
        time = staged->second.modified;
        return true;
    }
    if (const std::uint32_t fallback = FallbackOf(fileInstance, true); fallback != 0) {
        return ModificationTime(fallback, size, time);
    }
    const std::string path = SlotFilePath(fileInstance);
    if (path.empty() || !PathExists(path)) {
        return false;
    }
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(fs::path(path), error);
    // A size that cannot be read is reported as 0xFFFFFFFF and is not a failure by itself: the
    // next call resets the error, so only an unreadable time returns false.
    size = error ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
    const fs::file_time_type written = fs::last_write_time(fs::path(path), error);
    if (error) {
        return false;
    }
    // The file clock's epoch is up to the library, so the time is converted to the system clock
    // before seconds since 1970 are counted.
    const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
    time = std::chrono::duration_cast<std::chrono::seconds>(since1970).count();
    return true;
}

StagedFile* CertStaging::StagedWriteFor(std::uint32_t fileInstance) {
    const auto staged = staged_.find(fileInstance);
    if (staged != staged_.end()) {
        return &staged->second;
    }
    if (config_.files.count(fileInstance) == 0) {
        return nullptr;
    }
    // The copy is taken through the fallback as well: the first write to File 4 without a file
    // starts from File 3's contents, and from then on the two are separate. The pointer stays
    // valid while other entries are added, until the staging is emptied.
    return &staged_.emplace(fileInstance, StagedFile{ReadSlotText(fileInstance), Now()}).first->second;
}

bool CertStaging::StageAtomicWrite(std::uint32_t fileInstance, std::int32_t start, const std::uint8_t* data,
                                   std::uint32_t count, std::uint32_t& actualStart, std::uint32_t& errorCode) {
    StagedFile* entry = StagedWriteFor(fileInstance);
    if (entry == nullptr || start < -1) {
        errorCode = CertBacnet::kErrorInvalidFileStartPosition;
        return false;
    }
    const std::uint64_t length = entry->contents.size();
    const std::uint64_t position = start == -1 ? length : static_cast<std::uint64_t>(start);
    // Writing at the very end is allowed, but not beyond it, so no write can leave a gap. With 10
    // bytes, start 10 appends and start 11 is refused.
    if (position > length) {
        errorCode = CertBacnet::kErrorInvalidFileStartPosition;
        return false;
    }
    // Summed in 64 bits, so a large count cannot wrap round and slip under the size limit.
    const std::uint64_t end = position + count;
    if (end > kMaxFileSize) {
        errorCode = CertBacnet::kErrorFileFull;
        return false;
    }
    // Growing first gives the replace below a full range to overwrite. With 10 bytes, start 8 and
    // count 5, the contents grow to 13 and bytes 8 to 12 are replaced; a write ending inside the
    // contents keeps what follows it.
    if (end > length) {
        entry->contents.resize(static_cast<std::size_t>(end), '\0');
    }
    if (count > 0) {
        entry->contents.replace(static_cast<std::size_t>(position), count, reinterpret_cast<const char*>(data), count);
    }
    entry->modified = Now();
    actualStart = static_cast<std::uint32_t>(position);
    return true;
}

bool CertStaging::StageFileSize(std::uint32_t fileInstance, std::uint32_t size, std::uint32_t& errorCode) {
    // Checked before the entry is made, so a size over the limit does not leave the slot staged,
    // unlike a refused write of data.
    if (size > kMaxFileSize) {
        errorCode = CertBacnet::kErrorValueOutOfRange;
        return false;
    }
    StagedFile* entry = StagedWriteFor(fileInstance);
    if (entry == nullptr) {
        return false;
    }
    entry->contents.resize(size, '\0');
    entry->modified = Now();
    return true;
}

bool CertStaging::StageFileContents(std::uint32_t fileInstance, std::string_view contents, std::uint32_t& errorCode) {
    StagedFile* entry = StagedWriteFor(fileInstance);
    if (entry == nullptr) {
        return false;
    }
    // Cleared before the size check, so the old contents are gone even when the new ones are
    // refused.
    entry->contents.clear();
    entry->modified = Now();
    if (contents.size() > kMaxFileSize) {
        errorCode = CertBacnet::kErrorFileFull;
        return false;
    }
    entry->contents = std::string(contents);
    return true;
}

}  // namespace ZyrSc
