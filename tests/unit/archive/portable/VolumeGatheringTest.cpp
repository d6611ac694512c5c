// The volume loop against the volumes the builder writes, with a scripted user.
#include "archive/portable/VolumeGathering.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/FileDataWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Expected text for a volume request is this format with the volume number and the first letter of
// the installer directory filled in; requestFor builds the same for drive C, and the tests pass it
// to volumeRequestText.
const char kRequest[] = "Please make volume %d of the installation available in drive %c: and choose OK.";
const char kWrong[] = "That is not the volume asked for.";

// Volume files by path; askForVolume records the text and runs the test's answer.
class FakeVolumes : public VolumeSource {
public:
    // Volume contents keyed by full path; open fails for a path not in the map, so erasing an
    // entry makes a volume missing.
    std::map<std::string, std::vector<uint8_t>> files;
    std::set<std::string> unreadable;                // open, but reads past the first word fail
    // Every question text in order; onAsk runs after the push, so asked.size() inside it counts
    // the current question.
    std::vector<std::string> asked;
    // Records every path tried, including opens that fail.
    std::vector<std::string> opened;
    std::vector<int> progress;
    std::function<void(FakeVolumes&)> onAsk = [](FakeVolumes&) {};
    // readAt expects it true and askForVolume expects it false, so each test also checks that the
    // loop closes a volume before asking for another.
    bool isOpen = false;

    // The path is recorded before the lookup, so a miss still shows up in opened.
    bool open(const String& path, uint32_t& size) override
    {
        opened.push_back(path.CStr());
        auto it = files.find(path.CStr());
        if (it == files.end())
            return false;
        current_ = &it->second;
        currentPath_ = path.CStr();
        size = static_cast<uint32_t>(current_->size());
        isOpen = true;
        return true;
    }
    bool readAt(uint32_t offset, void* destination, int count) override
    {
        EXPECT_TRUE(isOpen);
        // A read at offset 0 still succeeds, so the volume's first word can be judged before its
        // data fails to read.
        if (offset > 0 && unreadable.count(currentPath_))
            return false;
        // Summed as size_t so that a large offset plus count cannot wrap around and pass the
        // bounds check.
        if (offset + static_cast<size_t>(count) > current_->size())
            return false;
        std::copy(current_->begin() + offset, current_->begin() + offset + count, static_cast<uint8_t*>(destination));
        return true;
    }
    void close() override { isOpen = false; }
    void askForVolume(const String& text) override
    {
        EXPECT_FALSE(isOpen);
        asked.push_back(text.CStr());
        onAsk(*this);
    }
    void showProgress(int percent) override { progress.push_back(percent); }

private:
    // Points at the map's vector for the open path; onAsk assigns a new value to an existing key
    // rather than erasing it, so the pointer stays usable.
    const std::vector<uint8_t>* current_ = nullptr;
    std::string currentPath_;
};

// Builds a block, splits it with the builder's splitVolumes, stores each volume under the path of
// its number, and preloads the buffer with the installer's share, the part gatherVolumes is told
// it already holds.
struct Gathering {
    std::vector<uint8_t> block;
    VolumeSet set;
    FakeVolumes volumes;
    VolumeRequest request;
    String buffer;

    // block of size bytes, share of them in the installer, volumes of volumeSize bytes.
    Gathering(size_t size, size_t share, size_t volumeSize, uint32_t firstSequence = 7)
    {
        // A byte pattern that wraps modulo 256, so a byte copied to the wrong place shows up in
        // the comparison.
        for (size_t i = 0; i < size; ++i)
            block.push_back(static_cast<uint8_t>(i * 37 + 11));
        set = splitVolumes(block, share, volumeSize, firstSequence);
        for (size_t i = 0; i < set.volumes.size(); ++i)
            volumes.files[path(set.numbers[i])] = set.volumes[i];
        request.installerDir = "C:\\Setup";
        request.baseName = "DATA";
        request.firstSequence = firstSequence;
        request.wrongVolume = kWrong;
        request.request = kRequest;
        buffer.AssignBytes(set.inInstaller.data(), static_cast<int>(set.inInstaller.size()));
    }

    // Matches volumePath for the same directory, for example "C:\\Setup\\DATA2.QSX".
    static std::string path(uint32_t number) { return "C:\\Setup\\" + volumeFileName("DATA", number); }

    int run()
    {
        // Passes the installer's share as the bytes already held and the whole block size as the
        // total to reach.
        return gatherVolumes(volumes, request, buffer, static_cast<uint32_t>(set.inInstaller.size()),
                             static_cast<uint32_t>(block.size()));
    }

    std::vector<uint8_t> gathered() const
    {
        // The buffer holds raw bytes, so Length, not a terminator, sets the count.
        const uint8_t* at = reinterpret_cast<const uint8_t*>(buffer.CStr());
        return std::vector<uint8_t>(at, at + buffer.Length());
    }
};

// An empty String may have no data pointer, so it is read as "".
std::string text(const String& s) { return std::string(s.Data() ? s.Data() : "", s.Length()); }

std::string requestFor(int number) { return "Please make volume " + std::to_string(number) + " of the installation available in drive C: and choose OK."; }
// A repeated question puts the wrong-volume text and a blank line before the plain request.
std::string wrongFor(int number) { return std::string(kWrong) + "\r\n\r\n" + requestFor(number); }

TEST(VolumeGathering, ThreeVolumesFillTheBlockInOrderWithoutAQuestion)
{
    Gathering g(100, 30, 29);   // 30 in the installer, then 25 + 25 + 20
    ASSERT_EQ(g.set.volumes.size(), 3u);
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(g.gathered(), g.block);
    EXPECT_TRUE(g.volumes.asked.empty());
    EXPECT_EQ(g.volumes.opened, (std::vector<std::string>{g.path(2), g.path(3), g.path(4)}));
    // Progress is 5 + held * 30 / total, reported before each volume with 30, 55 and 80 bytes
    // held, which gives 14, 21 and 29.
    EXPECT_EQ(g.volumes.progress, (std::vector<int>{5 + 30 * 30 / 100, 5 + 55 * 30 / 100, 5 + 80 * 30 / 100}));
    EXPECT_FALSE(g.volumes.isOpen);
}

TEST(VolumeGathering, AMissingVolumeIsAskedForUntilItAppearsAndTheCountStartsAgainForTheNext)
{
    Gathering g(100, 30, 29);
    // Copies are taken before the erase, which would destroy the map's vectors.
    const std::vector<uint8_t> third = g.volumes.files[g.path(3)];
    const std::vector<uint8_t> second = g.volumes.files[g.path(2)];
    g.volumes.files.erase(g.path(2));
    g.volumes.files.erase(g.path(3));
    // Volume 2 is put in place at the second question, volume 3 at the first.
    g.volumes.onAsk = [&](FakeVolumes& v) {
        if (v.asked.size() == 2)
            v.files[g.path(2)] = second;
        if (v.asked.size() == 3)
            v.files[g.path(3)] = third;
    };
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(g.gathered(), g.block);
    // A second miss of the same volume counts as a wrong one; volume 3 starts again at a
    // plain request.
    EXPECT_EQ(g.volumes.asked, (std::vector<std::string>{requestFor(2), wrongFor(2), requestFor(3)}));
}

TEST(VolumeGathering, AWrongVolumeIsRefusedWithTheWrongVolumeTextFirst)
{
    // Each offered content is refused even though the volume opens, so the first question already
    // carries the wrong-volume text.
    struct Case {
        const char* what;
        std::vector<uint8_t> offered;
    };
    const std::vector<Case> cases = {
        {"another sequence number", {8, 0, 0, 0, 1, 2, 3}},
        {"only the first word", {7, 0, 0, 0}},
        {"shorter than a word", {7, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 60 bytes with 30 in the installer, so the single volume 2 carries the other 30.
        Gathering g(60, 30, 100);
        const std::vector<uint8_t> right = g.volumes.files[g.path(2)];
        g.volumes.files[g.path(2)] = c.offered;
        g.volumes.onAsk = [&](FakeVolumes& v) { v.files[g.path(2)] = right; };
        EXPECT_EQ(g.run(), 0);
        EXPECT_EQ(g.gathered(), g.block);
        EXPECT_EQ(g.volumes.asked, std::vector<std::string>{wrongFor(2)});
    }
}

TEST(VolumeGathering, AVolumeThatCannotBeReadOrIsTooLongIsCorrupt)
{
    Gathering unreadable(60, 30, 100);
    unreadable.volumes.unreadable.insert(unreadable.path(2));
    EXPECT_EQ(unreadable.run(), kCorruptVolumeRead);
    EXPECT_FALSE(unreadable.volumes.isOpen);

    // A volume one byte longer than the 30 bytes still missing is never copied.
    Gathering tooLong(60, 30, 100);
    // With one more byte, the volume's data exceeds the 30 bytes still missing; it is refused
    // before any copy and without a question.
    tooLong.volumes.files[tooLong.path(2)].push_back(0xEE);
    EXPECT_EQ(tooLong.run(), kCorruptVolumeRead);
    EXPECT_EQ(tooLong.buffer.Length(), 30);
    EXPECT_TRUE(tooLong.volumes.asked.empty());
    EXPECT_FALSE(tooLong.volumes.isOpen);
}

// A header may announce up to 2 GiB: the buffer grows with the volumes' data, so a block
// whose volumes bring a few bytes reserves no more than about them.
TEST(VolumeGathering, AnAnnouncedSizeReservesNothingUntilTheVolumesBringIt)
{
    // Volume 3 opens and its first word reads, but its later reads fail, so the loop ends with
    // kCorruptVolumeRead after volume 2's bytes are in the buffer.
    Gathering g(60, 30, 100);
    g.volumes.files[g.path(3)] = {8, 0, 0, 0, 1, 2, 3};
    g.volumes.unreadable.insert(g.path(3));
    EXPECT_EQ(gatherVolumes(g.volumes, g.request, g.buffer, 30, 0x7FFFFFFF), kCorruptVolumeRead);
    EXPECT_LT(g.buffer.Capacity(), 1000);
    const std::vector<uint8_t> gathered = g.gathered();
    // Only the first 60 bytes are compared; the buffer may hold more.
    ASSERT_GE(gathered.size(), 60u);
    EXPECT_EQ(std::vector<uint8_t>(gathered.begin(), gathered.begin() + 60), g.block);
}

TEST(VolumeGathering, NothingIsOpenedWhenTheInstallerHoldsEverything)
{
    // The installer holds the whole block, so the loop neither opens volumes nor reports progress.
    Gathering g(60, 60, 100);
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(g.volumes.opened.empty());
    EXPECT_TRUE(g.volumes.progress.empty());
}

TEST(VolumeGathering, Figures)
{
    EXPECT_EQ(text(volumePath("C:\\Setup", "DATA", 2)), std::string("C:\\Setup\\DATA2.QSX"));
    // The number is written in full as an unsigned decimal, and a directory that already ends in a
    // backslash gets no second one.
    EXPECT_EQ(text(volumePath("C:\\", "Disk", 4294967295u)), std::string("C:\\Disk4294967295.QSX"));
    EXPECT_EQ(text(volumePath("", "DATA", 3)), std::string("DATA3.QSX"));

    struct Progress {
        uint32_t total, remaining;
        int percent;
    };
    for (const Progress& p : std::vector<Progress>{{100, 100, 5}, {100, 1, 34}, {3, 1, 25},
                                                  {0x7FFFFFFF, 1, 34}, {0x7FFFFFFF, 0x40000000, 19}}) {
        SCOPED_TRACE(p.total);
        EXPECT_EQ(gatheringProgress(p.total, p.remaining), p.percent);
    }

    // size, word read, word, expected sequence, missing
    EXPECT_EQ(judgeVolume(10, true, 7, 7, 6), kVolumeAccepted);
    EXPECT_EQ(judgeVolume(10, true, 7, 7, 5), kVolumeTooLong);
    EXPECT_EQ(judgeVolume(10, true, 6, 7, 6), kVolumeWrong);
    EXPECT_EQ(judgeVolume(10, false, 7, 7, 6), kVolumeWrong);
    EXPECT_EQ(judgeVolume(4, true, 7, 7, 6), kVolumeWrong);
}

TEST(VolumeGathering, RequestTextUsesTheLanguageTextOnlyAsTheFormatItIs)
{
    EXPECT_EQ(text(volumeRequestText(1, kWrong, "Volume %d, drive %c:", 3, 'D')), std::string("Volume 3, drive D:"));
    EXPECT_EQ(text(volumeRequestText(2, kWrong, "Volume %d, drive %c:", 3, 'D')), std::string("That is not the volume asked for.\r\n\r\nVolume 3, drive D:"));
    // A format with conversions other than %d and %c is returned unchanged rather than filled.
    EXPECT_EQ(text(volumeRequestText(1, kWrong, "Volume %s in %c", 3, 'D')), std::string("Volume %s in %c"));
    EXPECT_EQ(text(volumeRequestText(1, kWrong, "Insert the next disk", 3, 'D')), std::string("Insert the next disk"));
}

} // namespace
