#pragma once
// Running a batch text of the product with every path variable exported.

#include "core/String.h"

// Runs batchText through the command interpreter: writes environmentBatchText (the pause lines
// removed with noPause or in automatic mode) as QUIVBAT.BAT into directory and starts
// "<comSpec> /e:5000 /c \"<file>\"" in directory, with a hidden window when noPause is set.
// With wait it waits for the end, keeping this program's windows alive, and deletes the file;
// without, the batch deletes the file itself as its last line. A blank text does nothing; a
// file that cannot be written is not run. True when the interpreter was started.
bool RunBatch(const String& directory, bool noPause, bool wait, const String& batchText);
