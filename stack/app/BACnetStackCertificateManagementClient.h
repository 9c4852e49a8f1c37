#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class BACnetClientRequests;
class BACnetPDU;
struct BACnetStackCallbackTable;

// Manages the BACnet/SC certificates of remote devices over BACnet: for each
// target device a procedure of ReadProperty, WriteProperty, AtomicReadFile,
// AtomicWriteFile and ReinitializeDevice requests against the target's
// BACnet/SC Network Port and its File objects, whose data and outcomes go to
// the host (CallbackCertificateManagementData and
// CallbackCertificateManagementStatus, both optional). The tick runs Loop;
// the data link offers it the answers and failures of the requests it sent
// before anything else sees them. Only the stack's own code starts a
// procedure: the host's function API has no way to.
class BACnetStackCertificateManagementClient {
    BACNET_LOG_CLASS(BACnetStackCertificateManagementClient)
public:
    // What a procedure does.
    static constexpr std::uint8_t kWriteIssuer =
        1;  // new content into the issuer file without the expected certificate
    static constexpr std::uint8_t kRenewOperational = 2;  // CSR to the host, its certificate into the operational file
    static constexpr std::uint8_t kClearIssuer = 3;       // that issuer file emptied

    // Result statuses.
    static constexpr std::uint8_t kProgress = 0;
    static constexpr std::uint8_t kDone = 1;
    static constexpr std::uint8_t kFailed = 2;

    // Failure codes; an Error answer reports its error class and code instead.
    static constexpr std::uint32_t kRejected = 0x10000;       // detail: the reject reason
    static constexpr std::uint32_t kRequestFailed = 0x10001;  // detail: the abort reason
    static constexpr std::uint32_t kNoAnswer = 0x10002;
    static constexpr std::uint32_t kExpectedCertificateNotFound = 0x10003;
    static constexpr std::uint32_t kNoNewCertificate = 0x10004;
    static constexpr std::uint32_t kNotSent = 0x10005;
    static constexpr std::uint32_t kUnexpectedAnswer = 0x10006;
    static constexpr std::uint32_t kCancelled = 0x10007;

    static constexpr std::uint32_t kFilePiece = 384;       // octets per file request
    static constexpr std::size_t kMaxFileContent = 65536;  // octets read from one file
    static constexpr std::size_t kMaxPropertyValue = 256;  // encoded octets of a property value
    static constexpr std::uint32_t kMaxCommandPolls = 120;
    // How long a kind-2 procedure waits for the host's certificate after
    // handing over the CSR, unless its order says otherwise.
    static constexpr std::uint32_t kDefaultCertificateWaitSeconds = 3600;

    // What a procedure is started with.
    struct Order {
        std::uint8_t kind = kWriteIssuer;
        // Where its requests go: the connection string (may end in ";" and
        // the VMAC), the Network Port it leaves through and, for a device
        // behind a router, its network and MAC address.
        std::string connectionString;
        std::uint32_t localNetworkPort = 0;
        std::uint16_t network = 0;
        std::vector<std::uint8_t> mac;
        std::uint32_t targetNetworkPort = 0;            // the target's BACnet/SC Network Port
        std::vector<std::uint8_t> expectedCertificate;  // kinds 1 and 3
        std::vector<std::uint8_t> newContent;           // kind 1
        bool generateCsr = false;                       // kind 2: the Network Port's Command first
        std::uint8_t reinitializeState = 0;
        std::string password;
        // Kind 2: seconds from the CSR's hand-over after which the procedure
        // fails with kNoNewCertificate when the host supplied no
        // certificate (needs the host's clock).
        std::uint32_t certificateWaitSeconds = kDefaultCertificateWaitSeconds;
    };

    // A procedure in state 1 for the target device; false for a kind other
    // than 1 to 3 or a target that has one running.
    bool Start(std::uint32_t targetDevice, const Order& order);
    // The new certificate for a procedure whose CSR the host has taken
    // (kind 2, state 5); false when no procedure waits for one.
    bool SupplyNewCertificate(std::uint32_t targetDevice, const std::uint8_t* octets, std::uint32_t length);
    // Ends the target's procedure in whatever state: the host is told it
    // failed with kCancelled, and no more of its requests is sent. One that
    // waits for an answer keeps the target until that answer or its
    // time-out has come (and is dropped); false when there is none to end.
    bool Cancel(std::uint32_t targetDevice);
    bool HasProcedures() const { return !procedures_.empty(); }
    // The state of the target's procedure, 0 for none.
    std::uint8_t GetState(std::uint32_t targetDevice) const;

    // One pass: answers taken, requests sent, results delivered; whether
    // anything was done. Nothing while results are being delivered.
    bool Loop(BACnetClientRequests& stack, const BACnetStackCallbackTable* callbacks);
    // Whether a procedure waits for exactly this answer.
    bool IsAwaitingResponse(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) const;
    // The answer a procedure waits for: Simple-ACK, Complex-ACK, Error,
    // Reject or Abort; another PDU leaves it waiting.
    void HandleResponse(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const BACnetPDU& pdu);
    // The request failed (abort reason) or timed out.
    void HandleRequestFailure(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, std::uint32_t reason);
    void HandleTimeout(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);

private:
    enum class Answer : std::uint8_t { kNone, kSimpleAck, kComplexAck, kError, kReject, kAbort, kTimedOut };

    struct Procedure {
        Order order;
        std::vector<std::uint8_t> vmac;  // from the connection string, or the MAC
        std::uint8_t state = 1;
        std::array<std::uint32_t, 2> issuerFiles{};
        std::uint32_t csrFile = 0;
        bool csrFileKnown = false;
        std::uint32_t operationalFile = 0;
        std::uint32_t targetFile = 0;
        bool readingSecond = false;
        bool commandWritten = false;
        std::uint32_t polls = 0;
        std::uint64_t nextPoll = 0;
        bool hasNewCertificate = false;
        // When the CSR was handed over (state 5).
        std::uint64_t handedOver = 0;
        bool cancelled = false;
        bool awaiting = false;
        std::uint8_t invokeId = 0;
        Answer answer = Answer::kNone;
        std::uint32_t code = 0;
        std::uint32_t detail = 0;
        std::vector<std::uint8_t> value;  // a ReadProperty answer's encoded value
        bool endOfFile = false;
        std::vector<std::uint8_t> piece;  // an AtomicReadFile answer's data
        std::vector<std::uint8_t> received;
        std::uint32_t offset = 0;
    };
    struct Result {
        std::uint32_t target = 0;
        std::uint8_t kind = 0;
        std::uint8_t state = 0;
        std::uint8_t status = kProgress;
        std::uint32_t code = 0;
        std::uint32_t detail = 0;
        bool isData = false;
        std::vector<std::uint8_t> data;
    };

    // The target whose procedure waits for this answer, or null.
    const std::uint32_t* FindTarget(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) const;
    Procedure* Find(std::uint8_t invokeId, const BACnetStackNetworkKey& peer);
    // The answer moves the procedure on; false when it ended.
    bool Advance(std::uint32_t target, Procedure& procedure, std::uint64_t now, bool hasClock);
    // The request of the procedure's state; false when it could not be sent.
    bool SendRequest(BACnetClientRequests& stack, Procedure& procedure);
    void Queue(std::uint32_t target, const Procedure& procedure, std::uint8_t status, std::uint32_t code,
               std::uint32_t detail);
    void Progress(std::uint32_t target, Procedure& procedure, std::uint8_t next);
    void Deliver(const BACnetStackCallbackTable* callbacks);

    std::map<std::uint32_t, Procedure> procedures_;
    std::vector<Result> results_;
    bool delivering_ = false;
};

}  // namespace ZyrBACnetStack
