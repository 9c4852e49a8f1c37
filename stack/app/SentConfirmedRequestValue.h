#pragma once

#include "stack/app/BACnetStackTransactionTimer.h"
#include "stack/network/BACnetPacket.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ZyrBACnetStack {

// What the sent-request table keeps of one outstanding confirmed request:
// the message as it was handed to the host for retransmission, the APDU
// timer with its retries, and, while the request goes out in segments, the
// window that waits for the server's Segment-ACK.
struct SentConfirmedRequestValue {
    // The segments of the current window by their index, kept until they
    // are acknowledged.
    using SegmentMap = std::map<std::uint32_t, std::unique_ptr<BACnetPacket>>;

    // The APDU timer, and the time-out it last ran for in milliseconds
    // (APDU_Timeout, or the segment timer while an answer is reassembled).
    BACnetStackTransactionTimer timer;
    std::uint32_t apduTimeout = 0;
    std::unique_ptr<std::uint8_t[]> message;
    std::uint16_t messageLength = 0;
    // Number_Of_APDU_Retries, and what is left of them: a retry the host
    // did not take counts as one, and is counted again in sendsRefused.
    std::uint8_t retriesLeft = 0;
    std::uint8_t retryCount = 0;
    std::uint8_t sendsRefused = 0;
    // The request goes out in segments and waits for Segment-ACKs.
    bool segmentedMode = false;
    // A segment of the answer came; the timer now guards the rest of it.
    bool awaitingSegmentedResponse = false;
    // The window: its first segment, the size the server granted, the
    // segment timer's expiries in it, and the segment timer (seconds, 0 for
    // none) with APDU_Segment_Timeout in milliseconds.
    std::uint8_t initialSequenceNumber = 0;
    // The index of the window's first segment among all the request's
    // segments, which may be more than 256.
    std::uint32_t initialSegmentIndex = 0;
    std::uint8_t actualWindowSize = 0;
    std::uint8_t segmentRetryCount = 0;
    std::uint64_t segmentDeadline = 0;
    std::uint32_t segmentTimeout = 0;
    // The segment without more-follows has been sent.
    bool lastSegmentSent = false;
    // Written into the segments: this device's Proposed_Window_Size.
    std::uint8_t proposedWindowSize = 1;
    // The whole request, which segments are cut from. The message above is
    // its first segment as it was sent: a window without segments of its
    // own is that segment alone, sent again from the message.
    std::unique_ptr<BACnetPacket> requestPacket;
    SegmentMap segments;
};

}  // namespace ZyrBACnetStack
