/*
 * Measures whether a device that reads nothing holds up the others on the same hub. The calling
 * thread sends numbered broadcasts, mixed with unicasts to the reader, at a fixed rate; a second
 * thread receives them as the reader and checks order and content; a third joins one silent device
 * after another and watches the hub's log for the line that closes it. The threads share the
 * figures under a mutex, and the end time and stop flags as atomics. A closing message tells the
 * reader that the sending is over, and both threads are joined before the figures are completed.
 */
#include "tests/support/SlowPeerRun.h"

#include <sys/socket.h>

#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr BvlcSc::Vmac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The broadcaster's messages: an unconfirmed request of a service nobody
// knows, then the kind, the sequence number of that kind and filler.
constexpr std::uint8_t kUnknownUnconfirmedService = 0x99;
constexpr std::uint8_t kBroadcastKind = 'B';
constexpr std::uint8_t kUnicastKind = 'U';
constexpr std::uint8_t kLastKind = 'E';
constexpr std::size_t kNpduHeader = 2;  // version and control of a local NPDU
// Counted from the start of the NPDU: octets 0 and 1 are its header, 2 the APDU type, 3 the
// service, 4 the kind, 5 to 8 the sequence, and filler runs from 9. Message and ReadMessage both
// depend on this layout.
constexpr std::size_t kKindAt = kNpduHeader + 2;
constexpr std::size_t kSequenceAt = kKindAt + 1;
constexpr std::size_t kFillerAt = kSequenceAt + 4;
// The line the hub writes when it closes a device that read nothing.
constexpr const char* kClosedForBacklog = "which has read nothing for";

// Builds an NPDU of the given size, but never below the 9 octets of the fixed part. Sequence 300
// is written as 00 00 01 2C, high octet first. Filler depends on the sequence as well as the
// position, so octets mixed in from another message are likely to show.
Apdu::Octets Message(std::uint8_t kind, std::uint32_t sequence, std::size_t octets) {
    Apdu::Octets apdu{0x10,
                      kUnknownUnconfirmedService,
                      kind,
                      static_cast<std::uint8_t>(sequence >> 24),
                      static_cast<std::uint8_t>(sequence >> 16),
                      static_cast<std::uint8_t>(sequence >> 8),
                      static_cast<std::uint8_t>(sequence)};
    const std::size_t apduOctets = std::max(octets, kFillerAt) - kNpduHeader;
    // Here i counts from the start of the APDU, so ReadMessage takes the NPDU header off its index
    // to get the same value. For sequence 1 the first filler octet has i = 7 and is 1 * 7 + 7 =
    // 14, at NPDU octet 9.
    for (std::size_t i = apdu.size(); i < apduOctets; ++i) {
        apdu.push_back(static_cast<std::uint8_t>(sequence * 7 + i));
    }
    return Apdu::Npdu(apdu, false);
}

// The message's kind and sequence when it is one of the broadcaster's, whole.
bool ReadMessage(const std::vector<std::uint8_t>& npdu, std::uint8_t& kind, std::uint32_t& sequence) {
    if (npdu.size() < kFillerAt || npdu[kKindAt - 1] != kUnknownUnconfirmedService) {
        return false;
    }
    // Both results are written before the filler is checked, so they mean nothing when the
    // function returns false.
    kind = npdu[kKindAt];
    sequence = static_cast<std::uint32_t>(npdu[kSequenceAt]) << 24 |
               static_cast<std::uint32_t>(npdu[kSequenceAt + 1]) << 16 |
               static_cast<std::uint32_t>(npdu[kSequenceAt + 2]) << 8 | npdu[kSequenceAt + 3];
    for (std::size_t i = kFillerAt; i < npdu.size(); ++i) {
        if (npdu[i] != static_cast<std::uint8_t>(sequence * 7 + (i - kNpduHeader))) {
            return false;
        }
    }
    return true;
}

// How the hub's lines about what a connection of the device was sent name
// it: by its address and port.
std::string AddressInLog(ScTestDevice& device) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // The device's local address is what the hub sees as its peer, so it has to be read while the
    // socket is open.
    if (::getsockname(device.Peer().Stream()->Fd(), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return "?";
    }
    // The comma ends the port number: without it, port 5000 would also match lines about port
    // 50001.
    return "peer 127.0.0.1:" + std::to_string(ntohs(local.sin_port)) + ",";
}

// Counts lines that hold both texts, not a log that has them in different lines. A last line
// without a line feed counts too.
std::size_t LinesWithBoth(const std::string& log, const std::string& a, const std::string& b) {
    std::size_t count = 0;
    std::size_t begin = 0;
    while (begin < log.size()) {
        std::size_t end = log.find('\n', begin);
        end = end == std::string::npos ? log.size() : end;
        const std::string_view line(log.data() + begin, end - begin);
        if (line.find(a) != std::string_view::npos && line.find(b) != std::string_view::npos) {
            ++count;
        }
        begin = end + 1;
    }
    return count;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

SlowPeerFigures SlowPeerRun::Run(std::string& failure) {
    SlowPeerFigures figures;
    ScTestDevice broadcaster({0x02, 0, 0, 0, 0x5B, 1}, BvlcSc::Uuid{0x5B, 1});
    ScTestDevice reader({0x02, 0, 0, 0, 0x5A, 1}, BvlcSc::Uuid{0x5A, 1});
    // Both must be on the hub before the threads start, since the reader's thread compares senders
    // with the broadcaster's VMAC.
    if (!broadcaster.Join(bed_, bed_.deviceCert) || !reader.Join(bed_, bed_.device2Cert)) {
        failure = "the broadcaster or the reader could not join";
        return figures;
    }
    // Taken now, while both are connected, because the log is searched for these addresses after
    // the run, when a connection may have ended.
    const std::string broadcasterInLog = AddressInLog(broadcaster);
    const std::string readerInLog = AddressInLog(reader);
    std::atomic<bool> stop{false};
    std::mutex lock;  // guards the figures the threads write
    const auto began = Clock::now();
    // The sending loop checks this before each message. The slow device's thread can only move it
    // earlier.
    std::atomic<Clock::time_point> endBy{began + options_.duration};

    // The reader takes everything as it comes and checks each message.
    std::atomic<bool> lastSeen{false};
    std::thread reading([&] {
        std::uint32_t nextBroadcast = 1;
        std::uint32_t nextUnicast = 1;
        Clock::time_point lastBroadcast = Clock::now();
        while (!stop && !lastSeen) {
            const auto message = reader.Receive(200ms);
            // Locked after the receive, so the other threads are not kept waiting for up to 200
            // ms.
            const std::lock_guard<std::mutex> guard(lock);
            if (!message) {
                if (reader.Peer().Closed()) {
                    figures.readerClosed = true;
                    return;
                }
                continue;
            }
            std::uint8_t kind = 0;
            std::uint32_t sequence = 0;
            // Other traffic that reaches the reader is neither counted nor held against the order.
            if (message->function != BvlcSc::kEncapsulatedNpdu || message->originating != broadcaster.Vmac()) {
                continue;
            }
            if (!ReadMessage(message->payload, kind, sequence)) {
                ++figures.outOfOrder;
                continue;
            }
            if (kind == kLastKind) {
                lastSeen = true;
            } else if (kind == kBroadcastKind) {
                const auto now = Clock::now();
                // The first gap runs from the start of this thread to the first broadcast. Silence
                // after the last broadcast is not measured.
                figures.longestBroadcastGapMs =
                    std::max(figures.longestBroadcastGapMs, Milliseconds(now - lastBroadcast));
                lastBroadcast = now;
                figures.outOfOrder += sequence != nextBroadcast ? 1 : 0;
                figures.broadcastsReceived += sequence == nextBroadcast ? 1 : 0;
                // Picks up from the number that came, so one gap counts once: 1, 2, 5, 6 gives one
                // message out of order, at 5, and three received in order.
                nextBroadcast = sequence + 1;
            } else if (kind == kUnicastKind) {
                figures.outOfOrder += sequence != nextUnicast ? 1 : 0;
                figures.unicastsReceived += sequence == nextUnicast ? 1 : 0;
                nextUnicast = sequence + 1;
            }
        }
    });

    // A device that reads nothing, and after each the hub closed, the next.
    std::thread slow([&] {
        // Closed devices are kept until the thread ends. The log is searched from its start each
        // time, so a later device that got an earlier one's port would match the old line.
        std::vector<std::unique_ptr<ScTestDevice>> closed;
        // The number also moves on after a failed join, so each attempt has its own VMAC and UUID
        // until the octet wraps after 255.
        for (std::uint8_t n = 1; !stop; ++n) {
            auto device = std::make_unique<ScTestDevice>(BvlcSc::Vmac{0x02, 0, 0, 0, 0x5D, n}, BvlcSc::Uuid{0x5D, n});
            if (!device->Join(bed_, bed_.deviceCert)) {
                std::this_thread::sleep_for(500ms);
                continue;
            }
            const std::string inLog = AddressInLog(*device);
            {
                const std::lock_guard<std::mutex> guard(lock);
                ++figures.slowJoined;
            }
            bool gone = false;
            while (!stop && !gone) {
                std::this_thread::sleep_for(250ms);
                // The device never reads, so it would not notice the close itself; the hub's log
                // is the only sign looked at.
                gone = LinesWithBoth(log_(), kClosedForBacklog, inLog) != 0;
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (gone) {
                ++figures.slowClosed;
            }
            // Holds for one device at most, as the count grows by one each time. A setting of 0
            // never matches, and the run then lasts its full duration.
            if (gone && figures.slowClosed == options_.endAfterSlowClosed) {
                endBy = std::min(endBy.load(), Clock::now() + options_.grace);
            }
            closed.push_back(std::move(device));
        }
    });

    // The broadcaster keeps its rate; what a held send kept back it catches up on.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options_.rate));
    auto next = Clock::now();
    const auto sendingBegan = next;
    std::uint32_t broadcasts = 0;
    std::uint32_t unicasts = 0;
    for (std::size_t i = 1; Clock::now() < endBy.load(); ++i) {
        std::this_thread::sleep_until(next);
        // Advanced from the planned time, not from now. With a period of 20 ms, a send held for
        // 100 ms is followed by several without a pause until the plan is met again.
        next += period;
        // With 10, every tenth message is a unicast; 0 turns unicasts off and must be tested
        // first, before the remainder is taken.
        const bool unicast = options_.unicastEvery != 0 && i % options_.unicastEvery == 0;
        // Each kind has its own numbering, and a number is used up only by a send that succeeded.
        // A failed send therefore leaves no gap for the reader to count as lost.
        const auto npdu = unicast ? Message(kUnicastKind, unicasts + 1, options_.npduOctets)
                                  : Message(kBroadcastKind, broadcasts + 1, options_.npduOctets);
        const auto sendBegan = Clock::now();
        const bool sent = broadcaster.SendNpdu(npdu, unicast ? reader.Vmac() : kBroadcast);
        // Written without the lock, as are the send failures and the broadcaster's state: neither
        // of the other threads touches these fields.
        figures.longestSendMs = std::max(figures.longestSendMs, Milliseconds(Clock::now() - sendBegan));
        if (!sent) {
            ++figures.sendFailures;
            if (broadcaster.Peer().Closed()) {
                figures.broadcasterClosed = true;
                break;
            }
            continue;
        }
        (unicast ? unicasts : broadcasts)++;
        // Empties what has come in for the broadcaster, which otherwise reads nothing and could
        // itself become a device with a backlog.
        if (i % 64 == 0) {
            while (broadcaster.Receive(0ms)) {  // what the hub sends it: nothing that matters here
            }
        }
    }
    // Taken before the closing message, so waiting for the reader does not lengthen the measured
    // time.
    figures.seconds = std::chrono::duration<double>(Clock::now() - sendingBegan).count();
    broadcaster.SendNpdu(Message(kLastKind, 1, options_.npduOctets), reader.Vmac());
    // Messages may still be queued for the reader, so stop is set only once it has seen the last
    // one or 20 s have passed.
    for (const auto until = Clock::now() + 20s; !lastSeen && Clock::now() < until;) {
        std::this_thread::sleep_for(50ms);
    }
    stop = true;
    // The threads use this function's locals by reference, so both must have ended before it
    // returns.
    reading.join();
    slow.join();

    const std::string log = log_();
    const std::lock_guard<std::mutex> guard(lock);
    figures.broadcastsSent = broadcasts;
    figures.unicastsSent = unicasts;
    figures.broadcasterClosed = figures.broadcasterClosed || broadcaster.Peer().Closed();
    // The reader and the broadcaster should not lose their connections over another device's
    // backlog; lines about a full queue are counted for these two alone.
    figures.othersClosedForBacklog = LinesWithBoth(log, "SC transmit queue full", readerInLog) +
                                     LinesWithBoth(log, "SC transmit queue full", broadcasterInLog);
    // A reader the hub closed is reported by its own figure, not as a failure of the run.
    if (!lastSeen && !figures.readerClosed) {
        failure = "the broadcaster's last message did not reach the reader";
    }
    return figures;
}

}  // namespace ZyrTest
