#include "stack/services/BACnetAtomicWriteFileProcessor.h"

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
#include "stack/parameters/BACnetAtomicWriteFileACK.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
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
// The length in front of each record when the records are packed for the
// stream write callback.
constexpr std::uint64_t kPackedLengthOctets = 2;
// The start that asks for an append.
constexpr std::int32_t kAppend = -1;

// The records of one write, as the callbacks take them.
struct RecordBuffer {
    std::array<std::uint8_t, kBufferSize> octets{};
    std::array<std::uint32_t, kMaxRecords> lengths{};
    std::uint32_t used = 0;
};

void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetAtomicWriteFileProcessor::Process(call.callbacks, call.device,
                                            dynamic_cast<const BACnetAtomicWriteFileRequest*>(call.request),
                                            call.errorContainer, dynamic_cast<BACnetComplexACKPDU*>(*call.reply));
}

using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetAtomicWriteFileProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                             const BACnetAtomicWriteFileRequest* request,
                                             BACnetStackErrorContainer* errorContainer,
                                             BACnetComplexACKPDU* outgoingPDU) {
    const std::optional<std::uint32_t> begun =
        BACnetFileServiceChecks::Begin(outgoingPDU, callbacks, device, request, "AtomicWriteFileRequest does not exist",
                                       errorContainer, BACNET_LOG_SITE);
    if (!begun) {
        return;
    }
    BACnetStackErrorContainer& errors = *errorContainer;
    const std::uint32_t fileInstance = *begun;
    const std::uint32_t file = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, fileInstance);
    bool readOnly = true;
    if (!BACnetBusinessLogic::GetPropertyBool(callbacks, device, file, BACnetPropertyIdentifier::kReadOnly,
                                              &readOnly)) {
        BACNET_LOG_ERROR("Failed to get the readOnly property of file object with instance=[%u]", fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    if (readOnly) {
        BACNET_LOG_ERROR("The file object with instance=[%u] is read only.", fileInstance);
        errors.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kWriteAccessDenied);
        return;
    }
    const BACnetFileStreamAccessData* streamData = request->GetAccessMethod().GetFileStreamAccessData();
    const BACnetFileRecordAccessData* recordData = request->GetAccessMethod().GetFileRecordAccessData();
    bool stream = false;
    if (!BACnetFileServiceChecks::ChooseAccess(callbacks, device, fileInstance, streamData != nullptr,
                                               recordData != nullptr, stream, errors, BACNET_LOG_SITE)) {
        return;
    }

    const std::uint32_t deviceInstance = device->GetDeviceInstance();
    std::int32_t ackStart = 0;
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    if (stream) {
        const std::int32_t start = streamData->GetFileStartPosition();
        if (start < kAppend) {
            BACNET_LOG_ERROR("Start position=[%d] is less than -1 for file objectInstance=[%u]", start, fileInstance);
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
            return;
        }
        if (callbacks->CallbackWriteFile == nullptr) {
            BACNET_LOG_ERROR("CallbackWriteFile does not exist");
            errors.SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        if (!callbacks->CallbackWriteFile(deviceInstance, fileInstance, start, streamData->GetFileData(),
                                          streamData->GetFileDataLength(), &ackStart, &errorCode)) {
            BACNET_LOG_ERROR("the host refused the write to File %u", fileInstance);
            BACnetFileServiceChecks::RecordHostRefusal(errorCode, true, errors);
            return;
        }
    } else {
        const std::int32_t start = recordData->GetFileStartRecord();
        if (start < kAppend) {
            BACNET_LOG_ERROR("Start record=[%d] is less than -1 for file objectInstance=[%u]", start, fileInstance);
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileStartPosition);
            return;
        }
        const bool packed = callbacks->CallbackWriteFileRecord == nullptr;
        if (packed && callbacks->CallbackWriteFile == nullptr) {
            BACNET_LOG_ERROR("No record-access write callback registered for file object instance=[%u]", fileInstance);
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidFileAccessMethod);
            return;
        }
        const std::size_t supplied = recordData->GetNumberOfRecords();
        if (recordData->GetReturnedRecordCount() != supplied) {
            BACNET_LOG_ERROR("Record-access write declared [%u] records but supplied [%u] for file objectInstance=[%u]",
                             recordData->GetReturnedRecordCount(), static_cast<unsigned>(supplied), fileInstance);
            errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidTag);
            return;
        }
        if (supplied > kMaxRecords) {
            BACNET_LOG_ERROR(
                "Record-access write supplied [%u] records, more than MAX_FILE_IO_RECORD_COUNT=[%u] for "
                "file objectInstance=[%u]",
                static_cast<unsigned>(supplied), kMaxRecords, fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return;
        }
        const std::unique_ptr<RecordBuffer> records(new (std::nothrow) RecordBuffer());
        if (records == nullptr) {
            BACNET_LOG_ERROR("Out of memory for the record buffer of file objectInstance=[%u]", fileInstance);
            errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return;
        }
        for (std::uint32_t i = 0; i < supplied; ++i) {
            const BACnetPrimitiveOctSTRING* record = recordData->GetRecord(i);
            if (record == nullptr) {
                BACNET_LOG_ERROR(
                    "Record-access write list has a missing record at index=[%u] for file "
                    "objectInstance=[%u]",
                    i, fileInstance);
                errors.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kInvalidTag);
                return;
            }
            const std::uint32_t length = record->GetLength();
            const std::uint64_t prefix = packed ? kPackedLengthOctets : 0;
            if (std::uint64_t{records->used} + prefix + length > kBufferSize) {
                BACNET_LOG_ERROR(
                    "Record-access write data exceeds MAX_FILE_IO_BUFFER_SIZE for file "
                    "objectInstance=[%u]",
                    fileInstance);
                errors.SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return;
            }
            std::uint8_t* out = records->octets.data() + records->used;
            if (packed) {
                *out++ = static_cast<std::uint8_t>(length >> 8);
                *out++ = static_cast<std::uint8_t>(length);
            }
            if (length > 0) {
                std::copy(record->GetValue(), record->GetValue() + length, out);
            }
            records->lengths[i] = length;
            records->used = static_cast<std::uint32_t>(records->used + prefix + length);
        }
        const bool written =
            packed ? callbacks->CallbackWriteFile(deviceInstance, fileInstance, start, records->octets.data(),
                                                  records->used, &ackStart, &errorCode)
                   : callbacks->CallbackWriteFileRecord(deviceInstance, fileInstance, start,
                                                        static_cast<std::uint32_t>(supplied), records->octets.data(),
                                                        records->lengths.data(), &ackStart, &errorCode);
        if (!written) {
            BACNET_LOG_ERROR("Error occurred during the record-access write for file objectInstance=[%u]",
                             fileInstance);
            BACnetFileServiceChecks::RecordHostRefusal(errorCode, true, errors);
            return;
        }
    }

    // An append must be resolved to where it went: an ACK with a negative
    // position would tell the requester of a place that is not in the file.
    if (ackStart < 0) {
        BACNET_LOG_ERROR(
            "The write-file callback reported a negative ack position=[%d] for file objectInstance=[%u] "
            "after a SUCCESSFUL write; no ACK is sent. The application must report the position the "
            "write actually began at: a 'File Start' of -1 means append (cl. 14.2.5).",
            ackStart, fileInstance);
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    auto* ack = new (std::nothrow) BACnetAtomicWriteFileACK(
        stream ? BACnetAtomicWriteFileACK::kStreamAccess : BACnetAtomicWriteFileACK::kRecordAccess, ackStart);
    if (!outgoingPDU->SetServiceAckAndTakeControl(ack)) {
        BACNET_LOG_ERROR("Failed to set the AtomicWriteFileACK in the outgoing PDU");
        errors.SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    device->RestartFailureTimerOnConfigurationFileAccess(
        BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kFile, fileInstance), callbacks,
        {BACnetBackupState::kPerformingARestore});
    if (!device->MarkSCNetworkPortsChangesPendingForFile(fileInstance)) {
        BACNET_LOG_ERROR(
            "Failed to mark the BACnet/SC Network Ports that name file objectInstance=[%u] as having "
            "changes pending",
            fileInstance);
    }
}

bool BACnetServiceProcessors::RegisterAtomicWriteFile() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kAtomicWriteFile,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
