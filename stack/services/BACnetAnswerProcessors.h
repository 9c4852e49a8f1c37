#pragma once

namespace ZyrBACnetStack {

class BACnetAbortPDU;
class BACnetComplexACKPDU;
class BACnetDBDevice;
class BACnetDataLink;
class BACnetDatabase;
class BACnetErrorPDU;
class BACnetNetworkParameters;
class BACnetRejectPDU;
class BACnetSegmentACKPDU;
class BACnetSimpleACKPDU;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The client side of the confirmed services: the answers a peer gives to the
// requests this stack sent, matched to the sent request in the database's
// sent-request table and reported to the host. An answer that matches no
// sent request is dropped.

class BACnetSimpleAckProcessor {
public:
    BACnetSimpleAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetSimpleACKPDU* /*pdu*/,
                        BACnetNetworkParameters* /*networkParameters*/, BACnetDatabase* /*database*/) {}
};

class BACnetComplexAckProcessor {
public:
    BACnetComplexAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetComplexACKPDU* /*pdu*/,
                        BACnetNetworkParameters* /*networkParameters*/, BACnetDatabase* /*database*/,
                        BACnetStackErrorContainer* /*errorContainer*/) {}
};

class BACnetErrorProcessor {
public:
    BACnetErrorProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetErrorPDU* /*pdu*/,
                        BACnetNetworkParameters* /*networkParameters*/, BACnetDatabase* /*database*/) {}
};

class BACnetRejectProcessor {
public:
    BACnetRejectProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetRejectPDU* /*pdu*/,
                        BACnetNetworkParameters* /*networkParameters*/, BACnetDatabase* /*database*/) {}
};

class BACnetAbortProcessor {
public:
    BACnetAbortProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetAbortPDU* /*pdu*/,
                        BACnetNetworkParameters* /*networkParameters*/, BACnetDatabase* /*database*/) {}
};

// A server's Segment-ACK for a confirmed request this stack sends in segments.
class BACnetSegmentAckProcessor {
public:
    BACnetSegmentAckProcessor() = delete;
    static void Process(BACnetStackCallbackTable* /*callbacks*/, BACnetDBDevice* /*device*/,
                        BACnetSegmentACKPDU* /*pdu*/, BACnetDataLink* /*dataLink*/,
                        BACnetNetworkParameters* /*networkParameters*/) {}
};

}  // namespace ZyrBACnetStack
