/*
 * Runs certificate renewal and issuer certificate changes on remote devices, as one state machine
 * per target device. Start stores a procedure, and Loop advances it: it takes the recorded answer
 * through Advance, sends the next request through SendRequest and finally hands queued results to
 * the host through Deliver. The response, failure and timeout handlers only record an answer, so
 * nothing is sent from inside them. A renewal passes through states 1, 3 (when a CSR is to be
 * generated), 4, 5, 6, 7 and 8; an issuer change passes through 1, 2, 6, 7 and 8, and clearing an
 * issuer leaves out 7. A procedure has at most one request open at a time.
 */
#include "stack/app/BACnetStackCertificateManagementClient.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetClientPeer.h"
#include "stack/app/BACnetClientRequests.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetErrorPDU.h"
#include "stack/app/BACnetRejectPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/parameters/BACnetAtomicReadFileACK.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetReadPropertyACK.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ZyrBACnetStack {

namespace {

// BACnet's confirmed service choices for ReadProperty and WriteProperty. That 12 is also the
// identifier tag below is a coincidence; the two belong to different number spaces.
constexpr std::uint8_t kReadPropertyService = 12;
constexpr std::uint8_t kWritePropertyService = 15;
// The stream-access choice of the file requests.
constexpr std::uint8_t kStreamChoice = 0;
// Application tags of an encoded value.
constexpr std::uint8_t kObjectIdentifierTag = 12;
constexpr std::uint8_t kEnumeratedTag = 9;

// Appends the low `count` octets, lowest first: 0x1234 with a count of 2 gives 34 12. The count
// must not exceed 4, since a shift by 32 or more of a 32-bit value is undefined.
void PutLittleEndian(std::vector<std::uint8_t>& octets, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        octets.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A packed read record (no array index).
std::vector<std::uint8_t> ReadRecord(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property) {
    // The record is 15 octets long: the leading 0, two for the type, four each for instance and
    // property, and four zeros. Type 10 with instance 5 begins 00 0A 00 05 00 00 00.
    std::vector<std::uint8_t> record = {0};
    PutLittleEndian(record, objectType, 2);
    PutLittleEndian(record, instance, 4);
    PutLittleEndian(record, property, 4);
    PutLittleEndian(record, 0, 4);
    return record;
}

// A packed write record of one value given as its compact text.
std::vector<std::uint8_t> WriteRecord(std::uint16_t objectType, std::uint32_t instance, std::uint32_t property,
                                      std::uint8_t datatype, std::string_view text) {
    // Extends the read record, so a change to that layout changes the writes too. Four octets
    // follow the 15 (datatype, a zero, and the text length in two octets) and then the text, which
    // makes 20 octets for the text "0".
    std::vector<std::uint8_t> record = ReadRecord(objectType, instance, property);
    record.push_back(datatype);
    record.push_back(0);
    PutLittleEndian(record, static_cast<std::uint32_t>(text.size()), 2);
    record.insert(record.end(), text.begin(), text.end());
    return record;
}

// The instances of the File identifiers among the application-tagged
// values of an encoded property value.
std::vector<std::uint32_t> FileInstances(const std::vector<std::uint8_t>& value) {
    std::vector<std::uint32_t> files;
    // The bound is written as an addition because size() - 5 would wrap around for a value shorter
    // than five octets. An empty value simply gives an empty list.
    for (std::size_t at = 0; at + 5 <= value.size(); ++at) {
        // An identifier starts with the octet 0xC4: tag 12 in the high four bits, length 4 in the
        // low ones. Other octets are stepped over one at a time.
        if (value[at] != ((kObjectIdentifierTag << 4) | 4)) {
            continue;
        }
        // The four octets are big-endian, unlike the packed records above. C4 02 80 00 07 gives
        // 0x02800007, whose top 10 bits are 10 (File) and whose low 22 bits are instance 7.
        const std::uint32_t identifier = static_cast<std::uint32_t>(value[at + 1]) << 24 |
                                         static_cast<std::uint32_t>(value[at + 2]) << 16 |
                                         static_cast<std::uint32_t>(value[at + 3]) << 8 | value[at + 4];
        if ((identifier >> 22) == BACnetObjectType::kFile) {
            files.push_back(identifier & 0x3FFFFF);
        }
        // Together with the ++at of the loop this moves on five octets, so the content of an
        // identifier is never taken for a tag. Identifiers of other object types are passed over
        // in the same way.
        at += 4;
    }
    return files;
}

// An encoded value that is one application-tagged enumerated value.
bool EnumeratedValue(const std::vector<std::uint8_t>& value, std::uint32_t& out) {
    // The high four bits must hold tag 9, and bit 3 must be clear because it marks a context tag.
    // An empty value is refused before value[0] is read.
    if (value.empty() || (value[0] >> 4) != kEnumeratedTag || (value[0] & 0x08) != 0) {
        return false;
    }
    const std::size_t length = value[0] & 0x07;
    // The size must match exactly, so a value with further octets behind it is refused. At most
    // four octets fit the 32-bit result: 91 00 gives 0 and 92 01 00 gives 256.
    if (length == 0 || length > 4 || value.size() != 1 + length) {
        return false;
    }
    out = 0;
    for (std::size_t i = 1; i <= length; ++i) {
        out = out << 8 | value[i];
    }
    return true;
}

// Whether an answer of the peer is for the order's target.
bool IsTarget(const BACnetStackCertificateManagementClient::Order& order, const std::vector<std::uint8_t>& vmac,
              const BACnetStackNetworkKey& peer) {
    const std::string_view connection(order.connectionString);
    // Without a semicolon find returns npos and substr then yields the whole string, so both forms
    // of connection string take the same path.
    const std::string_view uri = connection.substr(0, connection.find(';'));
    // Lengths are compared before the octets, so memcmp stays within both buffers. The network
    // must match as well.
    if (peer.GetConnectionStringLength() != uri.size() ||
        std::memcmp(peer.GetConnectionString(), uri.data(), uri.size()) != 0 || peer.GetNetwork() != order.network) {
        return false;
    }
    // An empty MAC in the order means that none was given, and then connection string and network
    // alone decide.
    return vmac.empty() || (peer.GetMacAddressLength() == vmac.size() &&
                            std::memcmp(peer.GetMacAddress(), vmac.data(), vmac.size()) == 0);
}

// Takes the MAC to compare answers with from the part after the semicolon, or from the order's own
// field when there is none. "uri;0A1B2C3D4E5F" gives the six octets 0A 1B 2C 3D 4E 5F. Call it
// only after Start has checked the digits, because std::stoul throws on text that is not
// hexadecimal.
std::vector<std::uint8_t> VmacOf(const BACnetStackCertificateManagementClient::Order& order) {
    const std::size_t semicolon = order.connectionString.find(';');
    if (semicolon == std::string::npos) {
        return order.mac;
    }
    const std::string hex = order.connectionString.substr(semicolon + 1);
    std::vector<std::uint8_t> vmac;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        vmac.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return vmac;
}

}  // namespace

// Accepts an order without sending anything; the first request goes out in a later Loop. A device
// can have one procedure at a time, and a cancelled one still counts until Loop has erased it.
bool BACnetStackCertificateManagementClient::Start(std::uint32_t targetDevice, const Order& order) {
    // The range test relies on the order kinds being consecutive numbers from kWriteIssuer to
    // kClearIssuer; a new kind outside that range would be refused.
    if (order.kind < kWriteIssuer || order.kind > kClearIssuer || order.connectionString.empty() ||
        procedures_.count(targetDevice) != 0) {
        BACNET_LOG_ERROR("Refusing a certificate-management procedure for device [%u]",
                         static_cast<unsigned>(targetDevice));
        return false;
    }
    const std::size_t semicolon = order.connectionString.find(';');
    // What follows the semicolon must be exactly 12 hexadecimal digits, that is six octets. A
    // second semicolon fails the digit test.
    if (semicolon != std::string::npos &&
        (order.connectionString.size() - semicolon - 1 != 12 ||
         order.connectionString.find_first_not_of("0123456789abcdefABCDEF", semicolon + 1) != std::string::npos)) {
        BACNET_LOG_ERROR("Refusing a certificate-management procedure with a malformed destination VMAC");
        return false;
    }
    Procedure procedure;
    // The procedure keeps its own copy of the order, so the caller may change or drop its own
    // after the call.
    procedure.order = order;
    procedure.vmac = VmacOf(order);
    procedures_.emplace(targetDevice, std::move(procedure));
    return true;
}

// Takes the host's certificate in state 5 only. In state 7 the content must stay fixed, because
// the write offsets are computed from it. The call may come from inside the data callback, since
// the state is already 5 when the CSR is delivered.
bool BACnetStackCertificateManagementClient::SupplyNewCertificate(std::uint32_t targetDevice,
                                                                  const std::uint8_t* octets, std::uint32_t length) {
    const auto found = procedures_.find(targetDevice);
    if (found == procedures_.end() || found->second.state != 5 || (octets == nullptr && length != 0)) {
        return false;
    }
    Procedure& procedure = found->second;
    // A second call before the next Loop replaces the first certificate. Null with length 0 is
    // accepted and gives empty content, for which Loop skips the writing state.
    procedure.order.newContent.assign(octets, octets + length);
    procedure.hasNewCertificate = true;
    return true;
}

// Reports the failure at once but leaves the entry in place, because an answer to its open request
// may still arrive. Loop erases it later, and a second call for the same procedure returns false.
bool BACnetStackCertificateManagementClient::Cancel(std::uint32_t targetDevice) {
    const auto found = procedures_.find(targetDevice);
    if (found == procedures_.end() || found->second.cancelled) {
        return false;
    }
    Queue(targetDevice, found->second, kFailed, kCancelled, 0);
    found->second.cancelled = true;
    return true;
}

std::uint8_t BACnetStackCertificateManagementClient::GetState(std::uint32_t targetDevice) const {
    const auto found = procedures_.find(targetDevice);
    // 0 stands for a device without a procedure; a cancelled procedure still reports its state
    // until it is erased.
    return found == procedures_.end() ? 0 : found->second.state;
}

// Finds the procedure that an answer belongs to. The invoke id alone is not enough, since
// procedures with different peers may use the same one, so the peer is compared too. The returned
// pointer refers to the key inside the map and is good only while that entry exists.
const std::uint32_t* BACnetStackCertificateManagementClient::FindTarget(std::uint8_t invokeId,
                                                                        const BACnetStackNetworkKey& peer) const {
    for (const auto& [target, procedure] : procedures_) {
        if (procedure.awaiting && procedure.invokeId == invokeId && IsTarget(procedure.order, procedure.vmac, peer)) {
            return &target;
        }
    }
    return nullptr;
}

BACnetStackCertificateManagementClient::Procedure* BACnetStackCertificateManagementClient::Find(
    std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    const std::uint32_t* target = FindTarget(invokeId, peer);
    // The search itself is const and shared with IsAwaitingResponse; the lookup by key then gives
    // access that can be written to.
    return target == nullptr ? nullptr : &procedures_.at(*target);
}

bool BACnetStackCertificateManagementClient::IsAwaitingResponse(std::uint8_t invokeId,
                                                                const BACnetStackNetworkKey& peer) const {
    return FindTarget(invokeId, peer) != nullptr;
}

// Translates the PDU into the fields that Advance reads and stops there. An answer that matches no
// open request is dropped, which also covers a duplicate, because the first one ended the wait.
void BACnetStackCertificateManagementClient::HandleResponse(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                                            const BACnetPDU& pdu) {
    Procedure* procedure = Find(invokeId, peer);
    if (procedure == nullptr) {
        return;
    }
    switch (pdu.GetPDUType()) {
        case BACnetPDUType::kSimpleAck:
            procedure->answer = Answer::kSimpleAck;
            break;
        case BACnetPDUType::kComplexAck: {
            const auto& ack = static_cast<const BACnetComplexACKPDU&>(pdu);
            procedure->answer = Answer::kComplexAck;
            // The fields are emptied first, so that a file answer cannot leave an earlier property
            // value behind, nor the other way round. An acknowledgement of another service then
            // leaves both empty.
            procedure->value.clear();
            procedure->piece.clear();
            procedure->endOfFile = false;
            const BACnetConfirmedServiceACK* service = ack.GetServiceAckForChoice(ack.GetServiceChoice());
            // The service type decides which field is filled: value for a property read, piece and
            // endOfFile for a file read.
            if (const auto* read = dynamic_cast<const BACnetReadPropertyACK*>(service)) {
                const BACnetAbstractSyntaxType* value = read->GetPropertyValue();
                std::array<std::uint8_t, kMaxPropertyValue> octets{};
                BACnetStackErrorContainer error;
                // The decoded value is encoded again, so that FileInstances and EnumeratedValue
                // can work on plain tagged octets. A missing value gives length 0, which both
                // treat as nothing found.
                const std::uint16_t length =
                    value == nullptr ? 0
                                     : value->Encode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error);
                procedure->value.assign(octets.begin(), octets.begin() + length);
            } else if (const auto* file = dynamic_cast<const BACnetAtomicReadFileACK*>(service)) {
                const BACnetFileStreamAccessData* stream = file->GetAccessMethod().GetFileStreamAccessData();
                procedure->endOfFile = file->IsEndOfFile();
                if (stream != nullptr && stream->GetFileData() != nullptr) {
                    procedure->piece.assign(stream->GetFileData(), stream->GetFileData() + stream->GetFileDataLength());
                }
            }
            break;
        }
        case BACnetPDUType::kError: {
            const BACnetErrorBase* error = static_cast<const BACnetErrorPDU&>(pdu).GetError();
            procedure->answer = Answer::kError;
            // For an error answer, code and detail hold the peer's error class and error code. For
            // the other failures code is one of this class's own values, and detail holds the
            // reason or 0.
            procedure->code = error != nullptr ? error->GetError().GetErrorClass() : 0;
            procedure->detail = error != nullptr ? error->GetError().GetErrorCode() : 0;
            break;
        }
        case BACnetPDUType::kReject:
            procedure->answer = Answer::kReject;
            procedure->code = kRejected;
            procedure->detail = static_cast<const BACnetRejectPDU&>(pdu).GetRejectReason();
            break;
        case BACnetPDUType::kAbort:
            procedure->answer = Answer::kAbort;
            procedure->code = kRequestFailed;
            procedure->detail = static_cast<const BACnetAbortPDU&>(pdu).GetAbortReason();
            break;
        default:
            // Returns with awaiting still set, so a PDU of another type does not end the wait for
            // the real answer.
            return;
    }
    procedure->awaiting = false;
}

void BACnetStackCertificateManagementClient::HandleRequestFailure(std::uint8_t invokeId,
                                                                  const BACnetStackNetworkKey& peer,
                                                                  std::uint32_t reason) {
    // Recorded like an abort from the peer, with the given reason as the detail, so Advance needs
    // no separate case for it.
    if (Procedure* procedure = Find(invokeId, peer)) {
        procedure->awaiting = false;
        procedure->answer = Answer::kAbort;
        procedure->code = kRequestFailed;
        procedure->detail = reason;
    }
}

void BACnetStackCertificateManagementClient::HandleTimeout(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) {
    if (Procedure* procedure = Find(invokeId, peer)) {
        procedure->awaiting = false;
        // Ends the wait just as an answer would. Advance fails the procedure in the next Loop; the
        // request is not repeated.
        procedure->answer = Answer::kTimedOut;
        procedure->code = kNoAnswer;
        procedure->detail = 0;
    }
}

// --- results ------------------------------------------------------------------------

void BACnetStackCertificateManagementClient::Queue(std::uint32_t target, const Procedure& procedure,
                                                   std::uint8_t status, std::uint32_t code, std::uint32_t detail) {
    // Only stores the result, with the state the procedure is in at this moment; the host hears of
    // it in Deliver.
    results_.push_back(Result{target, procedure.order.kind, procedure.state, status, code, detail, false, {}});
}

void BACnetStackCertificateManagementClient::Progress(std::uint32_t target, Procedure& procedure, std::uint8_t next) {
    // Queued before the state changes, so the host is told which state was completed, not which
    // one begins. A move from 4 to 5 reports 4.
    Queue(target, procedure, kProgress, 0, 0);
    procedure.state = next;
    // Content and offset belong to one state, and each file transfer has to begin at offset 0 with
    // an empty buffer.
    procedure.received.clear();
    procedure.offset = 0;
}

void BACnetStackCertificateManagementClient::Deliver(const BACnetStackCallbackTable* callbacks) {
    // While this is set Loop returns at once, so a callback that runs the stack again cannot enter
    // the procedures a second time.
    delivering_ = true;
    std::vector<Result> results;
    // Swapped into a local, because a callback may call Cancel, which appends to results_ and
    // could invalidate an iteration over it. Such a new result goes out in the next pass.
    results.swap(results_);
    for (const Result& result : results) {
        // Without a callback table the results are dropped and not kept for later.
        if (callbacks == nullptr) {
            break;
        }
        if (result.isData) {
            if (callbacks->CallbackCertificateManagementData != nullptr) {
                callbacks->CallbackCertificateManagementData(result.target,
                                                             result.data.empty() ? nullptr : result.data.data(),
                                                             static_cast<std::uint32_t>(result.data.size()));
            }
        } else if (callbacks->CallbackCertificateManagementStatus != nullptr) {
            callbacks->CallbackCertificateManagementStatus(result.target, result.kind, result.state, result.status,
                                                           result.code, result.detail);
        }
    }
    delivering_ = false;
}

// --- the procedure ------------------------------------------------------------------

bool BACnetStackCertificateManagementClient::Advance(std::uint32_t target, Procedure& procedure, std::uint64_t now,
                                                     bool hasClock) {
    const Answer answer = procedure.answer;
    // Cleared as it is taken, so one answer drives exactly one step. The return value tells Loop
    // whether to keep the procedure, and false means either failed or finished.
    procedure.answer = Answer::kNone;
    const auto fail = [&](std::uint32_t code, std::uint32_t detail) {
        Queue(target, procedure, kFailed, code, detail);
        return false;
    };
    if (answer == Answer::kReject || answer == Answer::kAbort || answer == Answer::kTimedOut) {
        return fail(procedure.code, procedure.detail);
    }
    // One error is tolerated: when the first issuer file cannot be read, the search goes on with
    // the second.
    if (answer == Answer::kError && !(procedure.state == 2 && !procedure.readingSecond)) {
        return fail(procedure.code, procedure.detail);
    }
    const bool complex = answer == Answer::kComplexAck;
    const bool simple = answer == Answer::kSimpleAck;
    switch (procedure.state) {
        case 1: {
            if (!complex) {
                return fail(kUnexpectedAnswer, 0);
            }
            const std::vector<std::uint32_t> files = FileInstances(procedure.value);
            if (procedure.order.kind != kRenewOperational) {
                // An issuer change needs both issuer files, one to recognise and one to write, so
                // any other number of them ends the procedure.
                if (files.size() != 2) {
                    return fail(kUnexpectedAnswer, 0);
                }
                std::copy(files.begin(), files.end(), procedure.issuerFiles.begin());
                procedure.readingSecond = false;
                Progress(target, procedure, 2);
                return true;
            }
            if (files.size() != 1) {
                return fail(kUnexpectedAnswer, 0);
            }
            // A renewal uses state 1 twice. The first answer names the CSR file, and returning
            // without a state change makes SendRequest ask for the operational certificate file
            // next.
            if (!procedure.csrFileKnown) {
                procedure.csrFile = files[0];
                procedure.csrFileKnown = true;
                return true;
            }
            procedure.operationalFile = files[0];
            procedure.targetFile = files[0];
            // When no new CSR is asked for, state 3 is skipped and the existing content of the CSR
            // file is read.
            Progress(target, procedure, procedure.order.generateCsr ? 3 : 4);
            return true;
        }
        case 2:
        case 4: {
            // State 4 shares the reading code but has just one file, so the step to a second file
            // applies to state 2 alone.
            const bool second = procedure.state == 2 && procedure.readingSecond;
            const auto nextFile = [&] {
                if (second) {
                    return fail(kExpectedCertificateNotFound, 0);
                }
                procedure.readingSecond = true;
                // The second file is compared from its first octet, so nothing of the first may
                // remain in the buffer or the offset.
                procedure.received.clear();
                procedure.offset = 0;
                return true;
            };
            if (answer == Answer::kError) {
                return nextFile();
            }
            // The limit is tested before the piece is appended, so received never grows beyond
            // kMaxFileContent, however much the peer sends.
            if (!complex || procedure.received.size() + procedure.piece.size() > kMaxFileContent) {
                return fail(kUnexpectedAnswer, 0);
            }
            procedure.received.insert(procedure.received.end(), procedure.piece.begin(), procedure.piece.end());
            // Moves on by what really arrived and not by what was asked for. If 100 octets come
            // back from offset 0, the next request starts at 100.
            procedure.offset += static_cast<std::uint32_t>(procedure.piece.size());
            if (!procedure.endOfFile) {
                // An empty piece without end of file would leave the offset where it is and repeat
                // the same request forever.
                if (procedure.piece.empty()) {
                    return fail(kUnexpectedAnswer, 0);
                }
                return true;
            }
            if (procedure.state == 4) {
                // The content is copied before Progress clears it, and queued first, so the host
                // receives the CSR ahead of the status for state 4.
                Result data{target, procedure.order.kind, procedure.state, kProgress, 0, 0, true, procedure.received};
                results_.push_back(std::move(data));
                Progress(target, procedure, 5);
                procedure.handedOver = now;
                return true;
            }
            // The match is on the complete file, octet for octet, and can be judged only once the
            // end has been reached.
            if (procedure.received != procedure.order.expectedCertificate) {
                return nextFile();
            }
            // The file to write is the other one: a match in file 0 makes file 1 the target, and a
            // match in file 1 makes it file 0. The certificate that was recognised stays in place.
            procedure.targetFile = procedure.issuerFiles[second ? 0 : 1];
            Progress(target, procedure, 6);
            return true;
        }
        case 3: {
            // State 3 first writes the command and then polls it. The first answer must be the
            // plain acknowledgement of the write, and nextPoll is set to now so that the first
            // poll goes out in the same pass.
            if (!procedure.commandWritten) {
                if (!simple) {
                    return fail(kUnexpectedAnswer, 0);
                }
                procedure.commandWritten = true;
                procedure.nextPoll = now;
                return true;
            }
            std::uint32_t command = 0;
            if (!complex || !EnumeratedValue(procedure.value, command)) {
                return fail(kUnexpectedAnswer, 0);
            }
            // The Command property returning to idle is taken as the sign that the CSR file is
            // ready to be read.
            if (command == BACnetNetworkPortCommand::kIdle) {
                Progress(target, procedure, 4);
                return true;
            }
            // Polls are one second apart and limited in number. Without a clock the second could
            // not be measured, so a command that is still busy then ends the procedure at once.
            if (++procedure.polls >= kMaxCommandPolls || !hasClock) {
                return fail(kNoAnswer, 0);
            }
            procedure.nextPoll = now + 1;
            return true;
        }
        case 6:
            if (!simple) {
                return fail(kUnexpectedAnswer, 0);
            }
            // The file has been cut to size 0 by now. For clearing an issuer that is all, so the
            // writing state is left out.
            Progress(target, procedure, procedure.order.kind == kClearIssuer ? 8 : 7);
            return true;
        case 7: {
            if (!complex) {
                return fail(kUnexpectedAnswer, 0);
            }
            // Repeats the length calculation of SendRequest with the same offset, so the offset
            // moves by exactly what was sent. With a piece of P octets, content of 2P + 1 octets
            // takes three writes of P, P and 1.
            const std::size_t remaining = procedure.order.newContent.size() - procedure.offset;
            procedure.offset += static_cast<std::uint32_t>(std::min<std::size_t>(remaining, kFilePiece));
            if (procedure.offset >= procedure.order.newContent.size()) {
                Progress(target, procedure, 8);
            }
            return true;
        }
        case 8:
            if (!simple) {
                return fail(kUnexpectedAnswer, 0);
            }
            // The acknowledgement of the reinitialize request completes the procedure. Returning
            // false here has Loop erase it, as after a failure, but with kDone queued.
            Queue(target, procedure, kDone, 0, 0);
            return false;
        default:
            return fail(kUnexpectedAnswer, 0);
    }
}

// Builds the one request that belongs to the current state and marks the procedure as waiting. It
// changes neither state nor offset; that is left to Advance once the answer is there. False means
// that nothing is awaited.
bool BACnetStackCertificateManagementClient::SendRequest(BACnetClientRequests& stack, Procedure& procedure) {
    const Order& order = procedure.order;
    BACnetClientPeer peer;
    // The peer borrows its pointers from the order, which lives in the procedure's entry, so that
    // entry must not be erased during the send.
    peer.connectionString = reinterpret_cast<const std::uint8_t*>(order.connectionString.data());
    peer.connectionStringLength = static_cast<std::uint8_t>(order.connectionString.size());
    peer.networkPortInstance = order.localNetworkPort;
    peer.network = order.network;
    peer.mac = order.mac.empty() ? nullptr : order.mac.data();
    peer.macLength = static_cast<std::uint8_t>(order.mac.size());
    std::uint8_t invokeId = 0;
    bool sent = false;
    const auto readProperty = [&](std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        const std::vector<std::uint8_t> record = ReadRecord(type, instance, property);
        return stack.SendReadProperty(&invokeId, kReadPropertyService, peer, 1, record.data(),
                                      static_cast<std::uint32_t>(record.size()));
    };
    const auto writeProperty = [&](std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                                   std::uint8_t datatype, std::string_view text) {
        const std::vector<std::uint8_t> record = WriteRecord(type, instance, property, datatype, text);
        return stack.SendWriteProperty(&invokeId, kWritePropertyService, peer, 1, record.data(),
                                       static_cast<std::uint32_t>(record.size()), false, 0);
    };
    const std::uint32_t port = order.targetNetworkPort;
    switch (procedure.state) {
        case 1:
            // Issuer orders read the list of issuer files. A renewal reads the CSR file first and,
            // once that is known, the operational certificate file.
            sent = readProperty(BACnetObjectType::kNetworkPort, port,
                                order.kind != kRenewOperational ? BACnetPropertyIdentifier::kIssuerCertificateFiles
                                : procedure.csrFileKnown        ? BACnetPropertyIdentifier::kOperationalCertificateFile
                                                         : BACnetPropertyIdentifier::kCertificateSigningRequestFile);
            break;
        case 2:
        case 4: {
            const std::uint32_t file =
                procedure.state == 4 ? procedure.csrFile : procedure.issuerFiles[procedure.readingSecond ? 1 : 0];
            sent = stack.SendAtomicReadFile(&invokeId, file, kStreamChoice, static_cast<std::int32_t>(procedure.offset),
                                            kFilePiece, peer);
            break;
        }
        case 3:
            sent = procedure.commandWritten
                       ? readProperty(BACnetObjectType::kNetworkPort, port, BACnetPropertyIdentifier::kCommand)
                       : writeProperty(BACnetObjectType::kNetworkPort, port, BACnetPropertyIdentifier::kCommand,
                                       BACnetStackDatatype::kEnumerated,
                                       std::to_string(BACnetNetworkPortCommand::kGenerateCsrFile));
            break;
        case 6:
            // Writes File_Size 0 before any content, so that a shorter new certificate does not
            // leave the tail of the old one behind.
            sent = writeProperty(BACnetObjectType::kFile, procedure.targetFile, BACnetPropertyIdentifier::kFileSize,
                                 BACnetStackDatatype::kUnsignedInteger, "0");
            break;
        case 7: {
            // Loop moves on to state 8 once the offset has reached the content size, so the
            // difference is above 0 here and the subtraction cannot wrap.
            const std::size_t length = std::min<std::size_t>(order.newContent.size() - procedure.offset, kFilePiece);
            sent = stack.SendAtomicWriteFile(
                &invokeId, procedure.targetFile, kStreamChoice, static_cast<std::int32_t>(procedure.offset),
                order.newContent.data() + procedure.offset, static_cast<std::uint32_t>(length), peer);
            break;
        }
        case 8:
            // An empty password is passed as null with length 0.
            sent = stack.SendReinitializeDevice(&invokeId, order.reinitializeState,
                                                order.password.empty() ? nullptr : order.password.data(),
                                                static_cast<std::uint8_t>(order.password.size()), peer, 0);
            break;
        default:
            return false;
    }
    if (!sent) {
        return false;
    }
    // Set only after a successful send. FindTarget ignores the procedure until then, so an old
    // invoke id cannot match an answer.
    procedure.awaiting = true;
    procedure.invokeId = invokeId;
    return true;
}

// Makes one pass over all procedures, with at most one new request for each, and returns whether
// any of them moved. Callbacks run only after the pass, so a host that calls Start from one does
// not change the map while it is being walked.
bool BACnetStackCertificateManagementClient::Loop(BACnetClientRequests& stack,
                                                  const BACnetStackCallbackTable* callbacks) {
    if (delivering_ || (procedures_.empty() && results_.empty())) {
        return false;
    }
    const bool hasClock = BACnetStackClock::HasMonotonicTime(callbacks);
    // Read once per pass, so that all procedures are judged by the same time.
    const std::uint64_t now = BACnetStackClock::MonotonicSeconds(callbacks);
    bool worked = false;
    for (auto it = procedures_.begin(); it != procedures_.end();) {
        const std::uint32_t target = it->first;
        Procedure& procedure = it->second;
        // Remembered so that state 5 is judged only from the pass after the one that entered it.
        // By then Deliver has handed the CSR to the host.
        const std::uint8_t stateBefore = procedure.state;
        if (procedure.cancelled) {
            // Its answer, when one is awaited, is taken and dropped first.
            const bool waits = procedure.awaiting && procedure.answer == Answer::kNone;
            worked = worked || !waits;
            // erase returns the following entry; the erased iterator itself must not be advanced.
            it = waits ? std::next(it) : procedures_.erase(it);
            continue;
        }
        bool keep = true;
        if (procedure.answer != Answer::kNone) {
            worked = true;
            keep = Advance(target, procedure, now, hasClock);
        }
        if (keep && stateBefore == 5) {
            // Without a data callback the CSR counted as taken, with no certificate in reply.
            // A host that never supplies one fails the procedure once its
            // wait is over; a clock set back starts the wait again.
            if (now < procedure.handedOver) {
                procedure.handedOver = now;
            }
            // The check above keeps handedOver at or below now, so the unsigned difference cannot
            // wrap. With handedOver 1000 and a wait of 600, the time is over at 1600. Without a
            // clock the wait never ends by itself.
            const bool waitOver = hasClock && now - procedure.handedOver >= procedure.order.certificateWaitSeconds;
            if (callbacks == nullptr || callbacks->CallbackCertificateManagementData == nullptr ||
                (!procedure.hasNewCertificate && waitOver)) {
                Queue(target, procedure, kFailed, kNoNewCertificate, 0);
                keep = false;
                worked = true;
            } else if (procedure.hasNewCertificate) {
                // The certificate goes into the operational certificate file found in state 1. One
                // supplied before this pass is used even if the wait has run out meanwhile.
                procedure.targetFile = procedure.operationalFile;
                Progress(target, procedure, 6);
                worked = true;
            }
        }
        // Catches empty content on entry to state 7. There is nothing to write, so the procedure
        // goes straight on to the reinitialize request.
        if (keep && procedure.state == 7 && procedure.offset >= procedure.order.newContent.size()) {
            Progress(target, procedure, 8);
        }
        // Evaluated after Advance, so a nextPoll that was just set to now + 1 already holds back
        // the next poll in this pass.
        const bool waitsForPoll = procedure.state == 3 && procedure.commandWritten && now < procedure.nextPoll;
        // Sending follows in the same pass as the answer, so a step costs no extra call. State 5
        // is left out because it waits for the host and not for the peer.
        if (keep && !procedure.awaiting && procedure.state != 5 && !waitsForPoll) {
            worked = true;
            if (!SendRequest(stack, procedure)) {
                BACNET_LOG_ERROR("Certificate-management request of state [%u] for device [%u] could not be sent",
                                 static_cast<unsigned>(procedure.state), static_cast<unsigned>(target));
                // A failed send ends the procedure and is not tried again; the queued result
                // carries the state whose request did not go out.
                Queue(target, procedure, kFailed, kNotSent, 0);
                keep = false;
            }
        }
        it = keep ? std::next(it) : procedures_.erase(it);
    }
    // Comes after the loop, so results of procedures erased in this pass are still delivered; each
    // result holds its own copy of what it reports.
    Deliver(callbacks);
    return worked;
}

}  // namespace ZyrBACnetStack
