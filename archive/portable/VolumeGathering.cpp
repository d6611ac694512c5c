// The volume files of the file-data block and the loop that reads them.
#include "archive/portable/VolumeGathering.h"

#include "app/portable/MessageFormat.h"
#include "archive/format/ArchiveFormat.h"
#include "platform/portable/PathText.h"

String volumePath(const String& installerDir, const String& baseName, uint32_t number)
{
    String name;
    name.Format("%s%u.QSX", baseName.CStr(), number);
    return joinPath(installerDir, name);
}

int gatheringProgress(uint32_t total, uint32_t remaining)
{
    if (total == 0 || remaining > total)
        return 5;
    // Example: total 1000, remaining 400 gives 5 + 600 * 30 / 1000 = 23. The range is 5 to 35, and
    // the 64-bit product keeps (total - remaining) * 30 from overflowing for large totals.
    return 5 + static_cast<int>((uint64_t(total) - remaining) * 30 / total);
}

VolumeVerdict judgeVolume(uint32_t size, bool wordRead, uint32_t word, uint32_t expectedSequence,
                          uint32_t missing)
{
    // The size test comes first, so size - 4 below cannot wrap. A 4-byte volume carries no data
    // and counts as wrong.
    if (size <= 4 || !wordRead || word != expectedSequence)
        return kVolumeWrong;
    // Example: missing 1000, size 1004 brings 1000 bytes and is accepted, while size 1005 is too
    // long.
    return size - 4 > missing ? kVolumeTooLong : kVolumeAccepted;
}

String volumeRequestText(int misses, const String& wrongVolume, const String& request,
                         uint32_t number, char drive)
{
    String text;
    if (misses > 1) {
        text.Append(wrongVolume);
        text.Append("\r\n\r\n");
    }
    // A request whose conversions are not exactly %d then %c is shown unformatted, so it is never
    // handed arguments it does not expect.
    if (formatTakes(request.CStr(), "dc"))
        text.AppendFormat(request.CStr(), static_cast<int>(number), drive);
    else
        text.Append(request);
    return text;
}

namespace {

// Tries volume path until it opens and is judged; returns the verdict (never kVolumeWrong)
// with size set and the volume open.
VolumeVerdict findVolume(VolumeSource& source, const VolumeRequest& request, const String& path,
                         uint32_t number, uint32_t sequence, uint32_t missing, uint32_t& size)
{
    int misses = 0;
    for (;;) {
        // The first try of each volume is silent; a request is shown only after a miss.
        if (misses != 0)
            source.askForVolume(volumeRequestText(misses, request.wrongVolume, request.request,
                                                  number, driveLetter(path)));
        if (!source.open(path, size)) {
            ++misses;
            continue;
        }
        uint8_t word[4];
        const bool wordRead = size >= 4 && source.readAt(0, word, 4);
        const VolumeVerdict verdict = judgeVolume(size, wordRead, wordRead ? loadU32(word) : 0, sequence, missing);
        if (verdict != kVolumeWrong)
            return verdict;
        // A wrong volume is closed before asking again, and misses = 2 makes the next request
        // begin with the wrong-volume text.
        source.close();
        misses = 2;
    }
}

} // namespace

namespace {

// Makes room in buffer for its first need bytes: grows it to need, or to twice the bytes it
// holds when that is more (at most total), so that many small volumes copy little.
void makeRoom(String& buffer, uint32_t need, uint32_t total)
{
    if (need <= static_cast<uint32_t>(buffer.Length()))
        return;
    const uint64_t twice = uint64_t(buffer.Length()) * 2;
    // Example: length 100, need 150, total 1000 gives 200; need 300 gives 300; length 600, need
    // 700 gives 1000, capped at total.
    const uint64_t size = twice > need ? (twice < total ? twice : total) : need;
    buffer.SetLength(static_cast<int>(size));
}

} // namespace

int gatherVolumes(VolumeSource& source, const VolumeRequest& request, String& buffer,
                  uint32_t filled, uint32_t total)
{
    // The count starts one below, so the first increment in the loop gives kFirstVolumeNumber.
    uint32_t number = kFirstVolumeNumber - 1;
    uint32_t sequence = request.firstSequence;
    while (filled < total) {
        const uint32_t missing = total - filled;
        source.showProgress(gatheringProgress(total, missing));
        ++number;
        const String path = volumePath(request.installerDir, request.baseName, number);
        uint32_t size = 0;
        const VolumeVerdict verdict = findVolume(source, request, path, number, sequence, missing, size);
        // findVolume returns only accepted or too long, both with size above 4, so count does not
        // wrap.
        const uint32_t count = size - 4;
        bool read = false;
        // A too-long volume leaves read false, so after closing it the loop returns
        // kCorruptVolumeRead.
        if (verdict == kVolumeAccepted) {
            // count is at most missing, so filled + count never exceeds total.
            makeRoom(buffer, filled + count, total);
            read = source.readAt(4, buffer.Data() + filled, static_cast<int>(count));
        }
        // The volume is closed before the read result is checked, so no volume stays open when the
        // loop fails.
        source.close();
        if (!read)
            return kCorruptVolumeRead;
        filled += count;
        ++sequence;
    }
    // makeRoom never grows the buffer past total, so only a buffer handed in longer than total is
    // cut here.
    if (static_cast<uint32_t>(buffer.Length()) > total)
        buffer.SetLength(static_cast<int>(total));
    return 0;
}
