#pragma once
// PrefixSnapshot: the state of the Wine session's prefix that an installation may change, for
// tests that show an uninstallation puts everything back: every entry of drive_c (a file with
// its size and modification time, a directory, a link with its target; links are not followed)
// and every key and value of HKEY_LOCAL_MACHINE\Software, HKEY_CURRENT_USER\Software and
// HKEY_CLASSES_ROOT as "reg export" writes them, in the system's 64-bit view: it holds the
// 32-bit view too, below the Wow6432Node keys (Wine's export of the 32-bit view leaves out
// the keys both views share, such as a file extension's).

#include <set>
#include <string>
#include <vector>

// A difference the comparison accepts, and why it may differ.
struct AcceptedDifference {
    std::string prefix;  // accepted: an entry that begins with this text
    std::string reason;
};

struct PrefixSnapshot {
    // One text per entry:
    //   "file <path below drive_c, '/'-separated>\t<size>\t<modification time, ns>"
    //   "dir <path>", "link <path> -> <target>"
    //   "key <full key path>", "value <full key path>\t<the value's line as exported>"
    std::set<std::string> entries;

    // Takes the snapshot (the three exports run side by side). An empty snapshot when an
    // export fails.
    static PrefixSnapshot Take();
};

// The entries only in after ("+ " and the entry), then those only in before ("- " and the
// entry), each in sorted order, leaving out those that begin with an accepted prefix.
std::vector<std::string> SnapshotDifferences(const PrefixSnapshot& before, const PrefixSnapshot& after,
                                             const std::vector<AcceptedDifference>& accepted = {});

// The differences one per line, for failure messages.
std::string DifferenceText(const std::vector<std::string>& differences);
