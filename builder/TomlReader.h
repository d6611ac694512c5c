#pragma once
// TomlReader: reads a TOML 1.0 document (a project or language file) into a TomlValue tree,
// or names the first fault with its line. Every input gives one of the two, in time linear
// in its length: arrays, inline tables and tables nest at most kMaxDepth levels, so that
// neither the reading nor the tree's destruction can exhaust the stack.

#include "builder/TomlValue.h"

#include <string>
#include <string_view>

class TomlReader {
public:
    static constexpr int kMaxDepth = 100;

    // Where a text stops being TOML (1-based line, byte column) and why, as a sentence.
    struct Error {
        int line = 0;
        int column = 0;
        std::string problem;
    };

    // Reads text (UTF-8; a byte-order mark at its start is skipped) into root, the table of
    // the document's top-level keys. Returns true; or false with error set and root an
    // empty table. Beyond the grammar it refuses nesting deeper than kMaxDepth levels.
    static bool read(std::string_view text, TomlValue& root, Error& error);
};
