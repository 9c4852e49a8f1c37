#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/HubProcess.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
const std::string kListening = "BACnet/SC: listening for WebSocket/TLS connections";

std::string FileText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The hub's certificate folder read-only to the hub, then writable again:
// for the superuser, whom permissions do not stop, through a read-only bind
// mount in a mount namespace of the hub's own.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)), asRoot_(geteuid() == 0) {}

    // How to start `program` with `arguments` so that it sees the folder read-only.
    bool Launch(HubTestBed& bed, const std::vector<std::string>& arguments) {
        if (!asRoot_) {
            std::filesystem::permissions(path_,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
            return bed.Start();
        }
        std::vector<std::string> wrapped{"-m",  "/bin/sh", "-c", "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"",
                                         path_, kHub};
        wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
        HubProcessOptions options;
        options.folder = bed.folder.Path().string();
        return bed.process.Start("/usr/bin/unshare", wrapped, options);
    }
    bool MakeWritable(pid_t pid) const {
        if (!asRoot_) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
            return true;
        }
        const std::string command = "/usr/bin/nsenter -t " + std::to_string(pid) + " -m mount -o remount,bind,rw \"" +
                                    path_ + "\" \"" + path_ + "\"";
        return std::system(command.c_str()) == 0;
    }

private:
    std::string path_;
    bool asRoot_;
};

// A hub whose certificate folder cannot be written has no UUID of its own to
// keep: it does not listen (and says why) rather than present one that is
// not its own, and starts on the UUID it keeps once the folder can be written.
TEST(HubDeviceUuidTest, AReadOnlyCertificateFolderKeepsBacnetScDownUntilItCanBeWritten) {
    if (geteuid() == 0 && (access("/usr/bin/unshare", X_OK) != 0 || access("/usr/bin/nsenter", X_OK) != 0 ||
                           std::system("/usr/bin/unshare -m /bin/true") != 0)) {
        GTEST_SKIP() << "no mount namespace to make a folder read-only for the superuser";
    }
    HubTestBed bed{kHub};
    const std::string uuidFile = bed.certDir + "/device-uuid.txt";
    ReadOnlyFolder readOnly(bed.certDir);
    ASSERT_TRUE(readOnly.Launch(bed, bed.Arguments()));
    ASSERT_TRUE(bed.process.WaitForOutput(HubTestBed::kReadyLine)) << bed.process.Output() << bed.process.Error();
    const std::string said = bed.process.Output() + bed.process.Error();
    EXPECT_NE(
        said.find("[ERROR] hub: BACnet/SC stays off: the hub's device UUID cannot be kept in \"" + uuidFile + "\" ("),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find("NOT listening"), std::string::npos) << "the line above says why, once";

    // Past the first retry it still does not listen.
    std::this_thread::sleep_for(6s);
    EXPECT_EQ(bed.process.Output().find(kListening), std::string::npos) << bed.process.Output();
    EXPECT_EQ(bed.ConnectedPeer(bed.deviceCert), nullptr);
    EXPECT_FALSE(std::filesystem::exists(uuidFile));

    const std::size_t from = bed.process.Output().size();
    ASSERT_TRUE(readOnly.MakeWritable(bed.process.Pid()));
    ASSERT_TRUE(bed.process.WaitForOutput(kListening, 20s, from)) << bed.process.Output();
    const std::string later = bed.process.Output().substr(from);
    const std::string madeText = "BACnet/SC device UUID ";
    const std::size_t at = later.find(madeText);
    ASSERT_NE(at, std::string::npos) << later;
    const std::string uuid = later.substr(at + madeText.size(), 36);
    const std::string tail = " made for this hub, kept in \"" + uuidFile + "\" - BACnet/SC starts\n";
    EXPECT_EQ(later.substr(at + madeText.size() + uuid.size(), tail.size()), tail) << later;
    EXPECT_NE(uuid, "b5e2c6a4-2f1d-4c9e-9a37-12d4e8f0c6b1") << "not the built-in one";
    EXPECT_EQ(FileText(uuidFile), uuid + "\n");

    ScTestDevice device{{0x02, 0, 0, 0, 0, 0x31}, BvlcSc::Uuid{0x31}};
    EXPECT_TRUE(device.Join(bed, bed.deviceCert));
    EXPECT_EQ(bed.Quit(), 0) << bed.process.Output() << bed.process.Error();
}

}  // namespace
}  // namespace ZyrTest
