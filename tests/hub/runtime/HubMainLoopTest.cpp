/*
 * Drives the hub's main loop one pass at a time against fakes and checks what a pass does, in what
 * order and how often. Time stands still unless a test advances the fake clock or the transport's
 * waits move it, so limits such as 3 s and 5 s are tested to the millisecond. The fixture builds
 * the loop in Start, and a test calls Start again when it needs a loop that has not yet warned,
 * reported its start or looked at the CRL file. The fakes and counters live on across such a
 * restart.
 */
#include "hub/runtime/HubMainLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeHostTransport.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStackApi.h"
#include "tests/support/OctetText.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrPlatform::KeyPress;
using ZyrSc::HubMainLoop;
using ZyrSc::LogStream;

// A web interface that counts how often each step runs.
struct CountingWeb final : ZyrSc::WebInterface {
    int services = 0;
    int polls = 0;
    std::string DefaultUpdateBaseUrl() const override { return {}; }
    void Start(const ZyrSc::HubSettings&) override {}
    void Service() override { ++services; }
    void PollResults() override { ++polls; }
    void Stop() override {}
};

// The order of the members matters: lines takes clock and log, and binding takes transport, stack,
// log and lines, so those are declared before them. The loop is the last member and is therefore
// destroyed first.
struct Loop : ::testing::Test {
    FakeStackApi stack;
    FakeHostTransport transport;
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrSc::LogRepeatLimiter lines{clock, log};
    ZyrSc::ScPortBinding binding{2, transport, stack, log, lines};
    CountingWeb web;
    ZyrPlatform::FakeConsole console;
    ZyrSc::HubSettings settings;
    TempDir folder;
    bool stop = false;
    bool readKeys = true;
    int healthPrints = 0;
    int startedTold = 0;
    bool reopenAsked = false;
    int reopens = 0;
    // Optional, so that Start can replace the loop within a test.
    std::optional<HubMainLoop> loop;

    void SetUp() override {
        binding.RegisterCallbacks();
        settings.certDir = "./certs";
        // The file does not exist yet. A test that needs a CRL writes it and then calls Start.
        settings.crlPath = folder.File("issuer-crl.pem");
        Start();
    }
    // Builds a new loop whose time starts at the present reading of the fake clock. Waiting
    // periods count from here, and what a loop does once can happen again.
    void Start() {
        // The reopen callback hands its flag over and clears it in one step, so one request is
        // seen by one pass.
        loop.emplace(
            ZyrSc::HubLoopParts{stack, transport, binding, web, console, clock, log, settings, [this] { return stop; },
                                readKeys, [this] { ++healthPrints; }, [this] { ++startedTold; },
                                [this] { return std::exchange(reopenAsked, false); }, [this] { ++reopens; }},
            clock.steadyNs);
    }
    // The second octet numbers the frames from 0, so a test can tell from the last frame received
    // that none was lost.
    void Queue(int frames) {
        for (int i = 0; i < frames; ++i) {
            transport.QueueFrame("peer", {0x01, static_cast<std::uint8_t>(i)});
        }
    }
    void Press(KeyPress::Kind kind, char character = 0) { console.keys.push_back({kind, character}); }
};

// Calling the bound N, N + 8 frames are queued. The first pass takes N of them, N - 1 through
// receive calls and one through the tick. The second takes the last 8, 7 through receive calls and
// one through its tick.
TEST_F(Loop, APassDrainsQueuedFramesUpToItsBoundAndWaitsOnlyWhenIdle) {
    Queue(HubMainLoop::kMaxMessagesPerPass + 8);
    ASSERT_TRUE(loop->RunPass());
    EXPECT_EQ(stack.ticks, 1) << "the stack's duties run once a pass";
    EXPECT_EQ(stack.receives, HubMainLoop::kMaxMessagesPerPass - 1);
    EXPECT_EQ(transport.services, 1) << "the transport is serviced after the bound";
    EXPECT_EQ(web.services, 1);
    EXPECT_TRUE(transport.waits.empty()) << "frames are still queued";

    ASSERT_TRUE(loop->RunPass());
    EXPECT_EQ(stack.ticks, 2);
    EXPECT_EQ(stack.receives, HubMainLoop::kMaxMessagesPerPass - 1 + 7);
    EXPECT_EQ(stack.received.size(), static_cast<std::size_t>(HubMainLoop::kMaxMessagesPerPass + 8));
    EXPECT_EQ(stack.received.back().message,
              Octets({0x01, static_cast<std::uint8_t>(HubMainLoop::kMaxMessagesPerPass + 7)}));
    EXPECT_TRUE(transport.waits.empty()) << "a pass that did work goes round at once";

    ASSERT_TRUE(loop->RunPass());
    EXPECT_EQ(transport.waits, std::vector<std::int64_t>{HubMainLoop::kIdleWaitNs}) << "nothing to do: wait";

    // No frame is queued now, yet the pass must not wait: the number of waits stays at the one
    // from the pass before.
    stack.tickWorks = true;  // a duty of the stack did work
    ASSERT_TRUE(loop->RunPass());
    EXPECT_EQ(transport.waits.size(), 1u);
    // Results are polled once in each of the four passes, whether busy or idle.
    EXPECT_EQ(web.polls, 4);
}

// After the loop, BACnet/SC peers are asked to disconnect and their answers
// waited for: until all came, or for a second at most, all together.
TEST_F(Loop, LeavingWaitsForTheAnswersBoundedInTotal) {
    // With the clock attached, a wait moves the fake time forward, which is what the test
    // measures.
    transport.clock = &clock;
    // With three answers, one comes in per tick, and the loop waits between ticks but not after
    // the last: 3 ticks, 2 waits. With a peer that stays silent, the waits add up to the whole
    // bound and no more.
    const struct {
        const char* what;
        std::uint16_t asked;
        std::uint16_t unanswered;
        int ticks;              // the stack's ticks while waiting
        std::int64_t waitedNs;  // what the waits took
    } cases[] = {
        {"nobody to ask", 0, 0, 0, 0},
        {"three who answer", 3, 0, 3, 2 * HubMainLoop::kIdleWaitNs},
        {"one who never does", 2, 1, HubMainLoop::kLeaveWaitNs / HubMainLoop::kIdleWaitNs, HubMainLoop::kLeaveWaitNs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stack.disconnectsAsked = c.asked;
        stack.disconnectsUnanswered = c.unanswered;
        // The cases share one loop and one stack, so the counters start afresh for each.
        stack.ticks = 0;
        stack.TakeCalls();
        const std::int64_t before = clock.steadyNs;
        loop->Leave();
        EXPECT_EQ(stack.TakeCalls(), "DisconnectBACnetSC()\n");
        EXPECT_EQ(stack.ticks, c.ticks);
        EXPECT_EQ(clock.steadyNs - before, c.waitedNs);
    }
}

TEST_F(Loop, AStopRequestEndsTheLoopBeforeTheNextTick) {
    stop = true;
    EXPECT_FALSE(loop->RunPass());
    EXPECT_EQ(stack.ticks, 0);
}

// The warning refers to the listener's own line rather than saying it again,
// and says what brings the listener back: the hub's retries, or a restart
// for a private key that was not unlocked.
TEST_F(Loop, TheListeningWarningComesOnceAfterThreeSecondsAndSaysWhatFailed) {
    const std::string warning =
        "BACnet/SC is NOT listening (see the certificate messages above) - this device is UNREACHABLE over BACnet "
        "until it starts. Fix the certificates in \"./certs\" (it retries every 5 s).\n";
    // The limit is 3000 ms after the start: at 2999 ms there is no warning, one millisecond later
    // there is.
    clock.Advance(2999ms);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), "");
    clock.Advance(1ms);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), warning);
    clock.Advance(10s);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), warning) << "never again";

    // The loop so far has given its one warning, so a new one is needed to see the next text. The
    // failure text set here is about the port, and the warning must point to that line.
    log.Clear();
    transport.listenFailure = "cannot listen on wss://0.0.0.0:4443/: 0.0.0.0:4443: Address already in use";
    Start();
    clock.Advance(3s);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "BACnet/SC is NOT listening (see the BACnet/SC line above) - this device is "
              "UNREACHABLE over BACnet until it starts.\n")
        << "not the certificates";

    log.Clear();
    // The port's failure text is still set from the case before; the locked key decides the
    // wording all the same.
    transport.certificateFailure = true;
    transport.keyLocked = true;
    Start();
    clock.Advance(3s);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "BACnet/SC is NOT listening: the private key was not unlocked (see the lines above) - this device is "
              "UNREACHABLE over BACnet until the hub is restarted. Restart the hub and give the key's password at its "
              "prompt, or set sc-key-password in the config file and restart it.\n")
        << "no retry unlocks the key";
    transport.certificateFailure = false;
    transport.keyLocked = false;

    log.Clear();
    transport.listening = true;
    Start();
    clock.Advance(3s);
    loop->RunPass();
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), "") << "a listener that started in time";
}

// The start-up ends once the listener runs, or its start failed, or at the
// listening check at the latest; it is told once.
TEST_F(Loop, TheEndOfTheStartUpIsToldOnce) {
    loop->RunPass();
    EXPECT_EQ(startedTold, 0) << "the listener has not been tried";
    // Nothing has been listening and no failure was reported, so the listening check at 3 s is
    // what ends the start-up here.
    clock.Advance(3s);
    loop->RunPass();
    loop->RunPass();
    EXPECT_EQ(startedTold, 1);

    // The clock is not advanced in these rounds: a running listener or a failure text ends the
    // start-up in the first pass. The second pass shows that it is not told again.
    for (const bool listening : {true, false}) {
        startedTold = 0;
        transport.listening = listening;
        transport.listenFailure = listening ? "" : "certificate file(s) missing/unreadable";
        Start();
        loop->RunPass();
        loop->RunPass();
        EXPECT_EQ(startedTold, 1) << listening;
    }
}

TEST_F(Loop, ARequestToReopenTheLogFileIsServedOnce) {
    loop->RunPass();
    EXPECT_EQ(reopens, 0);
    reopenAsked = true;
    loop->RunPass();
    loop->RunPass();
    EXPECT_EQ(reopens, 1);
}

TEST_F(Loop, AChangedOrRemovedCrlReloadsTheCertificates) {
    namespace fs = std::filesystem;
    // Written before Start, so that the new loop knows this file as the present state and not as a
    // change.
    folder.Write("issuer-crl.pem", "first CRL");
    Start();
    const auto pass = [&](std::chrono::nanoseconds after) {
        clock.Advance(after);
        loop->RunPass();
    };
    pass(4999ms);
    EXPECT_EQ(transport.reloads, 0);

    // Both texts are nine characters long and the old time is put back, so neither size nor time
    // gives the change away.
    const fs::file_time_type written = fs::last_write_time(settings.crlPath);
    folder.Write("issuer-crl.pem", "other CRL");  // the same size and time: not seen
    fs::last_write_time(settings.crlPath, written);
    pass(1ms);
    EXPECT_EQ(transport.reloads, 0);

    // The new length makes the change visible even where the file system's times are too coarse to
    // differ.
    folder.Write("issuer-crl.pem", "a longer CRL");
    pass(4999ms);
    EXPECT_EQ(transport.reloads, 0) << "looked at every 5 s";
    pass(1ms);
    EXPECT_EQ(transport.reloads, 1);
    fs::remove(settings.crlPath);
    pass(5s);
    EXPECT_EQ(transport.reloads, 2);
    // A file that is still missing is no new change, so the count stays at 2.
    pass(5s);
    EXPECT_EQ(transport.reloads, 2);
    const std::string crl = "SC revocation: \"" + settings.crlPath + "\" ";
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              crl + "changed - reloading BACnet/SC TLS; devices reconnect, revoked ones are refused\n" + crl +
                  "removed - reloading BACnet/SC TLS; devices reconnect, revoked ones are refused\n");

    // Two requests before a pass lead to one reload, and it does not wait for the 5 s of the file
    // check, as the clock has not moved.
    settings.reloadRequested = true;  // certificate changes between two passes
    settings.reloadRequested = true;
    loop->RunPass();
    EXPECT_EQ(transport.reloads, 3);
    EXPECT_FALSE(settings.reloadRequested);
}

// The value starts at 21.5 and a key press moves it by 1.1: ten up give 32.5, one down gives 31.4.
TEST_F(Loop, ConsoleKeys) {
    for (int i = 0; i < 10; ++i) {
        Press(KeyPress::Kind::ArrowUp);
        loop->RunPass();
    }
    Press(KeyPress::Kind::ArrowDown);
    loop->RunPass();
    // Cuts the output at the last line that starts with 32, which leaves the tenth step up and the
    // step down to compare.
    EXPECT_EQ(log.Plain(LogStream::Output).substr(log.Plain(LogStream::Output).rfind("Analog Input 1 (Bronze) = 32")),
              "Analog Input 1 (Bronze) = 32.5 C\nAnalog Input 1 (Bronze) = 31.4 C\n");
    const std::string calls = stack.TakeCalls();
    std::size_t reports = 0;
    for (std::size_t at = calls.find("UpdateValue(260001, 0, 1, 85)\n"); at != std::string::npos;
         at = calls.find("UpdateValue(260001, 0, 1, 85)\n", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 11u) << "each change is reported to the stack for its subscribers";
    Press(KeyPress::Kind::Character, 'm');
    loop->RunPass();
    EXPECT_EQ(healthPrints, 1);
    Press(KeyPress::Kind::Character, 'h');
    // The help goes to standard output and not to the log, so it is captured there.
    const CapturedOutput help = CaptureOutput([&] { loop->RunPass(); });
    EXPECT_NE(help.out.find("Brenvik BACnet SC Hub"), std::string::npos);
    Press(KeyPress::Kind::Character, 'q');
    EXPECT_FALSE(loop->RunPass());
}

TEST_F(Loop, AServiceReadsNoKeys) {
    readKeys = false;
    Start();
    Press(KeyPress::Kind::Character, 'q');
    Press(KeyPress::Kind::ArrowUp);
    EXPECT_TRUE(loop->RunPass());
    // Both keys are still in the queue: the loop did not even take them, so q could not end it and
    // the value is still the starting one.
    EXPECT_EQ(console.keys.size(), 2u);
    EXPECT_EQ(settings.analogInputValue, 21.5f);
}

}  // namespace
}  // namespace ZyrTest
