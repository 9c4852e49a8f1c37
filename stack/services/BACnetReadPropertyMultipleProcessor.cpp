/*
 * Answers a ReadPropertyMultiple request in two passes. The first estimates the length of the
 * answer and gives up early when it could not be sent; the second reads the properties object by
 * object and appends each object's results, already encoded, to the memory buffer of the outgoing
 * PDU. One ACK object is reused as the workspace for all specifications. A property that fails
 * with an ordinary error becomes an error entry inside the answer, whereas other failures are
 * recorded as an abort or reject in the error container and end the request.
 */
#include "stack/services/BACnetReadPropertyMultipleProcessor.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetReadPropertyProcessor.h"
#include "stack/services/BACnetServiceProcessors.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// The octets of the estimate.
constexpr std::uint32_t kSpecificationOverhead = 12;
// Counted per property on top of its value. A request for one object with kObjectName and one
// short property comes to 12 + (8 + 256) + (8 + 7) = 291.
constexpr std::uint32_t kReferenceOverhead = 8;
constexpr std::uint16_t kLongValueLength = 256;
constexpr std::uint16_t kValueLength = 7;
// The most octets one application-tagged value of a primitive datatype
// takes; the other datatypes have no fixed size.
struct ElementLength {
    std::uint8_t datatype;
    std::uint32_t octets;
};
// A datatype missing from this table makes EstimateArrayLength read the whole array instead of
// just its size. kDouble takes 10 because its 8 data octets need a length octet after the tag
// octet; the 5-octet entries are a tag octet and up to 4 of data.
constexpr ElementLength kElementLengths[] = {
    {BACnetStackDatatype::kNull, 1},
    {BACnetStackDatatype::kBoolean, 1},
    {BACnetStackDatatype::kUnsignedInteger, 5},
    {BACnetStackDatatype::kSignedInteger, 5},
    {BACnetStackDatatype::kReal, 5},
    {BACnetStackDatatype::kDouble, 10},
    {BACnetStackDatatype::kEnumerated, 5},
    {BACnetStackDatatype::kDate, 5},
    {BACnetStackDatatype::kTime, 5},
    {BACnetStackDatatype::kObjectIdentifier, 5},
};
// An ALL, REQUIRED or OPTIONAL list that cannot be had: so many properties
// of `overhead`, and this much more.
constexpr std::uint32_t kUnknownListProperties = 41;
constexpr std::uint32_t kUnknownListExtra = 280;
// Ceiling of the running total; the estimating loops also stop once it is reached.
constexpr std::uint32_t kMaxEstimate = 0xFFFF;

// `call.reply` must point to a pointer, as it is dereferenced here. If the PDU is not a
// Complex-ACK or the request is of another class, the cast passes null on, to be dealt with by the
// input check in Process.
void ProcessCall(const BACnetConfirmedServiceCall& call) {
    const auto maxApdu = static_cast<std::uint16_t>(AnswerApduLimit(call));
    BACnetReadPropertyMultipleProcessor::Process(
        call.callbacks, call.device, dynamic_cast<const BACnetReadPropertyMultipleRequest*>(call.request), maxApdu,
        call.errorContainer, dynamic_cast<BACnetComplexACKPDU*>(*call.reply), call.dataLink, call.networkParameters);
}

using Processor = BACnetConfirmedServiceProcessor;

// These three identifiers stand for a set of properties, not for one with a value, so both the
// estimate and the read have to branch on them.
bool IsSpecialProperty(std::uint32_t propertyIdentifier) {
    return propertyIdentifier == Property::kAll || propertyIdentifier == Property::kRequired ||
           propertyIdentifier == Property::kOptional;
}

// The properties ALL, REQUIRED or OPTIONAL stands for.
bool GetSpecialProperties(const BACnetDBDevice& device, std::uint32_t objectIdentifier, std::uint32_t specialProperty,
                          std::set<std::uint32_t>& properties) {
    switch (specialProperty) {
        case Property::kAll:
            return device.GetPropertyList(objectIdentifier, properties);
        case Property::kRequired:
            return device.GetRequiredProperties(objectIdentifier, properties);
        // Takes kOptional, but also any ordinary identifier, so callers must have checked with
        // IsSpecialProperty first.
        default:
            return device.GetOptionalProperties(objectIdentifier, properties);
    }
}

// Takes 64 bits so that a sum or product is formed without wrapping before it is cut to 65535.
std::uint32_t Saturated(std::uint64_t total) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, kMaxEstimate));
}

// 0 for a datatype without a fixed size.
std::uint32_t MostOctetsOfOneElement(std::uint8_t datatype) {
    for (const ElementLength& element : kElementLengths) {
        if (element.datatype == datatype) {
            return element.octets;
        }
    }
    return 0;
}

}  // namespace

void BACnetReadPropertyMultipleProcessor::Process(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                                  const BACnetReadPropertyMultipleRequest* request,
                                                  std::uint16_t maxApduLengthAccepted,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink,
                                                  const BACnetNetworkParameters* networkParameters) {
    // Has to come first: the code below uses `device`, `request` and `outgoing` without testing
    // them again.
    if (!CheckServiceProcessorInputs(callbacks, device, request, outgoing,
                                     "read property multiple request does not exist", errorContainer,
                                     BACNET_LOG_SITE)) {
        return;
    }
    // A limit of 0 would make every size comparison below meaningless, so it is rejected before
    // the estimate is made.
    if (maxApduLengthAccepted == 0) {
        BACNET_LOG_ERROR("invalid maxApduLengthAccepted");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return;
    }
    const std::uint32_t estimate = EstimateResponseLength(callbacks, device, request, dataLink);
    // Besides a null argument, a request without any specification also gives 0, so an empty
    // request ends in this abort.
    if (estimate == 0) {
        BACNET_LOG_ERROR("error occurred when estimating the response length");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return;
    }
    // A device that can send segments is measured against all the segments it may send, any other
    // against a single APDU.
    const std::uint8_t segmentation = device->GetSegmentationSupported();
    if (segmentation == BACnetSegmentation::kSegmentedBoth || segmentation == BACnetSegmentation::kSegmentedTransmit) {
        // Widening the first factor makes the product unsigned 32-bit. With 16 segments of 480
        // octets the limit is 7680, so an estimate of 8000 aborts. A segment count of 0 switches
        // the check off, and because estimates stop at 65535, a limit of that size or more, such
        // as 64 * 1476 = 94464, is never exceeded.
        const std::uint32_t most = std::uint32_t{device->GetMaxSegmentsToSend()} * maxApduLengthAccepted;
        if (device->GetMaxSegmentsToSend() != 0 && estimate > most) {
            BACNET_LOG_ERROR(
                "estimated response (%u bytes) exceeds the maximum this device can transmit (%u bytes); "
                "giving up early with out-of-resources",
                static_cast<unsigned>(estimate), static_cast<unsigned>(most));
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
            return;
        }
    } else if (estimate > maxApduLengthAccepted) {
        // An estimate equal to the limit still passes: with a limit of 480, 480 goes on and 481
        // ends here.
        BACNET_LOG_ERROR("response is larger than the maxApduLengthAccepted and cannot be segmented");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return;
    }
    std::unique_ptr<BACnetReadPropertyMultipleACK> ack(new (std::nothrow) BACnetReadPropertyMultipleACK());
    if (ack == nullptr) {
        BACNET_LOG_ERROR("outgoing out of memory");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
        return;
    }
    const BACnetListOfReadAccessSpecifications& specifications = request->GetListOfReadAccessSpecifications();
    // Each specification is encoded into `outgoing` before the next is read. A failure part way
    // therefore leaves earlier results in the buffer, and the entry in the error container is what
    // marks the request as failed.
    for (std::size_t i = 0; i < specifications.GetNumberOfElements(); ++i) {
        const BACnetReadAccessSpecification& specification = *specifications.GetElementAtOffset(i);
        const std::uint16_t objectType = specification.GetObjectIdentifier().GetObjectType();
        // Not const, because ResolveObjectInstance works on it; the value it holds afterwards is
        // the one that is read and that appears in the answer. The estimate above ran with the
        // instance as requested.
        std::uint32_t objectInstance = specification.GetObjectIdentifier().GetObjectInstance();
        if (!BACnetReadPropertyProcessor::ResolveObjectInstance(*device, callbacks, objectType, networkParameters,
                                                                objectInstance, BACNET_LOG_SITE)) {
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return;
        }
        if (!ProcessSpecification(callbacks, device, objectType, objectInstance, specification, ack.get(),
                                  errorContainer, outgoing, dataLink)) {
            return;
        }
    }
    // The buffer stays unused when ProcessSpecification had nothing to append for any
    // specification.
    if (!outgoing->UsesMemoryBuffer()) {
        // Not one result: the answer is an ACK without read access results.
        ack->Reset();
        ack->SetValid(true);
        // release() hands the ACK to the PDU. On the buffered path the smart pointer frees it on
        // return instead, as its content is already encoded.
        outgoing->SetServiceAckAndTakeControl(ack.release());
    }
}

bool BACnetReadPropertyMultipleProcessor::ProcessSpecification(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
    const BACnetReadAccessSpecification& specification, BACnetReadPropertyMultipleACK* ack,
    BACnetStackErrorContainer* errorContainer, BACnetComplexACKPDU* outgoing, BACnetDataLink* dataLink) {
    // The ACK still holds the previous specification's results, which are already in the buffer;
    // without the reset they would be sent again.
    ack->Reset();
    // Asked once for all references of the specification, using the resolved instance.
    const bool exists = device->ObjectExists(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance));
    for (std::size_t j = 0; j < specification.GetNumberOfPropertyReferences(); ++j) {
        const BACnetPropertyReference& reference = *specification.GetPropertyReference(j);
        const std::uint32_t property = reference.GetPropertyIdentifier();
        if (!exists) {
            BACNET_LOG_FYI_IN("Process", "object does not exist, objectType=[%s], objectInstance=[%u]",
                              BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance));
            // Each reference gets its own error entry, so three references to an unknown object
            // give three entries. ALL, REQUIRED and OPTIONAL are not expanded here; the entry
            // carries the special identifier itself.
            if (!ack->InsertReadAccessResult(objectType, objectInstance, property,
                                             BACnetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject),
                                             reference.HasArrayIndex(), reference.GetArrayIndex())) {
                BACNET_LOG_ERROR_IN("Process", "outgoing out of memory");
                RecordAbort(errorContainer, BACnetAbortReasonCode::kOutOfResources);
                return false;
            }
            continue;
        }
        // A special identifier is expanded without regard to an array index. A property named
        // directly passes no error container, so if its result cannot be prepared, the cause is
        // not looked at and the request ends with the abort below.
        const bool prepared =
            IsSpecialProperty(property)
                ? PrepareMultipleReadAccessResults(callbacks, device, objectType, objectInstance, property, ack,
                                                   dataLink)
                : PrepareReadAccessResult(callbacks, device, objectType, objectInstance, property,
                                          reference.HasArrayIndex(), reference.GetArrayIndex(), ack, dataLink, nullptr);
        if (!prepared) {
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return false;
        }
    }
    // Runs once per specification whose references were all handled, including one for an object
    // that does not exist; the failure returns above skip it.
    device->RestartFailureTimerOnConfigurationFileAccess(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance),
                                                         callbacks, {BACnetBackupState::kPerformingABackup, BACnetBackupState::kPerformingARestore});
    // A specification without references leaves the ACK empty and is not appended, which is the
    // case Process checks for at its end. The ACK stays owned by Process.
    if (ack->GetNumberOfReadAccessResults() != 0 && !outgoing->AppendEncodedServiceAckToMemoryBuffer(ack)) {
        BACNET_LOG_ERROR_IN("Process", "Failed to append the encoded read-access-result to the outgoing PDU");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

bool BACnetReadPropertyMultipleProcessor::PrepareMultipleReadAccessResults(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
    std::uint32_t specialProperty, BACnetReadPropertyMultipleACK* ack, BACnetDataLink* dataLink) {
    // The set drops duplicates and sorts, so results come out in ascending identifier order: 85,
    // 28 and 77 are answered as 28, 77, 85.
    std::set<std::uint32_t> properties;
    if (!GetSpecialProperties(*device, BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance),
                              specialProperty, properties)) {
        const char* list = specialProperty == Property::kAll        ? "full"
                           : specialProperty == Property::kRequired ? "required"
                                                                    : "optional";
        BACNET_LOG_ERROR("unable to get the %s property list for objectType=[%s], objectInstance=[%u]", list,
                         BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance));
        return false;
    }
    // An object that has no property of the requested kind still gets a result, with an empty
    // list, so the answer shows that the object was looked at.
    if (properties.empty()) {
        auto* empty = new (std::nothrow) BACnetReadAccessResult(objectType, objectInstance);
        if (empty == nullptr || !ack->InsertReadAccessResultAndTakeControl(empty)) {
            BACNET_LOG_ERROR("Out of memory creating empty ReadAccessResult");
            return false;
        }
        return true;
    }
    // ALL and REQUIRED leave the property list out of the answer; a client can still read it by
    // naming it.
    if (specialProperty != Property::kOptional) {
        properties.erase(Property::kPropertyList);
    }
    for (const std::uint32_t property : properties) {
        // A new container for each property, so that an error left by one is not taken for an
        // error of the next.
        BACnetStackErrorContainer propertyErrors;
        if (PrepareReadAccessResult(callbacks, device, objectType, objectInstance, property, false, 0, ack, dataLink,
                                    &propertyErrors)) {
            continue;
        }
        // Set when reading raised something other than an ordinary error, since ordinary errors
        // have already become entries. Returning false ends the whole request, and
        // ProcessSpecification records the abort with kOther.
        if (propertyErrors.IsSet()) {
            BACNET_LOG_ERROR(
                "unable to prepare the read access result for property for objectType=[%s], "
                "objectInstance=[%u], propertyIdentifier=[%s] - an explicit abort/reject was raised "
                "for this property, propagating it",
                BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
                BACnetLogName::Property(property).Text());
            return false;
        }
        // Here the failure came without a recorded cause, for instance a value that is not valid.
        // It costs one error entry, and the remaining properties are still read.
        BACNET_LOG_ERROR(
            "unable to prepare the read access result for property for objectType=[%s], "
            "objectInstance=[%u], propertyIdentifier=[%s] - inserting a generic error result for this "
            "property and continuing with the rest of the list",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
            BACnetLogName::Property(property).Text());
        if (!ack->InsertReadAccessResult(objectType, objectInstance, property,
                                         BACnetError(BACnetErrorClass::kProperty, BACnetErrorCode::kOther), false, 0)) {
            BACNET_LOG_ERROR(
                "also failed to insert a generic error result for objectType=[%s], objectInstance=[%u], "
                "propertyIdentifier=[%s]",
                BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
                BACnetLogName::Property(property).Text());
            return false;
        }
    }
    return true;
}

bool BACnetReadPropertyMultipleProcessor::PrepareReadAccessResult(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
    std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex, BACnetReadPropertyMultipleACK* ack,
    BACnetDataLink* dataLink, BACnetStackErrorContainer* callerErrors) {
    const char* missing = callbacks == nullptr ? "Callback Interfaces do not exist"
                          : device == nullptr  ? "Device does not exist"
                          : ack == nullptr     ? "ReadPropertyMultipleAck does not exist"
                                               : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    // On the heap because the ACK takes the value over when it is inserted; on the other paths the
    // smart pointer frees it.
    std::unique_ptr<BACnetAbstractSyntaxType> value(new (std::nothrow) BACnetAbstractSyntaxType());
    if (value == nullptr) {
        BACNET_LOG_ERROR("Out of memory");
        return false;
    }
    BACnetStackErrorContainer errors;
    if (!BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, propertyIdentifier, useArrayIndex,
                                          arrayIndex, callbacks, &errors, value.get(), dataLink)) {
        BACNET_LOG_FYI(
            "Error occurred when getting the property for objectType=[%s], objectInstance=[%u], "
            "propertyIdentifier=[%s]",
            BACnetLogName::ObjectType(objectType).Text(), static_cast<unsigned>(objectInstance),
            BACnetLogName::Property(propertyIdentifier).Text());
        // Returns before `callerErrors` is touched, so a caller expanding a list finds its
        // container unset and inserts a generic error entry.
        if (!errors.IsSet()) {
            BACNET_LOG_ERROR("Unexpected error occurred");
            return false;
        }
        // An ordinary error, such as one for an unknown property, counts as a prepared result: the
        // entry is inserted and the request goes on.
        if (errors.GetKind() == BACnetStackErrorContainer::kError) {
            return ack->InsertReadAccessResult(objectType, objectInstance, propertyIdentifier,
                                               BACnetError(errors.GetErrorClass(), errors.GetCode()), useArrayIndex,
                                               arrayIndex);
        }
    }
    // Reached after a successful read and also after a failure of a kind other than kError; the
    // validity of the value decides between them. release() gives the value up as part of the
    // call, so it must not be used afterwards.
    if (value->IsValid()) {
        return ack->InsertReadAccessResult(objectType, objectInstance, propertyIdentifier, value.release(),
                                           useArrayIndex, arrayIndex);
    }
    // Lets the expansion of a list tell a raised abort or reject from a failure without a cause;
    // null for a property named directly.
    if (callerErrors != nullptr) {
        *callerErrors = errors;
    }
    return false;
}

// Goes by the identifier alone and reads nothing. Text properties count as 256 octets whatever
// their real length, and everything else, including a single array element, as 7.
std::uint16_t BACnetReadPropertyMultipleProcessor::EstimatePropertyValueLength(std::uint32_t propertyIdentifier) {
    switch (propertyIdentifier) {
        case Property::kApplicationSoftwareVersion:
        case Property::kDescription:
        case Property::kFirmwareRevision:
        case Property::kLocation:
        case Property::kModelName:
        case Property::kObjectName:
        case Property::kVendorName:
        case Property::kProfileName:
            return kLongValueLength;
        default:
            return kValueLength;
    }
}

std::uint32_t BACnetReadPropertyMultipleProcessor::EstimateLengthOfPropertyList(const BACnetDBDevice& device,
                                                                                std::uint16_t objectType,
                                                                                std::uint32_t objectInstance,
                                                                                std::uint32_t propertyIdentifier,
                                                                                std::uint32_t overhead) {
    const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
    // The estimate runs before Process resolves the instance, so a wildcard device or network port
    // would look like a missing object here. It is let through to the property list instead.
    const bool wildcard = objectInstance == BACnetStackConstants::kNoInstance &&
                          (objectType == BACnetObjectType::kDevice || objectType == BACnetObjectType::kNetworkPort);
    // A missing object is answered with one error entry for the special identifier, hence a single
    // overhead.
    if (!wildcard && !device.ObjectExists(objectIdentifier)) {
        return overhead;
    }
    std::set<std::uint32_t> properties;
    // A failed lookup and an empty list are treated alike: with an overhead of 8 the guess is 41 *
    // 8 + 280 = 608.
    if (!GetSpecialProperties(device, objectIdentifier, propertyIdentifier, properties) || properties.empty()) {
        return overhead * kUnknownListProperties + kUnknownListExtra;
    }
    properties.erase(Property::kPropertyList);
    // Every property counts as a short value here, text properties too: 20 properties with an
    // overhead of 8 give 20 * (7 + 8) = 300.
    return static_cast<std::uint32_t>(properties.size()) * (kValueLength + overhead);
}

std::uint32_t BACnetReadPropertyMultipleProcessor::EstimateArrayLength(BACnetStackCallbackTable* callbacks,
                                                                       BACnetDBDevice* device, std::uint16_t objectType,
                                                                       std::uint32_t objectInstance,
                                                                       std::uint32_t propertyIdentifier,
                                                                       BACnetDataLink* dataLink) {
    BACnetDBPropertyProfile profile;
    // The greatest size of one element, or 0 when the profile cannot be had or the datatype has no
    // fixed size.
    const std::uint32_t element =
        device->GetPropertyProfile(BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance), propertyIdentifier,
                                   profile)
            ? MostOctetsOfOneElement(profile.GetDatatype())
            : 0;
    BACnetAbstractSyntaxType value;
    BACnetStackErrorContainer errors;
    // Index 0 of a BACnet array is its number of elements, so with a known element size that one
    // read replaces reading the whole array. Otherwise the index is switched off and the array is
    // read in full and measured.
    const bool sizeOnly = element != 0;
    if (!BACnetBusinessLogic::GetProperty(device, objectType, objectInstance, propertyIdentifier, sizeOnly, 0,
                                          callbacks, &errors, &value, dataLink)) {
        // A failed read does not stop the estimate; it counts as one short value.
        return kValueLength;
    }
    if (!sizeOnly) {
        return value.GetEncodedLength();
    }
    // `size` may point into this object, so it has to live until the product is formed.
    BACnetAbstractSyntaxType scratch;
    const auto* size = dynamic_cast<const BACnetPrimitiveUINT*>(
        value.GetOrDecodePrimitiveByDatatype(BACnetStackDatatype::kUnsignedInteger, &scratch));
    // 100 elements of kReal give 100 * 5 = 500. The widening to 64 bits keeps a huge element count
    // from wrapping to a small estimate: 1000000000 * 5 does not fit 32 bits and is cut to 65535.
    return size == nullptr ? kValueLength : Saturated(std::uint64_t{size->GetValue()} * element);
}

std::uint32_t BACnetReadPropertyMultipleProcessor::EstimateResponseLength(
    BACnetStackCallbackTable* callbacks, BACnetDBDevice* device, const BACnetReadPropertyMultipleRequest* request,
    BACnetDataLink* dataLink) {
    if (device == nullptr || request == nullptr) {
        BACNET_LOG_ERROR("%s",
                         device == nullptr ? "device does not exist" : "readPropertyMultipleRequest does not exist");
        return 0;
    }
    const BACnetListOfReadAccessSpecifications& specifications = request->GetListOfReadAccessSpecifications();
    std::uint32_t total = 0;
    // Once the ceiling is reached nothing can change the result, so the loops stop and spare
    // further property reads.
    for (std::size_t i = 0; i < specifications.GetNumberOfElements() && total < kMaxEstimate; ++i) {
        const BACnetReadAccessSpecification& specification = *specifications.GetElementAtOffset(i);
        const std::uint16_t objectType = specification.GetObjectIdentifier().GetObjectType();
        const std::uint32_t objectInstance = specification.GetObjectIdentifier().GetObjectInstance();
        const std::uint32_t objectIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
        total = Saturated(total + kSpecificationOverhead);
        for (std::size_t j = 0; j < specification.GetNumberOfPropertyReferences() && total < kMaxEstimate; ++j) {
            const BACnetPropertyReference& reference = *specification.GetPropertyReference(j);
            const std::uint32_t property = reference.GetPropertyIdentifier();
            std::uint32_t length = kReferenceOverhead;
            if (IsSpecialProperty(property)) {
                // Assigned, not added, because the list estimate already includes the overhead of
                // each property.
                length =
                    EstimateLengthOfPropertyList(*device, objectType, objectInstance, property, kReferenceOverhead);
            } else if (reference.HasArrayIndex() || !device->IsPropertyAnArray(objectIdentifier, property)) {
                // An indexed reference asks for one element, so it is sized like a property that
                // is not an array.
                length += EstimatePropertyValueLength(property);
            } else if (device->ObjectExists(objectIdentifier) &&
                       device->IsPropertyEnabled(objectIdentifier, property)) {
                // An array is read only if its object exists and the property is enabled;
                // otherwise the length stays at the bare 8 of the reference.
                length = Saturated(std::uint64_t{length} + EstimateArrayLength(callbacks, device, objectType,
                                                                               objectInstance, property, dataLink));
            }
            total = Saturated(total + length);
        }
    }
    return total;
}

// Reply::kComplexAck goes with the cast to BACnetComplexACKPDU in ProcessCall; the two have to be
// changed together.
bool BACnetServiceProcessors::RegisterReadPropertyMultiple() {
    return BACnetConfirmedServiceProcessorTable::Register(
        BACnetConfirmedServiceChoice::kReadPropertyMultiple,
        {&ProcessCall, Processor::Reply::kComplexAck, Processor::Completion::kSetValid});
}

}  // namespace ZyrBACnetStack
