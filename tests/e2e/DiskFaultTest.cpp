// Faults on the destination disk, end to end: a drive that is full (a small file system of its
// own, mapped as a Wine drive), a destination file that is read-only and one that another
// program holds open. Each run reports the failure as the user meets it, loses nothing that
// was there, and a second run on a sound disk completes. (A missing volume file is asked for
// until it is there: DataBlockGatheringTest.)
#include "tests/support/FileHolder.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/SampleData.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kCaption[] = "Disk Fault Test Setup";
const char kWriteFailed[] = "This file could not be written:";

std::string project(const std::string& extra = "")
{
    return "[product]\nname = \"Disk Fault Test\"\n\n"
           "[flags]\nno_background = true\nalways_write_log = true\nask_directory = true\n\n"
           "[[files]]\nsource = \"product\"\n\n" + extra;
}

// The run's boxes answered as a user would: welcome, the disk-space question (install
// anyway), the restart question (not now), the error question (do not show the log).
WineRunResult install(const fs::path& setup, const std::string& dir, bool automatic)
{
    WineRunOptions options;
    options.rules = {"caption \"Welcome\" -> press \"Yes\"", "caption \"Please confirm\" text \"Restart\" -> press \"No\"",
                     "caption \"Please confirm\" -> press \"Yes\"",
                     "caption \"Installation folder\" text \"into this folder:\" -> press \"OK\"",
                     "caption \"Installation folder\" -> press \"Yes\"",
                     "caption \"Installation errors\" -> press \"No\"", "caption \"Installation complete\" -> press \"OK\"",
                     std::string("caption \"") + kCaption + "\""};
    std::vector<std::string> args = {"/d:" + dir};
    if (automatic)
        args.insert(args.begin(), "/a");
    return RunInWine(setup.string(), args, options);
}

// ---------------------------------------------------------------- a full drive

// A drive of 512 KiB (tmpfs) mapped as a Wine drive letter, unmounted at the end. Root may
// mount one; where the machine forbids it the tests say so and skip.
class SmallDrive {
public:
    explicit SmallDrive(const fs::path& mountPoint) : mountPoint_(mountPoint)
    {
        fs::create_directories(mountPoint_);
        if (::mount("quivsmall", mountPoint_.c_str(), "tmpfs", 0, "size=512k") != 0) {
            problem_ = std::string("cannot mount a small file system here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        const fs::path devices = fs::path(WineDriveC()).parent_path() / "dosdevices";
        for (char letter = 'q'; letter < 'y' && link_.empty(); ++letter) {
            const fs::path candidate = devices / (std::string(1, letter) + ":");
            std::error_code ignored;
            if (!fs::exists(fs::symlink_status(candidate, ignored))) {
                fs::create_directory_symlink(mountPoint_, candidate);
                link_ = candidate;
                letter_ = static_cast<char>(letter - 'a' + 'A');
            }
        }
        if (link_.empty())
            problem_ = "no free drive letter in the Wine prefix";
    }
    ~SmallDrive()
    {
        std::error_code ignored;
        if (!link_.empty())
            fs::remove(link_, ignored);
        if (mounted_)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    const std::string& problem() const { return problem_; }
    std::string root() const { return std::string(1, letter_) + ":\\"; }

private:
    fs::path mountPoint_, link_;
    bool mounted_ = false;
    char letter_ = 0;
    std::string problem_;
};

class FullDriveRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("diskfull");
        // Two small files around one larger than the drive.
        writeText((folder_ / "product" / "a.txt").string(), "first\n");
        writeText((folder_ / "product" / "b.bin").string(), randomBytes(700 * 1024, 22));
        writeText((folder_ / "product" / "c.txt").string(), "last\n");
        setup_ = buildFromProject(folder_, project());
        // The session first: starting it may make its prefix anew, drive letters and all.
        WaitForWine(StartInWine("wineboot", {}), 120);
        drive_ = new SmallDrive(folder_ / "drive");
        if (!drive_->problem().empty())
            return;
        full_ = install(setup_, drive_->root() + "Product", false);
        const fs::path installed = folder_ / "drive" / "Product";
        // The texts, and the size of the larger file.
        for (const char* name : {"a.txt", "b.bin", "c.txt"})
            onDrive_.push_back(!fs::exists(installed / name) ? "<missing>"
                               : name[0] == 'b'              ? std::to_string(fs::file_size(installed / name)) + " bytes"
                                                              : readText((installed / name).string()));
        log_ = readText((installed / "Uninstall" / "Install.LOG").string());
        sound_ = install(setup_, WinePath((folder_ / "sound").string()), true);
    }
    static void TearDownTestSuite()
    {
        delete drive_;
        drive_ = nullptr;
        if (!folder_.empty())
            fs::remove_all(folder_);
    }
    void SetUp() override
    {
        if (!fs::exists(WinFile("qsx.exe")))
            GTEST_SKIP() << "the engine is not built";
        if (!drive_->problem().empty())
            GTEST_SKIP() << drive_->problem();
    }

    static fs::path folder_, setup_;
    static SmallDrive* drive_;
    static WineRunResult full_, sound_;
    static std::vector<std::string> onDrive_;   // a.txt, b.bin, c.txt after the run
    static std::string log_;
};

fs::path FullDriveRun::folder_, FullDriveRun::setup_;
SmallDrive* FullDriveRun::drive_ = nullptr;
WineRunResult FullDriveRun::full_, FullDriveRun::sound_;
std::vector<std::string> FullDriveRun::onDrive_;
std::string FullDriveRun::log_;

} // namespace

TEST_F(FullDriveRun, TheShortageIsAskedAndTheFailedFileReported)
{
    EXPECT_EQ("", full_.failure) << full_.Transcript();
    EXPECT_EQ(1, full_.exitCode) << "run status " << full_.status << "\n" << full_.Transcript();
    const WineWindow* space = full_.FindWindow("has only");
    ASSERT_NE(nullptr, space) << full_.Transcript();
    EXPECT_EQ("Please confirm", space->caption);
    EXPECT_NE(std::string::npos, space->MessageText().find("drive " + drive_->root().substr(0, 2) + " has only 512.00 KB free"))
        << space->MessageText();
    const WineWindow* errors = full_.FindWindow("Installation errors");
    ASSERT_NE(nullptr, errors) << full_.Transcript();
    // The log holds the failure with the system's reason.
    const std::string failed = std::string(kWriteFailed) + " " + drive_->root() + "Product\\b.bin\r\n";
    const size_t at = log_.find(failed);
    ASSERT_NE(std::string::npos, at) << log_;
    EXPECT_NE("\r\n", log_.substr(at + failed.size(), 2)) << "the system's reason follows: " << log_;
}

TEST_F(FullDriveRun, NothingIsLeftHalfWritten)
{
    // The file that did not fit is not left truncated; its space went to the files after it.
    EXPECT_EQ("first\n", onDrive_[0]);
    EXPECT_EQ("<missing>", onDrive_[1]);
    EXPECT_EQ("last\n", onDrive_[2]);
}

TEST_F(FullDriveRun, ASecondRunOnASoundDiskCompletes)
{
    EXPECT_EQ("", sound_.failure) << sound_.Transcript();
    for (const char* name : {"a.txt", "b.bin", "c.txt"})
        EXPECT_TRUE(readText((folder_ / "product" / name).string()) == readText((folder_ / "sound" / name).string())) << name;
}

namespace {

// ---------------------------------------------------------------- files that cannot be replaced now

// Makes path read-only for Windows (no write bits) and for every Linux user, the test's root
// included (the immutable flag), or undoes both. False when the file system has no such flag.
bool setReadOnly(const fs::path& path, bool readOnly)
{
    // An immutable file's mode cannot change: the mode first when setting, last when clearing.
    if (readOnly && ::chmod(path.c_str(), 0444) != 0)
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done && (readOnly || ::chmod(path.c_str(), 0644) == 0);
}

// The installation meets a read-only file and one held open by another program, both from an
// earlier version (the installer writes them or reports them; only system files are replaced at
// the next restart); then, once the holder has let go and the file is writable again, a second
// run replaces both.
class BusyFilesRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")) || !fs::exists(WinFile("tests/fixtures/holdfile.exe")))
            return;
        folder_ = newTestFolder("diskbusy");
        for (const char* name : {"ro.txt", "held.txt", "fresh.txt"})
            writeText((folder_ / "product" / name).string(), std::string("new ") + name + "\n");
        const fs::path setup = buildFromProject(folder_, project());
        const fs::path install = folder_ / "inst";
        writeText((install / "ro.txt").string(), "old ro.txt\n");
        writeText((install / "held.txt").string(), "old held.txt\n");
        readOnly_ = setReadOnly(install / "ro.txt", true);
        if (!readOnly_)
            return;
        const std::string dir = WinePath(install.string());
        {
            FileHolder holder(folder_, {dir + "\\held.txt"});
            holding_ = holder.Holding();
            if (holding_)
                busy_ = ::install(setup, dir, false);
            for (const char* name : {"ro.txt", "held.txt", "fresh.txt"})
                afterBusy_.push_back(readText((install / name).string()));
            log_ = readText((install / "Uninstall" / "Install.LOG").string());
        }
        setReadOnly(install / "ro.txt", false);
        sound_ = ::install(setup, dir, true);
        for (const char* name : {"ro.txt", "held.txt", "fresh.txt"})
            afterSound_.push_back(readText((install / name).string()));
    }
    static void TearDownTestSuite()
    {
        if (!folder_.empty()) {
            setReadOnly(folder_ / "inst" / "ro.txt", false);
            fs::remove_all(folder_);
        }
    }
    void SetUp() override
    {
        if (!fs::exists(WinFile("qsx.exe")) || !fs::exists(WinFile("tests/fixtures/holdfile.exe")))
            GTEST_SKIP() << "the engine or the holder is not built";
        if (!readOnly_)
            GTEST_SKIP() << "the file system here cannot make a file read-only for root (immutable flag)";
        ASSERT_TRUE(holding_) << "the holder did not open the file";
    }

    static fs::path folder_;
    static bool holding_, readOnly_;
    static WineRunResult busy_, sound_;
    static std::vector<std::string> afterBusy_, afterSound_;   // ro.txt, held.txt, fresh.txt
    static std::string log_;
};

fs::path BusyFilesRun::folder_;
bool BusyFilesRun::holding_ = false;
bool BusyFilesRun::readOnly_ = false;
WineRunResult BusyFilesRun::busy_, BusyFilesRun::sound_;
std::vector<std::string> BusyFilesRun::afterBusy_, BusyFilesRun::afterSound_;
std::string BusyFilesRun::log_;

} // namespace

TEST_F(BusyFilesRun, FilesThatCannotBeWrittenAreKeptAndReported)
{
    EXPECT_EQ("", busy_.failure) << busy_.Transcript();
    EXPECT_NE(nullptr, busy_.FindWindow("Installation errors")) << busy_.Transcript();
    // The old files are as they were; the new one is there.
    EXPECT_EQ((std::vector<std::string>{"old ro.txt\n", "old held.txt\n", "new fresh.txt\n"}), afterBusy_);
    const std::string dir = WinePath((folder_ / "inst").string());
    for (const char* name : {"ro.txt", "held.txt"}) {
        const std::string failed = std::string(kWriteFailed) + " " + dir + "\\" + name + "\r\n";
        const size_t at = log_.find(failed);
        ASSERT_NE(std::string::npos, at) << log_;
        EXPECT_NE("\r\n", log_.substr(at + failed.size(), 2)) << "the system's reason follows: " << log_;
    }
}

TEST_F(BusyFilesRun, ASecondRunOnASoundDiskCompletes)
{
    EXPECT_EQ("", sound_.failure) << sound_.Transcript();
    EXPECT_EQ(1, sound_.exitCode) << sound_.Transcript();
    EXPECT_EQ((std::vector<std::string>{"new ro.txt\n", "new held.txt\n", "new fresh.txt\n"}), afterSound_);
}
