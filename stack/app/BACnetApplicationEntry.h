#pragma once

#include "stack/app/BACnetApplicationServices.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLinkUpperLayer.h"
#include "stack/network/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetConfirmedRequestPDU;
class BACnetAppDatabase;
class BACnetAppDevice;
class BACnetNPDU;
class BACnetPDU;
class BACnetRequestOrigin;
class BACnetRespondingStateMachine;
struct BACnetStackCallbackTable;

// The application layer's entry for the data links of one stack instance,
// their upper layer: a received APDU goes to the client side's
// transactions, the responding state machine or the dispatch; a malformed
// request gets its answer; the confirmed requests the stack sends become
// transactions of the sent-request table and their answers end them. It
// also holds the application layer's operations on a data link, which the
// services reach through Of. Each call works on the services of the data
// link it is given and on those InitializeServices handed in.
class BACnetApplicationEntry final : public BACnetDataLinkUpperLayer {
    BACNET_LOG_CLASS(BACnetApplicationEntry)
public:
    BACnetApplicationEntry() = default;
    BACnetApplicationEntry(const BACnetApplicationEntry&) = delete;
    BACnetApplicationEntry& operator=(const BACnetApplicationEntry&) = delete;

    // The database whose devices answer and whose tables the client side
    // uses, the services a received APDU is dispatched to (null: every
    // dispatch refused, logged), the responding state machine, and where a
    // received message is recorded while it is processed (null: nowhere).
    void InitializeServices(BACnetAppDatabase* database, const BACnetApplicationServices* services,
                            BACnetRespondingStateMachine* respondingStateMachine, BACnetRequestOrigin* requestOrigin);

    // The entry a data link hands up to; null (logged) when the data link
    // has no upper layer or another one.
    static BACnetApplicationEntry* Of(const BACnetDataLink& link);
    // The database of the entry of `link`; null for no link or entry.
    static BACnetAppDatabase* DatabaseOf(const BACnetDataLink* link);

    // --- what the data links hand up ----------------------------------------
    bool DeliverAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                     BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                     std::uint8_t linkRoute) override {
        return ProcessAPDU(link, incoming, networkParameters, response, dataOptions, linkRoute);
    }
    bool DeliverUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming, const std::uint8_t* apdu,
                              std::uint16_t length, BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                              std::span<const BACnetSCHeaderOption> dataOptions, std::uint8_t linkRoute) override {
        return ProcessUndecodedAPDU(link, incoming, apdu, length, networkParameters, response, dataOptions, linkRoute);
    }
    bool AnswerProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                BACnetPacket* response) override {
        return HandleProcessingErrors(link, errorContainer, networkParameters, incoming, response);
    }
    bool TrackBeforeSend(BACnetDataLink& link, BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                         BACnetPacket* packet, const std::uint8_t* encoded, std::uint16_t encodedLength,
                         bool* created) override {
        return CreateConfirmedRequestTransactionBeforeSend(link, device, networkParameters, packet, encoded,
                                                           encodedLength, created);
    }
    void ForgetUnsent(BACnetDataLink& link, BACnetNetworkParameters* networkParameters, BACnetPacket* packet) override {
        DiscardConfirmedRequestTransaction(link, networkParameters, packet);
    }

    // --- the application layer's operations on a data link -----------------
    // Sends an answer of the application layer: `direct` straight through
    // the data link's ProcessOutgoingPacket, else through the responding
    // state machine, which ends (or segments) the transaction it answers.
    void TransmitOutgoingPacket(BACnetDataLink& link, BACnetAppDevice* device,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing, bool direct) const;
    // The invoke id of a new confirmed request (a notification among them)
    // to the peer the data link's GetRequestPeer names for
    // `networkParameters`: one that no request outstanding to that peer
    // holds and that does not rest; false (logged) when there is none or no
    // database.
    bool NextInvokeId(const BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                      std::uint8_t* invokeId) const;
    // Adds the packet's Confirmed-Request to the sent-request table with the
    // device's APDU_Timeout and Number_Of_APDU_Retries; `resultCode` gets
    // BACnetStackSentConfirmedRequests' reason when given.
    bool HandleConfirmedRequest(BACnetDataLink& link, BACnetStackCallbackTable* callbacks, BACnetAppDevice* device,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                const std::uint8_t* encoded, std::uint16_t encodedLength,
                                std::uint32_t* resultCode) const;
    // An answer that the request to (invokeId, sender) does not allow in
    // its state: while its segments are still being sent (unless a Reject),
    // or a PDU other than a segmented Complex-ACK while its answer is being
    // reassembled. Then the server gets an Abort, the request ends and the
    // host is told; true: the PDU was consumed.
    bool HandleUnexpectedPDUForSegmentingClient(BACnetDataLink& link, std::uint8_t invokeId,
                                                BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                                bool segmentedComplexAck, bool isReject) const;
    // Tells the host of an abort the stack raised for its own request
    // (server flag clear).
    void ReportClientAbort(const BACnetDataLink& link, std::uint8_t invokeId, std::uint8_t reason,
                           const BACnetNetworkParameters& networkParameters) const;

private:
    // What the data link's members of the same names describe.
    bool ProcessAPDU(BACnetDataLink& link, BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                     BACnetPacket* response, std::span<const BACnetSCHeaderOption> dataOptions,
                     std::uint8_t linkRoute) const;
    bool ProcessUndecodedAPDU(BACnetDataLink& link, BACnetPacket* incoming, const std::uint8_t* apdu,
                              std::uint16_t length, BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                              std::span<const BACnetSCHeaderOption> dataOptions, std::uint8_t linkRoute) const;
    bool HandleProcessingErrors(BACnetDataLink& link, BACnetStackErrorContainer* errorContainer,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* incoming,
                                BACnetPacket* response) const;
    bool CreateConfirmedRequestTransactionBeforeSend(BACnetDataLink& link, BACnetNetworkDevice* device,
                                                     BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                                     const std::uint8_t* encoded, std::uint16_t encodedLength,
                                                     bool* created) const;
    void DiscardConfirmedRequestTransaction(BACnetDataLink& link, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* packet) const;
    // The local devices of the database the NPDU is addressed to, as the
    // network layer tells which.
    void DevicesToRespond(const BACnetDataLink& link, const BACnetNPDU& npdu,
                          std::vector<BACnetAppDevice*>& devices) const;
    // Places the answer to a malformed `request` that the container records
    // into `response`, from the device of this stack that `incoming` is
    // addressed to; none when it is addressed to no such device. The texts
    // name the two failures of making the answer.
    bool InsertErrorAnswer(const BACnetDataLink& link, const BACnetStackErrorContainer* errorContainer,
                           const BACnetPacket& incoming, const BACnetConfirmedRequestPDU& request,
                           std::uint8_t invokeId, const BACnetNetworkParameters& networkParameters,
                           BACnetPacket* response, const char* createText, const char* insertText) const;
    // The Reject-Message-To-Network (unknown message type) to the sender of
    // `incoming`, within the network layer's per-source limit.
    static bool InsertUnknownMessageReject(const BACnetDataLink& link, const BACnetNetworkParameters& networkParameters,
                                           const BACnetPacket& incoming, BACnetPacket* response);
    // An answer the certificate-management client waits for ends its
    // request and goes to that client alone; true when it did.
    bool OfferToCertificateManagement(const BACnetPDU& apdu, const BACnetNetworkParameters& networkParameters) const;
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

    BACnetAppDatabase* database_ = nullptr;
    const BACnetApplicationServices* services_ = &BACnetApplicationServices::Refusing();
    BACnetRespondingStateMachine* respondingStateMachine_ = nullptr;
    BACnetRequestOrigin* requestOrigin_ = nullptr;
};

}  // namespace ZyrBACnetStack
