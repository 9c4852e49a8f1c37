/*
 * Runs the server side of BACnet requests: it takes a request in, whole or in segments, hands it
 * to the application services and sends the answer back, whole or in segments. RunStateMachine
 * finds or creates the transaction's record, and RunCurrentState passes it to the handler of its
 * state: Idle, SegmentedRequest, AwaitResponse or SegmentedResponse. Loop calls the same handlers
 * without packets so that their timers can fire, and drops records that have become Idle. Clients
 * share one table, so a per-peer limit and a share per connection decide who may add a record.
 * InitializeServices must succeed first.
 */
#include "stack/app/BACnetRespondingStateMachine.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetApplicationServices.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSegmentACKPDU.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

using Record = BACnetStackRespondingStateMachineCurrentState;

// Proposed window sizes from 1 to this value are accepted for a segmented request; 0 or 128 ends
// the transaction with windowSizeOutOfRange.
constexpr std::uint8_t kLargestWindowSize = 127;
// The segment timer runs, from each segment of a request received, for four
// APDU_Segment_Timeouts, the wait ANSI/ASHRAE 135 gives a responder for a
// client that may resend a segment after its own timeout; from each window
// of a response sent, for one. A flood of abandoned requests does not keep
// others out meanwhile: its records count against its sender's share.
constexpr std::uint32_t kReceivingSegmentTimerMultiplier = 4;
constexpr std::uint32_t kSendingSegmentTimerMultiplier = 1;
constexpr std::uint64_t kMillisecondsPerSecond = 1000;

// Logged from both directions: StartSegmentedRequest refuses to receive segments and
// SendComplexAck refuses to send them when there is no clock.
constexpr const char* kNoClockForSegmentsText =
    "CallbackGetSystemTime is not registered, so the cl. 5.4 SegmentTimer cannot be measured and the transaction "
    "could never be timed out. Aborting with segmentationNotSupported instead of holding state that nothing could "
    "reclaim.";

// The APDU of a valid packet, else null.
const BACnetPDU* ValidApdu(const BACnetPacket* packet) {
    // A packet that is not marked valid counts as having no APDU, so the state handlers treat it
    // like a packet that carries nothing.
    return packet == nullptr || !packet->IsValid() ? nullptr : packet->GetAPDU();
}

bool IsOfType(const BACnetPDU* apdu, std::uint8_t type) {
    return apdu != nullptr && apdu->GetPDUType() == type;
}

// An Abort or Segment-ACK sent by the client of a transaction (server bit
// clear), or by a server.
bool IsAbortFrom(const BACnetPDU* apdu, bool server) {
    // The type test has to come first: the cast is unchecked and holds only for an Abort. The
    // server bit tells the two directions apart, since both sides of a transaction may send this
    // PDU.
    return IsOfType(apdu, BACnetPDUType::kAbort) && static_cast<const BACnetAbortPDU*>(apdu)->IsServer() == server;
}

bool IsSegmentAckFrom(const BACnetPDU* apdu, bool server) {
    return IsOfType(apdu, BACnetPDUType::kSegmentAck) &&
           static_cast<const BACnetSegmentACKPDU*>(apdu)->IsServer() == server;
}

// The answers and server PDUs that no server transaction acts on.
bool IsForTheClientSide(const BACnetPDU* apdu) {
    // A Segment-ACK or Abort with the server bit clear is left out, because it comes from a client
    // and concerns a transaction held here.
    return IsOfType(apdu, BACnetPDUType::kSimpleAck) || IsOfType(apdu, BACnetPDUType::kComplexAck) ||
           IsOfType(apdu, BACnetPDUType::kError) || IsOfType(apdu, BACnetPDUType::kReject) || IsAbortFrom(apdu, true) ||
           IsSegmentAckFrom(apdu, true);
}

// The invoke id the machine's PDUs for a transaction carry.
std::uint8_t InvokeIdOf(const Record* record, const BACnetNetworkParameters* networkParameters) {
    // The record's own id wins over the one in the network parameters, so an Abort or Segment-ACK
    // names the transaction it belongs to even when the parameters at hand carry another id.
    if (record != nullptr && record->HasInvokeId()) {
        return record->GetInvokeId();
    }
    return networkParameters == nullptr ? 0 : networkParameters->GetInvokeId();
}

}  // namespace

// Orders by peer first and by slot second. The records of one peer therefore stand next to each
// other in the table, which CountPeerTransactions relies on when it counts a range.
bool BACnetRespondingStateMachine::TransactionKey::operator<(const TransactionKey& other) const {
    if (peer < other.peer) {
        return true;
    }
    if (other.peer < peer) {
        return false;
    }
    return invokeSlot < other.invokeSlot;
}

BACnetRespondingStateMachine::~BACnetRespondingStateMachine() {
    // Each record holds a pointer to this machine, given by SetOwner. Clearing the table in the
    // destructor body destroys the records while the machine's other members still exist.
    table_.clear();
}

bool BACnetRespondingStateMachine::InitializeServices(BACnetStackCallbackTable* callbacks,
                                                      const BACnetApplicationServices* services) {
    // Both pointers are kept, not copied, so they must outlive the machine. On failure the earlier
    // pair stays in place.
    if (callbacks == nullptr || services == nullptr) {
        BACNET_LOG_ERROR("%s", callbacks == nullptr ? "Callbacks is null" : "Application services are null");
        return false;
    }
    callbacks_ = callbacks;
    services_ = services;
    return true;
}

// --- entry and look-up -----------------------------------------------------

void BACnetRespondingStateMachine::RunStateMachine(BACnetAppDevice* device, BACnetDataLink* dataLink,
                                                   BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                                   BACnetPacket* outgoing,
                                                   std::span<const BACnetSCHeaderOption> dataAttributes) {
    const char* missing = device == nullptr              ? "Device is null"
                          : dataLink == nullptr          ? "Datalink is null"
                          : networkParameters == nullptr ? "NetworkParameters is null"
                                                         : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return;
    }
    const BACnetStackDeviceNetworkKey key(device->GetDeviceInstance(), networkParameters);
    const BACnetPDU* apdu = incoming == nullptr ? nullptr : incoming->GetAPDU();
    // Without an incoming packet the call brings an answer from the application in `outgoing`, and
    // the network parameters tell which request it answers. With one, an id is taken from the
    // APDU, and only from the three PDU types a client sends within a transaction.
    bool hasInvokeId = incoming == nullptr;
    std::uint8_t invokeId = incoming == nullptr ? networkParameters->GetInvokeId() : 0;
    if (IsOfType(apdu, BACnetPDUType::kConfirmedRequest)) {
        hasInvokeId = true;
        invokeId = static_cast<const BACnetConfirmedRequestPDU*>(apdu)->GetInvokeId();
    } else if (IsSegmentAckFrom(apdu, false)) {
        hasInvokeId = true;
        invokeId = static_cast<const BACnetSegmentACKPDU*>(apdu)->GetInvokeId();
    } else if (IsAbortFrom(apdu, false)) {
        hasInvokeId = true;
        invokeId = static_cast<const BACnetAbortPDU*>(apdu)->GetInvokeId();
    }
    // Kept apart from the invoke id because an Abort may end a transaction but must never start
    // one.
    const bool clientAbort = IsAbortFrom(apdu, false);
    const Route route{device, dataLink, networkParameters};

    // An Unconfirmed-Request belongs to no transaction, whatever the
    // transactions its peer holds.
    if (IsOfType(apdu, BACnetPDUType::kUnconfirmedRequest)) {
        if (outgoing != nullptr) {
            Dispatch(route, incoming, outgoing);
        }
        return;
    }
    // Nor is a confirmed request received as a broadcast ever answered.
    if (IsOfType(apdu, BACnetPDUType::kConfirmedRequest) && networkParameters->IsBroadcast()) {
        return;
    }

    // For a client's Abort the look-up may not create a record. Otherwise an Abort for an unknown
    // transaction would occupy a place in the table just to be thrown away.
    Record* record = GetTransactionCurrentState(key, hasInvokeId, invokeId, !clientAbort,
                                                networkParameters->GetNetworkPortInstance());
    if (record != nullptr) {
        RunCurrentState(device, dataLink, incoming, networkParameters, outgoing, record, dataAttributes);
        return;
    }
    if (clientAbort) {
        BACNET_LOG_ERROR("Abort-PDU from the client names no transaction this device holds - ignored");
        return;
    }
    // Answers meant for a client get no Abort from here even when no record could be made; they
    // belong to requests this side did not receive.
    if (IsForTheClientSide(apdu)) {
        return;
    }
    // What remains was refused for lack of room or memory. The look-up has left the reason in
    // refusal_, so it must be logged before another look-up clears it.
    LogRefusal(*networkParameters);
    if (outgoing != nullptr) {
        // There is no record to end here, so the Abort is sent directly and not through
        // EndWithAbort. The id comes from the request itself where it has one, so that the client
        // can match the refusal.
        SendAbort(route, outgoing, BACnetAbortReasonCode::kOutOfResources,
                  hasInvokeId ? invokeId : networkParameters->GetInvokeId(),
                  {BACNET_LOG_SITE, "Failed to prepare abort outOfResources", "Failed to process outgoing abort"});
    }
}

BACnetRespondingStateMachine::Record* BACnetRespondingStateMachine::GetTransactionCurrentState(
    const BACnetStackDeviceNetworkKey& key, bool hasInvokeId, std::uint8_t invokeId, bool mayCreate,
    std::uint32_t networkPortInstance) {
    // Idle records go first, so that finished transactions count neither against the peer's limit
    // nor against the shares tested below. A record pointer kept from before this call may no
    // longer be valid after it.
    TrimIdleStates();
    refusal_ = Refusal::kNone;
    // A peer's first transaction takes the peer slot, and further ones running beside it take the
    // slot of their invoke id. For example, request 7 takes the peer slot and request 9, arriving
    // meanwhile, takes slot 9.
    const TransactionKey peerSlot{key, kPeerSlot};
    if (!hasInvokeId) {
        return GetOrCreateCurrentState(peerSlot, networkPortInstance);
    }
    // The id's own slot is searched before the peer slot. If request 7 has ended and the peer slot
    // is free or reused, request 9 is still found in slot 9 and does not get a second record.
    if (Record* own = FindCurrentState({key, invokeId}); own != nullptr) {
        return own;
    }
    Record* first = FindCurrentState(peerSlot);
    if (first != nullptr && first->HasInvokeId()) {
        if (first->GetInvokeId() == invokeId) {
            return first;
        }
        // The peer slot belongs to another invoke id, so a PDU that may not create a record has no
        // transaction here.
        if (!mayCreate) {
            return nullptr;
        }
        // The limit is tested only when a further record would be added, so PDUs for transactions
        // already held get through when the peer has reached it.
        if (CountPeerTransactions(key) >= kMaxTransactionsPerPeer) {
            refusal_ = Refusal::kPeer;
            return nullptr;
        }
        Record* concurrent = GetOrCreateCurrentState({key, invokeId}, networkPortInstance);
        if (concurrent != nullptr) {
            concurrent->SetInvokeId(invokeId);
        }
        return concurrent;
    }
    // An Abort that names nothing ends here. If the peer slot holds a record without an invoke id,
    // the code goes on and returns that record, Abort or not.
    if (first == nullptr && !mayCreate) {
        return nullptr;
    }
    Record* record = GetOrCreateCurrentState(peerSlot, networkPortInstance);
    // Trimming has removed the idle records, so one that is Idle here was just created and takes
    // the id. A record already in progress without an id is not renamed.
    if (record != nullptr && record->GetCurrentState() == Record::kIdle) {
        record->SetInvokeId(invokeId);
    }
    return record;
}

BACnetRespondingStateMachine::Record* BACnetRespondingStateMachine::FindCurrentState(const TransactionKey& key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? nullptr : found->second.record.get();
}

BACnetRespondingStateMachine::Record* BACnetRespondingStateMachine::GetOrCreateCurrentState(
    const TransactionKey& key, std::uint32_t networkPortInstance) {
    if (Record* existing = FindCurrentState(key); existing != nullptr) {
        return existing;
    }
    // The limits are applied to a sharer, which stands for a connection or, where it has one, a
    // certificate. Several peers can count as one sharer, so this test is separate from the limit
    // per peer.
    Sharer sharer = Sharer::Of(key.peer, networkPortInstance, callbacks_);
    const std::size_t share = ShareOf(sharer);
    const auto held = sharerRecords_.find(sharer);
    // The numbers are saved now because LogRefusal runs later and has no access to this sharer.
    // With a share of 10, a sharer holding 9 records may add one and a sharer holding 10 may not.
    if (held != sharerRecords_.end() && held->second >= share) {
        refusal_ = Refusal::kShare;
        refusedHeld_ = held->second;
        refusedShare_ = share;
        refusedCertificate_ = sharer.IsCertificate();
        return nullptr;
    }
    // A full table is not yet a refusal: a newcomer within its share may displace a segmented
    // transaction of a sharer that holds more than that share.
    if (table_.size() >= kMaxCurrentStates && !TakeRecordAboveShare(share)) {
        refusal_ = Refusal::kTable;
        return nullptr;
    }
    std::unique_ptr<Record> record(new (std::nothrow) Record());
    if (record == nullptr) {
        refusal_ = Refusal::kMemory;
        return nullptr;
    }
    record->SetRecordNumber(nextRecordNumber_++);
    // The record reports to this machine through the owner pointer, so it must not outlive it.
    record->SetOwner(this);
    Record* created = record.get();
    // The count is raised before the sharer is moved into the entry, since the moved-from object
    // could no longer serve as a key. From here on, a record has to leave the table through Erase,
    // or the counts would no longer match it.
    ++sharerRecords_[sharer];
    table_.emplace(key, Entry{std::move(record), std::move(sharer)});
    return created;
}

bool BACnetRespondingStateMachine::TakeRecordAboveShare(std::size_t share) {
    auto taken = table_.end();
    // Starting at the share means that the first candidate must belong to a sharer holding
    // strictly more than it. With a share of 10, records of sharers holding 10 or fewer are never
    // taken.
    std::size_t takenHeld = share;
    for (auto entry = table_.begin(); entry != table_.end(); ++entry) {
        const std::uint8_t state = entry->second.record->GetCurrentState();
        // Only transactions still exchanging segments may be given up. A request in AwaitResponse
        // has already been handed to the application, which may be working on it.
        if (state != Record::kSegmentedRequest && state != Record::kSegmentedResponse) {
            continue;
        }
        const auto held = sharerRecords_.find(entry->second.sharer);
        const std::size_t count = held == sharerRecords_.end() ? 0 : held->second;
        // The sharer with the most records loses one; among equal counts the lowest record number,
        // the one created first, goes. With a share of 10 and two sharers holding 14 and 12, the
        // first segmented record of the one with 14 is taken.
        if (count > takenHeld || (count == takenHeld && taken != table_.end() &&
                                  entry->second.record->GetRecordNumber() < taken->second.record->GetRecordNumber())) {
            taken = entry;
            takenHeld = count;
        }
    }
    if (taken == table_.end()) {
        return false;
    }
    BACNET_LOG_FYI(
        "Ending a segmented transaction of a connection above its share of the transaction table "
        "(%u records) to make room for another",
        static_cast<unsigned>(takenHeld));
    // The transaction ends without an Abort to its client, who sees only that its segments are no
    // longer answered.
    taken->second.record->Reset();
    Erase(taken);
    return true;
}

BACnetRespondingStateMachine::Table::iterator BACnetRespondingStateMachine::Erase(Table::iterator entry) {
    const auto held = sharerRecords_.find(entry->second.sharer);
    // A sharer whose count reaches 0 is removed, because ShareOf divides the table by the number
    // of entries in this map. Entries left at 0 would count as sharers and distort the others'
    // shares.
    if (held != sharerRecords_.end() && --held->second == 0) {
        sharerRecords_.erase(held);
    }
    // The iterator after the erased entry is returned, so loops over the table can go on from it;
    // the one passed in is invalid afterwards.
    return table_.erase(entry);
}

std::size_t BACnetRespondingStateMachine::ConnectionShare(const BACnetStackNetworkKey& peer,
                                                          std::uint32_t networkPortInstance) const {
    // Works out the share as it is now, without reserving anything; it can change as other sharers
    // come and go.
    return ShareOf(Sharer::Of(peer, networkPortInstance, callbacks_));
}

std::size_t BACnetRespondingStateMachine::ShareOf(const Sharer& sharer) const {
    // Whether the sharer is already in the map is passed on, since a newcomer is not yet included
    // in the number of sharers.
    return Sharer::FairShare(kMaxCurrentStates, sharerRecords_.size(), sharerRecords_.contains(sharer));
}

void BACnetRespondingStateMachine::LogRefusal(const BACnetNetworkParameters& networkParameters) const {
    const std::uint8_t* connection = networkParameters.GetConnectionString();
    // The connection string comes from the network side and may hold octets that are not
    // printable, so it is escaped and limited in length before it reaches the log.
    std::string peer =
        EscapeForLog(std::string_view(connection == nullptr ? "" : reinterpret_cast<const char*>(connection),
                                      connection == nullptr ? 0 : networkParameters.GetConnectionStringLength()),
                     BACnetStackNetworkKey::kMaxConnectionStringLength);
    // Network and address are added only when the parameters carry a source network or a source
    // address.
    if (networkParameters.GetSourceNetwork() != 0) {
        peer += ", network " + std::to_string(networkParameters.GetSourceNetwork());
    }
    if (networkParameters.GetSourceAddressLength() != 0) {
        peer += ", address " +
                BytesToHexString(networkParameters.GetSourceAddress(), networkParameters.GetSourceAddressLength());
    }
    std::string why;
    switch (refusal_) {
        case Refusal::kPeer:
            why = "that device already has " + std::to_string(kMaxTransactionsPerPeer) +
                  " requests in progress, the most one device may";
            break;
        case Refusal::kShare:
            why = std::string(refusedCertificate_ ? "the connections of its certificate already hold their"
                                                  : "its connection already holds its") +
                  " share of the requests in progress (" + std::to_string(refusedHeld_) + " of " +
                  std::to_string(kMaxCurrentStates) + ", a share being " + std::to_string(refusedShare_) + ")";
            break;
        case Refusal::kMemory:
            why = "no memory for another request in progress";
            break;
        case Refusal::kNone:
        // kNone shares the text of the full table so that the switch covers each value; the
        // look-up sets a specific reason wherever it refuses to add a record.
        case Refusal::kTable:
            why = "this device has " + std::to_string(kMaxCurrentStates) + " requests in progress, the most it holds";
            break;
    }
    BACNET_LOG_ERROR("Refused a request from %s with Abort out-of-resources: %s", peer.c_str(), why.c_str());
}

std::size_t BACnetRespondingStateMachine::CountPeerTransactions(const BACnetStackDeviceNetworkKey& peer) const {
    // The range runs from slot 0 up to and including the peer slot, so it takes in the peer's
    // first transaction as well as those stored under their invoke ids.
    const auto first = table_.lower_bound({peer, 0});
    const auto last = table_.upper_bound({peer, kPeerSlot});
    return static_cast<std::size_t>(std::distance(first, last));
}

void BACnetRespondingStateMachine::TrimIdleStates() {
    for (auto entry = table_.begin(); entry != table_.end();) {
        if (entry->second.record->GetCurrentState() != Record::kIdle) {
            ++entry;
            continue;
        }
        // Erase supplies the next entry; advancing the erased iterator instead would be undefined.
        entry = Erase(entry);
    }
}

void BACnetRespondingStateMachine::NotifyStateChange(std::uint32_t recordNumber, std::uint8_t oldState,
                                                     std::uint8_t newState) {
    // Without an observer a state change passes silently. The record number identifies the
    // transaction, since the table key is not passed on.
    if (observer_) {
        observer_(0, recordNumber, oldState, newState);
    }
}

void BACnetRespondingStateMachine::Loop() {
    for (auto entry = table_.begin(); entry != table_.end();) {
        Record* record = entry->second.record.get();
        const std::uint8_t state = record->GetCurrentState();
        if (state == Record::kSegmentedRequest || state == Record::kAwaitResponse ||
            state == Record::kSegmentedResponse) {
            // The route comes from the record, because no packet or caller supplies one here. With
            // both packets null the handlers can only look at their timers: they end the
            // transaction, send an Abort or resend a window.
            RunCurrentState(record->GetDevice(), record->GetDataLink(), nullptr, record->GetNetworkParameters(),
                            nullptr, record, {});
        }
        // The state is read again after the run, which may have ended the transaction. Such a
        // record is erased at once and does not wait for the next look-up.
        entry = record->GetCurrentState() == Record::kIdle ? Erase(entry) : std::next(entry);
    }
}

void BACnetRespondingStateMachine::RunCurrentState(BACnetAppDevice* device, BACnetDataLink* dataLink,
                                                   BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                                   BACnetPacket* outgoing, Record* record,
                                                   std::span<const BACnetSCHeaderOption> dataAttributes) {
    // The handlers use these pointers without checking them again, so this is the test that
    // protects them, including for records run from Loop whose route was never set.
    if (device == nullptr || dataLink == nullptr || networkParameters == nullptr || record == nullptr) {
        BACNET_LOG_ERROR("RunCurrentState: device, datalink, networkParameters or state does not exist");
        return;
    }
    const Route route{device, dataLink, networkParameters};
    switch (record->GetCurrentState()) {
        case Record::kIdle:
            RunIdleState(route, incoming, outgoing, record, dataAttributes);
            break;
        case Record::kSegmentedRequest:
            RunSegmentedRequestState(route, incoming, outgoing, record, dataAttributes);
            break;
        case Record::kAwaitResponse:
            RunAwaitResponseState(route, incoming, outgoing, record);
            break;
        case Record::kSegmentedResponse:
            RunSegmentedResponseState(route, incoming, outgoing, record);
            break;
        // A record in an unknown state is logged and left as it is; no timer runs for it, since
        // Loop runs only the three states it names.
        default:
            BACNET_LOG_ERROR("Invalid RespondingStateMachine state=[%u]",
                             static_cast<unsigned>(record->GetCurrentState()));
            break;
    }
}

// --- timers ----------------------------------------------------------------

bool BACnetRespondingStateMachine::HasClock() const {
    // Without a clock the deadlines below are 0 and Expired never reports true. Segmented
    // transfers are therefore refused, while a whole request is still served without a reply
    // timer.
    return BACnetStackClock::HasMonotonicTime(callbacks_);
}

bool BACnetRespondingStateMachine::Expired(std::uint64_t deadline) const {
    // The comparison is strict, so a deadline fires in a later second than the one it names: with
    // a deadline of 103, second 103 is still in time and 104 is too late. A deadline of 0 has no
    // special meaning here; callers that use it for \"no timer\" must test for it.
    return HasClock() && BACnetStackClock::MonotonicSeconds(callbacks_) > deadline;
}

std::uint64_t BACnetRespondingStateMachine::ReplyTimerDeadline(BACnetAppDevice* device) const {
    if (!HasClock() || device == nullptr) {
        return 0;
    }
    // An APDU_Timeout that is missing or 0 gives no reply timer, and RunAwaitResponseState then
    // waits for the answer without limit.
    const std::uint64_t timeout = DevicePropertyUInt(device, BACnetPropertyIdentifier::kApduTimeout, 0);
    if (timeout == 0) {
        return 0;
    }
    // Milliseconds are rounded up to whole seconds so that the wait is not cut short: 2500 ms
    // becomes (2500 + 999) / 1000 = 3 seconds, and 3000 ms stays 3.
    return BACnetStackClock::MonotonicSeconds(callbacks_) +
           (timeout + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
}

std::uint64_t BACnetRespondingStateMachine::SegmentTimerDeadline(std::uint32_t milliseconds,
                                                                 std::uint32_t multiplier) const {
    if (!HasClock()) {
        return 0;
    }
    // The product is formed in 64 bits, so large timeouts do not overflow. A multiplier of 0
    // counts as 1.
    const std::uint64_t span = std::uint64_t{multiplier == 0 ? 1 : multiplier} * milliseconds;
    // Rounds up, and to at least one second, so that a timeout of 0 still leaves time for an
    // answer. With 2000 ms and a multiplier of 4 the span is 8000 ms, or 8 seconds; 1500 ms with a
    // multiplier of 1 gives 2 seconds.
    const std::uint64_t seconds =
        std::max<std::uint64_t>((span + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond, 1);
    return BACnetStackClock::MonotonicSeconds(callbacks_) + seconds;
}

std::uint32_t BACnetRespondingStateMachine::DevicePropertyUInt(BACnetAppDevice* device,
                                                               std::uint32_t propertyIdentifier,
                                                               std::uint32_t fallback) const {
    std::uint32_t value = 0;
    // The device and services_ are used unchecked: callers must hold a device, and
    // InitializeServices must have run. A property that cannot be read yields the fallback.
    return services_->GetPropertyUInt(callbacks_, device, device->GetDeviceObjectIdentifier(), propertyIdentifier,
                                      &value)
               ? value
               : fallback;
}

// --- what the machine sends ------------------------------------------------

void BACnetRespondingStateMachine::Dispatch(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing) const {
    // The answer can come back into this machine before the call returns and end the transaction.
    // The record must therefore be ready for it beforehand, and must not be relied on afterwards.
    services_->ProcessMessage(callbacks_, route.device, incoming, route.dataLink, route.networkParameters, outgoing);
}

bool BACnetRespondingStateMachine::SendSegmentAck(const Route& route, BACnetPacket* packet, bool negative,
                                                  std::uint8_t invokeId, std::uint8_t sequenceNumber,
                                                  std::uint8_t windowSize, const SendTexts& texts) {
    // Clears what the packet held, as one outgoing packet can serve several messages in a row.
    packet->Reset();
    auto* ack = new (std::nothrow) BACnetSegmentACKPDU(negative, true, invokeId, sequenceNumber, windowSize);
    if (ack == nullptr || !ack->IsValid()) {
        // The packet has not taken the object yet, so it is deleted here; deleting null does
        // nothing. The message is logged at the caller's site, which tells the different uses of
        // this method apart.
        delete ack;
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.prepare);
        return false;
    }
    // From here the packet owns the Segment-ACK, so a failed send needs no clean-up.
    packet->InsertAPDUAndTakeOwnership(ack);
    if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, packet)) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.send);
        return false;
    }
    return true;
}

bool BACnetRespondingStateMachine::SendAbort(const Route& route, BACnetPacket* packet, std::uint8_t reason,
                                             std::uint8_t invokeId, const SendTexts& texts) {
    // An answer still in the packet is dropped here, so the Abort replaces it. This lets callers
    // turn a response that cannot be sent into an Abort in the same packet.
    packet->Reset();
    auto* abort = new (std::nothrow) BACnetAbortPDU(reason, true, invokeId);
    if (abort == nullptr) {
        BACNET_LOG_ERROR_AT(texts.site, "%s", texts.prepare);
        return false;
    }
    packet->InsertAPDUAndTakeOwnership(abort);
    if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, packet)) {
        // A caller may leave out the text for a failed send, in which case the failure is returned
        // without being logged.
        if (texts.send != nullptr) {
            BACNET_LOG_ERROR_AT(texts.site, "%s", texts.send);
        }
        return false;
    }
    return true;
}

void BACnetRespondingStateMachine::EndWithAbort(const Route& route, BACnetPacket* packet, Record* record,
                                                std::uint8_t reason, const SendTexts& texts) {
    // The order matters: the packet may belong to the record, as the kept request does in
    // AwaitResponse, and the invoke id is read from the record. Both must be used before the
    // record is reset. Without a packet the transaction ends silently, and it also ends when the
    // Abort cannot be sent.
    if (packet != nullptr) {
        SendAbort(route, packet, reason, InvokeIdOf(record, route.networkParameters), texts);
    }
    record->Reset();
}

BACnetPacket* BACnetRespondingStateMachine::CutResponseSegment(Record* record, std::uint32_t index,
                                                               std::uint8_t windowSize) const {
    // Needs the response packet and the segment size in the record, so SendComplexAck must store
    // both first. The caller receives a new packet and hands it to the record; null means that it
    // could not be made.
    BACnetPacket* response = record->GetResponsePacket();
    BACnetPacket* segment =
        response == nullptr ? nullptr : response->CreateSegment(index, record->GetSegmentSize(), windowSize);
    if (segment != nullptr) {
        // Cut for the requester's limit, so sent whole whatever the record
        // of a later send says of it.
        segment->SetMaxApduLength(record->GetSegmentSize());
    }
    return segment;
}

// --- Idle ------------------------------------------------------------------

void BACnetRespondingStateMachine::RunIdleState(const Route& route, BACnetPacket* incoming, BACnetPacket* outgoing,
                                                Record* record, std::span<const BACnetSCHeaderOption> dataAttributes) {
    const BACnetPDU* apdu = ValidApdu(incoming);
    // A record created for a packet without a valid APDU stays Idle and is removed by the next
    // trim or Loop.
    if (apdu == nullptr) {
        return;
    }
    if (outgoing == nullptr) {
        BACNET_LOG_ERROR("OutgoingPacket is null");
        return;
    }
    if (IsOfType(apdu, BACnetPDUType::kUnconfirmedRequest)) {
        Dispatch(route, incoming, outgoing);
        return;
    }
    if (IsAbortFrom(apdu, false)) {
        Dispatch(route, incoming, outgoing);
        return;
    }
    // A Segment-ACK without a transaction means that the client believes a segmented answer is
    // under way. The Abort tells it that none is.
    if (IsSegmentAckFrom(apdu, false)) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
                     {BACNET_LOG_SITE, "Failed to prepare abort segmentation not supported",
                      "Failed to process outgoing abort"});
        return;
    }
    if (!IsOfType(apdu, BACnetPDUType::kConfirmedRequest) || route.networkParameters->IsBroadcast()) {
        return;
    }
    const auto& request = *static_cast<const BACnetConfirmedRequestPDU*>(apdu);
    if (!request.IsSegmentedMessage()) {
        // The transaction goes on when the copy fails. The copy is needed only to carry the Abort
        // if the application takes too long.
        BACnetPacket* copy = incoming->Clone();
        // State, route and reply deadline are set before Dispatch because the answer may arrive
        // during that call and is accepted only in AwaitResponse.
        record->SetCurrentState(Record::kAwaitResponse);
        if (copy != nullptr) {
            record->InsertIncomingPacketAndTakeOwnership(copy);
        }
        record->SetServices(route.device, route.dataLink, route.networkParameters);
        record->SetReplyDeadline(ReplyTimerDeadline(route.device));
        Dispatch(route, incoming, outgoing);
        return;
    }
    // These two settings mean that the device cannot receive segments: it either only transmits
    // them or does not segment at all.
    const std::uint8_t segmentation = route.device->GetSegmentationSupported();
    if (segmentation == BACnetSegmentation::kSegmentedTransmit || segmentation == BACnetSegmentation::kNoSegmentation) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
                     {BACNET_LOG_SITE, "Failed to prepare abort segmentation not supported",
                      "Failed to process outgoing abort"});
        return;
    }
    // A transfer must begin with segment 0. A later one reaching an Idle record belongs to a
    // transfer whose beginning is not held, so it cannot be reassembled.
    if (request.GetSequenceNumber() != 0) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
                     {BACNET_LOG_SITE, "Failed to prepare abort segmentation not supported",
                      "Failed to process outgoing abort"});
        return;
    }
    StartSegmentedRequest(route, outgoing, record, request, dataAttributes);
}

void BACnetRespondingStateMachine::StartSegmentedRequest(const Route& route, BACnetPacket* outgoing, Record* record,
                                                         const BACnetConfirmedRequestPDU& segment,
                                                         std::span<const BACnetSCHeaderOption> dataAttributes) {
    const std::uint8_t invokeId = InvokeIdOf(record, route.networkParameters);
    // Tested before anything is stored: without a clock an abandoned transfer would keep its
    // record with no timer to end it.
    if (!HasClock()) {
        BACNET_LOG_ERROR("Cannot receive a segmented request: %s", kNoClockForSegmentsText);
        EndWithAbort(
            route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
            {BACNET_LOG_SITE, "Failed to prepare abort segmentationNotSupported", "Failed to process outgoing abort"});
        return;
    }
    const std::uint8_t window = segment.GetProposedWindowSize();
    if (window == 0 || window > kLargestWindowSize) {
        EndWithAbort(
            route, outgoing, record, BACnetAbortReasonCode::kWindowSizeOutOfRange,
            {BACNET_LOG_SITE, "Failed to prepare abort windowSizeOutOfRange", "Failed to process outgoing abort"});
        return;
    }
    if (!record->AppendReceivedSegmentBytes(&segment)) {
        BACNET_LOG_ERROR("Failed to store the first segment in the received-request accumulator");
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kBufferOverflow,
                     {BACNET_LOG_SITE, "Failed to prepare abort bufferOverflow", "Failed to process outgoing abort"});
        return;
    }
    // Kept for comparison: each later segment must match the first one and these attributes, or
    // the transfer ends with inconsistentAttributes.
    record->SetDataAttributes(dataAttributes);
    // The smaller of both sides' windows applies: a client proposing 16 to a device set to 8 gets
    // 8. The Segment-ACK reports the result to the client.
    const std::uint8_t actualWindow = std::min(window, route.device->GetActualWindowSize());
    record->SetRequestActualWindowSize(actualWindow);
    // Segment 0 is acknowledged on its own, so the first window is counted from it: with a window
    // of 4 the next acknowledgement is due at segment 4.
    record->SetRequestLastSequenceNumber(0);
    record->SetRequestInitialSequenceNumber(0);
    record->SetServices(route.device, route.dataLink, route.networkParameters);
    record->SetSegmentDeadline(
        SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kReceivingSegmentTimerMultiplier));
    if (!SendSegmentAck(route, outgoing, false, invokeId, 0, actualWindow,
                        {BACNET_LOG_SITE, "Failed to prepare SegmentACK", "Failed to process outgoing SegmentACK"})) {
        // If the client cannot be told to go on, keeping the record would only block a place until
        // the timer ran out. The state has not been changed yet at this point.
        record->Reset();
        return;
    }
    record->SetCurrentState(Record::kSegmentedRequest);
}

// --- SegmentedRequest ------------------------------------------------------

void BACnetRespondingStateMachine::RunSegmentedRequestState(const Route& route, BACnetPacket* incoming,
                                                            BACnetPacket* outgoing, Record* record,
                                                            std::span<const BACnetSCHeaderOption> dataAttributes) {
    const BACnetPDU* apdu = ValidApdu(incoming);
    // The client has given up, so the transaction ends without a reply.
    if (IsAbortFrom(apdu, false)) {
        record->Reset();
        return;
    }
    if (IsForTheClientSide(apdu)) {
        return;
    }
    const bool request = IsOfType(apdu, BACnetPDUType::kConfirmedRequest);
    if (request || IsSegmentAckFrom(apdu, false)) {
        if (outgoing == nullptr) {
            BACNET_LOG_ERROR("OutgoingPacket is null");
            return;
        }
        const std::uint8_t invokeId = InvokeIdOf(record, route.networkParameters);
        const auto* segment = request ? static_cast<const BACnetConfirmedRequestPDU*>(apdu) : nullptr;
        // Only a further segment fits this state. A whole request under the same invoke id, or a
        // Segment-ACK from a client that is itself still sending, ends the transfer.
        if (segment == nullptr || !segment->IsSegmentedMessage()) {
            EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kInvalidApduInThisState,
                         {BACNET_LOG_SITE, "Failed to prepare abort invalidApduInThisState",
                          "Failed to process outgoing abort invalidApduInThisState"});
            return;
        }
        if (segment->GetProposedWindowSize() == 0 || segment->GetProposedWindowSize() > kLargestWindowSize) {
            EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kWindowSizeOutOfRange,
                         {BACNET_LOG_SITE, "Failed to prepare abort windowSizeOutOfRange",
                          "Failed to process outgoing abort windowSizeOutOfRange"});
            return;
        }
        if (!record->MatchesFirstSegment(segment, dataAttributes)) {
            EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kInconsistentAttributes,
                         {BACNET_LOG_SITE, "Failed to prepare abort inconsistentAttributes",
                          "Failed to process outgoing abort inconsistentAttributes"});
            return;
        }
        const std::uint8_t last = record->GetRequestLastSequenceNumber();
        // The cast keeps the comparison within 8 bits: after 255 the next number is 0, whereas
        // last + 1 without the cast would be 256 and match nothing.
        if (segment->GetSequenceNumber() == static_cast<std::uint8_t>(last + 1)) {
            AcceptRequestSegment(route, incoming, outgoing, record, *segment);
            return;
        }
        // A repeat of a segment from the current window is dropped without a reply, but only as
        // many times per window as the window has segments. With a window of 4 the first four
        // repeats are ignored and the fifth gets a negative Segment-ACK, in case the client has
        // missed an acknowledgement.
        if (Record::IsDuplicateInWindow(segment->GetSequenceNumber(), record->GetRequestInitialSequenceNumber(),
                                        last) &&
            record->GetDuplicateCount() < record->GetRequestActualWindowSize()) {
            record->SetDuplicateCount(static_cast<std::uint8_t>(record->GetDuplicateCount() + 1));
        } else {
            // A gap, or one repeat too many, is answered with the last segment received in order.
            // If 5 was the last and 7 arrives, the client learns that 5 is the point to resume
            // from and sends 6 again; 7 is not stored.
            if (!SendSegmentAck(route, outgoing, true, invokeId, last, record->GetRequestActualWindowSize(),
                                {BACNET_LOG_SITE, "Failed to prepare negative SegmentACK",
                                 "Failed to process outgoing negative SegmentACK"})) {
                record->Reset();
                return;
            }
            // The client starts a new window after the segment just named, so the next
            // acknowledgement is counted from there: last 5 and window 4 make it due at 9.
            record->SetRequestInitialSequenceNumber(last);
            record->SetDuplicateCount(0);
        }
        // A duplicate or a gap shows that the client is still active, so the wait begins anew.
        record->SetSegmentDeadline(
            SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kReceivingSegmentTimerMultiplier));
        return;
    }
    // Reached only when the call brought no segment. A segment that arrives before an expiry has
    // been noticed is therefore still accepted. An expired transfer ends without an Abort.
    if (Expired(record->GetSegmentDeadline())) {
        record->Reset();
        return;
    }
    // This is the usual pass from Loop with the timer still running. An answer offered by the
    // application in this state is not sent either.
    if (incoming == nullptr) {
        return;
    }
    EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOther,
                 {BACNET_LOG_SITE, "Failed to prepare abort other", "Failed to process outgoing abort"});
}

void BACnetRespondingStateMachine::AcceptRequestSegment(const Route& route, BACnetPacket* incoming,
                                                        BACnetPacket* outgoing, Record* record,
                                                        const BACnetConfirmedRequestPDU& segment) {
    const std::uint8_t invokeId = InvokeIdOf(record, route.networkParameters);
    const std::uint8_t sequenceNumber = segment.GetSequenceNumber();
    const std::uint32_t maxSegments = route.device->GetMaxSegmentsAccepted();
    // Numbers start at 0, so number n is segment n + 1: with a limit of 4, segments 0 to 3 are
    // accepted and number 4 is refused.
    if (sequenceNumber >= maxSegments) {
        BACNET_LOG_ERROR("Received segmented request would exceed Max_Segments_Accepted=[%u] - refusing the segment",
                         maxSegments);
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kBufferOverflow,
                     {BACNET_LOG_SITE, "Failed to prepare abort bufferOverflow", nullptr});
        return;
    }
    // The caller has checked that this is the next segment in order, so its octets can simply be
    // added at the end.
    if (!record->AppendReceivedSegmentBytes(&segment)) {
        BACNET_LOG_ERROR("Failed to append segment to the received-request accumulator");
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kBufferOverflow,
                     {BACNET_LOG_SITE, "Failed to prepare abort bufferOverflow", "Failed to process outgoing abort"});
        return;
    }
    record->SetRequestLastSequenceNumber(sequenceNumber);
    const std::uint8_t window = record->GetRequestActualWindowSize();
    if (segment.IsMoreFollows()) {
        // The last segment of a window is acknowledged, and the others pass without a reply. With
        // the window counted from 4 and a size of 4, the acknowledgement goes out at 8. The cast
        // wraps the sum: from 254 it is due at 2.
        if (sequenceNumber == static_cast<std::uint8_t>(record->GetRequestInitialSequenceNumber() + window)) {
            if (!SendSegmentAck(route, outgoing, false, invokeId, sequenceNumber, window,
                                {BACNET_LOG_SITE, "Failed to prepare window SegmentACK",
                                 "Failed to process outgoing window SegmentACK"})) {
                record->Reset();
                return;
            }
            record->SetRequestInitialSequenceNumber(sequenceNumber);
        }
        record->SetSegmentDeadline(
            SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kReceivingSegmentTimerMultiplier));
        return;
    }
    // Reassembly comes before the final Segment-ACK, so that a failure can still be reported with
    // an Abort for a request not yet fully acknowledged.
    std::unique_ptr<BACnetConfirmedRequestPDU> reassembled(record->TakeAssembledReceivedRequestPDU());
    if (reassembled == nullptr) {
        BACNET_LOG_ERROR("Failed to reassemble the received segmented request");
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOther,
                     {BACNET_LOG_SITE, "Failed to prepare abort other", "Failed to process outgoing abort"});
        return;
    }
    if (!SendSegmentAck(
            route, outgoing, false, invokeId, sequenceNumber, window,
            {BACNET_LOG_SITE, "Failed to prepare final SegmentACK", "Failed to process outgoing final SegmentACK"})) {
        record->Reset();
        return;
    }
    // The dispatch works on a packet of its own, so that the answer, which
    // ends the transaction before the dispatch returns, frees nothing it
    // still holds; the record keeps the request as received.
    std::unique_ptr<BACnetPacket> request(incoming->Clone());
    if (request == nullptr) {
        BACNET_LOG_ERROR("Failed to build the reassembled incoming packet");
        record->Reset();
        return;
    }
    // The clone supplies the NPDU and packet data of the last segment, and the reassembled request
    // replaces the segment in it, so the application sees one whole request.
    request->InsertAPDUAndTakeOwnership(reassembled.release());
    BACnetPacket* received = incoming->Clone();
    record->SetCurrentState(Record::kAwaitResponse);
    if (received != nullptr) {
        record->InsertIncomingPacketAndTakeOwnership(received);
    }
    record->SetReplyDeadline(ReplyTimerDeadline(route.device));
    // The packet still holds the final Segment-ACK. It is cleared so that the application starts
    // its answer from an empty packet.
    outgoing->Reset();
    // Nothing may use the record after this call, as the answer may already have ended the
    // transaction.
    Dispatch(route, request.get(), outgoing);
}

// --- AwaitResponse ---------------------------------------------------------

void BACnetRespondingStateMachine::RunAwaitResponseState(const Route& route, BACnetPacket* incoming,
                                                         BACnetPacket* outgoing, Record* record) {
    const BACnetPDU* received = ValidApdu(incoming);
    // The application's answer is looked at before anything received. A request the client repeats
    // while the answer is pending carries none, so it falls through to the timer check and is not
    // dispatched a second time.
    if (const BACnetPDU* answer = ValidApdu(outgoing); answer != nullptr) {
        const char* failure = nullptr;
        switch (answer->GetPDUType()) {
            case BACnetPDUType::kComplexAck:
                // Only this kind of answer can be too long for one packet, so it alone goes on to
                // the segmentation decision.
                SendComplexAck(route, outgoing, record);
                return;
            case BACnetPDUType::kSimpleAck:
                failure = "Failed to process outgoing simpleAck";
                break;
            case BACnetPDUType::kError:
                failure = "Failed to process outgoing error";
                break;
            case BACnetPDUType::kReject:
                failure = "Failed to process outgoing reject";
                break;
            case BACnetPDUType::kAbort:
                failure = "Failed to process outgoing abort";
                break;
            default:
                break;
        }
        if (failure != nullptr) {
            // These answers are sent as they are and complete the transaction, even if the send
            // fails; no second attempt is made.
            if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, outgoing)) {
                BACNET_LOG_ERROR("%s", failure);
            }
            record->Reset();
            return;
        }
    }
    if (IsAbortFrom(received, false)) {
        // The transaction is ended first and the Abort is then passed on, so that the application
        // learns of it while no answer for it can be accepted under this record any more.
        record->Reset();
        Dispatch(route, incoming, outgoing);
        return;
    }
    // An outgoing APDU of some other type is no answer to the request, so it neither ends the
    // transaction nor lets the timer act in this call.
    if (ValidApdu(outgoing) != nullptr) {
        return;
    }
    // The test for 0 is needed because Expired would report a deadline of 0 as long past, and a
    // transaction without a reply timer would be aborted at once.
    if (!Expired(record->GetReplyDeadline()) || record->GetReplyDeadline() == 0) {
        return;
    }
    // The kept request carries the Abort (without it the transaction just
    // ends); its header is rebuilt for the way back.
    EndWithAbort(route, record->GetRequestPacket(), record, BACnetAbortReasonCode::kApplicationExceededReplyTime,
                 {BACNET_LOG_SITE, "Failed to prepare abort applicationExceededReplyTime",
                  "Failed to process outgoing abort for AwaitResponse timeout"});
}

void BACnetRespondingStateMachine::SendComplexAck(const Route& route, BACnetPacket* outgoing, Record* record) {
    auto* ack = static_cast<BACnetComplexACKPDU*>(outgoing->GetAPDU());
    // Encoding the service data first gives the exact length. If that fails, the decision below
    // goes by an estimate; an ACK with nothing after its header has nothing to encode.
    if (!ack->UsesMemoryBuffer() && ack->GetApduLength() > BACnetComplexACKPDU::kHeaderLength &&
        !ack->EncodeServiceAckInMemoryBuffer()) {
        BACNET_LOG_FYI(
            "Could not encode the serviceAck into the memory buffer; the segmentation decision uses the "
            "estimate");
    }
    const std::uint32_t length = ack->GetApduLength();
    // The limit takes in the device, the type of data link and what the requester said it accepts.
    // If it cannot be determined, the transaction ends without an answer.
    const std::uint32_t maxApdu =
        services_->GetMaxAPDULength(route.device, callbacks_, route.dataLink->GetDataLinkType(),
                                    route.networkParameters->GetMaxApduLengthAccepted());
    if (maxApdu == 0) {
        BACNET_LOG_ERROR("Failed to get max apdu length");
        record->Reset();
        return;
    }
    if (length <= maxApdu) {
        if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, outgoing)) {
            BACNET_LOG_ERROR("Failed to process outgoing complexACK");
        }
        record->Reset();
        return;
    }
    // Segments may be sent only if this device can transmit them and the client has declared that
    // it accepts them.
    const std::uint8_t segmentation = route.device->GetSegmentationSupported();
    if (segmentation == BACnetSegmentation::kSegmentedReceive || segmentation == BACnetSegmentation::kNoSegmentation ||
        !route.networkParameters->GetSegmentedResponseAccepted()) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
                     {BACNET_LOG_SITE, "Failed to prepare abort segmentation not supported",
                      "Failed to process outgoing abort"});
        return;
    }
    // Every segment carries the 5-octet segmented header instead of the 3-octet one.
    const std::uint32_t room = maxApdu > BACnetComplexACKPDU::kSegmentedHeaderLength
                                   ? maxApdu - BACnetComplexACKPDU::kSegmentedHeaderLength
                                   : 0;
    const std::uint32_t payload = length - BACnetComplexACKPDU::kHeaderLength;
    // Rounds up. An ACK of 1000 octets with a limit of 480 leaves room for 475 in each segment;
    // its payload of 997 needs (997 + 474) / 475 = 3 segments. If there is no room beside the
    // header, the largest number stands for \"cannot be cut\" and avoids a division by zero.
    const std::uint32_t segments = room == 0 ? std::numeric_limits<std::uint32_t>::max() : (payload + room - 1) / room;
    // Both the number of segments the client accepts and the number this device may send are
    // limits. Exceeding them is found before the first segment goes out, so the client never
    // receives part of an answer that could not be finished.
    if (segments > BACnetConfirmedRequestPDU::SegmentsToSend(route.networkParameters->GetMaxSegmentsAccepted(),
                                                             route.device->GetMaxSegmentsToSend())) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kBufferOverflow,
                     {BACNET_LOG_SITE, "Failed to prepare abort buffer overflow", "Failed to process outgoing abort"});
        return;
    }
    if (!HasClock()) {
        BACNET_LOG_ERROR("Cannot send a segmented response: %s", kNoClockForSegmentsText);
        EndWithAbort(
            route, outgoing, record, BACnetAbortReasonCode::kSegmentationNotSupported,
            {BACNET_LOG_SITE, "Failed to prepare abort segmentationNotSupported", "Failed to process outgoing abort"});
        return;
    }
    // The ACK is taken out before the packet is cloned, so the large answer is moved into the kept
    // packet and not copied. Until then `whole` owns it and frees it on the error path.
    std::unique_ptr<BACnetPDU> whole(outgoing->ReleaseAPDU());
    std::unique_ptr<BACnetPacket> kept(outgoing->Clone());
    if (kept == nullptr || whole == nullptr) {
        BACNET_LOG_ERROR("Failed to retain the segmented ComplexACK in the transaction state");
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOutOfResources,
                     {BACNET_LOG_SITE, "Failed to prepare abort outOfResources", nullptr});
        return;
    }
    kept->InsertAPDUAndTakeOwnership(whole.release());
    // The kept answer stays in the record until the transaction ends, because later segments are
    // cut from it as the client acknowledges earlier ones.
    record->InsertOutgoingPacketAndTakeOwnership(kept.release());
    const std::uint8_t proposedWindow = route.device->GetProposedWindowSize();
    const std::uint64_t deadline =
        SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kSendingSegmentTimerMultiplier);
    record->SetSegmentationState(static_cast<std::uint16_t>(maxApdu), static_cast<std::uint8_t>(segments), 0, 0,
                                 proposedWindow, 1, deadline);
    // The segmentation state must be set by now, as cutting reads the segment size from the
    // record. Only segment 0 goes out here; the client's Segment-ACK then brings the window size
    // for the rest.
    BACnetPacket* first = CutResponseSegment(record, 0, proposedWindow);
    if (first == nullptr) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOutOfResources,
                     {BACNET_LOG_SITE, "Failed to prepare abort outOfResources", "Failed to process outgoing abort"});
        return;
    }
    // The record takes the segment before it is sent and keeps it, so that it can be sent again if
    // the client does not acknowledge it in time.
    if (!record->InsertSegmentAndTakeControl(0, first, deadline)) {
        BACNET_LOG_ERROR("Failed to insert segment into the state");
        record->Reset();
        return;
    }
    if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, first)) {
        BACNET_LOG_ERROR("Failed to process outgoing segment");
        record->Reset();
        return;
    }
    record->SetCurrentState(Record::kSegmentedResponse);
}

// --- SegmentedResponse -----------------------------------------------------

void BACnetRespondingStateMachine::RunSegmentedResponseState(const Route& route, BACnetPacket* incoming,
                                                             BACnetPacket* outgoing, Record* record) {
    const BACnetPDU* received = ValidApdu(incoming);
    // An acknowledgement is handled before the timer is looked at, so one that arrives late but
    // before the expiry was noticed still moves the transfer on.
    if (IsSegmentAckFrom(received, false)) {
        const auto* ack = static_cast<const BACnetSegmentACKPDU*>(received);
        AcknowledgeResponseSegments(route, outgoing, record, ack->GetSequenceNumber(), ack->GetActualWindowSize());
        return;
    }
    const Route kept{record->GetDevice(), record->GetDataLink(), record->GetNetworkParameters()};
    if (Expired(record->GetSegmentDeadline())) {
        const std::uint32_t retries =
            DevicePropertyUInt(route.device, BACnetPropertyIdentifier::kNumberOfApduRetries, 0);
        // A device that gives no number of retries gets none. With 3 retries the window is sent
        // again at the first three expiries, and the fourth ends the transaction without an Abort.
        // An acknowledgement that advances the window sets the count back to 0.
        if (record->GetResponseRetryCount() >= retries) {
            record->Reset();
            return;
        }
        record->SetResponseRetryCount(static_cast<std::uint8_t>(record->GetResponseRetryCount() + 1));
        // The record holds the segments sent but not yet acknowledged, so this repeats exactly the
        // open part of the transfer. They go out on the route kept in the record, the one the
        // request came by.
        for (const auto& [sequenceNumber, segment] : record->GetSegments()) {
            if (!kept.dataLink->ProcessOutgoingPacket(kept.device, kept.networkParameters, segment.get())) {
                BACNET_LOG_ERROR("Failed to process outgoing segment");
                record->Reset();
                // The loop must be left at once, since the record whose segments it walks through
                // has just been reset.
                return;
            }
        }
        record->SetSegmentDeadline(
            SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kSendingSegmentTimerMultiplier));
        return;
    }
    if (IsAbortFrom(received, false)) {
        record->Reset();
        return;
    }
    // A new request under the invoke id of an answer still being sent contradicts the transfer, so
    // the transfer is aborted and the request is not dispatched.
    if (IsOfType(received, BACnetPDUType::kConfirmedRequest)) {
        EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOther,
                     {BACNET_LOG_SITE, "Failed to prepare abort other", "Failed to process outgoing abort"});
        return;
    }
    // Of the application's own messages only an Abort has an effect here: it is sent and stops the
    // transfer. Another answer is ignored, as one is already on its way.
    if (incoming == nullptr && IsOfType(ValidApdu(outgoing), BACnetPDUType::kAbort)) {
        if (!route.dataLink->ProcessOutgoingPacket(route.device, route.networkParameters, outgoing)) {
            BACNET_LOG_ERROR("Failed to process outgoing abort");
        }
        record->Reset();
    }
}

void BACnetRespondingStateMachine::AcknowledgeResponseSegments(const Route& route, BACnetPacket* outgoing,
                                                               Record* record, std::uint8_t sequenceNumber,
                                                               std::uint8_t actualWindowSize) {
    const std::uint64_t restart =
        SegmentTimerDeadline(route.device->GetApduSegmentTimeout(), kSendingSegmentTimerMultiplier);
    // An acknowledgement outside the current window, such as an old one repeated, sends nothing
    // and frees nothing; it only restarts the wait.
    if (!record->InResponseWindow(sequenceNumber)) {
        record->SetSegmentDeadline(restart);
        return;
    }
    // Acknowledging a segment covers the ones before it too. Their packets are released, so a
    // later timeout does not repeat them.
    record->FreeAcknowledgedSegments(sequenceNumber);
    if (record->GetAcknowledgedSegments() >= record->GetTotalSegments()) {
        record->Reset();
        return;
    }
    // The next window begins after the acknowledged segment, whether the Segment-ACK was positive
    // or negative: that bit is not read, as both kinds name the last segment received in order.
    record->SetResponseInitialSequenceNumber(static_cast<std::uint8_t>(sequenceNumber + 1));
    record->SetResponseActualWindowSize(actualWindowSize);
    // The new window starts with its full number of retries.
    record->SetResponseRetryCount(0);
    const std::uint8_t proposed = record->GetResponseProposedWindowSize() != 0 ? record->GetResponseProposedWindowSize()
                                                                               : route.device->GetProposedWindowSize();
    // With a window of 0 the client takes no segment for now. The wait restarts, and a further
    // Segment-ACK can open the window again.
    if (actualWindowSize == 0) {
        record->SetSegmentDeadline(restart);
        return;
    }
    const Route kept{record->GetDevice(), record->GetDataLink(), record->GetNetworkParameters()};
    std::uint32_t sent = 0;
    // Stops at the end of the answer or of the window, whichever comes first. After an
    // acknowledgement of 4 with a window of 3, segments 5, 6 and 7 go out; if there are 7 segments
    // in all, only 5 and 6 do.
    for (std::uint32_t index = std::uint32_t{sequenceNumber} + 1;
         index < record->GetTotalSegments() && sent < actualWindowSize; ++index, ++sent) {
        // A segment already sent but not acknowledged is still held and is sent again as it is;
        // others are cut from the kept answer now.
        BACnetPacket* segment = record->GetSegment(index);
        if (segment == nullptr) {
            segment = CutResponseSegment(record, index, proposed);
            if (segment == nullptr) {
                EndWithAbort(route, outgoing, record, BACnetAbortReasonCode::kOther,
                             {BACNET_LOG_SITE, "Failed to prepare abort other", "Failed to process outgoing abort"});
                return;
            }
            if (!record->InsertSegmentAndTakeControl(index, segment, restart)) {
                BACNET_LOG_ERROR("Failed to insert segment into the state");
                record->Reset();
                return;
            }
        }
        if (!kept.dataLink->ProcessOutgoingPacket(kept.device, kept.networkParameters, segment)) {
            BACNET_LOG_ERROR("Failed to process outgoing segment");
            record->Reset();
            return;
        }
    }
    // The timer is set once for the whole window, so the client has one segment timeout to
    // acknowledge what was just sent.
    record->SetSegmentDeadline(restart);
}

}  // namespace ZyrBACnetStack
