/*
 * A Complex-ACK that answers one of this stack's own requests is passed on twice: first to the
 * processor for its service, then as raw octets to the host callback. Process checks its inputs
 * and the response mark, then picks the processor by service choice. Whatever happens in that
 * choice, control reaches Report, which finds or rebuilds the service-ACK octets. Report relies on
 * Process having checked the callback table.
 */
#include "stack/services/BACnetComplexAckProcessor.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackMemoryBuffer.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/services/BACnetReadPropertyAckProcessor.h"
#include "stack/services/BACnetReadPropertyMultipleAckProcessor.h"

#include <array>

namespace ZyrBACnetStack {

void BACnetComplexAckProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetComplexACKPDU* pdu,
                                        BACnetNetworkParameters* networkParameters, BACnetDatabase* database,
                                        BACnetStackErrorContainer* errorContainer) {
    const char* missing = callbacks == nullptr           ? "callback interface does not exist"
                          : pdu == nullptr               ? "complex ack does not exist"
                          : networkParameters == nullptr ? "networkParameters does not exist"
                          : database == nullptr          ? "database does not exist"
                                                         : nullptr;
    // A missing argument is only logged; the error container stays untouched and the host is not
    // called.
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    // An ACK that was not matched to a sent request ends here without a log entry, before any
    // processor or the host sees it.
    if (!networkParameters->IsResponseToSentRequest()) {
        return;
    }
    const std::uint8_t invokeId = pdu->GetInvokeId();
    switch (pdu->GetServiceChoice()) {
        case BACnetConfirmedServiceChoice::kReadProperty: {
            const auto* ack =
                dynamic_cast<const BACnetReadPropertyACK*>(pdu->GetServiceAckForChoice(pdu->GetServiceChoice()));
            // The cast gives null both when the PDU holds no ACK for this choice and when it holds
            // another type. The break skips only the typed processor; the host still gets its
            // report.
            if (ack == nullptr) {
                BACNET_LOG_ERROR("readProperty ack does not exist");
                break;
            }
            BACnetReadPropertyAckProcessor::Process(callbacks, ack, invokeId, networkParameters, errorContainer);
            break;
        }
        case BACnetConfirmedServiceChoice::kReadPropertyMultiple: {
            const auto* ack = dynamic_cast<const BACnetReadPropertyMultipleACK*>(
                pdu->GetServiceAckForChoice(pdu->GetServiceChoice()));
            if (ack == nullptr) {
                BACNET_LOG_ERROR("readPropertyMultiple ack does not exist");
                break;
            }
            BACnetReadPropertyMultipleAckProcessor::Process(callbacks, ack, invokeId, networkParameters,
                                                            errorContainer);
            break;
        }
        // No typed processor is called for this choice, so Report is its only way to the host.
        case BACnetConfirmedServiceChoice::kAuditLogQuery:
            BACNET_LOG_ERROR("auditLogQuery ack does not exist");
            break;
        // Unknown choices are logged and still reported, so the host can decode the octets itself.
        default:
            BACNET_LOG_ERROR("Unsupported complex ack type");
            break;
    }
    Report(callbacks, *pdu, *networkParameters);
}

void BACnetComplexAckProcessor::Report(const BACnetStackCallbackTable* callbacks, const BACnetComplexACKPDU& pdu,
                                       const BACnetNetworkParameters& networkParameters) {
    if (callbacks->CallbackReceivedComplexAck == nullptr) {
        return;
    }
    // The octets are lent for the length of the call. In two of the cases below they lie in local
    // buffers of this function, so a host that needs them later must copy them inside the
    // callback.
    const auto report = [&](const std::uint8_t* octets, std::uint32_t length) {
        callbacks->CallbackReceivedComplexAck(
            pdu.GetInvokeId(), pdu.GetServiceChoice(), octets, length, networkParameters.GetConnectionString(),
            networkParameters.GetConnectionStringLength(), networkParameters.GetNetworkPortInstance(),
            networkParameters.GetSourceNetwork(), networkParameters.GetSourceAddress(),
            networkParameters.GetSourceAddressLength());
    };
    // Octets the PDU already holds are passed on as they are, without encoding again. Only the
    // pointer is tested, so an empty buffer is reported with length 0.
    if (const BACnetStackMemoryBuffer* octets = pdu.GetApduMemoryBuffer()) {
        report(octets->GetData(), octets->GetLength());
        return;
    }
    // An answer in one frame encodes again into the room of one.
    const BACnetConfirmedServiceACK* ack = pdu.GetServiceAckForChoice(pdu.GetServiceChoice());
    std::array<std::uint8_t, BACnetStackConstants::kReceiveBufferLength> frame;
    // Encoding errors go to this local container, so a failed first attempt cannot disturb the
    // caller's error state.
    BACnetStackErrorContainer error;
    // Zero stands for both no ACK and a failed encoding. The array is not initialised, so only the
    // first length octets may be read.
    const std::uint16_t length = ack == nullptr ? 0 : ack->Encode(frame.data(), frame.size(), &error);
    if (length != 0) {
        report(frame.data(), length);
        return;
    }
    // Second attempt, for an ACK the fixed frame could not take. The null test must come first,
    // since a missing ACK also arrives here with length 0.
    BACnetStackMemoryBuffer larger;
    if (ack != nullptr && larger.Insert(ack, true)) {
        report(larger.GetData(), larger.GetLength());
        return;
    }
    BACNET_LOG_ERROR("Failed to encode the service ack of the complex ack for the host");
    // The host still learns that its invoke id was answered, so its callback must accept a null
    // pointer with length 0.
    report(nullptr, 0);
}

}  // namespace ZyrBACnetStack
