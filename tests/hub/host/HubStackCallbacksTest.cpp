/*
 * Tests the callbacks the hub registers with the BACnet stack, calling them through the fake
 * stack's table with raw buffers, lengths and error codes. The fixture builds the hub's services
 * over a certificate folder and a fake clock, and small helpers turn each callback's answer into
 * an optional value or an error code. The tests of remote management set who the present requester
 * is, prove the password through DeviceCommunicationControl, and then try the same four changes
 * again to see whether they are taken. Password hold-offs and proofs run on the certificate
 * folder's clock, so time passes only when a test advances it.
 */
#include "hub/host/HubStackCallbacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "hub/certs/CertBacnetValues.h"
#include "hub/host/DeviceControlPassword.h"
#include "hub/host/HubBacnetValues.h"
#include "hub/host/ManagementPassword.h"
#include "hub/host/ManagementTrust.h"
#include "hub/host/PasswordBackoff.h"
#include "tests/support/CertFolderBed.h"
#include "tests/support/FakeHostTransport.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeRequestSource.h"
#include "tests/support/FakeStackApi.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::HubBacnet;
using ZyrSc::LogStream;

constexpr std::uint32_t kDevice = CertFolderBed::kDevice;
// Object types are narrowed to 16 bits here once, as the callbacks take them.
constexpr std::uint16_t kDeviceType = static_cast<std::uint16_t>(BACnetObjectType::kDevice);
constexpr std::uint16_t kAnalogInput = static_cast<std::uint16_t>(BACnetObjectType::kAnalogInput);
constexpr std::uint16_t kNetworkPort = static_cast<std::uint16_t>(BACnetObjectType::kNetworkPort);
constexpr std::uint16_t kFile = static_cast<std::uint16_t>(BACnetObjectType::kFile);
constexpr std::uint32_t kSuccess = ZyrBACnetStack::BACnetStackConstants::kErrorCodeSuccess;

// The hub's callbacks registered with a fake stack, over the certificate
// folder of device 7, and called the way the stack calls them.
struct Callbacks : ::testing::Test {
    // Declared first because the backoff and the trust below are built with its clock. Members are
    // destroyed in reverse order, so the callbacks at the end go before everything they use.
    CertFolderBed certs;
    ZyrSc::HubSettings settings;
    FakeHostTransport transport;
    FakeStackApi stack;
    FakeLogSink log;
    // The password as configured; a test that changes it must call Make again for the change to
    // count.
    std::string password = CertFolderBed::kPassword;
    std::optional<ZyrSc::DeviceControlPassword> configured;
    FakeRequestSource requests;
    ZyrSc::PasswordBackoff backoff{certs.clock};
    std::optional<ZyrSc::ManagementPassword> control;
    ZyrSc::ManagementTrust trust{certs.clock};
    // These three flags are read through lambdas at every call, so a test can flip them without
    // building the callbacks again. Their starting values are the ones that let the hub listen,
    // dial and log refusals.
    bool unsafeIssuer = false;
    bool admitRefusals = true;
    bool uuidKept = true;
    std::optional<ZyrSc::HubStackCallbacks> callbacks;

    void SetUp() override {
        // The settings must be filled in before the callbacks are made and registered.
        settings.deviceInstance = kDevice;
        settings.stackVersion = "6.0.23.0";
        Make();
    }
    void Make() {
        // The old callbacks go first, since the password objects they were given are replaced in
        // the next lines. The order after that follows the use: the configured password, the
        // control over it, then the callbacks over the control.
        callbacks.reset();
        configured.emplace(password);
        control.emplace(*configured, backoff, requests);
        callbacks.emplace(
            ZyrSc::HubStackCallbackServices{settings, transport, certs.callbacks, *control, requests, trust,
                                            [this] { return unsafeIssuer; }, log, [this] { return admitRefusals; },
                                            [this] { return uuidKept; }},
            stack);
        callbacks->RegisterCallbacks();
    }

    // Returns nothing when the callback declines the property, and otherwise the text by its
    // reported length, not up to a terminator.
    std::optional<std::string> Text(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                                    std::uint32_t device = kDevice) {
        char text[256];
        std::uint32_t length = 0;
        // Starts at a value that is not the expected 0, so the callback has to set the character
        // set itself.
        std::uint8_t set = 99;
        std::uint32_t code = kSuccess;
        if (!stack.callbacks.CallbackGetPropertyCharString(device, type, instance, property, text, &length,
                                                           sizeof(text), &set, false, 0, &code)) {
            return std::nullopt;
        }
        EXPECT_EQ(set, 0) << "UTF-8";
        return std::string(text, length);
    }
    std::optional<bool> Bool(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        bool value = false;
        std::uint32_t code = kSuccess;
        if (!stack.callbacks.CallbackGetPropertyBool(kDevice, type, instance, property, &value, false, 0, &code)) {
            return std::nullopt;
        }
        return value;
    }
    std::optional<std::uint32_t> Unsigned(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        std::uint32_t value = 0;
        std::uint32_t code = kSuccess;
        if (!stack.callbacks.CallbackGetPropertyUInt(kDevice, type, instance, property, &value, false, 0, &code)) {
            return std::nullopt;
        }
        return value;
    }
    // Sends one DeviceCommunicationControl request and returns its error code, kSuccess when it
    // was accepted. A null password is passed on as null with length 0, which differs from an
    // empty one.
    std::uint32_t Dcc(const char* given, bool withDuration, std::uint16_t minutes, std::uint32_t device = kDevice) {
        std::uint32_t code = kSuccess;
        const bool accepted = stack.callbacks.CallbackDeviceCommunicationControl(
            device, 2, given, static_cast<std::uint32_t>(given != nullptr ? std::strlen(given) : 0), withDuration,
            minutes, &code);
        // The return value and the code must agree: a refusal has to set an error, and an
        // acceptance has to leave the code at success.
        EXPECT_EQ(accepted, code == kSuccess);
        return code;
    }
};

TEST_F(Callbacks, TextsOfTheHubsObjects) {
    // The longest name tried: 32 two-octet characters make 64 octets, doubled to 128. It must come
    // back whole, and it is set after the callbacks were made, so they have to read the settings
    // at the time of the call.
    settings.deviceName = std::string(64, '\0');
    for (std::size_t i = 0; i < 64; i += 2) {  // 64 octets of two-octet characters
        settings.deviceName[i] = '\xC3';
        settings.deviceName[i + 1] = '\xA9';
    }
    settings.deviceName += settings.deviceName;  // 128 octets
    struct Case {
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        std::optional<std::string> text;
    };
    // An expected nullopt means the callback declines: another Device instance, a property the hub
    // gives no text for, a second Analog Input, a fifth File, or a file type asked of an object
    // that is no File.
    const Case cases[] = {
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kObjectName, settings.deviceName},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kDescription,
         "Brenvik BACnet SC Hub: a BACnet/SC hub (B-SCHUB profile), reachable over BACnet/SC only. Support: "
         "support@brenvik.com"},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kApplicationSoftwareVersion, "1.1.1"},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kFirmwareRevision, "6.0.23.0"},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kModelName, "Brenvik BACnet SC Hub"},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kVendorName, "Brenvik Automation Systems"},
        {kDeviceType, kDevice + 1, BACnetPropertyIdentifier::kObjectName, std::nullopt},
        {kDeviceType, kDevice, BACnetPropertyIdentifier::kLocation, std::nullopt},
        {kAnalogInput, 1, BACnetPropertyIdentifier::kObjectName, "Bronze"},
        {kAnalogInput, 2, BACnetPropertyIdentifier::kObjectName, std::nullopt},
        {kNetworkPort, 2, BACnetPropertyIdentifier::kObjectName, "BACnet SC"},
        {kNetworkPort, 2, BACnetPropertyIdentifier::kDescription,
         "BACnet/SC port: the hub function (wss:// listener that devices connect to) and, if configured, the hub "
         "connector. Its certificates are File objects 1-4."},
        {kFile, 1, BACnetPropertyIdentifier::kObjectName, "Operational Certificate"},
        {kFile, 2, BACnetPropertyIdentifier::kObjectName, "Certificate Signing Request"},
        {kFile, 4, BACnetPropertyIdentifier::kObjectName, "Issuer Certificate Slot 2"},
        {kFile, 3, BACnetPropertyIdentifier::kFileType, "application/x-pem-file"},
        {kFile, 5, BACnetPropertyIdentifier::kFileType, std::nullopt},
        {kAnalogInput, 1, BACnetPropertyIdentifier::kFileType, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.instance) + " " + std::to_string(c.property));
        EXPECT_EQ(Text(c.type, c.instance, c.property), c.text);
    }
    // Here the object is the hub's own but the device it is asked of is not, which is a different
    // check from the wrong instance in the table.
    EXPECT_EQ(Text(kDeviceType, kDevice, BACnetPropertyIdentifier::kObjectName, kDevice + 1), std::nullopt)
        << "another device of the stack";
    // The first 27 characters are exactly these three words; the rest of the description is left
    // open. An unknown File gives an empty text, not an error.
    EXPECT_EQ(callbacks->ObjectDescription(kFile, 2).substr(0, 27), "Certificate signing request");
    EXPECT_EQ(callbacks->ObjectDescription(kFile, 9), "");
}

TEST_F(Callbacks, ValuesOfTheHubsObjects) {
    EXPECT_EQ(Unsigned(kDeviceType, kDevice, BACnetPropertyIdentifier::kVendorIdentifier), 1313u);
    float real = 0;
    std::uint32_t code = kSuccess;
    ASSERT_TRUE(stack.callbacks.CallbackGetPropertyReal(kDevice, kAnalogInput, 1,
                                                        BACnetPropertyIdentifier::kPresentValue, &real, false, 0,
                                                        &code));
    EXPECT_EQ(real, 21.5f);
    // Changed without calling Make, so a value copied when the callbacks were built would still
    // read 21.5.
    settings.analogInputValue = 22.6f;
    ASSERT_TRUE(stack.callbacks.CallbackGetPropertyReal(kDevice, kAnalogInput, 1,
                                                        BACnetPropertyIdentifier::kPresentValue, &real, false, 0,
                                                        &code));
    EXPECT_EQ(real, 22.6f) << "read live";
    std::uint32_t units = 0;
    ASSERT_TRUE(stack.callbacks.CallbackGetPropertyEnum(kDevice, kAnalogInput, 1, BACnetPropertyIdentifier::kUnits,
                                                        &units, false, 0, &code));
    EXPECT_EQ(units, BACnetEngineeringUnits::kDegreesCelsius);

    EXPECT_EQ(Bool(kAnalogInput, 7, BACnetPropertyIdentifier::kOutOfService), false)
        << "any Analog Input: the stack decides first whether it exists";
    EXPECT_EQ(Bool(kNetworkPort, 2, BACnetPropertyIdentifier::kOutOfService), false);
    // File 2, the signing request, is read only, while the issuer certificate in File 3 can be
    // written.
    EXPECT_EQ(Bool(kFile, 2, BACnetPropertyIdentifier::kReadOnly), true);
    EXPECT_EQ(Bool(kFile, 3, BACnetPropertyIdentifier::kReadOnly), false);
    EXPECT_EQ(Bool(kFile, 1, BACnetPropertyIdentifier::kArchive), false);
    // A property that does not belong to the object type is declined, not answered with false.
    EXPECT_EQ(Bool(kFile, 1, BACnetPropertyIdentifier::kOutOfService), std::nullopt);
    EXPECT_EQ(Bool(kDeviceType, kDevice, BACnetPropertyIdentifier::kArchive), std::nullopt);

    // The size is that of the PEM text in octets. A File object whose file is absent has no size
    // at all, which is not the same as a size of 0.
    EXPECT_EQ(Unsigned(kFile, 1, BACnetPropertyIdentifier::kFileSize), certs.hub.CertPem().size());
    EXPECT_EQ(Unsigned(kFile, 2, BACnetPropertyIdentifier::kFileSize), std::nullopt) << "no request on the disk";
}

TEST_F(Callbacks, ModificationDateOfAFileStagedOnASunday) {
    // The two seconds carry the clock over midnight, from 2026-01-31 23:59:58, so day, month and
    // weekday all change just before the file is staged.
    certs.clock.Advance(std::chrono::seconds(2));  // 2026-02-01 00:00:00 UTC, a Sunday
    ASSERT_TRUE(certs.Stage(ZyrSc::CertBacnet::kFileIssuer2, certs.ca.CertPem()));
    requests.ComeFrom({"wss://[::]:4443/#1", certs.admin});  // the writer reads its staged file
    // The time fields start at 9 because the expected result is all zeros; a callback that wrote
    // nothing would otherwise pass.
    std::uint8_t year = 0, month = 0, day = 0, weekday = 0, hour = 9, minute = 9, second = 9, hundredths = 9;
    std::uint32_t code = kSuccess;
    ASSERT_TRUE(stack.callbacks.CallbackGetPropertyDate(kDevice, kFile, 4, BACnetPropertyIdentifier::kModificationDate,
                                                        &year, &month, &day, &weekday, false, 0, &code));
    // The year is counted from 1900, so 2026 gives 126, and the weekday runs from Monday as 1 to
    // Sunday as 7. A Sunday is used because a count that starts the week with Sunday as 0 would
    // show here.
    EXPECT_EQ(std::vector<int>({year, month, day, weekday}), std::vector<int>({126, 2, 1, 7}));
    ASSERT_TRUE(stack.callbacks.CallbackGetPropertyTime(kDevice, kFile, 4, BACnetPropertyIdentifier::kModificationDate,
                                                        &hour, &minute, &second, &hundredths, false, 0, &code));
    EXPECT_EQ(std::vector<int>({hour, minute, second, hundredths}), std::vector<int>({0, 0, 0, 0}));
    // This is the size of the staged certificate, seen by the peer that staged it.
    EXPECT_EQ(Unsigned(kFile, 4, BACnetPropertyIdentifier::kFileSize), certs.ca.CertPem().size());
    EXPECT_FALSE(stack.callbacks.CallbackGetPropertyDate(kDevice, kFile, 2,
                                                         BACnetPropertyIdentifier::kModificationDate, &year, &month,
                                                         &day, &weekday, false, 0, &code))
        << "File 2 has no file";
}

TEST_F(Callbacks, DeviceCommunicationControlNeedsTheConfiguredPassword) {
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, true, 5), kSuccess);
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), kSuccess);
    EXPECT_EQ(Dcc("wrong", false, 0), BACnetErrorCode::kPasswordFailure);
    EXPECT_EQ(Dcc(nullptr, false, 0), BACnetErrorCode::kPasswordFailure);
    // The password is right but the device is not the hub's, so the answer is another error.
    // Neither log list below has a line for this request.
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0, kDevice + 1),
              BACnetErrorCode::kOptionalFunctionalityNotSupported);
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "DeviceCommunicationControl: disable-initiation (keep responding) for 5 minute(s)\n"
              "DeviceCommunicationControl: disable-initiation (keep responding) (indefinitely)\n");
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "DeviceCommunicationControl: REJECTED (password failure)\n"
              "DeviceCommunicationControl: REJECTED (password failure)\n");
}

TEST_F(Callbacks, WithoutAPasswordRemoteDeviceManagementIsRefused) {
    password.clear();
    // Builds the credential and the callbacks again, now with no password configured.
    Make();
    EXPECT_EQ(Dcc(nullptr, false, 0), BACnetErrorCode::kPasswordFailure);
    // An empty password given must not count as equal to the empty one configured; with none
    // configured, nothing a requester sends is accepted.
    EXPECT_EQ(Dcc("", false, 0), BACnetErrorCode::kPasswordFailure);
    EXPECT_EQ(Dcc("anything", true, 1), BACnetErrorCode::kPasswordFailure);
    EXPECT_FALSE(callbacks->CheckDccPassword(nullptr, 0));

    // ReinitializeDevice goes through the same credential.
    ZyrSc::CertBacnetCallbacks reinitialize(kDevice, certs.staging, certs.services, *control);
    std::uint32_t code = kSuccess;
    EXPECT_FALSE(reinitialize.OnReinitializeDevice(kDevice, ZyrSc::CertBacnet::kReinitializeWarmstart, nullptr, 0,
                                                   nullptr, &code));
    EXPECT_EQ(code, BACnetErrorCode::kPasswordFailure);
    EXPECT_EQ(certs.log.Lines(ZyrSc::kLogWarning), "ReinitializeDevice: REJECTED (password failure)\n");
}

// Two connections of one certificate identity and one of another.
const ZyrSc::ManagementPeer kAdministrator{"wss://[::]:4443/#1", {"admin-identity", "the administrator"}};
// The same identity on connection #2: it shows that a proof belongs to the connection and not just
// to the certificate.
const ZyrSc::ManagementPeer kAdministratorElsewhere{"wss://[::]:4443/#2", {"admin-identity", "the administrator"}};
const ZyrSc::ManagementPeer kDevice2{"wss://[::]:4443/#3", {"device-identity", "a site device"}};

// Adds the four changes of remote management, tried together, so that one comparison shows whether
// the present requester is trusted for all of them.
struct Management : Callbacks {
    // What the hub answers each change of remote management from the
    // present requester: 0 (kSuccess) when it took it, else the error code.
    struct Answers {
        std::uint32_t fileWrite = 0;
        std::uint32_t fileSize = 0;
        std::uint32_t restart = 0;
        std::uint32_t pendingSetting = 0;
        bool operator==(const Answers&) const = default;
    };
    // Makes the four changes one after another as whoever the request source names at that moment.
    // With trust in place they really happen, so a staged certificate remains afterwards.
    Answers Try() {
        Answers answers;
        const std::string pem = certs.ca.CertPem();
        std::int32_t start = 0;
        std::uint32_t code = kSuccess;
        answers.fileWrite = stack.callbacks.CallbackWriteFile(kDevice, ZyrSc::CertBacnet::kFileIssuer2, 0,
                                                              reinterpret_cast<const std::uint8_t*>(pem.data()),
                                                              static_cast<std::uint32_t>(pem.size()), &start, &code)
                                ? kSuccess
                                : code;
        // Reset before each call, so that an error left by the change before cannot be taken for
        // this one's.
        code = kSuccess;
        answers.fileSize =
            stack.callbacks.CallbackSetPropertyUInt(kDevice, kFile, ZyrSc::CertBacnet::kFileIssuer2,
                                                    BACnetPropertyIdentifier::kFileSize, 10, false, 0, 0, &code)
                ? kSuccess
                : code;
        code = kSuccess;
        answers.restart = stack.callbacks.CallbackNetworkPortCommand(kDevice, ZyrSc::CertBacnet::kScNetworkPort,
                                                                     ZyrSc::CertBacnet::kCommandRestartPort, &code)
                              ? kSuccess
                              : code;
        code = kSuccess;
        answers.pendingSetting =
            stack.callbacks.CallbackNetworkPortWrite(kDevice, ZyrSc::CertBacnet::kScNetworkPort,
                                                     BACnetPropertyIdentifier::kScPrimaryHubUri, &code)
                ? kSuccess
                : code;
        return answers;
    }
    static constexpr Answers kTaken{kSuccess, kSuccess, kSuccess, kSuccess};
    // The two File changes are refused with a file access error, and the two on the Network Port
    // with a write access error.
    static constexpr Answers kRefused{BACnetErrorCode::kFileAccessDenied, BACnetErrorCode::kFileAccessDenied,
                                      BACnetErrorCode::kWriteAccessDenied, BACnetErrorCode::kWriteAccessDenied};
};

TEST_F(Management, ADeviceCommunicationControlWithThePasswordLetsItsPeerManageTheHubForAWhile) {
    requests.ComeFrom(kAdministrator);
    EXPECT_EQ(Try(), kRefused) << "a valid certificate alone is not enough";
    EXPECT_EQ(Dcc("wrong", false, 0), BACnetErrorCode::kPasswordFailure);
    // A failed attempt must not leave any trust behind.
    EXPECT_EQ(Try(), kRefused);

    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), kSuccess);
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "DeviceCommunicationControl: disable-initiation (keep responding) (indefinitely)\n"
              "DeviceCommunicationControl: the dcc-password proved by the administrator; it may manage the hub from "
              "this connection for 15 minutes\n");
    // The same requester and the same four changes as before; only the password proof lies between
    // the two results.
    EXPECT_EQ(Try(), kTaken);
    // The write went to the staging area of the identity that made it, so the view is asked for
    // with that writer.
    EXPECT_TRUE(certs.callbacks.ViewOf(&kAdministrator.writer).HasStagedChanges());

    // Not from its other connection, not for another device on the hub, not
    // for a request a router or a remote hub brought.
    for (const ZyrSc::ManagementPeer& other : {kAdministratorElsewhere, kDevice2}) {
        requests.ComeFrom(other);
        EXPECT_EQ(Try(), kRefused) << other.connection;
    }
    // A request that no direct peer can be named for, so there is nobody to hold a proof.
    requests.peer.reset();
    EXPECT_EQ(Try(), kRefused) << "no peer";
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), kSuccess) << "the password is right, but proves nobody";
    EXPECT_EQ(Try(), kRefused);

    requests.ComeFrom(kAdministrator);
    // At 14 minutes the proof still counts, and one minute later, at exactly 15, it no longer
    // does. The changes made at 14 minutes therefore did not extend it.
    certs.clock.Advance(std::chrono::minutes(14));
    EXPECT_EQ(Try(), kTaken);
    certs.clock.Advance(std::chrono::minutes(1));
    EXPECT_EQ(Try(), kRefused) << "the proof has run out";
    EXPECT_NE(log.Lines(ZyrSc::kLogWarning)
                  .find("WriteProperty Network Port 2 property 4194325: REJECTED (no proof of the dcc-password from "
                        "this peer)\n"),
              std::string::npos);

    // Refusals a peer causes again and again are left out of the log when
    // the limiter says so.
    certs.services.admitRefusalLine = [this] { return admitRefusals; };
    admitRefusals = false;
    log.Clear();
    certs.log.Clear();
    // The limiter drops only the log lines; the requests are refused with the same codes as
    // before.
    EXPECT_EQ(Try(), kRefused);
    EXPECT_EQ(Dcc("wrong", false, 0), BACnetErrorCode::kPasswordFailure);
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning), "");
    EXPECT_EQ(certs.log.Lines(ZyrSc::kLogWarning), "");
}

TEST_F(Management, WrongPasswordsHoldTheirPeerBackWhileOthersGoOn) {
    requests.ComeFrom(kDevice2);
    // Runs one time more than the number of free failures, so the last wrong password is the one
    // that starts the hold.
    for (std::uint32_t i = 0; i <= ZyrSc::PasswordBackoff::kFreeFailures; ++i) {
        EXPECT_EQ(Dcc("guess", false, 0), BACnetErrorCode::kPasswordFailure);
    }
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), BACnetErrorCode::kPasswordFailure)
        << "while held back even the right password is not compared";
    std::uint32_t code = kSuccess;
    // It shares the control object and with it the count of failures, so guesses made through one
    // service hold back the other.
    ZyrSc::CertBacnetCallbacks guarded(kDevice, certs.staging, certs.services, *control);
    EXPECT_FALSE(guarded.OnReinitializeDevice(kDevice, ZyrSc::CertBacnet::kReinitializeWarmstart,
                                              CertFolderBed::kPassword, 6, &kDevice2.writer, &code));
    EXPECT_EQ(code, BACnetErrorCode::kPasswordFailure) << "ReinitializeDevice is held back alike";

    requests.ComeFrom(kAdministrator);
    // The hold belongs to the peer that guessed; the administrator gets through at the same moment
    // on the fake clock.
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), kSuccess) << "no lock-out of anyone else";

    requests.ComeFrom(kDevice2);
    // One second is enough for this first hold, although two more requests with the right password
    // came in while it lasted.
    certs.clock.Advance(std::chrono::seconds(1));
    EXPECT_EQ(Dcc(CertFolderBed::kPassword, false, 0), kSuccess) << "once the hold is over";
}

// Neither an unsafe issuer nor a device UUID that is not kept yet may be
// presented on the network.
TEST_F(Callbacks, ListeningAndDiallingWaitForASafeIssuerAndAKeptUuid) {
    const std::string accept = "wss://0.0.0.0:4443/";
    const std::string hub = "wss://hub.example:4443/";
    // Each round turns one flag away from its allowing value, unsafeIssuer to true or uuidKept to
    // false, and back again, so each condition is shown to hold the hub back on its own.
    for (bool* holdsBack : {&unsafeIssuer, &uuidKept}) {
        *holdsBack = !*holdsBack;
        EXPECT_FALSE(
            stack.callbacks.CallbackSCStartListening(accept.data(), static_cast<std::uint32_t>(accept.size())));
        EXPECT_FALSE(stack.callbacks.CallbackInitiateWebsocket(hub.data(), static_cast<std::uint32_t>(hub.size())));
        EXPECT_TRUE(transport.requests.empty()) << "the transport is not touched";
        *holdsBack = !*holdsBack;  // asked again at every call
    }

    EXPECT_TRUE(stack.callbacks.CallbackSCStartListening(accept.data(), static_cast<std::uint32_t>(accept.size())));
    // The transport is asked this time but fails, and its failure must reach the stack as the
    // callback's return value.
    transport.connectResult = false;
    EXPECT_FALSE(stack.callbacks.CallbackInitiateWebsocket(hub.data(), static_cast<std::uint32_t>(hub.size())));
    stack.callbacks.CallbackDisconnectWebsocket(hub.data(), static_cast<std::uint32_t>(hub.size()));
    stack.callbacks.CallbackSCStopListening(accept.data(), static_cast<std::uint32_t>(accept.size()));
    // The exact list in call order: it also shows that the calls held back above left no request,
    // and that the failed connect was still passed on.
    EXPECT_EQ(transport.requests, (std::vector<std::string>{"listen " + accept, "connect " + hub,
                                                            "disconnect " + hub, "stop " + accept}));
}

TEST_F(Callbacks, StateChangesArePrintedWithTheirUri) {
    const std::string hub = "wss://hub.example:4443/";
    stack.callbacks.CallbackSCStateChange(kDevice, 2, 0, 1, 2, hub.data(), static_cast<std::uint32_t>(hub.size()));
    // Without a URI the line ends after the states, with no empty parentheses.
    stack.callbacks.CallbackSCStateChange(kDevice, 2, 1, 3, 0, nullptr, 0);
    EXPECT_EQ(log.Lines(ZyrSc::kLogInfo),
              "BACnet/SC: state machine 0: 1 -> 2 (wss://hub.example:4443/)\n"
              "BACnet/SC: state machine 1: 3 -> 0\n");
}

TEST_F(Callbacks, TheCertificateCallbacksAreRegisteredAndEveryCallbackGoesWithTheInstance) {
    // Large enough for the whole certificate, so one read from position 0 must return all of it.
    std::uint8_t buffer[4096];
    std::uint32_t returned = 0;
    bool end = false;
    std::uint32_t code = kSuccess;
    ASSERT_TRUE(stack.callbacks.CallbackReadFile(kDevice, ZyrSc::CertBacnet::kFileOperational, 0, sizeof(buffer),
                                                 buffer, &returned, sizeof(buffer), &end, &code));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), returned), certs.hub.CertPem());
    EXPECT_NE(stack.callbacks.CallbackReinitializeDevice, nullptr);
    EXPECT_NE(stack.callbacks.CallbackNetworkPortCommand, nullptr);
    EXPECT_NE(stack.callbacks.CallbackWriteFile, nullptr);
    EXPECT_NE(stack.callbacks.CallbackSetPropertyUInt, nullptr);

    // Destroying the instance has to take its callbacks out of the table; a slot left filled would
    // let the stack call into an object that no longer exists.
    callbacks.reset();
    const ZyrBACnetStack::BACnetStackCallbackTable empty;
    EXPECT_EQ(std::memcmp(&stack.callbacks, &empty, sizeof(empty)), 0) << "every slot is empty again";
}

}  // namespace
}  // namespace ZyrTest
