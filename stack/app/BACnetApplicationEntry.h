#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLinkApplication.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetConfirmedRequestPDU;
class BACnetPDU;

// The application layer's entry for the data links: a received APDU goes to
// the client side's transactions, the responding state machine or the
// dispatch; a malformed request gets its answer; the confirmed requests the
// stack sends become transactions of the sent-request table and their
// answers end them. Each call works on the services of the data link it is
// given, as that data link's member of the same name describes. Register
// records it with BACnetDataLinkApplication; it runs when the stack is
// loaded and from the stack's initialisation.
class BACnetApplicationEntry final : public BACnetDataLinkApplication {
    BACNET_LOG_CLASS(BACnetApplicationEntry)
public:
    constexpr BACnetApplicationEntry() = default;

    // Registers the one entry; later calls answer as the first did.
    static bool Register();

    bool ProcessAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                     BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                     std::uint8_t linkRoute) const override;
    bool ProcessUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming, const std::uint8_t* apdu,
                              std::uint16_t length, BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                              std::span<const BACnetSCHeaderOption> dataOptions, std::uint8_t linkRoute) const override;
    bool HandleProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                BACnetPacket* response) const override;
    void TransmitOutgoingPacket(BACnetDataLink& link, BACnetDBDevice* device,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing,
                                bool direct) const override;

    bool NextInvokeId(BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                      std::uint8_t* invokeId) const override;
    bool CreateConfirmedRequestTransactionBeforeSend(BACnetDataLink& link, BACnetDBDevice* device,
                                                     BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                                     const std::uint8_t* encoded, std::uint16_t encodedLength,
                                                     bool* created) const override;
    bool HandleConfirmedRequest(BACnetDataLink& link, BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                const std::uint8_t* encoded, std::uint16_t encodedLength,
                                std::uint32_t* resultCode) const override;
    void DiscardConfirmedRequestTransaction(BACnetDataLink& link, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* packet) const override;
    bool HandleUnexpectedPDUForSegmentingClient(BACnetDataLink& link, std::uint8_t invokeId,
                                                BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                                bool segmentedComplexAck, bool isReject) const override;
    void ReportClientAbort(const BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                           const BACnetNetworkParameters& networkParameters) const override;

    BACnetNetworkDevice* NetworkDevice(BACnetDBDevice* device) const override;
    BACnetNetworkDatabase* NetworkDatabase(BACnetDatabase* database) const override;

private:
    // Places the answer to a malformed `request` that the container records
    // into `response`, from the device of this stack that `incoming` is
    // addressed to; none when it is addressed to no such device. The texts
    // name the two failures of making the answer.
    static bool InsertErrorAnswer(const BACnetDataLink& link, const BACnetStackErrorContainer* errorContainer,
                                  const BACnetPacket& incoming, const BACnetConfirmedRequestPDU& request,
                                  std::uint8_t invokeId, const BACnetNetworkParameters& networkParameters,
                                  BACnetPacket* response, const char* createText, const char* insertText);
    // The Reject-Message-To-Network (unknown message type) to the sender of
    // `incoming`, within the network layer's per-source limit.
    static bool InsertUnknownMessageReject(const BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                                           const BACnetPacket& incoming, BACnetPacket* response);
    // An answer the certificate-management client waits for ends its
    // request and goes to that client alone; true when it did.
    static bool OfferToCertificateManagement(const BACnetDataLink& link, const BACnetPDU& apdu,
                                             const BACnetNetworkParameters& networkParameters);
    // The client's share of a received answer: matches a Simple-ACK or
    // Complex-ACK to its request, reassembles a segmented Complex-ACK and
    // ends requests that an answer does not fit. True when the PDU was
    // consumed and goes no further.
    bool ProcessClientAnswer(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                             BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions) const;
    bool ProcessSegmentedComplexAck(BACnetDataLink& link, BACnetComplexACKPDU& ack,
                                    BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                    std::span<const BACnetSCHeaderOption> dataOptions) const;
    // A segment of an answer that proposes a window size out of range: the
    // request it answers, when one is outstanding here, ends with the
    // client's Abort window-size-out-of-range. True when it did.
    bool AbortAnswerOfRefusedWindow(BACnetDataLink& link, const BACnetComplexACKPDU& ack,
                                    BACnetNetworkParameters* networkParameters, BACnetPacket* response) const;
    // Ends the request with an Abort of the client to the server and tells
    // the host; `buildText` and `sendText` are logged when the Abort cannot
    // be built or sent.
    void AbortClientRequest(BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                            BACnetNetworkParameters* networkParameters, BACnetPacket* response, const char* buildText,
                            const char* sendText) const;
    // Places `pdu` (taken over) into `response` and sends it to the record's
    // peer without a device; the texts are logged for each failure.
    static bool SendClientPdu(BACnetDataLink& link, BACnetPDU* pdu, BACnetNetworkParameters* networkParameters,
                              BACnetPacket* response, const char* buildText, const char* sendText);
    // Whole seconds of the clock durations are measured on, 0 without one.
    static std::uint64_t Now(const BACnetDataLink& link);
};

}  // namespace ZyrBACnetStack
