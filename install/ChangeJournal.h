#pragma once
// ChangeJournal: what an installation changes on the machine before its file-data block is
// known to decode. The block is decoded on a thread of its own while the files are placed; a
// block that turns out not to decode (code 60) must leave the machine as it was. Until the
// block is known to decode, the files and directories the run makes anew are noted, and
// removed again when it does not; any other change (deleting or replacing a file that is
// there, registering work for the restart, registering a font) first waits until the block is
// known to decode. From then on nothing is noted and nothing waits.

#include "core/String.h"
#include "core/Vector.h"

class BlockDecoding;

class ChangeJournal {
public:
    ChangeJournal() = default;
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Follows the decoding of the block (which must outlive the journal's use); null: the block
    // is whole, there is nothing to wait for and the notes are dropped. Until this is called
    // the journal notes (the block is not even gathered).
    void follow(BlockDecoding* decoding);

    // Whether changes are still noted. A block seen to have failed ends the run (fail).
    bool undecided();

    // createDirectoryPath(path), noting the directories it makes while undecided. Its result.
    bool makeDirectory(const String& path);

    // Before path is written: while undecided, a path that is there waits for the block
    // (settle); one that is not is noted as new.
    void beforeWriting(const String& path);

    // Before a change that cannot be taken back: waits until the block is known to decode and
    // drops the notes. A block that does not decode ends the run (fail).
    void settle();

    // Removes the noted files, then the noted directories (newest first, each only when empty),
    // and ends the run with the corrupt-installer box, code 60. Nothing is removed once settled.
    [[noreturn]] void fail();

private:
    BlockDecoding* decoding_ = nullptr;
    bool settled_ = false;
    Vector<String> files_;        // files made anew, in order
    Vector<String> directories_;  // directories made anew, outermost first
};
