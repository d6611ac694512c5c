#include "builder/TomlTextCheck.h"

#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool isBareKeyCharacter(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool run(TomlTextProblem& problem)
    {
        if (!noControlCharacters())
            return fail(problem);
        line_ = 1;
        if (startsWith("\xEF\xBB\xBF"))   // a byte-order mark, which the library skips
            at_ = begin_ = 3;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '#') {
                skipComment();
            } else if ((c == '"' || c == '\'') && textMayStart()) {
                if (!text(c))
                    return fail(problem);
                last_ = c;
            } else if (c == '}' && (last_ == '[' || last_ == ',')) {
                problem_ = "a value is missing before '}'";
                return fail(problem);
            } else if (!isAscii(c)) {
                problem_ = "only ASCII characters may stand outside texts in quotes and comments";
                return fail(problem);
            } else if (c == '[' && lineStart() && !tableNameStarts()) {
                problem_ = "a table's name must start with a letter, a digit, '_', '-' or a quote";
                return fail(problem);
            } else if (isDigit(c) && (at_ == 0 || !isBareKeyCharacter(text_[at_ - 1])) && dateWithoutHour()) {
                problem_ = "a date and time needs the hour right after the 'T' (YYYY-MM-DDTHH:MM:SS)";
                return fail(problem);
            } else {
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    last_ = c;
                track(c);
                step();
            }
        }
        return true;
    }

private:
    bool fail(TomlTextProblem& problem)
    {
        problem.line = line_;
        problem.problem = problem_;
        return false;
    }

    // TOML allows no control character but tab (and the line ends) anywhere; the library
    // asserts on some (a zero byte in a table's name).
    bool noControlCharacters()
    {
        for (const char c : text_) {
            if (c == '\n')
                ++line_;
            const unsigned char u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) {
                static const char kHex[] = "0123456789ABCDEF";
                problem_ = std::string("control character U+00") + kHex[u >> 4] + kHex[u & 15] +
                           " in the text (only tab and line ends are allowed)";
                return false;
            }
        }
        return true;
    }

    // Follows whether a key or a value is being read, through the arrays and inline tables of
    // values, so that a quote behind a '.' opens a text only in a dotted key (behind a value
    // such as 19. it is no text for the library).
    void track(char c)
    {
        if (c == '=') {
            keySide_ = false;
        } else if (c == '{' && !keySide_) {
            open_.push_back('{');
            keySide_ = true;
        } else if (c == '[' && !keySide_) {
            open_.push_back('['); // on the key side it begins a table's header
        } else if (c == ']' && !open_.empty() && open_.back() == '[') {
            open_.pop_back();
        } else if (c == '}' && !open_.empty() && open_.back() == '{') {
            open_.pop_back();
            keySide_ = false;
        } else if (c == ',') {
            keySide_ = !open_.empty() && open_.back() == '{';
        } else if (c == '\n' && open_.empty()) {
            keySide_ = true;
        }
    }

    // One character on, counting lines.
    void step()
    {
        if (text_[at_] == '\n')
            ++line_;
        ++at_;
    }
    bool startsWith(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

    void skipComment()
    {
        while (at_ < text_.size() && text_[at_] != '\n')
            ++at_;
    }

    // A quote at at_ opens a text for the library only where a key or a value may start: at a
    // line's start or after '=', '[', ',', '{' or '.' (blanks between). Elsewhere (inside a bare
    // value such as 197"x) it is one more character of what stands there.
    bool textMayStart() const
    {
        for (size_t i = at_; i > 0; --i) {
            const char c = text_[i - 1];
            if (c == ' ' || c == '\t')
                continue;
            return c == '\n' || c == '=' || c == '[' || c == ',' || c == '{' || (c == '.' && keySide_);
        }
        return true;
    }

    // Only blanks stand before at_ on its line (the byte-order mark aside).
    bool lineStart() const
    {
        for (size_t i = at_; i > begin_; --i) {
            const char c = text_[i - 1];
            if (c == '\n')
                return true;
            if (c != ' ' && c != '\t')
                return false;
        }
        return true;
    }

    // At a table header's '[' (or "[["): the name, after blanks, starts as a key does, or the
    // header is empty (which the library reports). The library asserts on anything else, the
    // line's or the text's end included.
    bool tableNameStarts() const
    {
        size_t i = at_ + 1;
        if (i < text_.size() && text_[i] == '[')
            ++i;
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t'))
            ++i;
        if (i == text_.size())
            return false;
        const char c = text_[i];
        return isBareKeyCharacter(c) || c == '"' || c == '\'' || c == ']';
    }

    // "YYYY-MM-DD" followed by 'T' or 't' and no digit, at at_.
    bool dateWithoutHour() const
    {
        static const char kShape[] = "dddd-dd-ddT";
        const size_t length = sizeof kShape - 1;
        if (text_.size() - at_ < length)
            return false;
        for (size_t i = 0; i < length; ++i) {
            const char c = text_[at_ + i];
            const bool fits = kShape[i] == 'd' ? isDigit(c) : kShape[i] == 'T' ? (c == 'T' || c == 't') : c == kShape[i];
            if (!fits)
                return false;
        }
        return at_ + length == text_.size() || !isDigit(text_[at_ + length]);
    }

    // A text in quotes starting at at_ (quote is its first character); false at a hazard.
    // A text that does not end is left to the library, which reports it.
    bool text(char quote)
    {
        const std::string_view triple = quote == '"' ? "\"\"\"" : "'''";
        if (startsWith(triple)) {
            at_ += 3;
            while (at_ < text_.size() && !startsWith(triple)) {
                if (quote == '"' && text_[at_] == '\\') {
                    if (!escapeInTriple())
                        return false;
                } else {
                    step();
                }
            }
            at_ += 3;
            // Up to two quotes more belong to the text ("""a""""" ends with a"").
            for (int i = 0; i < 2 && at_ < text_.size() && text_[at_] == quote; ++i)
                ++at_;
            return true;
        }
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
            if (quote == '"' && text_[at_] == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] != '\n')
                ++at_;
            ++at_;
        }
        // A text that does not end on its line is an error the library would report only after
        // reading on behind it as if it were not text (and it asserts on some characters there).
        if (at_ >= text_.size() || text_[at_] != quote) {
            problem_ = "a text in quotes must end on its line";
            return false;
        }
        ++at_;
        return true;
    }

    // A backslash at at_ in a text in triple double quotes.
    bool escapeInTriple()
    {
        ++at_;
        if (at_ >= text_.size())
            return true;
        const char c = text_[at_];
        if (!isAscii(c)) {
            problem_ = "a backslash in a text must be followed by an escape such as \\n or \\u00E9";
            return false;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            ++at_;
            return true;
        }
        // A line-ending backslash: the blanks and line ends after it are left out, up to the
        // next character.
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
            step();
        if (at_ < text_.size() && !isAscii(text_[at_])) {
            problem_ = "after a line-ending backslash the text must go on with an ASCII character "
                       "(write others as \\uXXXX)";
            return false;
        }
        return true;
    }

    std::string_view text_;
    // The last character outside comments that is not a blank or a line end (the quote for a
    // text). The library asserts on a '}' where an array's value must start.
    char last_ = '\n';
    size_t begin_ = 0; // behind the byte-order mark
    bool keySide_ = true;   // a key is being read (false: a value)
    std::string open_;      // the arrays ('[') and inline tables ('{') of the value being read
    size_t at_ = 0;
    int line_ = 1;
    std::string problem_;
};

} // namespace

bool checkTomlText(std::string_view text, TomlTextProblem& problem)
{
    return Scanner(text).run(problem);
}
