// The file-data block gathered from the installer and its volume files (the loop that asks
// for a missing or wrong volume, with the archive's request texts), then its file records
// read one by one as the engine does. A corrupt-installer code is a designed answer.
//
// Input: u8 volume count (0..3), u32 first sequence number, u32 bytes at hand, then per
// volume a u16 length and its bytes, then u8 file count and a u32 stored size per file, then
// the request text and the wrong-volume text (each up to a zero byte), then the block's bytes
// at hand.
#include "archive/format/ArchiveFormat.h"
#include "archive/portable/ArchiveCursor.h"
#include "archive/portable/FileRecordReader.h"
#include "archive/portable/VolumeGathering.h"
#include "core/String.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t number(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes && at_ < size_; ++i)
            value |= uint32_t(data_[at_++]) << (8 * i);
        return value;
    }
    std::vector<uint8_t> bytes(size_t n)
    {
        n = n < size_ - at_ ? n : size_ - at_;
        std::vector<uint8_t> b(data_ + at_, data_ + at_ + n);
        at_ += n;
        return b;
    }
    String text()
    {
        const size_t from = at_;
        while (at_ < size_ && data_[at_])
            ++at_;
        String s(reinterpret_cast<const char*>(data_ + from), static_cast<int>(at_ - from));
        if (at_ < size_)
            ++at_;
        return s;
    }
    std::vector<uint8_t> rest() { return bytes(size_ - at_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Volume files "D2.QSX", "D3.QSX", ... from the input. A volume asked for again after a miss
// is made up (the right sequence number and zero bytes for what is missing), so that the loop
// ends as it does when the user inserts the right disk.
class Volumes : public VolumeSource {
public:
    std::vector<std::vector<uint8_t>> files;
    uint32_t firstSequence = 0;
    uint32_t missing = 0;

    bool open(const String& path, uint32_t& size) override
    {
        const int number = volumeNumber(path);
        open_ = nullptr;
        if (number - 2 < static_cast<int>(files.size()) && number >= 2 && !asked_)
            open_ = &files[number - 2];
        else if (asked_) {
            madeUp_.assign(4 + missing, 0);
            storeU32(madeUp_.data(), firstSequence + uint32_t(number - 2));
            open_ = &madeUp_;
        }
        asked_ = false;
        if (!open_)
            return false;
        size = static_cast<uint32_t>(open_->size());
        return true;
    }
    bool readAt(uint32_t offset, void* destination, int count) override
    {
        if (!open_ || count < 0 || offset > open_->size() || open_->size() - offset < size_t(count))
            return false;
        if (count > 0)
            std::memcpy(destination, open_->data() + offset, size_t(count));
        if (offset == 4)   // a volume's data: the next one made up brings the rest
            missing -= static_cast<uint32_t>(count) < missing ? static_cast<uint32_t>(count) : missing;
        return true;
    }
    void close() override { open_ = nullptr; }
    void askForVolume(const String& text) override
    {
        FUZZ_CHECK(text.Length() >= 0);
        asked_ = true;
        FUZZ_CHECK(++asks_ < 100);
    }
    void showProgress(int percent) override { FUZZ_CHECK(percent >= 5 && percent <= 35); }

private:
    static int volumeNumber(const String& path)
    {
        // "D<number>.QSX" after the folder.
        const std::string p(path.CStr());
        const size_t d = p.rfind('D');
        return d == std::string::npos ? 0 : std::atoi(p.c_str() + d + 1);
    }

    std::vector<uint8_t>* open_ = nullptr;
    std::vector<uint8_t> madeUp_;
    bool asked_ = false;
    int asks_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Input in(data, size);
    Volumes volumes;
    const int volumeCount = static_cast<int>(in.number(1) % 4);
    volumes.firstSequence = in.number(4);
    const uint32_t atHand = in.number(4) % (1u << 20);
    for (int i = 0; i < volumeCount; ++i)
        volumes.files.push_back(in.bytes(in.number(2)));
    std::vector<int32_t> sizes(in.number(1));
    for (int32_t& s : sizes)
        s = static_cast<int32_t>(in.number(4));
    VolumeRequest request;
    request.installerDir = "C:\\Setup";
    request.baseName = "D";
    request.firstSequence = volumes.firstSequence;
    request.request = in.text();
    request.wrongVolume = in.text();
    std::vector<uint8_t> block = in.rest();
    const uint32_t filled = static_cast<uint32_t>(block.size());
    // The block as the header sizes it: what is at hand plus what the volumes should bring.
    uint32_t total = filled;
    for (const std::vector<uint8_t>& v : volumes.files)
        total += v.size() > 4 ? static_cast<uint32_t>(v.size() - 4) : 0;
    total = total > atHand ? total - (atHand % (total + 1)) / 2 : total;
    if (total < filled)
        total = filled;
    volumes.missing = total - filled;

    for (uint32_t missing = total - filled, i = 0; i < 3; ++i)
        volumeRequestText(static_cast<int>(i), request.wrongVolume, request.request, missing + i, i ? 'C' : 0);
    String buffer;
    buffer.AssignBytes(block.data(), static_cast<int>(filled));
    if (gatherVolumes(volumes, request, buffer, filled, total) != 0)
        return 0;
    FUZZ_CHECK(static_cast<uint32_t>(buffer.Length()) == total);
    const uint8_t* gathered = reinterpret_cast<const uint8_t*>(buffer.CStr());

    ArchiveCursor cursor(gathered, total);
    for (const int32_t storedSize : sizes) {
        FileRecordView record;
        if (readFileRecord(cursor, storedSize, record) != 0)
            break;
        FUZZ_CHECK(record.size == storedSize && record.data + record.size <= gathered + total);
    }
    return 0;
}
