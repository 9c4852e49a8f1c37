/*
 * Keeps the database of one device: its object list, the property settings that override the
 * standard profiles per object and per object type, stored values, run-time states, alarm records,
 * services and the device's own status values. Objects enter through AddObject, which lets the
 * type's behaviour create state, and leave through DeleteObject, which clears what is kept under
 * the identifier. Questions about a property are answered from the object's record, the type's
 * record and the standard profile. The listener list and the pending alarm queue hold plain
 * pointers to states and records owned by other maps, so pointers are taken out before their
 * targets are deleted.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetObjectTypeTable.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetStackEventNotificationListener.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetStackClock.h"
#include "stack/network/BACnetStackNetworkPortBase.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using BACnetStackConstants::kNoInstance;

// The upper end of the standard range for IsObjectTypeSupported: a type above it has to be a
// proprietary one.
constexpr std::uint16_t kLastStandardObjectType = BACnetObjectType::kColorTemperature;

// The bit of Protocol_Services_Supported of each service choice, by choice;
// kNoBit for a choice without one.
constexpr std::uint8_t kNoBit = 0xFF;
// Choices 0 to 63 index the tables directly; ServiceBit answers kNoBit from 64 on.
constexpr std::size_t kChoiceCount = 64;

// Built at compile time by including the list with only the confirmed macro producing an
// assignment, so one list feeds both tables. A listed choice of 64 or more would index past the
// array and stop the build.
constexpr std::array<std::uint8_t, kChoiceCount> kConfirmedServiceBits = [] {
    std::array<std::uint8_t, kChoiceCount> bits{};
    // Without the fill an unlisted choice would hold 0, which reads as the valid bit position 0.
    bits.fill(kNoBit);
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit) bits[BACnetConfirmedServiceChoice::identifier] = bit;
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit)
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_CONFIRMED_SERVICE_BIT
#undef BACNET_UNCONFIRMED_SERVICE_BIT
    return bits;
}();

// The same list with the macros' roles swapped. Separate tables are needed because the two kinds
// of service number their choices independently: in the standard, choice 8 is Who-Is here and
// AddListElement among the confirmed services.
constexpr std::array<std::uint8_t, kChoiceCount> kUnconfirmedServiceBits = [] {
    std::array<std::uint8_t, kChoiceCount> bits{};
    bits.fill(kNoBit);
#define BACNET_CONFIRMED_SERVICE_BIT(identifier, bit)
#define BACNET_UNCONFIRMED_SERVICE_BIT(identifier, bit) bits[BACnetUnconfirmedServiceChoice::identifier] = bit;
#include "stack/enums/BACnetServicesSupportedBits.def"
#undef BACNET_CONFIRMED_SERVICE_BIT
#undef BACNET_UNCONFIRMED_SERVICE_BIT
    return bits;
}();

// The range test comes before the lookup, so a choice of any size can be passed: 63 reads the last
// entry, 64 gives kNoBit.
constexpr std::uint8_t ServiceBit(const std::array<std::uint8_t, kChoiceCount>& bits, std::uint32_t choice) {
    return choice < kChoiceCount ? bits[choice] : kNoBit;
}

// This check lets IsConfirmedServiceSupported pass a bit from the table to servicesSupported_
// after testing for kNoBit alone.
static_assert(std::ranges::all_of(kConfirmedServiceBits,
                                  [](std::uint8_t bit) { return bit == kNoBit || bit < BACnetDBDevice::kServiceCount; }));
static_assert(std::ranges::all_of(kUnconfirmedServiceBits,
                                  [](std::uint8_t bit) { return bit == kNoBit || bit < BACnetDBDevice::kServiceCount; }));

// The Device object properties that come and go with a service.
struct ServiceProperty {
    // A bit position, as SetServiceEnabled receives it, not a service choice.
    std::uint8_t serviceBit;
    std::uint32_t propertyIdentifier;
};

// Looked up from the table rather than written as a number, so the property rows below follow the
// list when a bit changes there.
constexpr std::uint8_t kSubscribeCovBit =
    ServiceBit(kConfirmedServiceBits, BACnetConfirmedServiceChoice::kSubscribeCov);
constexpr std::uint8_t kSubscribeCovPropertyMultipleBit =
    ServiceBit(kConfirmedServiceBits, BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple);
constexpr std::uint8_t kTimeSynchronizationBit =
    ServiceBit(kUnconfirmedServiceBits, BACnetUnconfirmedServiceChoice::kTimeSynchronization);
constexpr std::uint8_t kUtcTimeSynchronizationBit =
    ServiceBit(kUnconfirmedServiceBits, BACnetUnconfirmedServiceChoice::kUtcTimeSynchronization);

// One service can own several rows and one property can appear under several services, so a lookup
// has to go through the whole table.
constexpr ServiceProperty kServiceProperties[] = {
    {kSubscribeCovBit, BACnetPropertyIdentifier::kActiveCovSubscriptions},
    {kSubscribeCovPropertyMultipleBit, BACnetPropertyIdentifier::kActiveCovMultipleSubscriptions},
    {kTimeSynchronizationBit, BACnetPropertyIdentifier::kLocalDate},
    {kTimeSynchronizationBit, BACnetPropertyIdentifier::kLocalTime},
    {kUtcTimeSynchronizationBit, BACnetPropertyIdentifier::kLocalDate},
    {kUtcTimeSynchronizationBit, BACnetPropertyIdentifier::kLocalTime},
    {kUtcTimeSynchronizationBit, BACnetPropertyIdentifier::kUtcOffset},
    {kUtcTimeSynchronizationBit, BACnetPropertyIdentifier::kDaylightSavingsStatus},
};

// The services every device offers from the start.
constexpr std::uint8_t kInitialServiceBits[] = {
    ServiceBit(kConfirmedServiceBits, BACnetConfirmedServiceChoice::kReadProperty),
    ServiceBit(kUnconfirmedServiceBits, BACnetUnconfirmedServiceChoice::kWhoHas),
    ServiceBit(kUnconfirmedServiceBits, BACnetUnconfirmedServiceChoice::kWhoIs),
};

// `value` in a holder of its own, owned by the caller; null, with nothing
// left over, when either cannot be made or the value is not valid.
std::unique_ptr<BACnetAbstractSyntaxType> HeldValue(BACnetObjectBase* value) {
    // Taken over before any check, so that each early return frees the value. The null test covers
    // a failed nothrow allocation in the caller's argument.
    std::unique_ptr<BACnetObjectBase> owned(value);
    if (owned == nullptr || !owned->IsValid()) {
        return nullptr;
    }
    std::unique_ptr<BACnetAbstractSyntaxType> holder(new (std::nothrow) BACnetAbstractSyntaxType());
    // The order of the two operands matters: when the holder could not be allocated, release is
    // not reached and the value is still freed by its owner.
    if (holder == nullptr || !holder->InsertObjectAndTakeOwnership(owned.release())) {
        return nullptr;
    }
    return holder;
}

}  // namespace

// The call site is a parameter so that the log entry names the method that was given the bad
// instance rather than this helper.
bool BACnetDBDevice::CheckInstance(std::uint32_t instance, BACnetLogSite site) {
    // Using >= refuses both the reserved instance and anything wider than 22 bits: 4194302 passes,
    // 4194303 does not.
    if (instance >= kNoInstance) {
        BACNET_LOG_ERROR_AT(site,
                            "Invalid Instance number.  Must be 22-bits (max "
                            "value of 4194302). 4194303 is a reserved "
                            "instance number.");
        return false;
    }
    return true;
}

BACnetDBDevice::BACnetDBDevice(std::uint32_t deviceInstance, const BACnetDBPropertyAccess& propertyAccess,
                               const BACnetObjectTypeTable& objectTypes, const BACnetStackDeviceOptions* defaultOptions)
    : propertyAccess_(propertyAccess), objectTypes_(objectTypes), defaultOptions_(defaultOptions) {
    // Gives the plain members their starting values, so it has to run before the instance is set:
    // Reset puts deviceInstance_ back to 0.
    Reset();
    // A constructor has no result to return, so a refused instance shows in the log and in the
    // state left behind: instance 0 and no device object in the list.
    if (deviceInstance >= kNoInstance) {
        BACNET_LOG_ERROR("invalid device instance");
        return;
    }
    // Set before the calls below, because GetDeviceObjectIdentifier builds its answer from this
    // member.
    deviceInstance_ = deviceInstance;
    // Counts the database revision up from 0 to 1 and leaves the device object without a deletable
    // mark.
    if (!AddObject(GetDeviceObjectIdentifier(), true, false)) {
        BACNET_LOG_ERROR("unable to add the device object to the object list");
    }
    // Has to follow AddObject: SetPropertyEnabled refuses an object that is not in the list.
    SetPropertyEnabled(GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kMaxSegmentsAccepted, true);
    SetPropertyEnabled(GetDeviceObjectIdentifier(), BACnetPropertyIdentifier::kApduSegmentTimeout, true);
}

// Going through Reset fixes the teardown order, with references dropped before the states they
// point to, whatever order the members are declared in.
BACnetDBDevice::~BACnetDBDevice() {
    Reset();
}

// Drops the device object with all the others, so a device that is to be used again needs its
// instance and its device object added anew, as the constructor does. The property access, the
// type table and the default options given at construction stay. The type behaviours are not told
// of the removals, unlike in DeleteObject.
void BACnetDBDevice::Reset() {
    for (const std::uint8_t bit : kInitialServiceBits) {
        servicesSupported_.set(bit);
    }
    objectSettings_.clear();
    objectList_.Clear();
    objectTypeSettings_.clear();
    databaseRevision_ = 0;
    deviceInstance_ = 0;
    systemStatus_ = BACnetDeviceStatus::kOperational;
    maxSubscriptionLifetime_ = kDefaultMaxSubscriptionLifetime;
    // What only refers to states goes before the states.
    eventNotificationListeners_.clear();
    alarmAndEventPendingQueue_.clear();
    pendingReliabilityObjects_.clear();
    networkPorts_.clear();
    scPortsOutOfService_.clear();
    dueObjectStates_.clear();
    objectStateDueTimes_.clear();
    objectStates_.clear();
    activeCovSubscriptions_.RemoveAll();
    alarmAndEventObjects_.clear();
    storedValues_.Reset();
    dccFlags_ = 0;
    dccEndTime_ = 0;
    ResetBackupAndRestoreState();
    // Cleared separately because ResetBackupAndRestoreState leaves the timeout as it is.
    backupFailureTimeout_ = 0;
    backupAndRestoreTimes_ = BackupAndRestoreTimes();
    segmentation_ = SegmentationSettings();
    addressBindings_.Reset();
    configurationFiles_.clear();
    options_.Clear();
    routeCount_ = 0;
    routerActive_ = false;
    // Marked stale rather than current, since the network ports were cleared above;
    // FreeObjectState does the same when a single port goes.
    routingTableStale_ = true;
    loopStarted_ = false;
    lastLoopMilliseconds_ = 0;
    lastLoopTime_ = 0;
    loopElapsedMilliseconds_ = 0;
    loopClockMilliseconds_ = 0;
    loopSecondStart_ = 0;
    loopSecondStartClock_ = 0;
    localClockLead_.reset();
}

std::uint32_t BACnetDBDevice::GetDeviceObjectIdentifier() const {
    // Computed on each call, so it follows a change of deviceInstance_. The identifier packs the
    // type above the low 22 bits: with the standard Device type 8, instance 100 gives 8 * 4194304
    // + 100 = 33554532.
    return MakeObjectIdentifier(BACnetObjectType::kDevice, deviceInstance_);
}

void BACnetDBDevice::SetDeviceInstance(std::uint32_t deviceInstance) {
    // Read before the assignment; afterwards the old identifier could no longer be derived and the
    // move would get the new one twice.
    const std::uint32_t oldObject = GetDeviceObjectIdentifier();
    deviceInstance_ = deviceInstance;
    MoveObjectIdentifier(oldObject, GetDeviceObjectIdentifier());
}

// --- objects -----------------------------------------------------------------

bool BACnetDBDevice::AddObject(std::uint32_t objectIdentifier, bool incrementRevision, bool deletable) {
    // The checks and steps below make true mean "the object is in the list", not "it was added":
    // repeating the call for a present object succeeds and changes neither its state, its
    // deletable mark nor the revision.
    if (!CheckInstance(InstanceOf(objectIdentifier), BACNET_LOG_SITE)) {
        return false;
    }
    // The subscript creates the type's record on first use. SetObjectTypeCreatable and the setters
    // by object type look records up without creating them, so they depend on this step.
    objectTypeSettings_[ObjectTypeOf(objectIdentifier)].SetSupported();
    if (!objectList_.Insert(objectIdentifier)) {
        return true;
    }
    // Runs once the object is listed, so that a behaviour attaching its state through
    // SetObjectStateAndTakeControl passes the existence check there. A type without a behaviour
    // simply gets no state.
    if (const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier))) {
        behaviour->CreateState(*this, objectIdentifier);
    }
    // A record is made just for deletable objects, because IsObjectDeletable reads a missing
    // record as not deletable.
    if (deletable) {
        objectSettings_.try_emplace(objectIdentifier, true);
    }
    if (incrementRevision) {
        ++databaseRevision_;
    }
    return true;
}

bool BACnetDBDevice::DeleteObject(std::uint32_t objectIdentifier, bool incrementRevision) {
    // The device object carries the settings that SetServiceEnabled and the constructor write, so
    // it stays for the device's lifetime. Other objects are removed without consulting
    // IsObjectDeletable; a caller that has to honour that mark asks first.
    if (objectIdentifier == GetDeviceObjectIdentifier()) {
        BACNET_LOG_ERROR("PANIC - attempted to delete itself from the objectlist");
        return false;
    }
    // An object that is not listed ends the call here, with the revision and all other data
    // unchanged.
    if (!objectList_.Erase(objectIdentifier)) {
        return false;
    }
    // Overrides and stored values go with the object, so that a later object with the same
    // identifier does not inherit them.
    objectSettings_.erase(objectIdentifier);
    storedValues_.RemoveObject(ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier));
    // Comes after the list, the settings and the stored values, so the behaviour's ObjectRemoved
    // sees a device in which the object no longer exists.
    FreeObjectState(objectIdentifier);
    // Configuration_Files names only File objects that exist.
    if (ObjectTypeOf(objectIdentifier) == BACnetObjectType::kFile) {
        std::erase(configurationFiles_, InstanceOf(objectIdentifier));
    }
    if (incrementRevision) {
        ++databaseRevision_;
    }
    return true;
}

bool BACnetDBDevice::AddFileObject(std::uint32_t instance, bool writable, bool configurationFile,
                                   std::uint8_t fileAccessMethod) {
    // The access method, the instance and the two allocations are all dealt with before AddObject,
    // so a refusal up to that point leaves the database unchanged.
    const bool recordAccess = fileAccessMethod == BACnetFileAccessMethod::kRecordAccess;
    if (recordAccess) {
        BACnetDBPropertyProfile recordCount;
        // Asked for its result alone; the profile that is filled in is not used. It settles early
        // whether Record_Count is known for File objects, before the object is listed.
        if (!BACnetDBPropertyProfile::GetPropertyProfile(BACnetObjectType::kFile, BACnetPropertyIdentifier::kRecordCount,
                                                         recordCount)) {
            BACNET_LOG_ERROR("Cannot add the record-access file object with instance=[%u]: recordCount is not in the "
                             "File object property profile",
                             instance);
            return false;
        }
    } else if (fileAccessMethod != BACnetFileAccessMethod::kStreamAccess) {
        BACNET_LOG_ERROR("Invalid fileAccessMethod=[%u] for file object with instance=[%u]. Expected "
                         "recordAccess=[%u] or streamAccess=[%u]",
                         static_cast<unsigned>(fileAccessMethod), instance,
                         static_cast<unsigned>(BACnetFileAccessMethod::kRecordAccess),
                         static_cast<unsigned>(BACnetFileAccessMethod::kStreamAccess));
        return false;
    }
    if (!CheckInstance(instance, BACNET_LOG_SITE)) {
        return false;
    }
    // Read_Only is the inverse of the argument: a writable file stores false.
    std::unique_ptr<BACnetAbstractSyntaxType> readOnly = HeldValue(new (std::nothrow) BACnetPrimitiveBOOL(!writable));
    std::unique_ptr<BACnetAbstractSyntaxType> accessMethod =
        HeldValue(new (std::nothrow) BACnetPrimitiveENUM(fileAccessMethod));
    if (readOnly == nullptr || accessMethod == nullptr) {
        BACNET_LOG_ERROR("Out of memory preparing the stored property values for file object with instance=[%u]; no "
                         "object was added",
                         instance);
        return false;
    }
    const std::uint32_t file = MakeObjectIdentifier(BACnetObjectType::kFile, instance);
    // A configuration file is added without counting the revision, any other file counts it. Since
    // AddObject also accepts an object that is already present, adding the same instance again
    // goes on to renew its flags and values.
    if (!AddObject(file, !configurationFile, false)) {
        BACNET_LOG_ERROR("Failed to added file object with instance=[%u]", instance);
        return false;
    }
    // File_Size can be written on a writable stream file alone; for record access the writable
    // property is Record_Count, set further down.
    SetPropertyWritable(file, BACnetPropertyIdentifier::kFileSize, writable && !recordAccess);
    // Both values are valid, so the store takes them.
    AddValueToStoreInDB(file, BACnetPropertyIdentifier::kReadOnly, readOnly.release());
    AddValueToStoreInDB(file, BACnetPropertyIdentifier::kFileAccessMethod, accessMethod.release());
    // Record_Count belongs to record access, so a stream file has it switched off. For a record
    // file the enabling has to come before the writable flag, because SetPropertyFlag refuses a
    // property that is not enabled.
    if (!recordAccess) {
        SetPropertyEnabled(file, BACnetPropertyIdentifier::kRecordCount, false);
    } else if (!SetPropertyEnabled(file, BACnetPropertyIdentifier::kRecordCount, true)) {
        BACNET_LOG_ERROR("Failed to enable recordCount on the record-access file object with instance=[%u]", instance);
        return false;
    } else if (writable) {
        SetPropertyWritable(file, BACnetPropertyIdentifier::kRecordCount, true);
    }
    // The search keeps an instance from being listed twice when the file is added again.
    if (configurationFile && std::find(configurationFiles_.begin(), configurationFiles_.end(), instance) ==
                                 configurationFiles_.end()) {
        configurationFiles_.push_back(instance);
    }
    return true;
}

bool BACnetDBDevice::IsConfigurationFile(std::uint32_t objectIdentifier) const {
    // The list holds bare instances, so the type is compared first; otherwise object 3 of another
    // type would match configuration file 3.
    return ObjectTypeOf(objectIdentifier) == BACnetObjectType::kFile &&
           std::find(configurationFiles_.begin(), configurationFiles_.end(), InstanceOf(objectIdentifier)) !=
               configurationFiles_.end();
}

void BACnetDBDevice::RestartFailureTimerOnConfigurationFileAccess(std::uint32_t objectIdentifier,
                                                                  const BACnetStackCallbackTable* callbacks,
                                                                  std::initializer_list<std::uint8_t> activeStates) {
    // The caller names the states in which an access counts, so reading and writing can each keep
    // their own stage alive.
    const bool active =
        std::find(activeStates.begin(), activeStates.end(), backupAndRestoreState_) != activeStates.end();
    // In any other state, for any other object, or without a monotonic clock, the expiry stays as
    // it was.
    if (active && BACnetStackClock::HasMonotonicTime(callbacks) && IsConfigurationFile(objectIdentifier)) {
        // Counts from the present access, not from the previous expiry: with a timeout of 60, an
        // access at second 1000 moves the expiry to 1060. Monotonic time keeps a change of the
        // wall clock from shortening or stretching the wait.
        backupAndRestoreTimerExpiry_ = BACnetStackClock::MonotonicSeconds(callbacks) + backupFailureTimeout_;
    }
}

// --- properties --------------------------------------------------------------

BACnetDBObject* BACnetDBDevice::FindObjectSetting(std::uint32_t objectIdentifier) {
    // Uses find rather than the subscript, so that asking about an object does not create a record
    // for it.
    const auto found = objectSettings_.find(objectIdentifier);
    return found == objectSettings_.end() ? nullptr : &found->second;
}

const BACnetDBObject* BACnetDBDevice::GetObjectSetting(std::uint32_t objectIdentifier) const {
    const auto found = objectSettings_.find(objectIdentifier);
    return found == objectSettings_.end() ? nullptr : &found->second;
}

const BACnetStackObjectSetting* BACnetDBDevice::FindObjectTypeSetting(std::uint16_t objectType) const {
    const auto found = objectTypeSettings_.find(objectType);
    return found == objectTypeSettings_.end() ? nullptr : &found->second;
}

// The logging form of FindObjectTypeSetting, for callers to whom a missing record is an error. The
// methods here that merely fall through to another source use the silent one.
const BACnetStackObjectSetting* BACnetDBDevice::GetObjectTypeSetting(std::uint16_t objectType) const {
    const BACnetStackObjectSetting* setting = FindObjectTypeSetting(objectType);
    if (setting == nullptr) {
        BACNET_LOG_ERROR("settings for object type=[%s] does not exist", BACnetLogName::ObjectType(objectType).Text());
    }
    return setting;
}

// One source saying yes is enough: the type's record, the object's record or the standard
// profile's required mark. A property disabled on the object therefore still counts as enabled
// while its type's record enables it.
bool BACnetDBDevice::IsPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    if (typeSetting != nullptr && typeSetting->IsPropertyEnabled(propertyIdentifier)) {
        return true;
    }
    const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier);
    if (objectSetting != nullptr && objectSetting->IsPropertyEnabled(propertyIdentifier)) {
        return true;
    }
    BACnetDBPropertyProfile profile;
    // Required properties count as enabled without any record, which is why SetPropertyFlag
    // accepts them with no earlier SetPropertyEnabled.
    return BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile) && profile.IsRequired();
}

// The type's record is asked first, then the object's, then the standard profile. Once an object
// has a record its answer is returned as it is, also when that is false.
bool BACnetDBDevice::GetPropertyProfile(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                        BACnetDBPropertyProfile& profile) const {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    if (typeSetting != nullptr && typeSetting->GetPropertyProfile(objectType, propertyIdentifier, profile)) {
        return true;
    }
    const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier);
    if (objectSetting != nullptr) {
        return objectSetting->GetPropertyProfile(objectType, propertyIdentifier, profile);
    }
    return BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile);
}

bool BACnetDBDevice::IsPropertyAnArray(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const {
    BACnetDBPropertyProfile profile;
    // An unknown property reads as not being an array, with the log entry as the only difference
    // from a known scalar.
    if (!GetPropertyProfile(objectIdentifier, propertyIdentifier, profile)) {
        BACNET_LOG_ERROR("could not get the property profile");
        return false;
    }
    return profile.IsArray();
}

// The most specific override wins: the object's, then the type's, then the standard profile. The
// getters return whether an override exists and put its value in the output, so an override of
// false ends the search instead of falling through.
bool BACnetDBDevice::IsPropertySubscribable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) const {
    bool subscribable = false;
    const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier);
    if (objectSetting != nullptr && objectSetting->GetPropertySubscribable(propertyIdentifier, subscribable)) {
        return subscribable;
    }
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    if (typeSetting != nullptr && typeSetting->GetPropertySubscribable(propertyIdentifier, subscribable)) {
        return subscribable;
    }
    BACnetDBPropertyProfile profile;
    return BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile) &&
           profile.IsSubscribable();
}

// Either record can make the object subscribable; unlike for a property, there is no standard
// profile to fall back on.
bool BACnetDBDevice::IsObjectSubscribable(std::uint32_t objectIdentifier) const {
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(ObjectTypeOf(objectIdentifier));
    if (typeSetting != nullptr && typeSetting->IsObjectSubscribable()) {
        return true;
    }
    const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier);
    return objectSetting != nullptr && objectSetting->IsObjectSubscribable();
}

void BACnetDBDevice::AddOverriddenProperties(std::uint32_t objectIdentifier, bool required,
                                             std::set<std::uint32_t>& properties) const {
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    // Both scopes add to the same set, which drops the identifiers they share. The flag selects
    // the matching getter at each scope, so required and optional properties go through the same
    // steps.
    if (const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType); typeSetting != nullptr) {
        required ? typeSetting->GetRequiredProperties(objectType, properties)
                 : typeSetting->GetOptionalProperties(objectType, properties);
    }
    if (const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier); objectSetting != nullptr) {
        required ? objectSetting->GetRequiredProperties(properties) : objectSetting->GetOptionalProperties(properties);
    }
}

// Adds to the set without emptying it first. The result is that of the standard list alone, so the
// overrides may already be in the set when it is false.
bool BACnetDBDevice::GetRequiredProperties(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const {
    AddOverriddenProperties(objectIdentifier, true, properties);
    return BACnetDBPropertyProfile::GetListOfRequiredProperties(ObjectTypeOf(objectIdentifier), properties);
}

// The standard profile is not consulted: an optional property is listed once an object or type
// record supplies it. With nothing to look up there is no failure to report.
bool BACnetDBDevice::GetOptionalProperties(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const {
    AddOverriddenProperties(objectIdentifier, false, properties);
    return true;
}

bool BACnetDBDevice::GetPropertyList(std::uint32_t objectIdentifier, std::set<std::uint32_t>& properties) const {
    // Only the required half can fail, and the optional properties are then not added.
    return GetRequiredProperties(objectIdentifier, properties) && GetOptionalProperties(objectIdentifier, properties);
}

bool BACnetDBDevice::IsObjectDeletable(std::uint32_t objectIdentifier) const {
    const BACnetDBObject* objectSetting = GetObjectSetting(objectIdentifier);
    return objectSetting != nullptr && objectSetting->IsDeletable();
}

bool BACnetDBDevice::IsObjectTypeSupported(std::uint16_t objectType) const {
    // A number outside both ranges is logged as an error, whereas a valid type that this device
    // has no record of gets a silent false below.
    if (objectType > kLastStandardObjectType && !BACnetObjectType::IsProprietaryObjectType(objectType)) {
        BACNET_LOG_ERROR("object type is not a standard or proprietary bacnet object type");
        return false;
    }
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    return typeSetting != nullptr && typeSetting->IsSupported();
}

bool BACnetDBDevice::IsObjectTypeCreatable(std::uint16_t objectType) const {
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    return typeSetting != nullptr && typeSetting->IsCreatable();
}

bool BACnetDBDevice::SetObjectTypeCreatable(std::uint16_t objectType, bool creatable) {
    // The type needs a record already, such as AddObject makes; an unknown type is refused rather
    // than given one.
    const auto setting = objectTypeSettings_.find(objectType);
    if (setting == objectTypeSettings_.end()) {
        return false;
    }
    setting->second.SetCreatable(creatable);
    return true;
}

bool BACnetDBDevice::SetPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                        bool enabled) {
    // Checked before the subscript below, which would otherwise create a settings record for an
    // object that does not exist.
    if (!ObjectExists(objectIdentifier)) {
        return false;
    }
    return objectSettings_[objectIdentifier].SetPropertyEnabled(ObjectTypeOf(objectIdentifier), propertyIdentifier,
                                                                enabled);
}

bool BACnetDBDevice::SetPropertyWritable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                         bool writable) {
    return SetPropertyFlag(objectIdentifier, propertyIdentifier, BACnetDBObject::Flag::kWritable, writable,
                           BACNET_LOG_SITE);
}

bool BACnetDBDevice::SetPropertySubscribable(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                             bool subscribable) {
    return SetPropertyFlag(objectIdentifier, propertyIdentifier, BACnetDBObject::Flag::kSubscribable, subscribable,
                           BACNET_LOG_SITE);
}

// Does the work for the writable and the subscribable setter, which differ in the flag and in the
// call site shown in the log.
bool BACnetDBDevice::SetPropertyFlag(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                     BACnetDBObject::Flag flag, bool value, BACnetLogSite site) {
    if (!ObjectExists(objectIdentifier)) {
        return false;
    }
    const std::uint16_t objectType = ObjectTypeOf(objectIdentifier);
    // Enabled here means by any of the sources IsPropertyEnabled accepts, so a required property
    // passes as it is.
    if (!IsPropertyEnabled(objectIdentifier, propertyIdentifier)) {
        BACNET_LOG_ERROR_AT(
            site,
            "property=[%s] on objectType=[%s] objectInstance=[%u] must be enabled before it can be made "
            "%s - call SetPropertyEnabled (or SetPropertyByObjectTypeEnabled) first",
            BACnetLogName::Property(propertyIdentifier).Text(), BACnetLogName::ObjectType(objectType).Text(),
            InstanceOf(objectIdentifier), flag == BACnetDBObject::Flag::kWritable ? "writable" : "subscribable");
        return false;
    }
    // An existing record is changed in place. The lookup does not create one, which keeps the case
    // of a first override apart from this one.
    if (BACnetDBObject* objectSetting = FindObjectSetting(objectIdentifier); objectSetting != nullptr) {
        return objectSetting->SetPropertyFlag(objectType, propertyIdentifier, flag, value);
    }
    // A new override starts from the type's record of the property, if any.
    BACnetDBPropertyProfile typeProfile;
    const BACnetStackObjectSetting* typeSetting = FindObjectTypeSetting(objectType);
    const bool fromType =
        typeSetting != nullptr && typeSetting->GetPropertyProfile(objectType, propertyIdentifier, typeProfile);
    // The profile is passed only if the lookup filled it; null tells the new record that the type
    // has nothing to start from.
    return objectSettings_[objectIdentifier].SetPropertyFlag(objectType, propertyIdentifier, flag, value,
                                                             fromType ? &typeProfile : nullptr);
}

bool BACnetDBDevice::SetPropertyByObjectTypeEnabled(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                    bool enabled) {
    const auto found = objectTypeSettings_.find(objectType);
    // The lookup comes first in the condition, so an unknown type gives false and its missing
    // record is not touched.
    return found != objectTypeSettings_.end() &&
           found->second.SetPropertyByObjectTypeEnabled(objectType, propertyIdentifier, enabled);
}

bool BACnetDBDevice::SetPropertyByObjectTypeWritable(std::uint16_t objectType, std::uint32_t propertyIdentifier,
                                                     bool writable) {
    const auto found = objectTypeSettings_.find(objectType);
    if (found == objectTypeSettings_.end()) {
        return false;
    }
    BACnetStackObjectSetting& typeSetting = found->second;
    // The type's record has to hold the property before its flag can be changed. A required
    // property missing there is put in by the step below, while an optional one has to be enabled
    // by the caller first.
    if (!typeSetting.IsPropertyEnabled(propertyIdentifier)) {
        BACnetDBPropertyProfile profile;
        if (!BACnetDBPropertyProfile::GetPropertyProfile(objectType, propertyIdentifier, profile) ||
            !profile.IsRequired()) {
            BACNET_LOG_ERROR(
                "property=[%s] on objectType=[%s] must be enabled (SetPropertyByObjectTypeEnabled) "
                "before it can be made writable at the objectType scope",
                BACnetLogName::Property(propertyIdentifier).Text(), BACnetLogName::ObjectType(objectType).Text());
            return false;
        }
        // A required property has a profile, so enabling it succeeds.
        typeSetting.SetPropertyByObjectTypeEnabled(objectType, propertyIdentifier, true);
    }
    return typeSetting.SetPropertyByObjectTypeWritable(objectType, propertyIdentifier, writable);
}

// --- stored values -----------------------------------------------------------

const BACnetAbstractSyntaxType* BACnetDBDevice::GetStoredDBValue(std::uint32_t objectIdentifier,
                                                                 std::uint32_t propertyIdentifier) const {
    return storedValues_.GetValue(ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier), propertyIdentifier);
}

bool BACnetDBDevice::SetStoredDBValueAndTakeOwnership(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                      BACnetAbstractSyntaxType* value) {
    // Ownership passes on entry, also when the call fails: a refusal for an unknown object frees
    // the value, so the caller must not use or delete it afterwards.
    std::unique_ptr<BACnetAbstractSyntaxType> owned(value);
    if (owned == nullptr || !ObjectExists(objectIdentifier)) {
        return false;
    }
    if (!storedValues_.SetValueAndTakeControl(ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                                              propertyIdentifier, owned.release())) {
        return false;
    }
    // Runs after the store has accepted the value, because NoteStoredValue reads it back from
    // there.
    NoteStoredValue(objectIdentifier, propertyIdentifier);
    return true;
}

std::unique_ptr<BACnetAbstractSyntaxType> BACnetDBDevice::TakeStoredDBValue(std::uint32_t objectIdentifier,
                                                                            std::uint32_t propertyIdentifier) {
    std::unique_ptr<BACnetAbstractSyntaxType> taken =
        storedValues_.TakeValue(ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier), propertyIdentifier);
    // Noted after the removal, so that taking a port's Out_Of_Service counts as no longer set.
    NoteStoredValue(objectIdentifier, propertyIdentifier);
    return taken;
}

bool BACnetDBDevice::AddValueToStoreInDB(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                         BACnetAbstractSyntaxType* value) {
    // A value that fails the check is not freed and stays with the caller, unlike in
    // SetStoredDBValueAndTakeOwnership. The check comes first so that KeepStoredValue gets a valid
    // value.
    return IsValueToStore(value, BACNET_LOG_SITE) && KeepStoredValue(objectIdentifier, propertyIdentifier, value);
}

bool BACnetDBDevice::IsValueToStore(const BACnetAbstractSyntaxType* value, BACnetLogSite site) {
    // The null case is decided first, so IsValid is not called on a missing value.
    const char* refusal = value == nullptr ? "Value does not exist" : !value->IsValid() ? "Value does not valid" : nullptr;
    if (refusal != nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", refusal);
        return false;
    }
    return true;
}

bool BACnetDBDevice::KeepStoredValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                     BACnetAbstractSyntaxType* value) {
    if (!storedValues_.SetValueAndTakeControl(ObjectTypeOf(objectIdentifier), InstanceOf(objectIdentifier),
                                              propertyIdentifier, value)) {
        return false;
    }
    NoteStoredValue(objectIdentifier, propertyIdentifier);
    return true;
}

// Keeps scPortsOutOfService_ in step with the stored Out_Of_Service of the Secure Connect ports.
// The methods here that store or take a value call it afterwards; for any other property it
// returns at once.
void BACnetDBDevice::NoteStoredValue(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier) {
    if (ObjectTypeOf(objectIdentifier) != BACnetObjectType::kNetworkPort ||
        propertyIdentifier != BACnetPropertyIdentifier::kOutOfService) {
        return;
    }
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    const BACnetStackNetworkPortBase* port = GetNetworkPort(instance);
    const BACnetAbstractSyntaxType* value = GetStoredDBValue(objectIdentifier, propertyIdentifier);
    // Gives the lookup below a place to decode into. It is declared outside that expression
    // because the flag may point into it and is read afterwards.
    BACnetAbstractSyntaxType scratch;
    const auto* flag = value == nullptr ? nullptr
                                        : dynamic_cast<const BACnetPrimitiveBOOL*>(value->GetOrDecodePrimitiveByDatatype(
                                              BACnetStackDatatype::kBoolean, &scratch));
    // The port goes into the set when all four conditions hold. Everything else takes it out: a
    // missing value, one that is not a Boolean, false, or a port of another network type. Storing
    // true for Secure Connect port 2 inserts 2, and storing false later erases it.
    if (port != nullptr && port->GetNetworkType() == BACnetNetworkType::kSecureConnect && flag != nullptr &&
        flag->GetValue()) {
        scPortsOutOfService_.insert(instance);
    } else {
        scPortsOutOfService_.erase(instance);
    }
}

// --- run-time state ----------------------------------------------------------

bool BACnetDBDevice::SetObjectStateAndTakeControl(std::uint32_t objectIdentifier, BACnetStackObjectState* state) {
    // A refused state is not deleted and stays with the caller; ownership passes at the reset
    // below. The state must not be the one already held for this object, as the reset would delete
    // it.
    if (state == nullptr || !ObjectExists(objectIdentifier)) {
        return false;
    }
    std::unique_ptr<BACnetStackObjectState>& held = objectStates_[objectIdentifier];
    // The listener list holds plain pointers, so the old state has to leave it before the reset
    // deletes it.
    if (held != nullptr) {
        UnregisterEventNotificationListener(held.get());
    }
    held.reset(state);
    // Only states that also implement the listener interface are registered; the list itself
    // stores them as states.
    if (dynamic_cast<BACnetStackEventNotificationListener*>(state) != nullptr) {
        RegisterEventNotificationListener(state);
    }
    // The behaviour is told once the state is in the map, so GetObjectState already finds it from
    // there.
    if (const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier))) {
        behaviour->StateAttached(*this, objectIdentifier, state);
    }
    SetObjectStateDueNow(objectIdentifier);
    return true;
}

BACnetStackObjectState* BACnetDBDevice::GetObjectState(std::uint32_t objectIdentifier) const {
    const auto found = objectStates_.find(objectIdentifier);
    return found == objectStates_.end() ? nullptr : found->second.get();
}

bool BACnetDBDevice::SetAlarmAndEventObjectAndTakeControl(std::uint32_t objectIdentifier,
                                                          BACnetStackObjectState* record) {
    if (record == nullptr || !ObjectExists(objectIdentifier)) {
        return false;
    }
    std::unique_ptr<BACnetStackObjectState>& held = alarmAndEventObjects_[objectIdentifier];
    const auto queued = alarmAndEventPendingQueue_.find(objectIdentifier);
    // The queue entry goes only if it points to the record that is about to be deleted. An entry
    // for a different record is left alone.
    if (queued != alarmAndEventPendingQueue_.end() && queued->second == held.get()) {
        alarmAndEventPendingQueue_.erase(queued);
    }
    held.reset(record);
    return true;
}

BACnetStackObjectState* BACnetDBDevice::GetAlarmAndEventObject(std::uint32_t objectIdentifier) const {
    const auto found = alarmAndEventObjects_.find(objectIdentifier);
    return found == alarmAndEventObjects_.end() ? nullptr : found->second.get();
}

void BACnetDBDevice::AddAlarmAndEventToPendingQueue(std::uint32_t objectIdentifier, BACnetStackObjectState* record) {
    if (record == nullptr) {
        BACNET_LOG_ERROR("alarmAndEventObject does not exist");
        return;
    }
    // The queue does not own the record. Whoever deletes one has to take its entry out first, as
    // the removal methods here do.
    alarmAndEventPendingQueue_.emplace(objectIdentifier, record);
}

void BACnetDBDevice::RemoveAlarmAndEventFromPendingQueue(std::uint32_t objectIdentifier) {
    alarmAndEventPendingQueue_.erase(objectIdentifier);
}

void BACnetDBDevice::AddToPendingReliabilityQueue(std::uint32_t objectIdentifier) {
    pendingReliabilityObjects_.insert(objectIdentifier);
}

std::set<std::uint32_t> BACnetDBDevice::TakePendingReliabilityQueue() {
    // Empties the member and hands over its content in one step, so objects queued while the
    // caller works through the returned set wait for the next call.
    return std::exchange(pendingReliabilityObjects_, {});
}

void BACnetDBDevice::RegisterEventNotificationListener(BACnetStackObjectState* listener) {
    // Listing a state once keeps it from being notified twice, and leaves a single entry for
    // Unregister to find.
    if (listener != nullptr && std::find(eventNotificationListeners_.begin(), eventNotificationListeners_.end(),
                                         listener) == eventNotificationListeners_.end()) {
        eventNotificationListeners_.push_back(listener);
    }
}

void BACnetDBDevice::UnregisterEventNotificationListener(BACnetStackObjectState* listener) {
    // The listener is compared by address and not deleted. One that was not registered is ignored,
    // so SetObjectStateAndTakeControl and FreeObjectState can call this for every state.
    const auto found = std::find(eventNotificationListeners_.begin(), eventNotificationListeners_.end(), listener);
    if (found != eventNotificationListeners_.end()) {
        eventNotificationListeners_.erase(found);
    }
}

bool BACnetDBDevice::RemoveAlarmAndEventObject(std::uint32_t objectIdentifier) {
    // The entry goes before the record it may point to. The object's run-time state is not
    // touched, and the result tells whether there was a record.
    alarmAndEventPendingQueue_.erase(objectIdentifier);
    pendingReliabilityObjects_.erase(objectIdentifier);
    return alarmAndEventObjects_.erase(objectIdentifier) != 0;
}

void BACnetDBDevice::FreeObjectState(std::uint32_t objectIdentifier) {
    // Erased ahead of the alarm record, which the queue refers to without owning.
    alarmAndEventPendingQueue_.erase(objectIdentifier);
    alarmAndEventObjects_.erase(objectIdentifier);
    // The port table refers to a state deleted further down, so its entry goes first. With the
    // port gone the routing table no longer matches and is marked for rebuilding.
    if (ObjectTypeOf(objectIdentifier) == BACnetObjectType::kNetworkPort) {
        networkPorts_.erase(InstanceOf(objectIdentifier));
        scPortsOutOfService_.erase(InstanceOf(objectIdentifier));
        routingTableStale_ = true;
    }
    ClearObjectStateDue(objectIdentifier);
    const auto state = objectStates_.find(objectIdentifier);
    if (state != objectStates_.end()) {
        // Done while the state still exists; after the erase the list would hold a pointer to a
        // deleted state.
        UnregisterEventNotificationListener(state->second.get());
        objectStates_.erase(state);
    }
    // Called last, when the state and alarm record are gone, and also for an object that had no
    // state.
    if (const BACnetObjectTypeBehaviour* behaviour = objectTypes_.Find(ObjectTypeOf(objectIdentifier))) {
        behaviour->ObjectRemoved(*this, objectIdentifier);
    }
}

// --- services ----------------------------------------------------------------

bool BACnetDBDevice::SetServiceEnabled(std::uint32_t service, bool enabled) {
    // The argument is a bit position in Protocol_Services_Supported, not a service choice, and it
    // is checked before the bit is set.
    if (service >= kServiceCount) {
        BACNET_LOG_ERROR("attempted to enable a service that does not exist, service=[%u], size=[%u]", service,
                         kServiceCount);
        return false;
    }
    // Goes through all rows, since a service may own several: enabling UTC time synchronisation
    // enables four Device properties, SubscribeCOV one.
    for (const ServiceProperty& entry : kServiceProperties) {
        if (entry.serviceBit == service) {
            SetPropertyEnabled(GetDeviceObjectIdentifier(), entry.propertyIdentifier, enabled);
        }
    }
    servicesSupported_.set(service, enabled);
    return true;
}

bool BACnetDBDevice::IsServiceEnabled(std::uint32_t service) const {
    // Takes a bit position too. One out of range gives false without a log entry, and the
    // comparison first keeps it away from the test.
    return service < kServiceCount && servicesSupported_.test(service);
}

bool BACnetDBDevice::IsConfirmedServiceSupported(std::uint32_t serviceChoice) const {
    // Choice and bit differ for some services, so the translation cannot be left out: in the
    // standard, ReadRange is confirmed choice 26 but bit 35.
    const std::uint8_t bit = ServiceBit(kConfirmedServiceBits, serviceChoice);
    if (bit == kNoBit) {
        BACNET_LOG_ERROR("unknown confirmed service = [%s]", BACnetLogName::ConfirmedService(serviceChoice).Text());
        return false;
    }
    // Needs no range check: the static_assert on the table holds each bit other than kNoBit below
    // kServiceCount.
    return servicesSupported_.test(bit);
}

bool BACnetDBDevice::IsUnconfirmedServiceSupported(std::uint32_t serviceChoice) const {
    // Here the numbers part early: in the standard, Who-Is is unconfirmed choice 8 and bit 34.
    const std::uint8_t bit = ServiceBit(kUnconfirmedServiceBits, serviceChoice);
    if (bit == kNoBit) {
        BACNET_LOG_ERROR("unknown unconfirmed service =[%s]", BACnetLogName::UnconfirmedService(serviceChoice).Text());
        return false;
    }
    return servicesSupported_.test(bit);
}

// --- device values -----------------------------------------------------------

std::uint32_t BACnetDBDevice::GetOption(std::uint32_t key) const {
    // The device's own option comes first and the shared default second; kNoValue remains when the
    // device has no such option and was built without defaults.
    std::uint32_t value = BACnetStackDeviceOptions::kNoValue;
    if (!options_.TryGetOption(key, &value) && defaultOptions_ != nullptr) {
        value = defaultOptions_->GetOption(key);
    }
    return value;
}

// --- DeviceCommunicationControl ----------------------------------------------

bool BACnetDBDevice::SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime) {
    // The flags are assigned, not combined, so a full disable and an initiation disable replace
    // each other. Enabling ignores the end time passed in and clears the stored one, and an
    // invalid value leaves the earlier setting in force.
    switch (enableDisable) {
        case BACnetEnableDisable::kEnable:
            dccFlags_ = 0;
            dccEndTime_ = 0;
            return true;
        case BACnetEnableDisable::kDisable:
            dccFlags_ = kDccDisabled;
            dccEndTime_ = endTime;
            return true;
        case BACnetEnableDisable::kDisableInitiation:
            dccFlags_ = kDccInitiationDisabled;
            dccEndTime_ = endTime;
            return true;
        default:
            BACNET_LOG_ERROR("invalid enableDisable=[%u]", static_cast<unsigned>(enableDisable));
            return false;
    }
}

bool BACnetDBDevice::SetBackupAndRestoreState(std::uint8_t state) {
    // A single upper bound is enough because the type is unsigned and kRestoreFailure is the
    // highest state the standard defines.
    if (state > BACnetBackupState::kRestoreFailure) {
        BACNET_LOG_ERROR("Invalid BackupAndRestoreState");
        return false;
    }
    backupAndRestoreState_ = state;
    return true;
}

// Returns to idle and clears the running expiry. The failure timeout is kept, because
// RestartFailureTimerOnConfigurationFileAccess adds it again in the next procedure.
void BACnetDBDevice::ResetBackupAndRestoreState() {
    backupAndRestoreState_ = BACnetBackupState::kIdle;
    backupAndRestoreTimerExpiry_ = 0;
}

bool BACnetDBDevice::SetSystemStatus(std::uint8_t status) {
    // The standard's statuses end at backup-in-progress, which is 5: 5 is accepted, while 6 is
    // refused and the present status stays.
    if (status > BACnetDeviceStatus::kBackupInProgress) {
        BACNET_LOG_ERROR("Invalid systemStatus");
        return false;
    }
    systemStatus_ = status;
    return true;
}

}  // namespace ZyrBACnetStack
