#pragma once

#include "stack/app/BACnetStackConnectionSharer.h"
#include "stack/app/SentConfirmedRequestKey.h"
#include "stack/app/SentConfirmedRequestValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ZyrBACnetStack {

class BACnetPacket;
struct BACnetStackCallbackTable;

// The confirmed requests the stack has sent and awaits an answer to, one per
// invoke id and peer (the requesting side of ANSI/ASHRAE 135 clause 5.4):
// each with a copy of the message as it was sent, its APDU timer and its
// retries, and, for a request sent in segments, the window that waits for
// the server's Segment-ACK. Loop, once a tick, retransmits every request
// whose timer ran out and gives up those out of retries, telling the host.
// An invoke id whose request gave up rests for the request's APDU_Timeout
// before it is handed to the same peer again, so that a late answer cannot
// be taken for the answer to a new request.
//
// The peers that fill the table are held to shares of it. A peer (its
// connection, network and address) holds at most kMaxRequestsPerPeer
// requests; and every request counts against the sharer of the connection
// it goes out on (BACnetStackConnectionSharer: the certificate identity of
// a BACnet/SC connection, else the connection), whatever destination
// network and address it names behind that connection. A sharer holds at
// most its share: the table divided among the sharers holding requests and
// one more that may come. One below its share that finds the table full
// ends the oldest request of the sharer holding the most, when that one
// holds more than the share. A connection that closes ends at once the
// requests that only it could deliver (EndRequestsThrough).
//
// Every request that ends without its answer (out of retries, its
// connection closed, or ended to make room) is told once: to the host
// (CallbackConfirmedRequestTimeout for a plain request, CallbackReceivedAbort
// with tsm-timeout for a segmented transfer) and to the notifier the caller
// hands in, the stack's own waiter.
class BACnetStackSentConfirmedRequests {
    BACNET_LOG_CLASS(BACnetStackSentConfirmedRequests)
public:
    using SegmentMap = SentConfirmedRequestValue::SegmentMap;
    // Told of every request that ends without its answer, after the host.
    using EndedNotifier = std::function<void(const SentConfirmedRequestKey&)>;

    // The most requests outstanding to one peer, and in all.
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
        // The sharer of the request's connection holds its share.
        kShareReached = 7,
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
    // outstanding, a sharer at its share, a full table that no sharer holds
    // more than its share of, or a request kept already under that key. A
    // request ended to make room is told to the host in `callbacks` and to
    // `ended`.
    bool InsertRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const std::uint8_t* message,
                       std::uint16_t messageLength, std::uint64_t deadline, std::uint32_t apduTimeout,
                       std::uint8_t retries, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                       std::uint32_t networkPortInstance, std::uint32_t* resultCode, const EndedNotifier& ended = {});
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

    // Acts on every request whose timer ran out: retransmits it, or gives
    // up, removes it and tells of it. A retransmission the host refuses (its
    // peer gone) uses up a retry all the same, so every request ends after
    // its retries; its end is told in one line, which counts the retries
    // refused. When no timer can have run out since the last call it costs
    // a look at two deadlines. True when it acted on any request.
    bool Loop(const BACnetStackCallbackTable* callbacks, const EndedNotifier& ended = {});
    // The connection named by the connection string has closed and no
    // other will carry that string: every request that goes out on it ends
    // now, told of as above, in one line for all. The number ended.
    std::size_t EndRequestsThrough(const std::uint8_t* connectionString, std::uint8_t length,
                                   const BACnetStackCallbackTable* callbacks, const EndedNotifier& ended = {});
    // The most requests the sharer of the connection `peer` is reached
    // through may hold now.
    std::size_t ShareOf(const BACnetStackNetworkKey& peer, std::uint32_t networkPortInstance,
                        const BACnetStackCallbackTable* callbacks) const;

    // Whether the invoke id's request to the peer gave up less than its
    // APDU_Timeout before `now`.
    bool IsInvokeIdResting(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now);
    // An answer that matches no request: when its invoke id rests, it is a
    // late answer to a request that gave up; such answers are told of in at
    // most one FYI line every kLateAnswerLogInterval seconds. True for a
    // late answer.
    bool NoteUnmatchedAnswer(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint64_t now);

private:
    using Sharer = BACnetStackConnectionSharer;
    struct Entry {
        SentConfirmedRequestValue request;
        Sharer sharer;
        // Counts up with every request kept: the oldest has the smallest.
        std::uint64_t sequence = 0;
    };
    using Map = std::map<SentConfirmedRequestKey, Entry>;
    // A request that ended without its answer, to be told of.
    struct Ended {
        SentConfirmedRequestKey key;
        bool segmented;
    };

    Map::iterator Find(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    // Removes the record at `it` with its counts; what it ended as.
    Ended Erase(Map::iterator it);
    std::size_t ShareOf(const Sharer& sharer) const;
    // Ends the oldest request of the sharer holding the most, when it holds
    // more than `share`; whether it did.
    bool EndRequestAboveShare(std::size_t share, const BACnetStackCallbackTable* callbacks, const EndedNotifier& ended);
    // Whether a timer of some request can have run out.
    bool AnyTimerDue(std::uint64_t now, const BACnetStackCallbackTable* callbacks) const;
    // Takes the request's running timer into the earliest deadlines.
    void NoteTimers(const SentConfirmedRequestValue& request);
    // What Loop does for one request whose timer ran out; whether it acted.
    bool LoopOne(Map::iterator it, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                 std::vector<Ended>& endedNow);
    bool LoopSegmented(Map::iterator it, std::uint64_t now, const BACnetStackCallbackTable* callbacks,
                       std::vector<Ended>& endedNow);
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
    // Removes the record out of retries, logs it and lets its invoke id rest.
    Ended GiveUp(Map::iterator it, std::uint64_t now);
    // Tells the host and then `ended` of a request that ended.
    static void Tell(const Ended& request, const BACnetStackCallbackTable* callbacks, const EndedNotifier& ended);
    void Rest(const SentConfirmedRequestKey& key, std::uint64_t until);
    // Forgets the rests that are over.
    void SweepRests(std::uint64_t now);

    // Bit 0: a missing callback has been reported.
    std::uint8_t flags_ = 0;
    Map requests_;
    std::uint64_t nextSequence_ = 0;
    // The requests outstanding to each peer, and of each sharer, that has any.
    std::map<BACnetStackNetworkKey, std::size_t> peerRequests_;
    std::map<Sharer, std::size_t> sharerRequests_;
    // No timer runs out before these: whole seconds of CallbackGetSystemTime
    // and milliseconds of CallbackGetSystemTimeMilliseconds (the largest
    // value for none).
    static constexpr std::uint64_t kNoDeadline = ~std::uint64_t{0};
    std::uint64_t earliestDeadline_ = kNoDeadline;
    std::uint64_t earliestMillisecondDeadline_ = kNoDeadline;
    // The invoke ids given up, with the time (seconds) until they rest.
    std::map<SentConfirmedRequestKey, std::uint64_t> resting_;
    std::uint64_t restsSweptAt_ = 0;
    std::uint64_t lateAnswerLoggedAt_ = 0;
    bool lateAnswerLogged_ = false;
    std::uint32_t lateAnswersUntold_ = 0;
};

}  // namespace ZyrBACnetStack
