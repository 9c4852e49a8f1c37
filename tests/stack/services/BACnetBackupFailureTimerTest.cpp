/*
 * Runs each of the three property services against every row of a table of device states, files
 * and clocks, and compares the failure timer stored in the device afterwards. The fixture adds two
 * files and a fixed host clock, and its access methods call a service's processor directly. Before
 * each access the loop sets the state, the timer and the clock callback anew, so no row depends on
 * the one before. A restarted timer holds the clock's time plus the timeout.
 */
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/services/BACnetReadPropertyMultipleProcessor.h"
#include "stack/services/BACnetReadPropertyProcessor.h"
#include "stack/services/BACnetWritePropertyProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;

// A constant clock makes a restart exact: 500 + 60 gives 560, whenever the access happens.
std::uint64_t HostTime() {
    return 500;
}

// File 3 is a configuration file of the device, File 4 is not; the host's
// clock reads 500 and Backup_Failure_Timeout is 60 s.
class BackupFailureTimer : public ServiceTestBed {
protected:
    BackupFailureTimer() {
        EXPECT_TRUE(Device()->AddFileObject(3, true, true, BACnetFileAccessMethod::kStreamAccess));
        EXPECT_TRUE(Device()->AddFileObject(4, true, false, BACnetFileAccessMethod::kStreamAccess));
        host_.Hold(ObjectType::kFile, 3, Property::kArchive, false);
        host_.Hold(ObjectType::kFile, 4, Property::kArchive, false);
        Callbacks()->CallbackGetSystemTime = &HostTime;
        Device()->SetBackupFailureTimeout(60);
    }

public:
    // The three services that touch a file's properties.
    void Read(std::uint32_t file) {
        const BACnetReadPropertyRequest request(ObjectType::kFile, file, Property::kObjectName, false, 0);
        BACnetComplexACKPDU outgoing;
        outgoing.SetInvokeId(1);
        BACnetStackErrorContainer error;
        CaptureStackLog([&] {
            BACnetReadPropertyProcessor::Process(Callbacks(), Device(), &request, &error, &outgoing, nullptr,
                                                 &request_);
        });
        // A read that failed would also leave the timer at 0, so without this check the rows that
        // expect 0 could pass for the wrong reason.
        EXPECT_FALSE(error.IsSet());
    }
    void ReadMultiple(std::uint32_t file) {
        BACnetReadPropertyMultipleRequest request;
        EXPECT_TRUE(request.InsertReadAccessSpecification(ObjectType::kFile, file, Property::kObjectName, false, 0));
        BACnetComplexACKPDU outgoing;
        outgoing.SetInvokeId(1);
        BACnetStackErrorContainer error;
        CaptureStackLog([&] {
            BACnetReadPropertyMultipleProcessor::Process(Callbacks(), Device(), &request, 1476, &error, &outgoing,
                                                         nullptr, &request_);
        });
        EXPECT_FALSE(error.IsSet());
    }
    void Write(std::uint32_t file) {
        // Archive := FALSE.
        BACnetWritePropertyRequest request;
        // The two encodings differ in one octet, the file's instance 3 or 4.
        const std::string hex = file == 3 ? "0C 02 80 00 03 19 0D 3E 10 3F" : "0C 02 80 00 04 19 0D 3E 10 3F";
        EXPECT_NE(DecodeValue(request, hex).octets, 0);
        BACnetSimpleACKPDU outgoing(15, 1);
        BACnetStackErrorContainer error;
        // The log is kept here, unlike in the reads, so that a refused write prints its cause.
        const std::string log = CaptureStackLog([&] {
            BACnetWritePropertyProcessor::Process(Callbacks(), Device(), &request, &error, &outgoing, &request_,
                                                  nullptr);
        });
        EXPECT_FALSE(error.IsSet()) << log;
    }
};

// While a backup or a restore is performed, a read or write of a
// configuration file restarts the failure timer; another file, another
// state or a host without a clock leaves it.
TEST_F(BackupFailureTimer, AnAccessToAConfigurationFileRestartsIt) {
    using Access = void (BackupFailureTimer::*)(std::uint32_t);
    // The access methods are public because a test body is a member of a derived class, and C++
    // does not let it form a pointer to a protected member named through the base class.
    const struct {
        const char* what;
        Access access;
    } services[] = {
        {"ReadProperty", &BackupFailureTimer::Read},
        {"ReadPropertyMultiple", &BackupFailureTimer::ReadMultiple},
        {"WriteProperty", &BackupFailureTimer::Write},
    };
    const struct {
        const char* what;
        std::uint8_t state;
        std::uint32_t file;
        bool clock;
        // Expected timer: 560 after a restart, 0 when the access left the value set before it.
        std::uint64_t timer;
    } cases[] = {
        {"a backup, the configuration file", BACnetBackupState::kPerformingABackup, 3, true, 560},
        {"a restore, the configuration file", BACnetBackupState::kPerformingARestore, 3, true, 560},
        {"a backup, another file", BACnetBackupState::kPerformingABackup, 4, true, 0},
        {"preparing a backup", BACnetBackupState::kPreparingForBackup, 3, true, 0},
        {"idle", BACnetBackupState::kIdle, 3, true, 0},
        {"no clock", BACnetBackupState::kPerformingABackup, 3, false, 0},
    };
    for (const auto& service : services) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(service.what) + ": " + c.what);
            Device()->SetBackupAndRestoreState(c.state);
            // Cleared after the state is set and just before the access, so that a 560 cannot be
            // left over from the previous row.
            Device()->SetBackupAndRestoreFailureTimer(0);
            // Set in both directions on each pass: the last row leaves the callback null, and the
            // next service's first row needs the clock again.
            Callbacks()->CallbackGetSystemTime = c.clock ? &HostTime : nullptr;
            (this->*service.access)(c.file);
            EXPECT_EQ(Device()->GetBackupAndRestoreFailureTimer(), c.timer);
        }
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
