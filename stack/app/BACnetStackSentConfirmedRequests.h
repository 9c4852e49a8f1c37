#pragma once

#include "stack/app/SentConfirmedRequestKey.h"
#include "stack/app/SentConfirmedRequestValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace ZyrBACnetStack {

class BACnetPacket;
struct BACnetStackCallbackTable;

// The confirmed requests the stack has sent and awaits an answer to, one per
// invoke id and peer (the requesting side of ANSI/ASHRAE 135 clause 5.4):
// each with a copy of the message as it was sent, its APDU timer and its
// retries, and, for a request sent in segments, the window that waits for
// the server's Segment-ACK. Loop, once a tick, retransmits and finally gives
// up, telling the host. An invoke id whose request gave up rests for the
// request's APDU_Timeout before it is handed to the same peer again, so that
// a late answer cannot be taken for the answer to a new request.
class BACnetStackSentConfirmedRequests {
    BACNET_LOG_CLASS(BACnetStackSentConfirmedRequests)
public:
    using SegmentMap = SentConfirmedRequestValue::SegmentMap;

    // The most requests outstanding to one peer, and in all: a peer that
    // answers none of them holds a sixty-fourth of the table at most.
    static constexpr std::size_t kMaxRequestsPerPeer = 64;
    static constexpr std::size_t kMaxRequests = 4096;
    // The octets a retransmitted segment is encoded into.
    static constexpr std::uint16_t kMaxFrameLength = 1529;
    // At most one line a this many seconds tells of late answers.
    static constexpr std::uint64_t kLateAnswerLogInterval = 10;

    // What InsertRequest reports through its result code.
    enum ResultCode : std::uint32_t {
        kInserted = 0,
        kMissingArgument = 1,
        // The database's, which could not make its table.
        kNoTable = 2,
        kPeerLimitReached = 3,
        kOutOfMemory = 4,
        kDuplicate = 5,
        kTableFull = 6,
    };

    BACnetStackSentConfirmedRequests() = default;
    ~BACnetStackSentConfirmedRequests() { Clear(); }
    BACnetStackSentConfirmedRequests(const BACnetStackSentConfirmedRequests&) = delete;
    BACnetStackSentConfirmedRequests& operator=(const BACnetStackSentConfirmedRequests&) = delete;

    // Frees every request and forgets the resting invoke ids.
    void Clear();

    // Keeps the request under (invokeId, peer) with its APDU timer started
    // at `now` (unless 0, then at `deadline`); false, with the reason in
    // `resultCode` when given, for a peer without a connection string, a
    // missing or empty message, a peer with kMaxRequestsPerPeer requests
    // outstanding, a table of kMaxRequests, or a request kept already under
    // that key.
    bool InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const std::uint8_t* message,
                       std::uint16_t messageLength, std::uint64_t deadline, std::uint32_t apduTimeout,
                       std::uint8_t retries, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                       std::uint32_t networkPortInstance, std::uint32_t* resultCode);
    // The request, or null.
    SentConfirmedRequestValue* GetRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    bool IsRequestPending(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) const;
    // Frees the request; false when there is none.
    bool RemoveRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    std::size_t GetRequestCount() const { return requests_.size(); }

    // A segment of the answer came: the timer guards the rest of it for
    // `timeoutMilliseconds`.
    bool RestartTimer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now,
                      std::uint32_t timeoutMilliseconds, const BACnetStackCallbackTable* callbacks);
    bool SetSegmentDeadline(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t deadline);
    // The request goes out in segments: takes the whole request packet and
    // the segments of the first window as they were sent (freed, with
    // false, when there is no such request).
    bool SetSegmentsAndTakeControl(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                   std::uint8_t initialSequenceNumber, std::uint8_t actualWindowSize,
                                   std::uint8_t segmentRetryCount, std::uint64_t segmentDeadline,
                                   BACnetPacket* requestPacket, SegmentMap segments, std::uint32_t segmentTimeout,
                                   bool lastSegmentSent, std::uint8_t proposedWindowSize);
    // The next window, from the segment of that index, in place of the one
    // acknowledged.
    bool UpdateSegmentWindow(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                             std::uint32_t initialSegmentIndex, std::uint8_t actualWindowSize,
                             std::uint8_t segmentRetryCount, std::uint64_t segmentDeadline, bool lastSegmentSent,
                             SegmentMap segments);
    // Every segment was acknowledged: the request now waits for its answer
    // for its APDU_Timeout.
    bool EndSegmentedMode(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now,
                          const BACnetStackCallbackTable* callbacks);

    // (sequenceNumber - first) mod 256 < window: clause 5.4's InWindow.
    static bool InWindow(std::uint8_t sequenceNumber, std::uint8_t first, std::uint8_t window);

    // Acts on at most one request whose timer ran out, walking the table
    // from call to call: retransmits it, or gives up, removes it and tells
    // the host (CallbackConfirmedRequestTimeout for a plain request,
    // CallbackReceivedAbort with tsm-timeout for a segmented transfer). A
    // retransmission the host refuses (its peer gone) uses up a retry all
    // the same, so every request ends after its retries; its end is told in
    // one line, which counts the retries refused. The key of a request given
    // up goes to `gaveUp` when given. True when it acted and, for a
    // retransmission, the host took it.
    bool Loop(const BACnetStackCallbackTable* callbacks, std::optional<SentConfirmedRequestKey>* gaveUp = nullptr);

    // Whether the invoke id's request to the peer gave up less than its
    // APDU_Timeout before `now`.
    bool IsInvokeIdResting(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now);
    // An answer that matches no request: when its invoke id rests, it is a
    // late answer to a request that gave up; such answers are told of in at
    // most one FYI line every kLateAnswerLogInterval seconds. True for a
    // late answer.
    bool NoteUnmatchedAnswer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now);

private:
    using Map = std::map<SentConfirmedRequestKey, SentConfirmedRequestValue>;

    std::size_t CountRequestsTo(const BACnetStackNetworkKey& peer) const;
    Map::iterator Find(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    // Removes the record at `it`, moving the cursor past it first.
    void Erase(Map::iterator it);
    // The three kinds of record whose timer ran out.
    bool LoopSegmented(Map::iterator it, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                       std::optional<SentConfirmedRequestKey>* gaveUp);
    // Sends the stored message again, counting the retry whether or not the
    // host took it (sendsRefused when not), and restarts the APDU timer.
    bool RetransmitMessage(SentConfirmedRequestValue& request, const SentConfirmedRequestKey& key, std::uint64_t now,
                           const BACnetStackCallbackTable* callbacks);
    bool RestartFromFirstSegment(SentConfirmedRequestValue& request, const SentConfirmedRequestKey& key,
                                 std::uint64_t now, const BACnetStackCallbackTable* callbacks);
    // Hands octets to the host for the request's peer; true when it took them all.
    static bool Send(const std::uint8_t* octets, std::uint16_t length, const SentConfirmedRequestKey& key,
                     const BACnetStackCallbackTable* callbacks);
    // Sends the segments of the current window again; false after a failure.
    bool ResendWindow(const SentConfirmedRequestValue& request, const SentConfirmedRequestKey& key,
                      const BACnetStackCallbackTable* callbacks) const;
    // Removes the record, lets its invoke id rest and tells the host.
    void GiveUp(Map::iterator it, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                std::optional<SentConfirmedRequestKey>* gaveUp);
    void Rest(const SentConfirmedRequestKey& key, std::uint64_t until);

    // Bit 0: a missing callback has been reported.
    std::uint8_t flags_ = 0;
    Map requests_;
    Map::iterator cursor_ = requests_.end();
    // The invoke ids given up, with the time (seconds) until they rest.
    std::map<SentConfirmedRequestKey, std::uint64_t> resting_;
    std::uint64_t lateAnswerLoggedAt_ = 0;
    bool lateAnswerLogged_ = false;
    std::uint32_t lateAnswersUntold_ = 0;
};

}  // namespace ZyrBACnetStack
