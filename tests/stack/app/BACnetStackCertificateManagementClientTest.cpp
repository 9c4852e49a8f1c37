// The certificate-management client against a target device played by the
// test: the stack, hosted by a fake host, runs the hub function, and the
// target is an admitted peer that answers the client's requests.
#include "stack/app/BACnetStackCertificateManagementClient.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/support/BvlcScTestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Certs = BACnetStackCertificateManagementClient;
using Host = ZyrTest::ScFakeHost;
using ZyrTest::FromHex;
using ZyrTest::Octets;
namespace Bvlc = ZyrTest::BvlcSc;
namespace Service = BACnetConfirmedServiceChoice;

// The device instance that the procedures are started for and that both callbacks must report.
constexpr std::uint32_t kTarget = 77;
// The instance of the Network Port object on the target, used both in the orders and in the
// target's answers.
constexpr std::uint32_t kTargetPort = 3;

// One call of the status callback, without its target and kind. The comparison lets a test check a
// whole sequence of reports at once.
struct Status {
    std::uint8_t state;
    std::uint8_t status;
    // The error class when the target answers with an Error; the client's own causes have codes
    // from 0x10000 up.
    std::uint32_t code;
    // The error code of an Error, or the reason of a Reject or an Abort; 0 where there is nothing
    // to add.
    std::uint32_t detail;
    bool operator==(const Status& other) const = default;
};
// Lets gtest print a failed comparison; the octets are widened to int, or they would come out as
// characters.
std::ostream& operator<<(std::ostream& out, const Status& s) {
    return out << "{state " << int{s.state} << " status " << int{s.status} << " code " << s.code << " detail "
               << s.detail << "}";
}

// The callbacks are plain function pointers and carry no context, so what they record lies outside
// the bed. TargetBed empties both vectors when it is built, so a test uses one bed at a time.
std::vector<Status> statuses;
std::vector<Octets> data;

void OnStatus(std::uint32_t target, std::uint8_t /*kind*/, std::uint8_t state, std::uint8_t status, std::uint32_t code,
              std::uint32_t detail) {
    EXPECT_EQ(target, kTarget);
    statuses.push_back({state, status, code, detail});
}
void OnData(std::uint32_t target, const std::uint8_t* octets, std::uint32_t length) {
    EXPECT_EQ(target, kTarget);
    // The octets are copied, so the record does not depend on the client's buffer after the call.
    data.emplace_back(octets, octets + length);
}

std::string TargetConnection() {
    return ZyrTest::ScHubTestBed::Client(1);
}

// A confirmed request the stack sent, as the target reads it.
struct Request {
    // An answer must repeat this id, which is why the tests read the request before they build its
    // answer.
    std::uint8_t invokeId;
    std::uint8_t service;
    // What follows the service choice, so offsets such as body[4] count from the first parameter.
    Octets body;
};

Octets Octet(std::uint8_t value) {
    return Octets{value};
}
Octets Join(std::initializer_list<Octets> parts) {
    Octets joined;
    for (const Octets& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}
// An application-tagged object identifier of a File.
Octets FileId(std::uint32_t instance) {
    // The object type takes the upper 10 bits and the instance the lower 22. File 1 is 10 << 22 |
    // 1 = 0x02800001, sent as C4 02 80 00 01.
    const std::uint32_t id = 10u << 22 | instance;
    return {0xC4, static_cast<std::uint8_t>(id >> 24), static_cast<std::uint8_t>(id >> 16),
            static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)};
}

Octets ReadPropertyAck(std::uint8_t invokeId, std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                       const Octets& value) {
    const std::uint32_t id = static_cast<std::uint32_t>(objectType) << 22 | instance;
    // Context tag 1 with the shortest length that holds the property: 42 would be 19 2A, 511 is 1A
    // 01 FF and 4194306 is 1B 40 00 02.
    Octets propertyTag =
        property > 0xFFFF ? Octets{0x1B, static_cast<std::uint8_t>(property >> 16),
                                   static_cast<std::uint8_t>(property >> 8), static_cast<std::uint8_t>(property)}
        : property > 0xFF ? Octets{0x1A, static_cast<std::uint8_t>(property >> 8), static_cast<std::uint8_t>(property)}
                          : Octets{0x19, static_cast<std::uint8_t>(property)};
    // An unsegmented Complex-ACK: the object identifier in context tag 0, the property, then the
    // value between the opening and closing tags 3E and 3F. The value must arrive already tagged.
    return Join(
        {Octets{0x30, invokeId, Service::kReadProperty, 0x0C, static_cast<std::uint8_t>(id >> 24),
                static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)},
         propertyTag, Octet(0x3E), value, Octet(0x3F)});
}
Octets PortAck(std::uint8_t invokeId, std::uint32_t property, const Octets& value) {
    // 56 is the object type Network Port.
    return ReadPropertyAck(invokeId, 56, kTargetPort, property, value);
}
// AtomicReadFile-ACK, stream access from 0.
// The stack with the target admitted on connection Client(1), and the
// client's callbacks recorded.
class TargetBed : public ZyrTest::ScHubTestBed {
public:
    TargetBed() {
        // The vectors outlive a bed, so reports of an earlier test or table row must go first.
        statuses.clear();
        data.clear();
        Connect(1);
        stack.GetCallbacks()->CallbackCertificateManagementStatus = &OnStatus;
        stack.GetCallbacks()->CallbackCertificateManagementData = &OnData;
    }
    Certs& CertificateClient() { return stack.GetDatabase()->GetCertificateManagementClient(); }
    // Holds what the procedures have in common. The tests add what their kind needs, such as the
    // expected certificate, new content, a generated CSR or a wait.
    Certs::Order BaseOrder(std::uint8_t kind) {
        Certs::Order order;
        order.kind = kind;
        order.connectionString = Client(1);
        order.localNetworkPort = kPort;
        order.targetNetworkPort = kTargetPort;
        order.reinitializeState = 1;
        order.password = "secret";
        return order;
    }
    // A procedure on the issuer files started, and Issuer_Certificate_Files
    // answered with files 1 and 2.
    void StartIssuerChange(std::uint8_t kind, const Octets& expected, const Octets& content) {
        Certs::Order order = BaseOrder(kind);
        order.expectedCertificate = expected;
        order.newContent = content;
        // A fatal failure in this helper leaves the helper only; the calling test goes on and
        // stops at its own check of Sent().
        ASSERT_TRUE(CertificateClient().Start(kTarget, order));
        Tick(1000);
        const auto request = Sent();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->service, Service::kReadProperty);
        // Both file identifiers come in one value, one after the other. The answer also ticks, so
        // the read of file 1 is waiting in Sent() when this returns.
        Answer(PortAck(request->invokeId, 511, Join({FileId(1), FileId(2)})));
    }
    // A renewal with a new CSR, answered up to the Command it writes: the
    // CSR file is file 5, the operational certificate file file 6.
    void StartRenewal() {
        Certs::Order order = BaseOrder(Certs::kRenewOperational);
        order.generateCsr = true;
        ASSERT_TRUE(CertificateClient().Start(kTarget, order));
        Tick(1000);
        auto request = Sent();
        ASSERT_TRUE(request);
        // The client asks for the two files one after the other, property 509 first. Once the
        // second is answered, the write of Command is out and left to the test to answer.
        Answer(PortAck(request->invokeId, 509, FileId(5)));
        request = Sent();
        ASSERT_TRUE(request);
        Answer(PortAck(request->invokeId, 4194306, FileId(6)));
    }
    // The one request the last tick sent to the target.
    std::optional<Request> Sent() {
        const std::vector<Octets> frames = Host::SentTo(TargetConnection());
        // Any other number is a failure: none means the client stalled, and more than one means it
        // did not wait for an answer.
        if (frames.size() != 1) {
            ADD_FAILURE() << frames.size() << " frames sent";
            return std::nullopt;
        }
        const auto message = Bvlc::Parse(frames[0]);
        if (!message || message->function != Bvlc::kEncapsulatedNpdu || message->payload.size() < 6) {
            ADD_FAILURE() << "no confirmed request";
            return std::nullopt;
        }
        const Octets& npdu = message->payload;
        // Octets 0 and 1 are the NPDU version and control, 2 and 3 the PDU type and the accepted
        // sizes. The invoke id is therefore octet 4 and the service octet 5, hence the minimum of
        // 6.
        return Request{npdu[4], npdu[5], Octets(npdu.begin() + 6, npdu.end())};
    }
    // Answers the request with an APDU and ticks; the next request is then in Sent().
    void Answer(const Octets& apdu) {
        // 01 00 is an NPDU of version 1 without addresses. The clock stays where it was, so
        // whatever depends on time needs a Tick of its own.
        Deliver(Bvlc::EncapsulatedNpdu(Join({FromHex("01 00"), apdu}), ++messageId_), Client(1));
    }
    void Tick(std::uint64_t at) {
        // Cleared before the tick, so that Sent() sees the frames of this tick and none from
        // earlier ones. The time counts in seconds.
        Host::sent.clear();
        Host::now = at;
        stack.Tick();
    }

private:
    // Raised before use, so the answers of one bed carry ids from 101 up and no two share one.
    std::uint16_t messageId_ = 100;
};

Octets ReadFileAck(std::uint8_t invokeId, const Octets& content, bool endOfFile = true) {
    // 0x11 and 0x10 are the end-of-file flag, 31 00 is start 0, and 65 announces a length in the
    // next octet: 40 octets give 65 28. With that one-octet length, content has to stay below 254
    // octets.
    return Join({Octets{0x30, invokeId, Service::kAtomicReadFile, static_cast<std::uint8_t>(endOfFile ? 0x11 : 0x10),
                        0x0E, 0x31, 0x00, 0x65, static_cast<std::uint8_t>(content.size())},
                 content, Octet(0x0F)});
}
Octets SimpleAck(const Request& request) {
    return {0x20, request.invokeId, request.service};
}
Octets WriteFileAck(std::uint8_t invokeId) {
    // The acknowledged start is 0 whatever piece was written. The client accepts this for the
    // piece at 384 too, so it does not rely on the returned position.
    return {0x30, invokeId, Service::kAtomicWriteFile, 0x09, 0x00};
}

TEST(BACnetStackCertificateManagementClient, WithNoProcedureItDoesNothingAndTakesNoAnswer) {
    TargetBed bed;
    Certs& client = bed.CertificateClient();
    // False means that there was no work to do.
    EXPECT_FALSE(client.Loop(bed.stack, bed.stack.GetCallbacks()));
    EXPECT_FALSE(client.IsAwaitingResponse(1, BACnetStackNetworkKey()));
    bed.Tick(1000);
    EXPECT_TRUE(Host::SentTo(TargetConnection()).empty());
    EXPECT_TRUE(statuses.empty());
}

TEST(BACnetStackCertificateManagementClient, AnIssuerFileIsReplacedWhereTheExpectedCertificateIsNot) {
    TargetBed bed;
    // The expected certificate is the one to keep. It is found in file 2, so file 1 gets the new
    // content.
    const Octets expected(40, 0xEE);
    bed.StartIssuerChange(Certs::kWriteIssuer, expected, Octets(400, 0xAB));  // two pieces: 384 and 16
    // The first issuer file holds another certificate, the second the expected one.
    auto request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kAtomicReadFile);
    // Stream access from 0 with a count of 384, written 22 01 80 since 384 is 0x0180.
    EXPECT_EQ(request->body, Join({Octet(0xC4), Octets{0x02, 0x80, 0x00, 0x01}, FromHex("0E 31 00 22 01 80 0F")}));
    bed.Answer(ReadFileAck(request->invokeId, Octets(40, 0x11)));
    request = bed.Sent();
    ASSERT_TRUE(request);
    // The last octet of the object identifier, which is the low part of the file's instance.
    EXPECT_EQ(request->body[4], 0x02);  // file 2
    bed.Answer(ReadFileAck(request->invokeId, expected));

    // File_Size of file 1 written 0, then the content in two pieces.
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kWriteProperty);
    // 19 2A is property 42, File_Size, and 21 00 the unsigned value 0. Emptying the file first
    // keeps the end of a longer old certificate from staying behind the new one.
    EXPECT_EQ(request->body, Join({FromHex("0C 02 80 00 01 19 2A 3E 21 00 3F")}));
    bed.Answer(SimpleAck(*request));
    // Start 0 fits 31 00, but 384 needs 32 01 80. The length 384 needs 65 FE 01 80, while 16 fits
    // 65 10. The bodies are therefore 397 and 28 octets long.
    for (const std::size_t piece : {384u, 16u}) {
        request = bed.Sent();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->service, Service::kAtomicWriteFile);
        // Identifier, [0], start 0 or 384, the octets' tag and length, the octets, [0].
        EXPECT_EQ(request->body.size(), piece == 384 ? 5u + 1u + 2u + 4u + 384u + 1u : 5u + 1u + 3u + 2u + 16u + 1u);
        bed.Answer(WriteFileAck(request->invokeId));
    }
    // The restart is requested after the last piece is acknowledged, so the target does not
    // restart on half a file.
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kReinitializeDevice);
    bed.Answer(SimpleAck(*request));

    // A state is reported once, however many requests it took: state 2 read two files and state 7
    // wrote two pieces. States 3 to 5 do not occur here, as they belong to a renewal.
    const std::vector<Status> expectedStatuses = {{1, Certs::kProgress, 0, 0},
                                                  {2, Certs::kProgress, 0, 0},
                                                  {6, Certs::kProgress, 0, 0},
                                                  {7, Certs::kProgress, 0, 0},
                                                  {8, Certs::kDone, 0, 0}};
    EXPECT_EQ(statuses, expectedStatuses);
    EXPECT_FALSE(bed.CertificateClient().HasProcedures());
}

TEST(BACnetStackCertificateManagementClient, ContentOfOnePieceIsWrittenWithOneRequest) {
    TargetBed bed;
    // The content fills one piece exactly, the edge at which a wrong comparison would send a
    // second, empty write.
    bed.StartIssuerChange(Certs::kWriteIssuer, {0x01}, Octets(Certs::kFilePiece, 0xAB));
    auto request = bed.Sent();
    ASSERT_TRUE(request);
    // File 1 already matches, so file 2 is not read and the next request is the write of
    // File_Size.
    bed.Answer(ReadFileAck(request->invokeId, {0x01}));
    request = bed.Sent();
    ASSERT_TRUE(request);
    bed.Answer(SimpleAck(*request));
    request = bed.Sent();
    ASSERT_TRUE(request);
    ASSERT_EQ(request->service, Service::kAtomicWriteFile);
    bed.Answer(WriteFileAck(request->invokeId));
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kReinitializeDevice);
}

TEST(BACnetStackCertificateManagementClient, RefusalsEndTheProcedureWithTheirCodes) {
    struct Case {
        const char* what;
        // A function rather than fixed octets, because the invoke id is known only after the
        // request is sent. Lambdas without captures convert to this pointer.
        Octets (*answer)(std::uint8_t invokeId);
        Status result;
    };
    // An Error gives its class and code, 91 02 91 20 becoming 2 and 32. A Reject and an Abort give
    // 0x10000 and 0x10001 with their reason. An acknowledgement that lacks what was asked for,
    // such as one file instead of two, gives 0x10006.
    const Case cases[] = {
        {"an Error",
         [](std::uint8_t id) { return Octets{0x50, id, Service::kReadProperty, 0x91, 0x02, 0x91, 0x20}; },
         {1, Certs::kFailed, 2, 32}},
        {"a Reject",
         [](std::uint8_t id) {
             return Octets{0x60, id, 0x04};
         },
         {1, Certs::kFailed, 0x10000, 4}},
        {"an Abort",
         [](std::uint8_t id) {
             return Octets{0x71, id, 0x05};
         },
         {1, Certs::kFailed, 0x10001, 5}},
        {"one issuer file",
         [](std::uint8_t id) { return PortAck(id, 511, FileId(1)); },
         {1, Certs::kFailed, 0x10006, 0}},
        {"a Simple-ACK",
         [](std::uint8_t id) {
             return Octets{0x20, id, Service::kReadProperty};
         },
         {1, Certs::kFailed, 0x10006, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetBed bed;
        Certs::Order order = bed.BaseOrder(Certs::kClearIssuer);
        order.expectedCertificate = {0x01};
        ASSERT_TRUE(bed.CertificateClient().Start(kTarget, order));
        bed.Tick(1000);
        const auto request = bed.Sent();
        ASSERT_TRUE(request);
        bed.Answer(c.answer(request->invokeId));
        // The failure is the single report: state 1 did not announce progress when it was entered.
        EXPECT_EQ(statuses, std::vector<Status>{c.result});
        EXPECT_FALSE(bed.CertificateClient().HasProcedures());
        // After a failure nothing more goes to the target, not even a request to restart.
        EXPECT_TRUE(Host::SentTo(TargetConnection()).empty());
    }
}

TEST(BACnetStackCertificateManagementClient, TheExpectedCertificateInNeitherIssuerFileFails) {
    TargetBed bed;
    bed.StartIssuerChange(Certs::kClearIssuer, {0x01, 0x02}, {});
    // The first file cannot be read; the second holds another certificate.
    auto request = bed.Sent();
    ASSERT_TRUE(request);
    // Unlike an Error on the property read, an Error on one issuer file does not end the
    // procedure; the client goes on to file 2.
    bed.Answer(Octets{0x50, request->invokeId, Service::kAtomicReadFile, 0x91, 0x01, 0x91, 0x1F});
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body[4], 0x02);
    // This content is the beginning of the expected certificate, so a comparison over the shorter
    // length would wrongly match.
    bed.Answer(ReadFileAck(request->invokeId, {0x01}));
    EXPECT_EQ(statuses.back(), (Status{2, Certs::kFailed, 0x10003, 0}));
    EXPECT_FALSE(bed.CertificateClient().HasProcedures());
}

TEST(BACnetStackCertificateManagementClient, ACsrIsGeneratedReadHandedOverAndItsCertificateWritten) {
    TargetBed bed;
    bed.StartRenewal();
    // Command generate-csr-file, then polled until idle.
    auto request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kWriteProperty);
    // The acknowledgement says that the Command was taken, not that it is finished, so the client
    // begins to read it back.
    bed.Answer(SimpleAck(*request));
    request = bed.Sent();
    ASSERT_TRUE(request);
    // Property 417 is the Command; 91 09 is the enumerated value 9, still busy, and 91 00 below is
    // idle.
    bed.Answer(PortAck(request->invokeId, 417, FromHex("91 09")));
    EXPECT_TRUE(Host::SentTo(TargetConnection()).empty());  // one poll a second
    bed.Tick(1001);
    request = bed.Sent();
    ASSERT_TRUE(request);
    bed.Answer(PortAck(request->invokeId, 417, FromHex("91 00")));
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kAtomicReadFile);
    const Octets csr = {0x30, 0x82, 0x01, 0x0A};
    bed.Answer(ReadFileAck(request->invokeId, csr));
    // The CSR reaches the host in one call, unchanged.
    ASSERT_EQ(data, std::vector<Octets>{csr});

    // It waits for the host's certificate.
    bed.Tick(1002);
    EXPECT_TRUE(Host::SentTo(TargetConnection()).empty());
    const Octets certificate(20, 0xCE);
    ASSERT_TRUE(bed.CertificateClient().SupplyNewCertificate(kTarget, certificate.data(), 20));
    // The same second is enough: the supplied certificate is picked up by the next tick without
    // waiting for the clock.
    bed.Tick(1002);
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kWriteProperty);
    EXPECT_EQ(request->body[4], 0x06);  // File_Size of the operational certificate file
    bed.Answer(SimpleAck(*request));
    request = bed.Sent();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->service, Service::kAtomicWriteFile);
    // The body ends with the closing tag 0F, so the 20 octets before that last one are the
    // certificate.
    EXPECT_EQ(Octets(request->body.end() - 21, request->body.end() - 1), certificate);
}

TEST(BACnetStackCertificateManagementClient, ACommandThatStaysBusyFailsOnTheHundredAndTwentiethPoll) {
    TargetBed bed;
    bed.StartRenewal();
    auto request = bed.Sent();
    ASSERT_TRUE(request);
    bed.Answer(SimpleAck(*request));
    // Poll 1 goes out at 1000 and poll 120 at 1119, each sent by the tick that ends the round
    // before it. The busy answer to poll 120 brings the failure, so the last tick has nothing to
    // send.
    for (std::uint32_t poll = 1; poll <= Certs::kMaxCommandPolls; ++poll) {
        SCOPED_TRACE(poll);
        request = bed.Sent();
        ASSERT_TRUE(request);
        bed.Answer(PortAck(request->invokeId, 417, FromHex("91 09")));
        bed.Tick(1000 + poll);
    }
    EXPECT_EQ(statuses.back(), (Status{3, Certs::kFailed, 0x10002, 0}));
    EXPECT_FALSE(bed.CertificateClient().HasProcedures());
}

// A procedure ends however its host behaves: one whose CSR the host never
// answers fails once its wait is over, and a cancelled one fails at once;
// either way the target is free for a new procedure. A cancelled procedure
// that waits for an answer takes it, sends nothing more, and only then
// frees the target.
TEST(BACnetStackCertificateManagementClient, AProcedureEndsByItsWaitOrACancel) {
    constexpr std::uint32_t kWait = 30;
    enum Step : std::uint8_t { kWaitOver, kCancelWaitingForTheHost, kCancelWaitingForAnAnswer };
    const struct {
        const char* what;
        Step step;
        // The state in the result tells where the procedure stood: 5 while the host holds the CSR,
        // 1 while the first property is being read.
        Status result;
    } cases[] = {
        {"no certificate within the wait", kWaitOver, {5, Certs::kFailed, Certs::kNoNewCertificate, 0}},
        {"cancelled while the host has the CSR", kCancelWaitingForTheHost, {5, Certs::kFailed, Certs::kCancelled, 0}},
        {"cancelled while a request is out", kCancelWaitingForAnAnswer, {1, Certs::kFailed, Certs::kCancelled, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TargetBed bed;
        Certs& client = bed.CertificateClient();
        // No new CSR is asked for, so the client reads the existing CSR file right after the two
        // properties, without a Command or polls.
        Certs::Order order = bed.BaseOrder(Certs::kRenewOperational);
        order.certificateWaitSeconds = kWait;
        ASSERT_TRUE(client.Start(kTarget, order));
        bed.Tick(1000);
        auto request = bed.Sent();
        ASSERT_TRUE(request);
        if (c.step == kCancelWaitingForAnAnswer) {
            ASSERT_TRUE(client.Cancel(kTarget));
            // The procedure is still there, but it is already cancelled, so a second cancel is
            // refused.
            EXPECT_FALSE(client.Cancel(kTarget));
            // A tick alone does not finish the cancel while the request is unanswered; the target
            // stays taken, as the refused Start shows.
            bed.Tick(1000);
            EXPECT_FALSE(client.Start(kTarget, order)) << "the answer is still to come";
            // A valid answer, which would normally lead to the next property read. Here it just
            // lets the cancelled procedure end.
            bed.Answer(PortAck(request->invokeId, 509, FileId(5)));
            EXPECT_TRUE(Host::SentTo(TargetConnection()).empty());
        } else {
            bed.Answer(PortAck(request->invokeId, 509, FileId(5)));
            request = bed.Sent();
            ASSERT_TRUE(request);
            bed.Answer(PortAck(request->invokeId, 4194306, FileId(6)));
            request = bed.Sent();
            ASSERT_TRUE(request);
            bed.Answer(ReadFileAck(request->invokeId, {0x30, 0x00}));
            ASSERT_EQ(client.GetState(kTarget), 5);
            // The CSR was handed over at 1000, so 1029 is the last second of the 30 in which the
            // procedure still waits.
            bed.Tick(1000 + kWait - 1);
            EXPECT_EQ(statuses.back().status, Certs::kProgress);
            if (c.step == kCancelWaitingForTheHost) {
                ASSERT_TRUE(client.Cancel(kTarget));
                // The clock does not move, so the failure reported here comes from the cancel and
                // not from the wait.
                bed.Tick(1000 + kWait - 1);
            } else {
                EXPECT_FALSE(client.Loop(bed.stack, bed.stack.GetCallbacks()))
                    << "a procedure waiting for the host is no work";
                // At exactly 1030 the wait is over; no further second is granted.
                bed.Tick(1000 + kWait);
            }
        }
        EXPECT_EQ(statuses.back(), c.result);
        // The failure must be reported once, not again by a later tick or by both the cancel and
        // the late answer.
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), c.result), 1);
        EXPECT_FALSE(client.HasProcedures());
        // The same order is accepted again, which shows that nothing of the ended procedure still
        // holds the target.
        EXPECT_TRUE(client.Start(kTarget, order));
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
