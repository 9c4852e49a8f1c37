#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetNetworkParameters;
class BACnetReadAccessSpecification;
class BACnetReadPropertyMultipleACK;
class BACnetReadPropertyMultipleRequest;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The server side of ReadPropertyMultiple. It estimates the size of the
// answer first and refuses a request whose answer cannot reach the
// requester, reading no property but what the estimate of an array read
// whole takes; then it reads every referenced property
// (BACnetBusinessLogic::GetProperty), expands ALL, REQUIRED and OPTIONAL into
// the object's property lists, and appends each read access specification's
// results, encoded, to the Complex-ACK the dispatcher prepared. Only one
// specification's results are held as objects at a time.
//
// A property that cannot be read becomes an entry with the error inside the
// answer; a failure of the machinery, and an abort or reject raised by a
// read, fail the whole request (abort reason 0).
class BACnetReadPropertyMultipleProcessor {
    BACNET_LOG_CLASS(BACnetReadPropertyMultipleProcessor)
public:
    BACnetReadPropertyMultipleProcessor() = delete;

    // `maxApduLengthAccepted`, in octets, is the most one APDU of the answer
    // may have: the smaller of the requester's and the data link's limit.
    static void Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                        const BACnetReadPropertyMultipleRequest* request, std::uint16_t maxApduLengthAccepted,
                        BACnetStackErrorContainer* errorContainer, BACnetComplexACKPDU* outgoing,
                        BACnetDataLink* dataLink, const BACnetNetworkParameters* networkParameters);

    // An upper estimate of the encoded answer: 12 octets per specification,
    // per reference 8 and the value's estimate (an array read whole: its
    // own, EstimateArrayLength), and 15 per property of an ALL, REQUIRED or
    // OPTIONAL list. At most 65535; 0 for missing inputs. Reads nothing but
    // the size (or, for elements of no fixed size, the value) of the arrays
    // read whole.
    static std::uint32_t EstimateResponseLength(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                const BACnetReadPropertyMultipleRequest* request,
                                                BACnetDataLink* dataLink);
    // The octets of an array read whole, as the read gives it: its size (at
    // array index 0, from the stack or the host) times the most octets an
    // element of its datatype takes; for elements of no fixed size, the
    // encoding of the array as read. An array that cannot be read counts as
    // the error it is answered with.
    static std::uint32_t EstimateArrayLength(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                             std::uint16_t objectType, std::uint32_t objectInstance,
                                             std::uint32_t propertyIdentifier, BACnetDataLink* dataLink);
    // The estimate of one ALL, REQUIRED or OPTIONAL reference, with
    // `overhead` octets per property; overhead x 41 + 280 when the list
    // cannot be had or is empty, and `overhead` for an object that is not
    // there (the wildcard Device and Network Port excepted).
    static std::uint32_t EstimateLengthOfPropertyList(const BACnetDBDevice& device, std::uint16_t objectType,
                                                      std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                                                      std::uint32_t overhead);
    // 256 octets for the long character strings (names, description,
    // location, versions), 7 for any other value.
    static std::uint16_t EstimatePropertyValueLength(std::uint32_t propertyIdentifier);

    // Reads one property and adds its entry, with the value or the error
    // met, to `ack`. False without an entry when the read raised an abort or
    // reject (copied into `callerErrors` when given) or failed without any
    // record, and when the entry cannot be added.
    static bool PrepareReadAccessResult(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                        std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        BACnetReadPropertyMultipleACK* ack, BACnetDataLink* dataLink,
                                        BACnetStackErrorContainer* callerErrors);

private:
    // The entries of one ALL, REQUIRED or OPTIONAL reference, in ascending
    // property order.
    static bool PrepareMultipleReadAccessResults(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                 std::uint16_t objectType, std::uint32_t objectInstance,
                                                 std::uint32_t specialProperty, BACnetReadPropertyMultipleACK* ack,
                                                 BACnetDataLink* dataLink);
    // The results of one specification, appended to `outgoing`; false with
    // the refusal recorded.
    static bool ProcessSpecification(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                     std::uint16_t objectType, std::uint32_t objectInstance,
                                     const BACnetReadAccessSpecification& specification,
                                     BACnetReadPropertyMultipleACK* ack, BACnetStackErrorContainer* errorContainer,
                                     BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink);
};

}  // namespace ZyrBACnetStack
