// File: opening with name kinds and retries, block reads and writes, the memory image and the
// saved positions.
#include "platform/File.h"

#include "core/Fatal.h"
#include "core/OutOfMemory.h"
#include "platform/FileTime.h"
#include "platform/ProcessPaths.h"
#include "platform/SystemErrorText.h"
#include "platform/portable/PathText.h"

#include <cstring>

namespace {

// Indexed by the open codes that Open returns, so entry k is the text of code k; a new code needs
// its text at the same place.
const char* const kOpenTexts[] = {
    "The file was successfully opened.",
    "An unknown error occurred.",
    "The filename is invalid.",
    "The file was not found.",
    "The directory does not exist.",
    "The file is locked by another application.",
    "Failed to read the file into memory.",
    "Too many files are already open.",
    "An invalid parameter was used.",
    "The file already exists.",
    "Too many indexed files exist.",
    "Access denied.",
    "The file's Read-Only attribute is set.",
};

// Writes go to the platform in pieces of at most this many bytes.
constexpr int kWritePiece = 1048576;
// Sharing violations: the open is retried while the counter is below this.
constexpr int kSharingRetries = 5;
// Each wait goes through waitFunction.
constexpr unsigned kSharingRetryWait = 100;
constexpr unsigned kRetryOnceWait = 150;
// Attempts of AppendToFile and WriteTextFile, each a fresh open and write.
constexpr int kAppendAttempts = 10;
constexpr unsigned kAppendRetryWait = 100;
// The smallest int. Position gives only -1 or a position of 0 or more, so PopPosition's "nothing
// saved" result cannot be taken for a position.
constexpr int kNoSavedPosition = static_cast<int>(0x80000000u);

void platformWait(unsigned milliseconds)
{
    Sleep(milliseconds);
}

// Every pause in this file goes through this pointer, so a function set by SetFileWaitFunction
// controls them all.
FileWaitFunction waitFunction = platformWait;

// The temporary directory (the platform values are computed on first use).
const String& temporaryDirectory()
{
    // The platform paths are filled on first use, so tempDir is read only after this.
    initPlatformPaths();
    return tempDir();
}

// Creates a new empty file with the prefix "QVT" in dir (the temporary directory when dir is
// empty). Its name, or empty on failure (GetLastError tells why).
String newTemporaryFile(const String& dir)
{
    const String& where = dir.IsEmpty() ? temporaryDirectory() : dir;
    char name[MAX_PATH + 1];
    // With 0 as the unique number, GetTempFileNameA makes up the name and creates the empty file;
    // the buffer has room for MAX_PATH characters and the terminator.
    if (!GetTempFileNameA(where.CStr(), "QVT", 0, name))
        return String();
    return String(name);
}

int openCodeFromError(DWORD error, bool writeRequested, const String& path)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return kOpenNotFound;
    case ERROR_PATH_NOT_FOUND: return kOpenNoDirectory;
    case ERROR_TOO_MANY_OPEN_FILES: return kOpenTooManyOpen;
    // Access denied on a file with the read-only attribute becomes kOpenReadOnly, but only when
    // writing was asked for; a reading open gets kOpenAccessDenied.
    case ERROR_ACCESS_DENIED: {
        DWORD attributes = GetFileAttributesA(path.CStr());
        bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        return writeRequested && readOnly ? kOpenReadOnly : kOpenAccessDenied;
    }
    case ERROR_SHARING_VIOLATION: return kOpenLocked;
    case ERROR_FILE_EXISTS: return kOpenExists;
    case ERROR_INVALID_PARAMETER: return kOpenInvalidParameter;
    case ERROR_INVALID_NAME: return kOpenInvalidName;
    default: return kOpenUnknownError;
    }
}

bool isNewTemporaryKind(unsigned kind)
{
    return kind == kNameNewTemp || kind == kNameNewTempInDir || kind == kNameNewTempBeside;
}

} // namespace

const char* OpenErrorText(int code)
{
    // Any code outside the table, such as -1 or 13, gets the unknown-error text.
    if (code < 0 || code >= static_cast<int>(sizeof kOpenTexts / sizeof kOpenTexts[0]))
        return kOpenTexts[kOpenUnknownError];
    return kOpenTexts[code];
}

FileWaitFunction SetFileWaitFunction(FileWaitFunction wait)
{
    FileWaitFunction previous = waitFunction;
    // Null puts Sleep back; the previous function is returned so a caller can restore it.
    waitFunction = wait ? wait : platformWait;
    return previous;
}

// ---------------------------------------------------------------- opening and closing

File::File()
    : inMemory_(false), imageChanged_(false), flushAfterWrite_(false), canRead_(false), canWrite_(false)
{
}

File::~File()
{
    Close();
}

int File::Open(const char* name, unsigned mode, unsigned attributes)
{
    // Close comes first, so a changed memory image of the file open before is written back before
    // path_ is replaced.
    Close();
    path_.Clear();
    unsigned kind = mode & kOpenNameKindMask;
    bool noName = !name || !name[0];
    // Only kNameNewTemp may go without a name: it makes its file in the temporary directory.
    if (noName && kind != kNameNewTemp)
        return failOpen(kOpenInvalidName, mode);

    bool createdTemporary = isNewTemporaryKind(kind);
    if (createdTemporary) {
        String dir;
        // For kNameNewTempInDir the name is the directory; for kNameNewTempBeside the name is a
        // file and its parent directory takes the new file.
        if (kind == kNameNewTempInDir)
            dir.Assign(name);
        else if (kind == kNameNewTempBeside)
            dir = parentDirectory(String(name));
        path_ = newTemporaryFile(dir);
        if (path_.IsEmpty()) {
            // The directory stands in path_, so a kOpenRequired failure message names the place
            // that failed.
            path_ = dir;
            return failOpen(openCodeFromError(GetLastError(), (mode & kOpenNoWrite) == 0, dir), mode);
        }
        // The platform has already created the file, so create-always opens it whatever creation
        // bits the caller chose.
        mode = (mode & ~kOpenCreationMask) | kOpenCreateAlways;
    } else if (kind == kNameInTempDir) {
        path_ = joinPath(temporaryDirectory(), String(name));
    } else {
        path_.Assign(name);
    }

    int code = openHandle(path_, mode, attributes);
    if (code != kOpenOk) {
        // The platform made the temporary file; it is of no use to anyone now.
        if (createdTemporary)
            DeleteFileA(path_.CStr());
        return failOpen(code, mode);
    }
    if ((mode & kOpenIntoMemory) && !LoadIntoMemory()) {
        Close();
        return failOpen(kOpenMemoryFailed, mode);
    }
    if (mode & kOpenAtEnd)
        SeekFromEnd(0);
    // The file is made or checked, then closed again; the result is still kOpenOk, and path_ keeps
    // the name.
    if (mode & kOpenThenClose)
        Close();
    // lastError_ is cleared only on success; every failure leaves an open-code text through
    // failOpen.
    lastError_.Clear();
    return kOpenOk;
}

// Attempts the platform open with the retry rules; sets the handle and access flags on success.
int File::openHandle(const String& path, unsigned mode, unsigned attributes)
{
    bool read = (mode & kOpenNoRead) == 0;
    bool write = (mode & kOpenNoWrite) == 0;
    unsigned share = mode & (kOpenShareRead | kOpenShareWrite);
    if (!read && (share & kOpenShareWrite))
        share |= kOpenShareRead;
    if (!write && (share & kOpenShareRead))
        share |= kOpenShareWrite;

    DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    DWORD shareMode = ((share & kOpenShareRead) ? FILE_SHARE_READ : 0) |
                      ((share & kOpenShareWrite) ? FILE_SHARE_WRITE : 0);
    // The creation bits of mode pick, in this order, open-always, open-existing, create-new or
    // create-always.
    static const DWORD kCreation[] = {OPEN_ALWAYS, OPEN_EXISTING, CREATE_NEW, CREATE_ALWAYS};
    DWORD creation = kCreation[mode & kOpenCreationMask];

    int retries = 0;
    for (;;) {
        HANDLE h = CreateFileA(path.CStr(), access, shareMode, nullptr, creation, attributes, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_.reset(h);
            canRead_ = read;
            canWrite_ = write;
            return kOpenOk;
        }
        DWORD error = GetLastError();
        // Both retries share one counter, and with kOpenRetryOnce it also grows on every later
        // failure. Without that flag a sharing violation gives 6 tries with 5 waits of 100 ms.
        // With it, a locked file gets one 150 ms wait and then only 2 sharing waits, since the
        // counter stands at 2, then 4, then 6.
        if (mode & kOpenRetryOnce) {
            if (retries++ == 0) {
                waitFunction(kRetryOnceWait);
                continue;
            }
        }
        if (error == ERROR_SHARING_VIOLATION && !(mode & kOpenNoSharingRetry) && retries < kSharingRetries) {
            ++retries;
            waitFunction(kSharingRetryWait);
            continue;
        }
        return openCodeFromError(error, write, path);
    }
}

int File::failOpen(int code, unsigned mode)
{
    handle_.reset();
    canRead_ = canWrite_ = false;
    lastError_.Assign(OpenErrorText(code));
    // fatalErrorf reports path_ with the open-code text; otherwise the code is only returned.
    if (mode & kOpenRequired)
        fatalErrorf("Failed to open required file:\r\n%s\r\n\r\n%s", path_.CStr(), lastError_.CStr());
    return code;
}

void File::Close()
{
    // A changed image reaches the disk here, from position 0, before the handle goes.
    if (inMemory_ && imageChanged_)
        writeBackImage();
    inMemory_ = false;
    imageChanged_ = false;
    image_.Reset();
    handle_.reset();
    saved_.Clear();
    canRead_ = canWrite_ = false;
    flushAfterWrite_ = false;
}

bool File::IsOpen() const
{
    return handle_.valid() || inMemory_;
}

// Writes the memory image to the file from position 0 and cuts the file at its end.
bool File::writeBackImage()
{
    if (!handle_.valid())
        return fail("File not open");
    // The whole image is written from 0 and the file is cut at its end, so bytes past a shrunken
    // image go too. The handle is then put back at the image's position.
    if (SetFilePointer(handle_.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !writeHandle(image_.Data(), image_.Size()))
        return false;
    if (!SetEndOfFile(handle_.get())) {
        lastError_ = lastErrorText();
        return false;
    }
    imageChanged_ = false;
    SetFilePointer(handle_.get(), image_.Position(), nullptr, FILE_BEGIN);
    return true;
}

bool File::fail(const char* text)
{
    lastError_.Assign(text);
    return false;
}

// ---------------------------------------------------------------- blocks

bool File::ReadBlock(void* buffer, int n)
{
    // A zero size succeeds before the other checks, even with a null buffer or no read access.
    if (n == 0)
        return true;
    if (n < 0) {
        lastError_.Format("Illegal block size %d", n);
        return false;
    }
    if (!buffer)
        return fail("NULL block pointer");
    if (!canRead_)
        return fail("Read access denied");
    if (inMemory_) {
        if (image_.Read(buffer, n))
            return true;
        // The stream moves past its end; the file stays at the end, as on disk.
        image_.SeekFromEnd(0);
        return fail("Read past end of file");
    }
    return readHandle(buffer, n);
}

bool File::readHandle(void* buffer, int n)
{
    if (!handle_.valid())
        return fail("File not open");
    DWORD got = 0;
    if (!ReadFile(handle_.get(), buffer, static_cast<DWORD>(n), &got, nullptr)) {
        lastError_ = lastErrorText();
        return false;
    }
    // On a short read the missing bytes are zeroed. A 10-byte read with 4 bytes left fills 4,
    // zeroes 6 and returns false, and the file position has moved by 4.
    if (got < static_cast<DWORD>(n)) {
        std::memset(static_cast<char*>(buffer) + got, 0, static_cast<size_t>(n) - got);
        return fail("Read past end of file");
    }
    return true;
}

bool File::WriteBlock(const void* bytes, int n)
{
    if (n == 0)
        return true;
    if (n < 0)
        return fail("Illegal block size");
    if (!bytes)
        return fail("NULL block pointer");
    if (!canWrite_)
        return fail("Write access denied");
    // A write to the image only marks it changed; Close or SetModifiedTime writes it back.
    if (inMemory_) {
        if (!image_.Write(bytes, n))
            return fail("Not all data could be written");
        imageChanged_ = true;
        return true;
    }
    if (!writeHandle(bytes, n))
        return false;
    if (flushAfterWrite_)
        return Flush();
    return true;
}

bool File::writeHandle(const void* bytes, int n)
{
    if (!handle_.valid())
        return fail("File not open");
    const char* p = static_cast<const char*>(bytes);
    while (n > 0) {
        // Pieces of at most 1 MiB: 2.5 MiB goes as 1 MiB, 1 MiB and 0.5 MiB.
        DWORD piece = static_cast<DWORD>(n < kWritePiece ? n : kWritePiece);
        DWORD written = 0;
        if (!WriteFile(handle_.get(), p, piece, &written, nullptr)) {
            lastError_ = lastErrorText();
            return false;
        }
        // A short write goes on with the rest, whose write then tells why it fails (a full
        // disk); nothing written at all is taken as a full disk.
        if (written == 0) {
            // The set code lets a caller's GetLastError read this as a full disk.
            SetLastError(ERROR_DISK_FULL);
            return fail("Not all data could be written");
        }
        p += written;
        n -= static_cast<int>(written);
    }
    return true;
}

// ---------------------------------------------------------------- size and position

int File::Size()
{
    if (inMemory_)
        return image_.Size();
    if (!handle_.valid())
        return -1;
    LARGE_INTEGER size;
    // Sizes beyond what an int holds give -1, as does a failing call.
    if (!GetFileSizeEx(handle_.get(), &size) || size.QuadPart > 0x7fffffff)
        return -1;
    return static_cast<int>(size.QuadPart);
}

int File::Position()
{
    if (inMemory_)
        return image_.Position();
    if (!handle_.valid())
        return -1;
    // A move by 0 from the current place reads the position; with no high part only 32 bits are
    // seen.
    DWORD p = SetFilePointer(handle_.get(), 0, nullptr, FILE_CURRENT);
    return p == INVALID_SET_FILE_POINTER ? -1 : static_cast<int>(p);
}

bool File::Seek(int p)
{
    if (p < 0)
        return false;
    if (inMemory_)
        return image_.Seek(p);
    if (!handle_.valid())
        return false;
    return SetFilePointer(handle_.get(), p, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

bool File::SeekFromEnd(int d)
{
    int size = Size();
    // For size 100, d of -30 seeks to 70, while -101 fails. The next check keeps size + d from
    // overflowing.
    if (size < 0 || (d < 0 && size + d < 0))
        return false;
    if (d > 0x7fffffff - size)
        return false;
    return Seek(size + d);
}

bool File::AtEnd()
{
    if (!IsOpen())
        return true;
    // A closed file counts as at its end.
    return Position() == Size();
}

int File::PushPosition()
{
    // A failing Position pushes -1, and a later PopPosition then fails its seek.
    int p = Position();
    saved_.Push(p);
    return p;
}

bool File::PushPositionAndSeek(int p)
{
    PushPosition();
    return Seek(p);
}

bool File::PushPositionAndSeekEnd()
{
    PushPosition();
    return SeekFromEnd(0);
}

int File::PopPosition()
{
    // With nothing saved, nothing moves.
    if (saved_.IsEmpty())
        return kNoSavedPosition;
    int p = saved_.Pop();
    Seek(p);
    return p;
}

// ---------------------------------------------------------------- reading and writing at places

bool File::ReadAt(int p, void* buffer, int n)
{
    if (!PushPositionAndSeek(p)) {
        // The pop runs on failure too, keeping pushes and pops paired and restoring the old
        // position.
        PopPosition();
        return fail("Seek failed");
    }
    bool ok = ReadBlock(buffer, n);
    PopPosition();
    return ok;
}

bool File::ReadTail(void* buffer, int n)
{
    int size = Size();
    // n below 1 fails, as does an unknown size (-1), since it is then below n.
    if (n < 1 || size < n)
        return fail("Read past end of file");
    return ReadAt(size - n, buffer, n);
}

bool File::ReadRange(String& out, int p, int n)
{
    out.Clear();
    int size = Size();
    // n > size - p is used instead of p + n > size, which could overflow.
    if (p < 0 || n < 0 || size < 0 || p > size || n > size - p)
        return fail("Read past end of file");
    if (n == 0)
        return true;
    // The string is sized first and the bytes are read straight into it; on failure it is emptied.
    out.SetLength(n);
    if (!ReadAt(p, out.Data(), n)) {
        out.Clear();
        return false;
    }
    return true;
}

String File::ReadZString()
{
    String text;
    char c;
    // Reads until a zero byte or a failed read such as the file's end. The zero is consumed but
    // not kept, so a missing terminator still returns the bytes read.
    while (ReadBlock(&c, 1) && c != 0)
        text.Append(c);
    return text;
}

bool File::WriteText(const String& text)
{
    if (text.IsEmpty())
        return true;
    // Text always goes to the file's end; from elsewhere the position is saved and restored around
    // the write.
    if (AtEnd())
        return WriteBlock(text.Data(), text.Length());
    if (!PushPositionAndSeekEnd()) {
        PopPosition();
        return fail("Seek failed");
    }
    bool ok = WriteBlock(text.Data(), text.Length());
    PopPosition();
    return ok;
}

bool File::EnsureTrailingLineBreak()
{
    int size = Size();
    if (size < 0)
        return fail("File not open");
    if (size > 0) {
        char last;
        if (!ReadTail(&last, 1))
            return false;
        if (last == '\r' || last == '\n')
            return true;
    }
    // An empty file also gets a line break, as does one whose last byte is neither CR nor LF.
    return WriteText("\r\n");
}

// ---------------------------------------------------------------- memory image and file state

bool File::LoadIntoMemory()
{
    if (inMemory_)
        return true;
    if (!handle_.valid())
        return fail("File not open");
    if (!canRead_)
        return fail("Read access denied");
    int size = Size();
    int position = Position();
    if (size < 0 || position < 0)
        return fail("Failed to read the file into memory.");
    String image;
    if (size > 0) {
        // A failing allocation for a large file is answered through the return value below.
        OutOfMemoryHandlerOff quiet;
        if (!image.TrySetLength(size))
            return fail("Failed to read the file into memory.");
    }
    // ReadAt restores the handle's position, and the image takes that same position, held to at
    // most the size.
    if (size > 0 && !ReadAt(0, image.Data(), size))
        return false;
    image_.Assign(image);
    image_.Seek(position < size ? position : size);
    inMemory_ = true;
    imageChanged_ = false;
    return true;
}

bool File::Truncate()
{
    if (!canWrite_)
        return fail("Write access denied");
    if (inMemory_) {
        image_.Truncate();
        imageChanged_ = true;
        return true;
    }
    if (!handle_.valid())
        return fail("File not open");
    // On disk the file is cut at the handle's current position.
    if (!SetEndOfFile(handle_.get())) {
        lastError_ = lastErrorText();
        return false;
    }
    return true;
}

bool File::Flush()
{
    // Nothing of the image reaches the disk here; that happens on write-back.
    if (inMemory_)
        return true;
    if (!handle_.valid())
        return fail("File not open");
    if (!FlushFileBuffers(handle_.get())) {
        lastError_ = lastErrorText();
        return false;
    }
    return true;
}

bool File::SetModifiedTime(const DateTime& t)
{
    if (!handle_.valid())
        return fail("File not open");
    // A changed image written back on Close would set the time again: write it now.
    if (inMemory_ && imageChanged_ && !writeBackImage())
        return false;
    // Buffered writes reach the file before the time is set.
    if (!inMemory_ && !Flush())
        return false;
    return setHandleWriteTime(t);
}

bool File::SetWriteTime(const DateTime& t)
{
    if (!handle_.valid())
        return fail("File not open");
    // A set time could be overwritten when the image is written back, which is why SetModifiedTime
    // writes the image first.
    if (inMemory_)
        return fail("File is in memory");
    return setHandleWriteTime(t);
}

bool File::setHandleWriteTime(const DateTime& t)
{
    FILETIME time;
    // The DateTime is taken as local time.
    if (!fileTimeFromLocalDateTime(t, time))
        return fail("Invalid date and time");
    if (!SetFileTime(handle_.get(), nullptr, nullptr, &time)) {
        lastError_ = lastErrorText();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- appending

bool AppendToFile(const char* name, const String& text, unsigned flags)
{
    if (!name || !name[0])
        return false;
    unsigned mode = kOpenAtEnd | ((flags & kAppendExistingOnly) ? unsigned(kOpenExistingOnly) : 0u);
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        File file;
        // A failing open ends at once; only failing writes are tried again.
        if (file.Open(name, mode, FILE_ATTRIBUTE_NORMAL) != kOpenOk)
            return false;
        if (flags & kAppendLineBreakFirst)
            file.EnsureTrailingLineBreak();
        // Empty text still opens the file, creating it unless only existing files are allowed.
        if (text.IsEmpty())
            return true;
        if (file.WriteText(text))
            return true;
        if (flags & kAppendNoRetry)
            return false;
        // Each failed write closes, waits 100 ms and reopens, so 10 failures take 10 waits in all.
        file.Close();
        waitFunction(kAppendRetryWait);
    }
    return false;
}

bool WriteTextFile(const char* name, const String& text)
{
    if (!name || !name[0])
        return false;
    // Open and write are retried together. kOpenNoSharingRetry makes a locked file fail at once
    // and come back to this loop, which waits before each attempt after the first, 9 waits at
    // most. Empty text leaves an empty file.
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        if (attempt > 0)
            waitFunction(kAppendRetryWait);
        File file;
        if (file.Open(name, kOpenCreateAlways | kOpenNoSharingRetry, FILE_ATTRIBUTE_NORMAL) == kOpenOk &&
            file.WriteBlock(text.Data(), text.Length()))
            return true;
    }
    return false;
}
