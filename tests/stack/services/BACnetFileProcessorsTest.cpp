/*
 * Runs the AtomicReadFile and AtomicWriteFile processors against a device with five file objects
 * and a scripted host. A test sets what the host will answer in FileHost, sends a request through
 * FileBed, and compares the error record, the encoded ACK, the log and the list of host calls.
 * FileHost keeps its state in static members, which the FileBed constructor resets, so a test must
 * build its bed before it scripts the host. Both processors are tried with stream access and with
 * record access, the latter through packed buffers or through separate record callbacks.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/services/BACnetAtomicReadFileProcessor.h"
#include "stack/services/BACnetAtomicWriteFileProcessor.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using Property = BACnetPropertyIdentifier;

// The device number appears as the first number in the recorded host calls.
constexpr std::uint32_t kDevice = 100;
constexpr int kError = BACnetStackErrorContainer::kError;

// File objects: 1 a read-only stream file, 2 a writable stream file, 3 a
// writable record file, 4 a read-only record file, 5 a writable stream file
// listed in Configuration_Files.
constexpr std::uint32_t kReadOnlyStream = 1;
constexpr std::uint32_t kStream = 2;
constexpr std::uint32_t kRecords = 3;
constexpr std::uint32_t kReadOnlyRecords = 4;
constexpr std::uint32_t kConfiguration = 5;

// The parts separated by blanks; an empty last part adds nothing.
std::string Joined(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        // Without this skip an empty part would leave a double or trailing blank, and the exact
        // comparisons of call lines would fail.
        if (part.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += part;
    }
    return joined;
}

// The host's files, behind the four file callbacks: what each read gives,
// what each write answers, and a line per call.
struct FileHost {
    // The callbacks are static functions without a context argument, so what they read and record
    // has to be static too. One consequence is that two beds alive at the same time share it.
    static inline std::vector<std::string> calls;
    static inline Octets readData;
    // Kept apart from the size of readData so that a test can let the host report a length that
    // does not match what it copied.
    static inline std::uint32_t reportedLength = 0;
    static inline std::vector<Octets> readRecords;
    static inline std::uint32_t reportedRecords = 0;
    static inline bool endOfFile = false;
    // The result a callback returns. With false, errorCode decides whether the host also names a
    // reason.
    static inline bool answer = true;
    static inline std::optional<std::uint32_t> errorCode;
    // Where a write says it began; the start asked for when unset.
    static inline std::optional<std::int32_t> writtenAt;
    // The fixed time against which the backup and restore timers are computed. The bed does not
    // reset it, and no test changes it.
    static inline std::uint64_t now = 500;

    static bool Answer(std::uint32_t* code) {
        // When errorCode is unset the caller's value stays as it was, which lets a test see how a
        // refusal with the preset code is treated.
        if (errorCode) {
            *code = *errorCode;
        }
        return answer;
    }
    static bool Read(std::uint32_t device, std::uint32_t file, std::int32_t start, std::uint32_t count,
                     std::uint8_t* buffer, std::uint32_t* length, std::uint32_t capacity, bool* end,
                     std::uint32_t* code) {
        // The line includes the value of the code on entry, which proves what the processor preset
        // before the call.
        calls.push_back("Read " + std::to_string(device) + " " + std::to_string(file) + " " + std::to_string(start) +
                        " " + std::to_string(count) + " of " + std::to_string(capacity) + " preset " +
                        std::to_string(*code));
        // Limited by the capacity and not by the requested count, so the host can hand over more
        // than was asked for.
        std::copy_n(readData.begin(), std::min<std::size_t>(readData.size(), capacity), buffer);
        *length = reportedLength;
        *end = endOfFile;
        return Answer(code);
    }
    static bool ReadRecord(std::uint32_t device, std::uint32_t file, std::int32_t start, std::uint32_t count,
                           std::uint8_t* buffer, std::uint32_t* lengths, std::uint32_t* returned,
                           std::uint32_t maxRecords, std::uint32_t capacity, bool* end, std::uint32_t* code) {
        calls.push_back("ReadRecord " + std::to_string(device) + " " + std::to_string(file) + " " +
                        std::to_string(start) + " " + std::to_string(count) + " of " + std::to_string(maxRecords) +
                        "/" + std::to_string(capacity));
        // Records lie back to back without length prefixes; their sizes go into the separate
        // lengths array.
        std::size_t offset = 0;
        for (std::size_t i = 0; i < readRecords.size() && i < maxRecords; ++i) {
            std::copy(readRecords[i].begin(), readRecords[i].end(), buffer + offset);
            offset += readRecords[i].size();
            lengths[i] = static_cast<std::uint32_t>(readRecords[i].size());
        }
        *returned = reportedRecords;
        *end = endOfFile;
        return Answer(code);
    }
    static bool Write(std::uint32_t device, std::uint32_t file, std::int32_t start, const std::uint8_t* data,
                      std::uint32_t length, std::int32_t* at, std::uint32_t* code) {
        // Data is shown only up to 16 octets. For longer data the last part is empty and Joined
        // drops it, so the line ends with the length.
        calls.push_back(Joined({"Write", std::to_string(device), std::to_string(file), std::to_string(start),
                                std::to_string(length), length <= 16 ? Hex(data, length) : std::string()}));
        *at = writtenAt.value_or(start);
        return Answer(code);
    }
    static bool WriteRecord(std::uint32_t device, std::uint32_t file, std::int32_t start, std::uint32_t count,
                            const std::uint8_t* records, const std::uint32_t* lengths, std::int32_t* at,
                            std::uint32_t* code) {
        // Builds the line as start, count and a colon, then the length of each record, then the
        // octets. Two records 01 and 02 03 at start 2 give "2 2: 1 2 01 02 03".
        std::vector<std::string> parts{"WriteRecord", std::to_string(device), std::to_string(file),
                                       std::to_string(start), std::to_string(count) + ":"};
        std::uint32_t total = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            parts.push_back(std::to_string(lengths[i]));
            total += lengths[i];
        }
        // The limit of 16 applies to the sum of the lengths, since the records arrive as one run
        // of octets.
        parts.push_back(total <= 16 ? Hex(records, total) : std::string());
        calls.push_back(Joined(parts));
        *at = writtenAt.value_or(start);
        return Answer(code);
    }
    static std::uint64_t Now() { return now; }
};

class FileBed {
public:
    // Clears the static host state left by an earlier bed, then sets up the files, their
    // properties and the callbacks. Anything a test wrote into FileHost before this point is lost,
    // apart from the time.
    FileBed() : device_(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        FileHost::calls.clear();
        FileHost::readData.clear();
        FileHost::reportedLength = 0;
        FileHost::readRecords.clear();
        FileHost::reportedRecords = 0;
        FileHost::endOfFile = false;
        FileHost::answer = true;
        FileHost::errorCode.reset();
        FileHost::writtenAt.reset();
        using Method = BACnetFileAccessMethod;
        // The first flag makes the file writable, the second lists it among the configuration
        // files.
        EXPECT_TRUE(device_.AddFileObject(kReadOnlyStream, false, false, Method::kStreamAccess));
        EXPECT_TRUE(device_.AddFileObject(kStream, true, false, Method::kStreamAccess));
        EXPECT_TRUE(device_.AddFileObject(kRecords, true, false, Method::kRecordAccess));
        EXPECT_TRUE(device_.AddFileObject(kReadOnlyRecords, false, false, Method::kRecordAccess));
        EXPECT_TRUE(device_.AddFileObject(kConfiguration, true, true, Method::kStreamAccess));
        // A size of 100 is the bound against which the start of a stream read is checked.
        for (const std::uint32_t file : {kReadOnlyStream, kStream, kConfiguration}) {
            host_.Hold(BACnetObjectType::kFile, file, Property::kFileSize, Host::UInt{100});
        }
        // Ten records, numbered 0 to 9, bound the start of a record read.
        for (const std::uint32_t file : {kRecords, kReadOnlyRecords}) {
            host_.Hold(BACnetObjectType::kFile, file, Property::kRecordCount, Host::UInt{10});
        }
        // The table is copied from the property host first and the file entries are set
        // afterwards; in the other order the copy would overwrite them. The record callbacks are
        // not set here, so record access uses the stream callbacks with packed data until a test
        // registers them.
        callbacks_ = host_.Callbacks();
        callbacks_.CallbackReadFile = &FileHost::Read;
        callbacks_.CallbackWriteFile = &FileHost::Write;
        callbacks_.CallbackGetSystemTime = &FileHost::Now;
    }

    BACnetDBDevice& Device() { return device_; }
    Host& PropertyHost() { return host_; }
    BACnetStackCallbackTable& Callbacks() { return callbacks_; }

    // What one request gave: the ACK as encoded ("" for none), the record
    // and the log.
    struct Outcome {
        // An empty string means that the response PDU held no ACK for the service.
        std::string ack;
        BACnetStackErrorContainer error;
        std::string log;
    };
    // Runs one request through a processor with a fresh error record and a fresh response PDU, so
    // that nothing carries over between requests on the same bed. The processor returns its result
    // only through these two objects and the log.
    template <typename Processor, typename Request>
    Outcome Serve(const Request& request) {
        Outcome outcome;
        BACnetComplexACKPDU pdu;
        outcome.log =
            CaptureStackLog([&] { Processor::Process(&callbacks_, &device_, &request, &outcome.error, &pdu); });
        // The lookup gives null when the processor placed no ACK, and the text then stays empty.
        if (const BACnetConfirmedServiceACK* ack = pdu.GetServiceAckForChoice(request.GetServiceChoice())) {
            outcome.ack = EncodeValue(*ack).hex;
        }
        return outcome;
    }
    Outcome Read(std::uint32_t file, std::uint8_t accessMethod, std::int32_t start, std::uint32_t count) {
        return Serve<BACnetAtomicReadFileProcessor>(BACnetAtomicReadFileRequest(file, accessMethod, start, count));
    }
    Outcome Write(const BACnetAtomicWriteFileRequest& request) {
        return Serve<BACnetAtomicWriteFileProcessor>(request);
    }

private:
    BACnetDBDevice device_;
    Host host_;
    BACnetStackCallbackTable callbacks_{};
};

struct Expected {
    // The kind of record expected: none, an error or an abort. The class is compared only for
    // errors, so abort rows carry 0 there.
    int kind;
    int errorClass;
    int code;
};
constexpr Expected kAccepted = {kNoRecord, 0, 0};

// Ties the two results together: an ACK must be present exactly when no error is recorded. A
// processor that did both, or neither, would fail here.
void ExpectOutcome(const FileBed::Outcome& outcome, const Expected& expected) {
    ExpectRecord(outcome.error, expected.kind, expected.code);
    if (expected.kind == kError) {
        EXPECT_EQ(outcome.error.GetErrorClass(), expected.errorClass);
    }
    EXPECT_EQ(outcome.ack.empty(), expected.kind != kNoRecord);
}

TEST(BACnetAtomicReadFileProcessor, StreamReads) {
    FileBed bed;
    FileHost::readData = FromHex("41 42 43");
    FileHost::reportedLength = 3;
    FileHost::endOfFile = true;
    // The start equals the File_Size of 100 and is still accepted; the first refused start is 101.
    auto outcome = bed.Read(kStream, 0, 100, 3);
    ExpectOutcome(outcome, kAccepted);
    // The ACK repeats the start and carries what the host read.
    EXPECT_EQ(outcome.ack, "11 0E 31 64 63 41 42 43 0F");
    // The host is offered a buffer of 2048 octets whatever the count, and finds the code preset to
    // 84.
    EXPECT_EQ(FileHost::calls, std::vector<std::string>{"Read 100 2 100 3 of 2048 preset 84"});

    // More than was asked is cut to the request.
    FileHost::reportedLength = 3;
    // The host reports 3 octets for a request of 2. They fit the buffer, so the answer is cut to
    // 62 41 42 and the excess is only logged.
    outcome = bed.Read(kStream, 0, 0, 2);
    EXPECT_EQ(outcome.ack, "11 0E 31 00 62 41 42 0F");
    EXPECT_TRUE(Contains(outcome.log, "CallbackReadFile reported fileDataLength=[3] beyond requestedCount=[2]"));
    // 2048 octets are served.
    FileHost::reportedLength = 0;
    // The largest count that passes; 2049 is aborted below. The host reports a length of 0, which
    // is a valid empty answer.
    ExpectOutcome(bed.Read(kStream, 0, 0, 2048), kAccepted);

    // A negative start is refused for reading, including -1, which a write uses to append.
    const struct {
        const char* what;
        std::uint32_t file;
        std::uint8_t accessMethod;
        std::int32_t start;
        std::uint32_t count;
        Expected expected;
        const char* log;
    } refusals[] = {
        {"a start past the end", kStream, 0, 101, 1, {kError, 5, 11}, "Start position is out of range"},
        {"a negative start", kStream, 0, -1, 1, {kError, 5, 11}, "Start position is negative"},
        {"2049 octets",
         kStream,
         0,
         0,
         2049,
         {kAbort, 0, 9},
         "RequestedCount=[2049] is greater than the MAX_FILE_IO_BUFFER_SIZE=[2048]"},
        {"record access to a stream file", kStream, 1, 0, 1, {kError, 5, 10}, "Incorrect FileAccessMethod"},
        {"a file the device lacks", 9, 0, 0, 1, {kError, 1, 31}, "File Object with instance=[9] does not exist"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        FileHost::calls.clear();
        const auto refused = bed.Read(c.file, c.accessMethod, c.start, c.count);
        ExpectOutcome(refused, c.expected);
        EXPECT_TRUE(Contains(refused.log, c.log)) << refused.log;
        // These refusals come before the host is asked, so no call may be recorded.
        EXPECT_TRUE(FileHost::calls.empty());
    }
}

// Covers failures on the host's side. A refusal with a code of its own becomes an error with that
// code, while a refusal that leaves the preset, a missing callback or an unreadable File_Size ends
// in an abort.
TEST(BACnetAtomicReadFileProcessor, WhatTheHostAnswers) {
    const struct {
        const char* what;
        std::function<void(FileBed&)> setUp;
        Expected expected;
        const char* log;
    } cases[] = {
        {"invalid start position",
         [](FileBed&) { FileHost::answer = false, FileHost::errorCode = 11; },
         {kError, 5, 11},
         "the host refused the read of File 2"},
        {"false with the preset code", [](FileBed&) { FileHost::answer = false; }, {kAbort, 0, 0}, nullptr},
        {"a length past the buffer",
         [](FileBed&) { FileHost::reportedLength = 2049; },
         {kAbort, 0, 0},
         "CallbackReadFile reported fileDataLength=[2049] beyond the buffer"},
        {"no read callback",
         [](FileBed& bed) { bed.Callbacks().CallbackReadFile = nullptr; },
         {kAbort, 0, 0},
         "CallbackReadFile does not exist"},
        {"File_Size unreadable",
         [](FileBed& bed) { bed.PropertyHost().Refuse(BACnetObjectType::kFile, kStream, Property::kFileSize, 31); },
         {kAbort, 0, 0},
         "Failed to get the fileSize of file object with instance=[2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileBed bed;
        // The script has to run after the bed is built, because the constructor would reset it,
        // and before the request is served.
        c.setUp(bed);
        const auto outcome = bed.Read(kStream, 0, 0, 10);
        ExpectOutcome(outcome, c.expected);
        // Null marks a case for which no log text is checked.
        if (c.log != nullptr) {
            EXPECT_TRUE(Contains(outcome.log, c.log)) << outcome.log;
        }
    }
}

// Without a record callback the host returns records packed in one buffer, each behind a 2-octet
// length with the high octet first. The processor takes them apart and counts them itself.
TEST(BACnetAtomicReadFileProcessor, RecordReads) {
    FileBed bed;
    // Packed: an empty record, then one of three octets.
    FileHost::readData = FromHex("00 00 00 03 41 42 43");
    FileHost::reportedLength = 7;
    // A record count above 128 is lowered and logged, whereas a stream count above 2048 is
    // aborted. The host therefore sees 128 and not 500.
    auto outcome = bed.Read(kRecords, 1, 2, 500);
    ExpectOutcome(outcome, kAccepted);
    // 10 is end of file false, 1E opens record access, 31 02 is the start and 21 02 the count; the
    // records 60 and 63 41 42 43 follow.
    EXPECT_EQ(outcome.ack, "10 1E 31 02 21 02 60 63 41 42 43 1F");
    EXPECT_EQ(FileHost::calls, std::vector<std::string>{"Read 100 3 2 128 of 2048 preset 84"});
    EXPECT_TRUE(Contains(outcome.log, "FYI: RequestedRecordCount=[500] clamped to MAX_FILE_IO_RECORD_COUNT=[128]"));

    // In turn: one octet left over after the second record, a length of 4 with three octets behind
    // it, and two empty records where one was asked for. None of these is repaired; each ends in
    // an abort.
    const struct {
        const char* what;
        const char* buffer;
        std::uint32_t count;
        const char* log;
    } malformed[] = {
        {"a trailing octet", "00 00 00 03 41 42 43 44", 10,
         "Trailing bytes in record-access read buffer for file objectInstance=[3]"},
        {"a length past the data", "00 04 41 42 43", 10, "Malformed record-access read buffer"},
        {"more records than asked", "00 00 00 00", 1,
         "CallbackReadFile returned more than the requested [1] records for file objectInstance=[3]"},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.what);
        FileHost::readData = FromHex(c.buffer);
        FileHost::reportedLength = static_cast<std::uint32_t>(FileHost::readData.size());
        const auto refused = bed.Read(kRecords, 1, 0, c.count);
        ExpectOutcome(refused, {kAbort, 0, 0});
        EXPECT_TRUE(Contains(refused.log, c.log)) << refused.log;
    }

    // Record_Count bounds the start; 0 lets only record 0 pass; a count the
    // host does not serve leaves the bound to the host.
    FileHost::readData.clear();
    FileHost::reportedLength = 0;
    // Start 10 with a Record_Count of 10 is already refused. This is stricter than for streams,
    // where a start equal to the size passes.
    ExpectOutcome(bed.Read(kRecords, 1, 10, 1), {kError, 5, 11});
    bed.PropertyHost().Hold(BACnetObjectType::kFile, kRecords, Property::kRecordCount, Host::UInt{0});
    // With a Record_Count of 0, record 0 can still be read and yields no records; start 1 is
    // refused.
    ExpectOutcome(bed.Read(kRecords, 1, 0, 1), kAccepted);
    ExpectOutcome(bed.Read(kRecords, 1, 1, 1), {kError, 5, 11});
    ExpectOutcome(bed.Read(kStream, 0, 0, 1), kAccepted);
    // Without any read callback record access is not offered.
    bed.Callbacks().CallbackReadFile = nullptr;
    const auto refused = bed.Read(kRecords, 1, 0, 1);
    ExpectOutcome(refused, {kError, 5, 10});
    EXPECT_TRUE(Contains(refused.log, "No record-access read callback registered for file object instance=[3]"));
}

TEST(BACnetAtomicReadFileProcessor, RecordReadsThroughTheRecordCallback) {
    FileBed bed;
    // CallbackReadFile stays registered as well, so the recorded call also proves that the record
    // callback takes precedence.
    bed.Callbacks().CallbackReadFileRecord = &FileHost::ReadRecord;
    FileHost::readRecords = {FromHex("41"), FromHex(""), FromHex("42 43")};
    FileHost::reportedRecords = 3;
    FileHost::endOfFile = true;
    auto outcome = bed.Read(kRecords, 1, 4, 3);
    ExpectOutcome(outcome, kAccepted);
    // The lengths 1, 0 and 2 reported by the host become the octet string tags 61, 60 and 62.
    EXPECT_EQ(outcome.ack, "11 1E 31 04 21 03 61 41 60 62 42 43 1F");
    // The requested count of 3 is passed as it is; 128 and 2048 are the limits on records and
    // octets.
    EXPECT_EQ(FileHost::calls, std::vector<std::string>{"ReadRecord 100 3 4 3 of 128/2048"});

    // One record more than requested is an abort, not a cut as for excess stream octets.
    FileHost::reportedRecords = 4;
    outcome = bed.Read(kRecords, 1, 4, 3);
    ExpectOutcome(outcome, {kAbort, 0, 0});
    EXPECT_TRUE(Contains(outcome.log, "CallbackReadFileRecord returned recordCount=[4] for a request of [3]"));
    FileHost::readRecords = {Octets(1500, 1), Octets(1000, 2)};
    FileHost::reportedRecords = 2;
    outcome = bed.Read(kRecords, 1, 4, 3);
    ExpectOutcome(outcome, {kAbort, 0, 0});
    EXPECT_TRUE(Contains(outcome.log, "CallbackReadFileRecord overran the record buffer"));
}

// While a backup is running, reading a configuration file pushes the failure timer on to the
// current time plus the timeout, here 500 + 60 = 560. An ordinary file leaves it at 0.
TEST(BACnetAtomicReadFileProcessor, RestartsTheBackupTimerForConfigurationFiles) {
    FileBed bed;
    bed.Device().SetBackupFailureTimeout(60);
    bed.Device().SetBackupAndRestoreState(BACnetBackupState::kPerformingABackup);
    ExpectOutcome(bed.Read(kStream, 0, 0, 1), kAccepted);
    EXPECT_EQ(bed.Device().GetBackupAndRestoreFailureTimer(), 0u);
    ExpectOutcome(bed.Read(kConfiguration, 0, 0, 1), kAccepted);
    EXPECT_EQ(bed.Device().GetBackupAndRestoreFailureTimer(), 560u);
}

TEST(BACnetAtomicReadFileProcessor, RefusesWhatIsNoFileRequest) {
    FileBed bed;
    // C4 00 00 00 01 is object type 0, instance 1. The request decodes without complaint, so the
    // processor has to check that the object is a file.
    const auto notAFile = DecodedWhole<BACnetAtomicReadFileRequest>("C4 00 00 00 01 0E 31 00 21 01 0F");
    const auto outcome = bed.Serve<BACnetAtomicReadFileProcessor>(notAFile);
    ExpectOutcome(outcome, {kError, 5, 130});
    EXPECT_TRUE(Contains(outcome.log, "A non-file Object Identifier was provided"));
    // A request that was never filled in is aborted before it can be tied to a file.
    const BACnetAtomicReadFileRequest invalid;
    ExpectOutcome(bed.Serve<BACnetAtomicReadFileProcessor>(invalid), {kAbort, 0, 0});
}

// Builds a record write; the constructor that takes only a file and a start gives the record form,
// and the records are added afterwards.
BACnetAtomicWriteFileRequest Records(std::uint32_t file, std::int32_t start, const std::vector<Octets>& records) {
    BACnetAtomicWriteFileRequest request(file, start);
    for (const Octets& record : records) {
        // data() of an empty vector may be null, and a null record is refused even with length 0,
        // so an empty record borrows the address of this octet.
        const std::uint8_t unused = 0;
        EXPECT_TRUE(request.InsertFileRecordAccessData(record.empty() ? &unused : record.data(),
                                                       static_cast<std::uint16_t>(record.size())));
    }
    return request;
}

TEST(BACnetAtomicWriteFileProcessor, StreamWrites) {
    FileBed bed;
    const Octets data = FromHex("AB CD");
    // An append is resolved by the host to where it went.
    FileHost::writtenAt = 100;
    // The start -1 asks for an append and reaches the host unchanged. The host reports position
    // 100, which the ACK carries as 09 64.
    auto outcome = bed.Write(BACnetAtomicWriteFileRequest(kStream, -1, data.data(), 2));
    ExpectOutcome(outcome, kAccepted);
    EXPECT_EQ(outcome.ack, "09 64");
    EXPECT_EQ(FileHost::calls, std::vector<std::string>{"Write 100 2 -1 2 AB CD"});
    // 4000 octets reach the host whole.
    FileHost::writtenAt.reset();
    const Octets large(4000, 0x5A);
    // Stream data being written is not held to the 2048 octets that limit a read.
    ExpectOutcome(bed.Write(BACnetAtomicWriteFileRequest(kStream, 0, large.data(), 4000)), kAccepted);
    // Looks at the last call only, because the calls from earlier requests on this bed are still
    // in the list.
    EXPECT_EQ(FileHost::calls.back(), "Write 100 2 0 4000");

    // A host that answers with a negative position gets no ACK sent.
    FileHost::writtenAt = -1;
    // The host reports success but a position of -1, which cannot be acknowledged. The client gets
    // an abort although the data was written.
    outcome = bed.Write(BACnetAtomicWriteFileRequest(kStream, -1, data.data(), 2));
    ExpectOutcome(outcome, {kAbort, 0, 0});
    EXPECT_TRUE(Contains(outcome.log,
                         "reported a negative ack position=[-1] for file objectInstance=[2] after a "
                         "SUCCESSFUL write; no ACK is sent"))
        << outcome.log;
    // Returns to echoing the start.
    FileHost::writtenAt.reset();

    // The rows also fix the order of the checks: the read-only record file is refused as read
    // only, not for its access method, so writability is tested first. hostAsked tells whether the
    // refusal comes before or after the callback.
    const struct {
        const char* what;
        std::function<void(FileBed&)> setUp;
        std::uint32_t file;
        std::int32_t start;
        Expected expected;
        bool hostAsked;
        const char* log;
    } cases[] = {
        {"a read-only file",
         nullptr,
         kReadOnlyStream,
         0,
         {kError, 2, 40},
         false,
         "The file object with instance=[1] is read only."},
        {"a read-only record file asked for stream access",
         nullptr,
         kReadOnlyRecords,
         0,
         {kError, 2, 40},
         false,
         "is read only."},
        {"start -2",
         nullptr,
         kStream,
         -2,
         {kError, 5, 11},
         false,
         "Start position=[-2] is less than -1 for file objectInstance=[2]"},
        {"stream access to a record file", nullptr, kRecords, 0, {kError, 5, 10}, false, "Incorrect FileAccessMethod"},
        {"no write callback",
         [](FileBed& target) { target.Callbacks().CallbackWriteFile = nullptr; },
         kStream,
         0,
         {kAbort, 0, 0},
         false,
         "CallbackWriteFile does not exist"},
        {"file full",
         [](FileBed&) {
             // The host supplies only a code and the processor chooses the error class: 128 and 5
             // give class 1 here, while 11 on a read gives class 5.
             FileHost::answer = false;
             FileHost::errorCode = 128;
         },
         kStream,
         0,
         {kError, 1, 128},
         true,
         "the host refused the write to File 2"},
        {"access denied by the host",
         [](FileBed&) {
             FileHost::answer = false;
             FileHost::errorCode = 5;
         },
         kStream,
         0,
         {kError, 1, 5},
         true,
         nullptr},
        {"false with the preset code",
         [](FileBed&) { FileHost::answer = false; },
         kStream,
         0,
         {kAbort, 0, 0},
         true,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bed per row empties the call list, so the count below belongs to this row alone.
        FileBed fresh;
        // Rows without a setup hold an empty std::function, and calling that would throw.
        if (c.setUp) {
            c.setUp(fresh);
        }
        const auto refused = fresh.Write(BACnetAtomicWriteFileRequest(c.file, c.start, data.data(), 2));
        ExpectOutcome(refused, c.expected);
        // One call at most: the processor does not try again after a refusal.
        EXPECT_EQ(FileHost::calls.size(), c.hostAsked ? 1u : 0u);
        if (c.log != nullptr) {
            EXPECT_TRUE(Contains(refused.log, c.log)) << refused.log;
        }
    }
}

// Record writes take one of two paths. Without a record callback the records are packed for the
// stream callback and must fit its buffer together with their lengths; with one, the octets and
// the lengths are handed over separately.
TEST(BACnetAtomicWriteFileProcessor, RecordWrites) {
    FileBed bed;
    // Packed for the stream callback: each record behind its 2-octet length.
    FileHost::writtenAt = 7;
    auto outcome = bed.Write(Records(kRecords, -1, {FromHex(""), FromHex("41 42 43")}));
    ExpectOutcome(outcome, kAccepted);
    // The ACK for records uses context tag 1, where a stream write answers with tag 0.
    EXPECT_EQ(outcome.ack, "19 07");
    EXPECT_EQ(FileHost::calls, std::vector<std::string>{"Write 100 3 -1 7 00 00 00 03 41 42 43"});
    FileHost::writtenAt.reset();

    // 2 + 2047 octets do not fit when packed, 2047 do through the record
    // callback.
    const Octets nearlyFull(2047, 0x11);
    outcome = bed.Write(Records(kRecords, 0, {nearlyFull}));
    ExpectOutcome(outcome, {kAbort, 0, 9});
    EXPECT_TRUE(Contains(outcome.log, "Record-access write data exceeds MAX_FILE_IO_BUFFER_SIZE"));
    // From here on the same bed sends its record writes to the record callback.
    bed.Callbacks().CallbackWriteFileRecord = &FileHost::WriteRecord;
    // The comparison below is against the full list, so earlier calls have to go.
    FileHost::calls.clear();
    ExpectOutcome(bed.Write(Records(kRecords, 0, {nearlyFull})), kAccepted);
    ExpectOutcome(bed.Write(Records(kRecords, 2, {FromHex("01"), FromHex("02 03")})), kAccepted);
    // The first line ends at the length 2047 because data over 16 octets is not shown. The second
    // has the lengths 1 and 2, then the octets without any prefixes.
    EXPECT_EQ(FileHost::calls,
              (std::vector<std::string>{"WriteRecord 100 3 0 1: 2047", "WriteRecord 100 3 2 2: 1 2 01 02 03"}));

    // A count that does not match the records, and too many records.
    outcome = bed.Write(DecodedWhole<BACnetAtomicWriteFileRequest>("C4 02 80 00 03 1E 31 00 21 03 61 01 61 02 1F"));
    ExpectOutcome(outcome, {kError, 5, 57});
    EXPECT_TRUE(Contains(outcome.log, "Record-access write declared [3] records but supplied [2]"));
    // Too many records are aborted here and not clamped as for a read, since clamping would drop
    // data without telling the client. The 129 octets would fit the buffer; it is the count that
    // is over the limit.
    outcome = bed.Write(Records(kRecords, 0, std::vector<Octets>(129, FromHex("01"))));
    ExpectOutcome(outcome, {kAbort, 0, 9});
    EXPECT_TRUE(Contains(outcome.log,
                         "Record-access write supplied [129] records, more than "
                         "MAX_FILE_IO_RECORD_COUNT=[128]"));
    outcome = bed.Write(Records(kRecords, -2, {FromHex("01")}));
    ExpectOutcome(outcome, {kError, 5, 11});
    EXPECT_TRUE(Contains(outcome.log, "Start record=[-2] is less than -1 for file objectInstance=[3]"));
    FileHost::answer = false;
    FileHost::errorCode = 11;
    // Start 50 is past the Record_Count of 10, yet the write reaches the host, whose code 11
    // decides the result.
    outcome = bed.Write(Records(kRecords, 50, {FromHex("01")}));
    ExpectOutcome(outcome, {kError, 5, 11});
    EXPECT_TRUE(Contains(outcome.log, "Error occurred during the record-access write for file objectInstance=[3]"));

    // Without any write callback record access is not offered.
    FileBed none;
    none.Callbacks().CallbackWriteFile = nullptr;
    outcome = none.Write(Records(kRecords, 0, {FromHex("01")}));
    ExpectOutcome(outcome, {kError, 5, 10});
    EXPECT_TRUE(Contains(outcome.log, "No record-access write callback registered for file object instance=[3]"));
}

// The counterpart for a restore: writing a configuration file sets the timer to 500 + 30 = 530,
// and writing an ordinary one leaves it alone.
TEST(BACnetAtomicWriteFileProcessor, RestartsTheRestoreTimerForConfigurationFiles) {
    FileBed bed;
    const Octets data = FromHex("01");
    bed.Device().SetBackupFailureTimeout(30);
    bed.Device().SetBackupAndRestoreState(BACnetBackupState::kPerformingARestore);
    ExpectOutcome(bed.Write(BACnetAtomicWriteFileRequest(kStream, 0, data.data(), 1)), kAccepted);
    EXPECT_EQ(bed.Device().GetBackupAndRestoreFailureTimer(), 0u);
    ExpectOutcome(bed.Write(BACnetAtomicWriteFileRequest(kConfiguration, 0, data.data(), 1)), kAccepted);
    EXPECT_EQ(bed.Device().GetBackupAndRestoreFailureTimer(), 530u);
    // A backup reads; it does not move the timer on a write.
    bed.Device().SetBackupAndRestoreFailureTimer(0);
    bed.Device().SetBackupAndRestoreState(BACnetBackupState::kPerformingABackup);
    ExpectOutcome(bed.Write(BACnetAtomicWriteFileRequest(kConfiguration, 0, data.data(), 1)), kAccepted);
    EXPECT_EQ(bed.Device().GetBackupAndRestoreFailureTimer(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
