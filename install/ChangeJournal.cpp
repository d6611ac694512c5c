/*
 * Notes new files and directories until the file-data block is known to decode, then settles. When
 * a decode fails, the noted files and directories are removed and the run ends. undecided settles
 * as soon as the decoding reports it has ended, and settle waits in finish.
 */
#include "install/ChangeJournal.h"

#include "app/ErrorBox.h"
#include "archive/BlockDecoding.h"
#include "archive/format/ArchiveFormat.h"
#include "platform/Directories.h"
#include "platform/FileAttributes.h"
#include "platform/Win32.h"

void ChangeJournal::follow(BlockDecoding* decoding)
{
    decoding_ = decoding;
    if (!decoding)
        settle();
}

bool ChangeJournal::undecided()
{
    if (settled_)
        return false;
    bool decodedAll = false;
    // decodedAll is not read here; finish in settle decides whether the block decoded.
    if (decoding_ && decoding_->ended(decodedAll))
        settle();
    return !settled_;
}

bool ChangeJournal::makeDirectory(const String& path)
{
    return createDirectoryPath(path, undecided() ? &directories_ : nullptr);
}

void ChangeJournal::beforeWriting(const String& path)
{
    if (!undecided())
        return;
    // An existing file would be replaced, which cannot be taken back, so the journal settles
    // first.
    if (getAttributes(path.CStr()) != -1)
        settle();
    else
        files_.Append(path);
}

void ChangeJournal::settle()
{
    if (settled_)
        return;
    // settled_ is set only after this, so fail still finds the notes and removes the new files.
    if (decoding_ && !decoding_->finish())
        fail();
    files_.Clear();
    directories_.Clear();
    settled_ = true;
}

void ChangeJournal::fail()
{
    if (!settled_) {
        for (int i = 0; i < files_.Count(); ++i) {
            setAttributes(files_[i].CStr(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(files_[i].CStr());
        }
        // Going backwards removes inner directories before the parents that hold them.
        for (int i = directories_.Count() - 1; i >= 0; --i)
            removeDirectory(directories_[i]);
    }
    corruptInstaller(kCorruptDataBlock);
}
