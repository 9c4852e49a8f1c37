#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/app/BACnetStackConnectionSharer.h"
#include "stack/app/BACnetStackDeviceNetworkKey.h"
#include "stack/app/BACnetStackRespondingStateMachineCurrentState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>

namespace ZyrBACnetStack {

class BACnetAppDevice;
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
// peer; a record back in Idle is deleted at the next look-up. Every record
// counts against the sharer of the connection its PDU arrived on, whatever
// the source network and address the PDU claims: on BACnet/SC the
// certificate identity the host gives for the connection (all connections
// of one certificate are one sharer), else the connection (its connection
// string and network type). No sharer can take the whole table: its share
// is the table divided among the sharers holding records and one more that
// may come (BACnetStackConnectionSharer::FairShare), reckoned anew at every
// look-up, so that shares shrink as sharers come and always fit the table.
// A sharer below its share that finds the
// table full takes a record from the sharer holding the most, when that one
// holds more than the share: its oldest record receiving a request's
// segments or sending a response's, which ends silently, as at the segment
// timer. A record awaiting the application's answer is never taken.
//
// Re-entered: the answer to a request comes back while the request is still
// being dispatched, as a nested SendAnswer. A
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
    // The invoke slot of a peer's first transaction and of PDUs without a
    // client's invoke id.
    static constexpr std::uint16_t kPeerSlot = 256;

    BACnetRespondingStateMachine() = default;
    ~BACnetRespondingStateMachine();
    BACnetRespondingStateMachine(const BACnetRespondingStateMachine&) = delete;
    BACnetRespondingStateMachine& operator=(const BACnetRespondingStateMachine&) = delete;

    // The host's callbacks and the services that answer the requests and
    // tell the devices' properties; refused (logged) for either missing.
    bool InitializeServices(BACnetStackCallbackTable* callbacks, const BACnetApplicationServices* services);
    void SetStateChangeObserver(StateChangeObserver observer) { observer_ = std::move(observer); }

    // A PDU received for `device` (`incoming`, with `outgoing` empty for the
    // answers of the machine itself), or an answer of the application (no
    // `incoming`, the answer in `outgoing`: SendAnswer). `dataAttributes`
    // are the BVLC-SC header options that came with a received message.
    void RunStateMachine(BACnetAppDevice* device, BACnetDataLink* dataLink, BACnetPacket* incoming,
                         BACnetNetworkParameters* networkParameters, BACnetPacket* outgoing,
                         std::span<const BACnetSCHeaderOption> dataAttributes = {});
    // Sends the application's answer to the request of `device`'s
    // transaction with the peer and invoke id of `networkParameters`, on
    // from the state that transaction is in: RunStateMachine with no
    // incoming packet.
    void SendAnswer(BACnetAppDevice* device, BACnetDataLink& dataLink, BACnetNetworkParameters* networkParameters,
                    BACnetPacket* answer) {
        RunStateMachine(device, &dataLink, nullptr, networkParameters, answer);
    }
    // The timers of every busy transaction, once per tick; the records
    // back in Idle are deleted, so that the table holds no more than its
    // transactions.
    void Loop();

    // The record for a PDU of the peer: the one of its invoke id, the peer
    // slot's, or a new one (unless `mayCreate` is false); null when the table
    // or the peer has no room. `networkPortInstance` is the Network Port the
    // PDU arrived through, which the host's peer identity is asked under.
    Record* GetTransactionCurrentState(const BACnetStackDeviceNetworkKey& key, bool hasInvokeId, std::uint8_t invokeId,
                                       bool mayCreate, std::uint32_t networkPortInstance = 0);
    // Deletes every record in Idle.
    void TrimIdleStates();
    void NotifyStateChange(std::uint32_t recordNumber, std::uint8_t oldState, std::uint8_t newState);
    std::size_t GetTransactionCount() const { return table_.size(); }
    // The most records the sharer of `peer`'s connection may hold now.
    std::size_t ConnectionShare(const BACnetStackNetworkKey& peer, std::uint32_t networkPortInstance = 0) const;

    // now + APDU_Timeout of the device (rounded up to whole seconds); 0, no
    // timer, without a clock or when APDU_Timeout is 0.
    std::uint64_t ReplyTimerDeadline(BACnetAppDevice* device) const;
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
        BACnetAppDevice* device;
        BACnetDataLink* dataLink;
        BACnetNetworkParameters* networkParameters;
    };

    using Sharer = BACnetStackConnectionSharer;
    struct Entry {
        std::unique_ptr<Record> record;
        Sharer sharer;
    };
    using Table = std::map<TransactionKey, Entry>;

    // Why the last look-up found no record and could make none.
    enum class Refusal : std::uint8_t { kNone, kPeer, kShare, kTable, kMemory };

    std::size_t ShareOf(const Sharer& sharer) const;
    // Logs why a PDU of the peer found no record, in one line.
    void LogRefusal(const BACnetNetworkParameters& networkParameters) const;
    // Makes room in a full table for a sharer whose share is `share`, from
    // the sharer holding the most when it holds more; whether it did.
    bool TakeRecordAboveShare(std::size_t share);
    // Deletes a table entry and its count.
    Table::iterator Erase(Table::iterator entry);

    Record* GetOrCreateCurrentState(const TransactionKey& key, std::uint32_t networkPortInstance);
    Record* FindCurrentState(const TransactionKey& key) const;
    std::size_t CountPeerTransactions(const BACnetStackDeviceNetworkKey& peer) const;

    void RunCurrentState(BACnetAppDevice* device, BACnetDataLink* dataLink, BACnetPacket* incoming,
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
    std::uint32_t DevicePropertyUInt(BACnetAppDevice* device, std::uint32_t propertyIdentifier,
                                     std::uint32_t fallback) const;
    bool HasClock() const;
    // Whether a deadline has passed by the host's clock.
    bool Expired(std::uint64_t deadline) const;

    BACnetStackCallbackTable* callbacks_ = nullptr;
    const BACnetApplicationServices* services_ = &BACnetApplicationServices::Refusing();
    Table table_;
    // The records of each sharer that holds any.
    std::map<Sharer, std::size_t> sharerRecords_;
    std::uint32_t nextRecordNumber_ = 1;
    StateChangeObserver observer_;
    Refusal refusal_ = Refusal::kNone;
    // The records the refused sharer held, its share and whether it is a
    // certificate, for the log.
    std::size_t refusedHeld_ = 0;
    std::size_t refusedShare_ = 0;
    bool refusedCertificate_ = false;
};

}  // namespace ZyrBACnetStack
