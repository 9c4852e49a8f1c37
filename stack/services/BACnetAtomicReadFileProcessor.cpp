#include "stack/services/BACnetAtomicReadFileProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetAtomicReadFileACK.h"
#include "stack/parameters/BACnetAtomicReadFileRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetFileServiceChecks.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <array>
#include <memory>
#include <new>
#include <optional>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint32_t kBufferSize = BACnetStackConstants::kMaxFileIoBufferSize;
constexpr std::uint32_t kMaxRecords = BACnetStackConstants::kMaxFileIoRecordCount;
// The length in front of each record that the read callback packs.
constexpr std::uint64_t kPackedLengthOctets = 2;

// Where one record lies in the read buffer.
struct RecordSpan {
    std::uint32_t offset;
    std::uint32_t length;
};

// What one read gave: the octets, the records in them and the end of file.
struct ReadResult {
    std::array<std::uint8_t, kBufferSize> buffer{};
    std::uint32_t dataLength = 0;
    std::array<RecordSpan, kMaxRecords> records{};
    std::uint32_t recordCount = 0;
    bool endOfFile = false;
};

// The read of one request, after its checks.
struct ReadPlan {
    std::uint32_t deviceInstance;
    std::uint32_t fileInstance;
    std::int32_t start;
    std::uint32_t count;
};

// The records the record callback wrote back to back, by their lengths:
// each within the buffer, and all of them together.
bool PlaceRecords(ReadResult& read, const std::array<std::uint32_t, kMaxRecords>& lengths, const ReadPlan& plan,
                  BACnetStackErrorContainer& errors, BACnetLogSite site) {
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < read.recordCount; ++i) {
        if (lengths[i] > kBufferSize || total + lengths[i] > kBufferSize) {
            BACNET_LOG_ERROR_AT(site, "CallbackReadFileRecord overran the record buffer for file objectInstance=[%u]",
                                plan.fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        read.records[i] = {static_cast<std::uint32_t>(total), lengths[i]};
        total += lengths[i];
    }
    return true;
}

// The records the stream read callback packed: each a 2-octet length, most
// significant first, and that many octets, with nothing after the last; at
// most as many as asked for.
bool UnpackRecords(ReadResult& read, const ReadPlan& plan, BACnetStackErrorContainer& errors, BACnetLogSite site) {
    std::uint64_t offset = 0;
    while (offset + kPackedLengthOctets <= read.dataLength) {
        const std::uint32_t length = static_cast<std::uint32_t>(read.buffer[offset] << 8 | read.buffer[offset + 1]);
        const std::uint64_t next = offset + kPackedLengthOctets + length;
        if (next > read.dataLength || read.recordCount == kMaxRecords) {
            BACNET_LOG_ERROR_AT(site, "Malformed record-access read buffer for file objectInstance=[%u]",
                                plan.fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        if (read.recordCount == plan.count) {
            BACNET_LOG_ERROR_AT(site,
                                "CallbackReadFile returned more than the requested [%u] records for file "
                                "objectInstance=[%u]",
                                plan.count, plan.fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return false;
        }
        read.records[read.recordCount++] = {static_cast<std::uint32_t>(offset + kPackedLengthOctets), length};
        offset = next;
    }
    if (offset != read.dataLength) {
        BACNET_LOG_ERROR_AT(site, "Trailing bytes in record-access read buffer for file objectInstance=[%u]",
                            plan.fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetAtomicReadFileProcessor::Process(call.callbacks, call.device,
                                           dynamic_cast<const BACnetAtomicReadFileRequest*>(call.request),
                                           call.errorContainer, dynamic_cast<BACnetComplexACKPDU*>(*call.reply));
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetAtomicReadFileProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                            const BACnetAtomicReadFileRequest* request,
                                            BACnetStackErrorContainer* errorContainer,
                                            BACnetComplexACKPDU* outgoingPDU) {
    const std::optional<std::uint32_t> begun =
        BACnetFileServiceChecks::Begin(outgoingPDU, callbacks, device, request, "AtomicReadFileRequest does not exist",
                                       errorContainer, BACNET_LOG_SITE);
    if (!begun) {
        return;
    }
    BACnetStackErrorContainer& errors = *errorContainer;
    const std::uint32_t fileInstance = *begun;
    const std::uint32_t file = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, fileInstance);
    const BACnetFileAccessParameters* streamArm = request->GetAccessMethod().GetStreamAccessMethod();
    const BACnetFileAccessParameters* recordArm = request->GetAccessMethod().GetRecordAccessMethod();
    bool stream = false;
    if (!BACnetFileServiceChecks::ChooseAccess(callbacks, device, fileInstance, streamArm != nullptr,
                                               recordArm != nullptr, stream, errors, BACNET_LOG_SITE)) {
        return;
    }
    const bool useRecordCallback = !stream && callbacks->CallbackReadFileRecord != nullptr;
    if (!useRecordCallback && callbacks->CallbackReadFile == nullptr) {
        if (stream) {
            BACNET_LOG_ERROR("CallbackReadFile does not exist");
            errors.SetAbort(BACnetAbortReasonCode::kOther);
        } else {
            BACNET_LOG_ERROR("No record-access read callback registered for file object instance=[%u]", fileInstance);
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileAccessMethod);
        }
        return;
    }
    const BACnetFileAccessParameters& arm = stream ? *streamArm : *recordArm;
    ReadPlan plan{device->GetDeviceInstance(), fileInstance, arm.GetFileStart(), arm.GetRequestedCount()};
    // Every bound below compares in 64 bits: the start is signed, the sizes
    // are not.
    const std::int64_t start = plan.start;
    if (start < 0) {
        BACNET_LOG_ERROR("Start position is negative");
        errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
        return;
    }
    if (stream) {
        std::uint32_t fileSize = 0;
        if (!BACnetBusinessLogic::GetPropertyUInt(callbacks, device, file, BACnetPropertyIdentifier::kFileSize,
                                                  &fileSize)) {
            BACNET_LOG_ERROR("Failed to get the fileSize of file object with instance=[%u]", fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        if (start > std::int64_t{fileSize}) {
            BACNET_LOG_ERROR("Start position is out of range");
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
            return;
        }
        if (plan.count > kBufferSize) {
            BACNET_LOG_ERROR("RequestedCount=[%u] is greater than the MAX_FILE_IO_BUFFER_SIZE=[%u]", plan.count,
                             kBufferSize);
            errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return;
        }
    } else {
        std::uint32_t recordCount = 0;
        if (BACnetBusinessLogic::GetPropertyUInt(callbacks, device, file, BACnetPropertyIdentifier::kRecordCount,
                                                 &recordCount)) {
            const bool inside = recordCount == 0 ? start == 0 : start < std::int64_t{recordCount};
            if (!inside) {
                BACNET_LOG_ERROR("Start record=[%d] is outside the file boundary of recordCount=[%u]", plan.start,
                                 recordCount);
                errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
                return;
            }
        } else {
            BACNET_LOG_FYI(
                "Record_Count is not served for file objectInstance=[%u]; delegating the start-record "
                "bound check to the read callback",
                fileInstance);
        }
        if (plan.count > kMaxRecords) {
            BACNET_LOG_FYI("RequestedRecordCount=[%u] clamped to MAX_FILE_IO_RECORD_COUNT=[%u]", plan.count,
                           kMaxRecords);
            plan.count = kMaxRecords;
        }
    }

    // The result is large; it lives on the heap so that the stack of the
    // caller stays small.
    const std::unique_ptr<ReadResult> read(new (std::nothrow) ReadResult());
    if (read == nullptr) {
        BACNET_LOG_ERROR("Out of memory for the read buffer of file objectInstance=[%u]", fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (useRecordCallback) {
        std::array<std::uint32_t, kMaxRecords> lengths{};
        if (!callbacks->CallbackReadFileRecord(plan.deviceInstance, fileInstance, plan.start, plan.count,
                                               read->buffer.data(), lengths.data(), &read->recordCount, kMaxRecords,
                                               kBufferSize, &read->endOfFile, &errorCode)) {
            BACNET_LOG_ERROR("the host refused the record read of File %u", fileInstance);
            BACnetFileServiceChecks::RecordHostRefusal(errorCode, false, errors);
            return;
        }
        if (read->recordCount > plan.count || read->recordCount > kMaxRecords) {
            BACNET_LOG_ERROR(
                "CallbackReadFileRecord returned recordCount=[%u] for a request of [%u] for file "
                "objectInstance=[%u]",
                read->recordCount, plan.count, fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        if (!PlaceRecords(*read, lengths, plan, errors, BACNET_LOG_SITE)) {
            return;
        }
    } else {
        if (!callbacks->CallbackReadFile(plan.deviceInstance, fileInstance, plan.start, plan.count, read->buffer.data(),
                                         &read->dataLength, kBufferSize, &read->endOfFile, &errorCode)) {
            BACNET_LOG_ERROR("the host refused the read of File %u", fileInstance);
            BACnetFileServiceChecks::RecordHostRefusal(errorCode, false, errors);
            return;
        }
        if (read->dataLength > kBufferSize) {
            BACNET_LOG_ERROR(
                "CallbackReadFile reported fileDataLength=[%u] beyond the buffer for file "
                "objectInstance=[%u]",
                read->dataLength, fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        if (stream && read->dataLength > plan.count) {
            BACNET_LOG_ERROR(
                "CallbackReadFile reported fileDataLength=[%u] beyond requestedCount=[%u] for file "
                "objectInstance=[%u]; clamping",
                read->dataLength, plan.count, fileInstance);
            read->dataLength = plan.count;
        }
        if (!stream && !UnpackRecords(*read, plan, errors, BACNET_LOG_SITE)) {
            return;
        }
    }

    std::unique_ptr<BACnetAtomicReadFileACK> ack(
        stream ? new (std::nothrow) BACnetAtomicReadFileACK(read->endOfFile, plan.start, read->buffer.data(),
                                                            static_cast<std::uint16_t>(read->dataLength))
               : new (std::nothrow) BACnetAtomicReadFileACK(read->endOfFile, plan.start));
    if (ack == nullptr) {
        BACNET_LOG_ERROR("Out of memory for the AtomicReadFileACK of file objectInstance=[%u]", fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    for (std::uint32_t i = 0; !stream && i < read->recordCount; ++i) {
        const RecordSpan& record = read->records[i];
        if (!ack->InsertFileRecordAccessData(read->buffer.data() + record.offset,
                                             static_cast<std::uint16_t>(record.length))) {
            BACNET_LOG_ERROR("Failed to insert record-access read data for file objectInstance=[%u]", fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
    }
    if (!outgoingPDU->SetServiceAckAndTakeControl(ack.get())) {
        BACNET_LOG_ERROR("Failed to set the AtomicReadFileACK in the outgoing PDU");
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    ack.release();
    device->RestartFailureTimerOnConfigurationFileAccess(
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, fileInstance), callbacks,
        {BACnetBackupState::kPerformingABackup});
}

bool BACnetServiceProcessors::RegisterAtomicReadFile() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kAtomicReadFile,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
