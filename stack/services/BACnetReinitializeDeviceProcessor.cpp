/*
 * Carries out a ReinitializeDevice request in two halves. Process first runs the checks that can
 * refuse it, then asks the host through its callback, applies pending network changes and sends
 * the Simple-ACK. After that, HandleReinitializedStateOfDevice moves the device through its backup
 * or restore states. The order matters: refusals found before the callback leave the host
 * untouched, and once the ACK is sent a failure can only be logged or shown in the device's state.
 * The backup state, system status and failure timer are kept in the device object, which links a
 * start request to the end or abort request that follows it.
 */
#include "stack/services/BACnetReinitializeDeviceProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetSecretText.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetPasswordCharSTRING.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetServiceProcessors.h"
#include "stack/services/BACnetStackMessageGenerator.h"

#include <string_view>

namespace ZyrBACnetStack {

namespace {

using State = BACnetReinitializedStateOfDevice;

// These texts serve as log message and as test result at once: MissingBackupAndRestoreCallback
// returns one of them, and its callers take any non-null pointer as a refusal.
constexpr const char* kNoClock =
    "GetSystemTime callback is missing. Register the CallbackGetSystem functions as current time is required for "
    "Backup and Restore timers";
constexpr const char* kNoBackupCallbacks =
    "Backup callbacks are missing. Register the CallbackPrepareBackup and CallbackCompleteBackup functions for "
    "Backup functionality";
constexpr const char* kNoRestoreCallbacks =
    "Restore callbacks are missing. Register the CallbackPrepareRestore and CallbackCompleteRestore functions for "
    "Restore functionality";

// What the backup and restore procedure needs of the host, or null: the
// text of the first thing missing.
const char* MissingBackupAndRestoreCallback(const BACnetStackCallbackTable& callbacks) {
    // The failure timer is set from the monotonic clock, so neither procedure can run without it.
    if (!BACnetStackClock::HasMonotonicTime(&callbacks)) {
        return kNoClock;
    }
    // Both pairs of callbacks are required whichever procedure is asked for: a host with only the
    // backup pair cannot start a backup either, because the restore test below fails.
    if (callbacks.CallbackPrepareBackup == nullptr || callbacks.CallbackCompleteBackup == nullptr) {
        return kNoBackupCallbacks;
    }
    if (callbacks.CallbackPrepareRestore == nullptr || callbacks.CallbackCompleteRestore == nullptr) {
        return kNoRestoreCallbacks;
    }
    return nullptr;
}

// The error class a host's refusal code is answered with; none for a code
// the service does not answer with.
bool ErrorClassOfRefusal(std::uint32_t errorCode, std::uint16_t* errorClass) {
    // The class is written only for a listed code, so the caller must not use it after false.
    switch (errorCode) {
        case BACnetErrorCode::kConfigurationInProgress:
            *errorClass = BACnetErrorClass::kDevice;
            return true;
        case BACnetErrorCode::kMissingRequiredParameter:
        case BACnetErrorCode::kOptionalFunctionalityNotSupported:
        case BACnetErrorCode::kCommunicationDisabled:
            *errorClass = BACnetErrorClass::kServices;
            return true;
        case BACnetErrorCode::kPasswordFailure:
            *errorClass = BACnetErrorClass::kSecurity;
            return true;
        case BACnetErrorCode::kInvalidConfigurationData:
            *errorClass = BACnetErrorClass::kProperty;
            return true;
        // Also catches kSuccess, the value the code keeps when a host refuses without giving a
        // reason.
        default:
            return false;
    }
}

// Either form of control counts, the full disable and the one that stops only initiation.
bool IsCommunicationControlled(const BACnetDBDevice& device) {
    return device.IsDeviceCommunicationDisabled() || device.IsDeviceCommunicationInitiationDisabled();
}

// The PDU must exist, since its invoke ID is read before any check in Process runs. The ID is
// needed for the Simple-ACK sent there.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    BACnetReinitializeDeviceProcessor::Process(call.callbacks, call.device, call.pdu->GetInvokeId(),
                                               dynamic_cast<const BACnetReinitializeDeviceRequest*>(call.request),
                                               call.dataLink, call.networkParameters, call.errorContainer);
}

// The processor sends its Simple-ACK itself: the dispatcher prepares none.
using Processor = BACnetConfirmedServiceProcessor;

}  // namespace

void BACnetReinitializeDeviceProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                std::uint8_t invokeId, const BACnetReinitializeDeviceRequest* request,
                                                BACnetDataLink* dataLink, BACnetNetworkParameters* networkParameters,
                                                BACnetStackErrorContainer* errorContainer) {
    // Without a container no refusal can be recorded, so this case is only logged.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("error container does not exist");
        return;
    }
    // The tests run in this order and stop at the first hit, which is why the callback table is
    // known to exist by the time its reinitialize entry is looked at.
    const char* missing = callbacks == nullptr                        ? "callback interface does not exist"
                          : device == nullptr                         ? "device does not exist"
                          : request == nullptr || !request->IsValid() ? "reinitialize device request does not exist"
                          : dataLink == nullptr                       ? "DataLink does not exist"
                          : networkParameters == nullptr              ? "Network parameters does not exist"
                          : callbacks->CallbackReinitializeDevice == nullptr
                              ? "callback for reinitializeDevice does not exist"
                              : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
        return;
    }
    const std::uint8_t state = request->GetReinitializedStateOfDevice();
    // The states are ordered numbers, from coldstart 0 and warmstart 1 through the backup and
    // restore steps 2 to 6 to activate-changes 7. Later comparisons rely on that order. 7 passes
    // here and 8 is rejected.
    if (state > State::kActivateChanges) {
        BACNET_LOG_FYI("invalid reinitialized state of device=[%u]. Must be between 0 and 7 inclusively",
                       static_cast<unsigned>(state));
        errorContainer->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return;
    }
    // A start is tested before the host is asked and the request acknowledged, because the second
    // half could only log the same problem after the requester had been told of success.
    if (state == State::kStartBackup || state == State::kStartRestore) {
        if (device->GetBackupAndRestoreState() != BACnetBackupState::kIdle) {
            BACNET_LOG_FYI("Device is already in the process of a backup or restore");
            errorContainer->SetError(BACnetErrorClass::kDevice, BACnetErrorCode::kConfigurationInProgress);
            return;
        }
        if (const char* absent = MissingBackupAndRestoreCallback(*callbacks)) {
            BACNET_LOG_ERROR("%s", absent);
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
    }
    // While communication is controlled, only coldstart and warmstart get through; states 2 to 7
    // are refused.
    if (IsCommunicationControlled(*device) && state > State::kWarmstart) {
        BACNET_LOG_FYI(
            "Communication has been disabled and received ReinitializeDevice with state other than "
            "warmstart or coldstart");
        errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kCommunicationDisabled);
        return;
    }
    // Done ahead of the callback, so that network numbers that cannot take effect are refused
    // while the host has not yet acted.
    if (!device->CheckPendingNetworkNumbers(state, callbacks)) {
        BACNET_LOG_ERROR("The pending network numbers cannot take effect");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidConfigurationData);
        return;
    }

    // The helper records the refusal itself, so a plain return is enough.
    if (RefusePasswordOutsideLimits(request->GetPasswordValue(), errorContainer, BACNET_LOG_SITE)) {
        return;
    }
    // Starts as a code that has no error class. A host that refuses without setting it therefore
    // ends in the abort below, not in an error with a made-up reason.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // Declared outside the block because it is needed afterwards; the password object is destroyed
    // at the block's end, before the answer is worked out.
    bool accepted = false;
    {
        const BACnetPasswordCharSTRING& value = request->GetPasswordValue();
        // A request without a password is given to the host as length 0, the same length as an
        // empty one. The length comes from the decoded string, not from a search for a terminator.
        const BACnetSecretText password(request->HasPassword() ? std::string_view(value.GetCString(), value.GetLength())
                                                               : std::string_view());
        // The host judges the password; this code has checked only its limits. From an accepting
        // return on, the action counts as done.
        accepted = callbacks->CallbackReinitializeDevice(device->GetDeviceInstance(), state, password.Data(),
                                                         static_cast<std::uint32_t>(password.Size()), &errorCode);
    }
    if (!accepted) {
        std::uint16_t errorClass = 0;
        // A refusal with kPasswordFailure, for instance, is answered with the security class; a
        // code outside the list becomes an abort.
        if (!ErrorClassOfRefusal(errorCode, &errorClass)) {
            BACNET_LOG_ERROR("did not receive a valid error");
            errorContainer->SetAbort(BACnetAbortReasonCode::kOther);
            return;
        }
        // The cast loses nothing: the code was compared at its full 32 bits, so only listed values
        // get here.
        errorContainer->SetError(errorClass, static_cast<std::uint16_t>(errorCode));
        return;
    }

    // The host has acted; what it did stays in place. Pending Network Port
    // changes that do not take effect are answered as the failure they are.
    if ((state == State::kColdstart || state == State::kWarmstart) && IsCommunicationControlled(*device)) {
        // An accepted restart ends communication control. Other states were already refused above
        // while control was in force.
        device->SetDeviceCommunicationControl(BACnetEnableDisable::kEnable, 0);
    }
    // The second call is made only if the first succeeds. A failure of either returns before the
    // Simple-ACK and before any backup or restore step.
    if (!device->ApplyPendingNetworkPortChanges(state, callbacks) ||
        !device->ApplyPendingSecureConnectNetworkPortChanges(state, callbacks)) {
        BACNET_LOG_ERROR("The pending Network Port changes did not all take effect");
        errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidConfigurationData);
        return;
    }
    // Sent before the backup or restore step, so the requester does not wait for the host's
    // preparation. Whether that preparation worked shows afterwards in the device's backup state.
    BACnetStackMessageGenerator::SendSimpleAck(
        callbacks, device, dataLink, BACnetConfirmedServiceChoice::kReinitializeDevice, invokeId, networkParameters);
    HandleReinitializedStateOfDevice(state, callbacks, device);
}

void BACnetReinitializeDeviceProcessor::HandleReinitializedStateOfDevice(std::uint8_t state,
                                                                         BACnetStackCallbackTable* callbacks,
                                                                         BACnetDBDevice* device) {
    // Lets states 2 to 6 through. The two restarts and activate-changes have no further step here.
    if (state < State::kStartBackup || state > State::kAbortRestore) {
        return;
    }
    // The callback table is tested for null first because the last test takes it by reference.
    const char* missing = callbacks == nullptr ? "callbackInterface does not exist"
                          : device == nullptr  ? "device does not exist"
                                               : MissingBackupAndRestoreCallback(*callbacks);
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const std::uint32_t instance = device->GetDeviceInstance();
    // Read once before anything changes; each case below compares this value with the states it
    // may start from.
    const std::uint8_t current = device->GetBackupAndRestoreState();
    // Stores a point in time, not a duration: at 1000 seconds with a timeout of 300 the timer is
    // set to 1300. It is called after the preparation callback, so the host's preparation does not
    // use up the timeout.
    const auto startFailureTimer = [&] {
        device->SetBackupAndRestoreFailureTimer(BACnetStackClock::MonotonicSeconds(callbacks) +
                                                device->GetBackupFailureTimeout());
    };
    // The common way out of both procedures, whether they ended normally, failed or were aborted.
    const auto finish = [&] {
        device->ResetBackupAndRestoreState();
        device->SetSystemStatus(BACnetDeviceStatus::kOperational);
    };
    switch (state) {
        case State::kStartBackup:
            // Process tested this too, but the host's callback has run since then.
            if (current != BACnetBackupState::kIdle) {
                BACNET_LOG_FYI("Can only startBackUp from Idle state");
                return;
            }
            // Set before the callback, so that the state already reads as preparing while the host
            // works.
            device->SetBackupAndRestoreState(BACnetBackupState::kPreparingForBackup);
            if (!callbacks->CallbackPrepareBackup(instance)) {
                BACNET_LOG_ERROR("Error occured during the backup preparation");
                // The failure state stays until an end-backup request clears it. The system status
                // is left alone and no timer runs, since no backup began.
                device->SetBackupAndRestoreState(BACnetBackupState::kBackupFailure);
                return;
            }
            device->SetBackupAndRestoreState(BACnetBackupState::kPerformingABackup);
            device->SetSystemStatus(BACnetDeviceStatus::kBackupInProgress);
            startFailureTimer();
            return;
        case State::kEndBackup:
            // The failure state is accepted as well; otherwise a failed preparation could not be
            // left by ending the backup.
            if (current != BACnetBackupState::kPerformingABackup && current != BACnetBackupState::kBackupFailure) {
                BACNET_LOG_FYI("Can only endBackup from performingABackup or backupFailure states");
                return;
            }
            // A failed completion is only logged. The state is cleared all the same, so the device
            // does not stay in backup and can accept a new start.
            if (!callbacks->CallbackCompleteBackup(instance)) {
                BACNET_LOG_ERROR("Error occured during the backup completion");
            }
            finish();
            return;
        case State::kStartRestore:
            if (current != BACnetBackupState::kIdle) {
                BACNET_LOG_FYI("Can only startRestore from Idle state");
                return;
            }
            // Follows the same steps as a backup: preparing during the callback, then performing,
            // with the status and the timer set only on success.
            device->SetBackupAndRestoreState(BACnetBackupState::kPreparingForRestore);
            if (!callbacks->CallbackPrepareRestore(instance)) {
                BACNET_LOG_ERROR("Error occured during the restore preparation");
                // Left through end-restore, which accepts this state; abort-restore does not.
                device->SetBackupAndRestoreState(BACnetBackupState::kRestoreFailure);
                return;
            }
            device->SetBackupAndRestoreState(BACnetBackupState::kPerformingARestore);
            device->SetSystemStatus(BACnetDeviceStatus::kDownloadInProgress);
            startFailureTimer();
            return;
        case State::kEndRestore:
            if (current != BACnetBackupState::kPerformingARestore && current != BACnetBackupState::kRestoreFailure) {
                BACNET_LOG_FYI("Can only endRestore from performingARestore or restoreFailure states");
                return;
            }
            // The second argument tells the host how the restore ended: false for a normal end,
            // true for an abort.
            if (!callbacks->CallbackCompleteRestore(instance, false)) {
                BACNET_LOG_ERROR("Error occured during the restore completion/cleanup");
            }
            finish();
            return;
        // The range check at the top leaves only abort-restore for this branch. It needs a restore
        // that is actually running.
        default:  // abort-restore
            if (current != BACnetBackupState::kPerformingARestore) {
                BACNET_LOG_FYI("Attempted to abortRestore when not in the performingARestore state, state=[%u]",
                               static_cast<unsigned>(current));
                return;
            }
            if (!callbacks->CallbackCompleteRestore(instance, true)) {
                BACNET_LOG_ERROR("Error occured during the aborted restore completion/cleanup");
            }
            // As with the normal ends, the cleanup result does not hold the device in the restore
            // state.
            finish();
            return;
    }
}

// Only the positive answer bypasses the dispatcher; refusals still go back through the error
// container. With no reply prepared, there is also nothing to complete afterwards.
bool BACnetServiceProcessors::RegisterReinitializeDevice() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kReinitializeDevice,
        {&ProcessCall, Processor::Reply::kNone, Processor::Completion::kNothing});
}

}  // namespace ZyrBACnetStack
