#pragma once

#include "stack/app/BACnetStackDeviceNetworkKey.h"
#include "stack/app/BACnetStackNetworkKey.h"
#include "stack/app/BACnetStackRespondingStateMachineCurrentState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCHeaderOption.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetPacket;
struct BACnetStackCallbackTable;

// The server side of the transaction state machine of ANSI/ASHRAE 135
// clause 5.4: every PDU a local device receives from a peer, and every answer
// the application hands back, passes through it. It reassembles segmented
// requests, holds a transaction while its request is being answered, sends
// the answer, cuts a Complex-ACK too long for the requester into segments and
// sends them window by window, and times all of this out against the host's
// clock. Every refusal towards a peer is an Abort with the server bit set.
//
// One record per transaction, keyed by the local device, the peer and an
// invoke slot: a peer's first transaction and every PDU without a client's
// invoke id use the peer slot, a concurrent transaction its invoke id's slot.
// At most kMaxCurrentStates records in all and kMaxTransactionsPerPeer per
// peer; a record back in Idle is deleted at the next look-up. The peers
// behind one connection (its connection string and network type, whatever
// the source network and address of their messages) share one connection's
// share of the table, so that no connection can take the whole of it: the
// table divided among the connections holding records and one more that may
// come, and never less than kMinTransactionsPerConnection.
//
// Re-entered: the answer to a request comes back while the request is still
// being dispatched, as a nested RunStateMachine with no incoming packet. A
// state hands a request to the dispatch as its last step and leaves its
// record alone afterwards; the record is not Idle then, so the nested
// look-up keeps it.
class BACnetRespondingStateMachine {
    BACNET_LOG_CLASS(BACnetRespondingStateMachine)
public:
    using Record = BACnetStackRespondingStateMachineCurrentState;
    // Told of every state change of a record: (0, record number, old state,
    // new state).
    using StateChangeObserver = std::function<void(std::uint8_t, std::uint32_t, std::uint8_t, std::uint8_t)>;

    static constexpr std::size_t kMaxCurrentStates = 255;
    static constexpr std::size_t kMaxTransactionsPerPeer = 8;
    // The share of a connection when many hold records: a router's
    // connection carries the transactions of several peers.
    static constexpr std::size_t kMinTransactionsPerConnection = 4 * kMaxTransactionsPerPeer;
    // The invoke slot of a peer's first transaction and of PDUs without a
    // client's invoke id.
    static constexpr std::uint16_t kPeerSlot = 256;

    BACnetRespondingStateMachine() = default;
    ~BACnetRespondingStateMachine();
    BACnetRespondingStateMachine(const BACnetRespondingStateMachine&) = delete;
    BACnetRespondingStateMachine& operator=(const BACnetRespondingStateMachine&) = delete;

    bool InitializeServices(BACnetStackCallbackTable* callbacks);
    void SetStateChangeObserver(StateChangeObserver observer) { observer_ = std::move(observer); }

    // A PDU received for `device` (`incoming`, with `outgoing` empty for the
    // answers of the machine itself), or an answer of the application (no
    // `incoming`, the answer in `outgoing`). `dataAttributes` are the BVLC-SC
    // header options that came with a received message.
    void RunStateMachine(BACnetDBDevice* device, BACnetDataLink* dataLink, BACnetPacket* incoming,
                         BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing,
                         std::span<const BACnetSCHeaderOption> dataAttributes = {});
    // The timers of every busy transaction, once per tick.
    void Loop();

    // The record for a PDU of the peer: the one of its invoke id, the peer
    // slot's, or a new one (unless `mayCreate` is false); null when the table
    // or the peer has no room.
    Record* GetTransactionCurrentState(const BACnetStackDeviceNetworkKey& key, bool hasInvokeId, std::uint8_t invokeId,
                                       bool mayCreate);
    // Deletes every record in Idle.
    void TrimIdleStates();
    void NotifyStateChange(std::uint32_t recordNumber, std::uint8_t oldState, std::uint8_t newState);
    std::size_t GetTransactionCount() const { return table_.size(); }
    // The most records the connection of `peer` may hold now.
    std::size_t ConnectionShare(const BACnetStackNetworkKey& peer) const;

    // now + APDU_Timeout of the device (rounded up to whole seconds); 0, no
    // timer, without a clock or when APDU_Timeout is 0.
    std::uint64_t ReplyTimerDeadline(BACnetDBDevice* device) const;
    // now + `multiplier` (1 when 0) × `milliseconds`, rounded up to whole
    // seconds and at least 1; 0 without a clock.
    std::uint64_t SegmentTimerDeadline(std::uint32_t milliseconds, std::uint32_t multiplier) const;

private:
    struct TransactionKey {
        BACnetStackDeviceNetworkKey peer;
        std::uint16_t invokeSlot;
        bool operator<(const TransactionKey& other) const;
    };
    // What the machine sends a PDU with, and through.
    struct Route {
        BACnetDBDevice* device;
        BACnetDataLink* dataLink;
        BACnetNetworkParameters* networkParameters;
    };

    // The connection a peer's messages come through: its connection string
    // and network type.
    static BACnetStackNetworkKey ConnectionOf(const BACnetStackNetworkKey& peer);

    Record* GetOrCreateCurrentState(const TransactionKey& key);
    Record* FindCurrentState(const TransactionKey& key) const;
    std::size_t CountPeerTransactions(const BACnetStackDeviceNetworkKey& peer) const;

    void RunCurrentState(BACnetDBDevice* device, BACnetDataLink* dataLink, BACnetPacket* incoming,
                         BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing, Record* record,
                         std::span<const BACnetSCHeaderOption> dataAttributes);
    void RunIdleState(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing, Record* record,
                      std::span<const BACnetSCHeaderOption> dataAttributes);
    void RunSegmentedRequestState(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing, Record* record,
                                  std::span<const BACnetSCHeaderOption> dataAttributes);
    void RunAwaitResponseState(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing, Record* record);
    void RunSegmentedResponseState(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing, Record* record);

    // The first segment of a segmented request in Idle.
    void StartSegmentedRequest(const Route& route, BACnetPacket* outgoing, Record* record,
                               const BACnetConfirmedRequestPDU& segment,
                               std::span<const BACnetSCHeaderOption> dataAttributes);
    // The segment in order of a segmented request.
    void AcceptRequestSegment(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing, Record* record,
                              const BACnetConfirmedRequestPDU& segment);
    // The answer handed in for a transaction in AwaitResponse: sent whole or,
    // a Complex-ACK too long for the requester, as segment 0 of its segments.
    void SendComplexAck(const Route& route, BACnetPacket* outgoing, Record* record);
    // A Segment-ACK of the client for a segmented response.
    void AcknowledgeResponseSegments(const Route& route, BACnetPacket* outgoing, Record* record,
                                     std::uint8_t sequenceNumber, std::uint8_t actualWindowSize);
    // Segment `index` of the record's response, sized for its segment size.
    BACnetPacket* CutResponseSegment(Record* record, std::uint32_t index, std::uint8_t windowSize) const;

    // Where a send logs its two failures: under the caller's site, the texts
    // for a PDU that could not be built and for one that could not be sent
    // (null: a failed send is not logged).
    struct SendTexts {
        BACnetLogSite site;
        const char* prepare;
        const char* send;
    };
    // A Segment-ACK with the server bit set, placed into `packet` and sent.
    bool SendSegmentAck(const Route& route, BACnetPacket* packet, bool negative, std::uint8_t invokeId,
                        std::uint8_t sequenceNumber, std::uint8_t windowSize, const SendTexts& texts);
    // An Abort with the server bit set, placed into `packet` and sent.
    bool SendAbort(const Route& route, BACnetPacket* packet, std::uint8_t reason, std::uint8_t invokeId,
                   const SendTexts& texts);
    // Ends the transaction with an Abort of the transaction's invoke id,
    // sent in `packet` when there is one.
    void EndWithAbort(const Route& route, BACnetPacket* packet, Record* record, std::uint8_t reason,
                      const SendTexts& texts);
    // Hands a PDU to the dispatch with the machine's callbacks.
    void Dispatch(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing) const;
    // The Unsigned property of the device's Device object; `fallback` when it
    // cannot be read.
    std::uint32_t DevicePropertyUInt(BACnetDBDevice* device, std::uint32_t propertyIdentifier,
                                     std::uint32_t fallback) const;
    bool HasClock() const;
    // Whether a deadline has passed by the host's clock.
    bool Expired(std::uint64_t deadline) const;

    BACnetStackCallbackTable* callbacks_ = nullptr;
    std::map<TransactionKey, std::unique_ptr<Record>> table_;
    // The records of each connection that holds any.
    std::map<BACnetStackNetworkKey, std::size_t> connectionRecords_;
    std::uint32_t nextRecordNumber_ = 1;
    StateChangeObserver observer_;
};

}  // namespace ZyrBACnetStack
