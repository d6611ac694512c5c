#pragma once
// TomlTextCheck: refuses, before the TOML library reads a text, the few inputs on which the
// library itself goes wrong instead of reporting an error (its whitespace test reaches an
// "unreachable" point for some characters beyond ASCII, and its date-time reader asserts a
// digit after the 'T'). Every input refused here is one the library would refuse too, or
// one with no use in a project file, so a sound project reads as before.

#include <string>
#include <string_view>

// What checkTomlText found: the 1-based line and a sentence for the user.
struct TomlTextProblem {
    int line = 0;
    std::string problem;
};

// True when text can be given to the TOML library; false, with problem set, when it holds a
// control character other than tab, CR and LF (TOML allows none), a
// character beyond ASCII outside texts in quotes and comments, a character beyond ASCII right
// after a backslash in a text in triple double quotes (or as the first one after a
// line-ending backslash there), a table header whose name starts with another character than
// a key's, or a date followed by a 'T' without the hour.
bool checkTomlText(std::string_view text, TomlTextProblem& problem);
