/*
 * Parses TOML text into a tree of TomlValue nodes, or reports the first fault by line and column.
 * TomlReader::read runs a Parser, which first checks the whole text for valid UTF-8 and forbidden
 * control characters and then walks it line by line. A [header] or [[header]] picks the table that
 * the following key = value lines go into, and values are read recursively as texts, arrays,
 * inline tables or scalars. Each table records an Origin (header, implicit, dotted or inline),
 * which decides whether a later header or dotted key may add to it or must fail as a redefinition.
 * Any fault throws a Fault, which read catches, clearing root and filling its Error.
 */
#include "builder/TomlReader.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Kind = TomlValue::Kind;
using Origin = TomlValue::Origin;

// Thrown at the first fault; read() turns it into its Error.
struct Fault {
    // Where the fault was found: a 1-based line, and a 1-based column that counts bytes from the
    // line's start.
    int line;
    int column;
    std::string problem;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isBinaryDigit(char c) { return c == '0' || c == '1'; }
// ASCII letters, digits, '_' and '-' only; any other character in a key needs quotes.
bool isBareKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_' || c == '-';
}
// The characters of a number, a date-time, true, false, inf and nan.
bool isScalarCharacter(char c) { return isBareKeyCharacter(c) || c == '+' || c == '.' || c == ':'; }

// Upper-case hexadecimal of value, padded with zeros to at least four digits, for U+ messages:
// 0x1F gives "001F" and 0x12345 gives "12345".
std::string hex(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value);
    while (s.size() < 4)
        s.insert(s.begin(), '0');
    return s;
}

// The length of the UTF-8 sequence that lead starts (1 for ASCII and stray bytes).
size_t sequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// Encodes code point c as one to four UTF-8 bytes; escape rejects surrogates and values above
// U+10FFFF before calling it. For example U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Gregorian leap years: 1900 is divisible by 100 but not by 400, so its February has 28 days,
// while 2000 gets 29. The month must already be 1 to 12, as dateTime checks before calling.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A key as written, part by part.
struct KeyPart {
    // The name with its quotes removed and its escapes resolved.
    std::string name;
    // False for a quoted part, so that shownKey puts double quotes back around it.
    bool bare = true;
    // Where the part starts, used to place faults about it.
    int line = 0, column = 0;
};

// The keys that lead to a table: those of its enclosing ones (up), then count of parts.
struct KeyPath {
    // Null at the outermost level; each KeyPath only points to vectors in its callers' frames, so
    // it must not outlive them.
    const KeyPath* up;
    const std::vector<KeyPart>* parts;
    // How many leading entries of *parts belong to this level.
    size_t count;
};

// The key that path and the first count of parts make, as written, for messages.
std::string shownKey(const KeyPath* path, const std::vector<KeyPart>& parts, size_t count)
{
    // Builds the enclosing levels first, so a header [a.b] with the key c."d e" is shown as
    // a.b.c."d e".
    std::string s = path ? shownKey(path->up, *path->parts, path->count) : "";
    for (size_t i = 0; i < count; ++i) {
        if (!s.empty())
            s += '.';
        s += parts[i].bare ? parts[i].name : "\"" + parts[i].name + "\"";
    }
    return s;
}

// A single forward cursor over the text; pos_, line_ and lineStart_ move together, and every fault
// leaves by throwing.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Each line is a header, a key = value, or a blank or comment line, and endOfLine then
    // requires that nothing else follows on it.
    void document(TomlValue& root)
    {
        // When the text starts with these three bytes, parsing begins after them, and columns
        // count from there.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = lineStart_ = 3;
        // Runs before any parsing, so peek's '\0' can only mean the end of the text, and newline
        // may assume that every CR has an LF after it.
        checkCharacters();
        root = TomlValue(Kind::kTable, Origin::kHeader, 1, 1);
        TomlValue* table = &root;
        // The nesting level of the current table: 0 for root, and set by header to the level of
        // the table it names.
        int depth = 0;
        std::vector<KeyPart> name;   // of the table's header
        for (;;) {
            skipBlanks();
            if (atEnd())
                break;
            // Only keyValue uses this, and it is built anew each line so that it reflects the
            // current header's name.
            const KeyPath path{nullptr, &name, name.size()};
            // header repoints table and updates both depth and name for the lines that follow.
            if (peek() == '[')
                table = &header(root, depth, name);
            else if (peek() != '#' && !atNewline())
                keyValue(*table, depth, &path);
            endOfLine();
        }
    }

private:
    // A view: the text must outlive the Parser.
    std::string_view s_;
    // Byte offset of the cursor.
    size_t pos_ = 0;
    int line_ = 1;
    // Byte offset where the current line starts, from which column() counts.
    size_t lineStart_ = 0;

    // ------------------------------------------------------------ characters

    bool atEnd() const { return pos_ >= s_.size(); }
    // The character at pos_ + ahead; '\0' past the end (the text holds no zero byte).
    char peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }
    bool atNewline() const { return peek() == '\n' || peek() == '\r'; }   // a CR comes with its LF
    int column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
    // The atEnd test keeps take('\0') from matching the '\0' that peek returns past the end.
    bool take(char c)
    {
        if (peek() != c || atEnd())
            return false;
        ++pos_;
        return true;
    }
    void newline()
    {
        // A CR always precedes an LF here, as checkCharacters made sure, so both bytes are skipped
        // as one line end.
        pos_ += peek() == '\r' ? 2 : 1;
        ++line_;
        lineStart_ = pos_;
    }
    void skipBlanks()
    {
        while (peek() == ' ' || peek() == '\t')
            ++pos_;
    }
    void skipComment()
    {
        if (peek() == '#')
            while (!atEnd() && !atNewline())
                ++pos_;
    }
    // Blanks, comments and line ends, as between an array's entries.
    void skipSpace()
    {
        // Loops until it stops on a character that is not a blank, a comment or a line end,
        // counting each line end it passes.
        for (;;) {
            skipBlanks();
            skipComment();
            if (!atNewline())
                return;
            newline();
        }
    }
    // Accepts trailing blanks and a comment, then consumes one line end; at the end of the text
    // there is none to consume.
    void endOfLine()
    {
        skipBlanks();
        skipComment();
        if (atNewline())
            newline();
        else if (!atEnd())
            fail("expected the end of the line, found " + shown());
    }

    // Reports the cursor's current place; failAt reports a place saved earlier, such as where an
    // array was opened.
    [[noreturn]] void fail(const std::string& problem) const { throw Fault{line_, column(), problem}; }
    [[noreturn]] void failAt(int line, int column, const std::string& problem) const
    {
        throw Fault{line, column, problem};
    }

    // The character at pos_, for messages.
    std::string shown() const
    {
        // The end of the text is tested first, since peek then returns '\0'.
        if (atEnd())
            return "the end of the file";
        const char c = peek();
        if (atNewline())
            return "the end of the line";
        if (c == ' ')
            return "a space";
        if (c == '\t')
            return "a tab";
        // Takes the whole UTF-8 sequence, which checkCharacters already validated, so a multibyte
        // character prints in full.
        return "'" + std::string(s_.substr(pos_, sequenceLength(static_cast<unsigned char>(c)))) + "'";
    }

    // Refuses text that is not UTF-8, and control characters, which TOML allows nowhere but
    // tab and a line end (CR only before LF).
    void checkCharacters()
    {
        // Keeps its own line count and line start, as it runs ahead of the cursor and must leave
        // line_ untouched.
        size_t lineStart = lineStart_;
        int line = 1;
        for (size_t i = pos_; i < s_.size();) {
            const unsigned char c = static_cast<unsigned char>(s_[i]);
            const int column = static_cast<int>(i - lineStart) + 1;
            if (c == '\n') {
                ++i;
                ++line;
                lineStart = i;
                continue;
            }
            // A lone CR, including one at the very end of the text, is refused; a CR before an LF
            // goes on to the checks below.
            if (c == '\r' && (i + 1 >= s_.size() || s_[i + 1] != '\n'))
                failAt(line, column, "a carriage return must be followed by a line feed");
            // Rejects bytes below 0x20 other than tab and CR, and 0x7F, so a zero byte never
            // reaches the parser.
            if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F)
                failAt(line, column, "control character U+" + hex(c) + " is not allowed (write it as an escape "
                                     "such as \\u" + hex(c) + " in a text in double quotes)");
            if (c < 0x80) {
                ++i;
                continue;
            }
            // The second byte's range excludes overlong forms, surrogates and code points
            // beyond U+10FFFF.
            const size_t length = sequenceLength(c);
            // For example, a sequence starting 0xE0 needs a second byte of at least 0xA0, so the
            // overlong form 0xE0 0x80 0x80 is refused.
            unsigned char low = 0x80, high = 0xBF;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
            else if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
            // Lead bytes 0x80 to 0xC1 and above 0xF4 fail here, as does a sequence cut off by the
            // end of the text.
            bool ok = c >= 0xC2 && c <= 0xF4 && i + length <= s_.size();
            for (size_t k = 1; ok && k < length; ++k) {
                const unsigned char b = static_cast<unsigned char>(s_[i + k]);
                // Only the second byte has the narrowed range; the rest need only be continuation
                // bytes.
                ok = k == 1 ? b >= low && b <= high : b >= 0x80 && b <= 0xBF;
            }
            if (!ok)
                failAt(line, column, "not UTF-8 text: a byte of " + std::to_string(c) + " at column " +
                                         std::to_string(column));
            i += length;
        }
    }

    // ------------------------------------------------------------ keys

    KeyPart simpleKey()
    {
        // Reads one part of a key, either quoted or bare, and records where it starts.
        KeyPart part;
        part.line = line_;
        part.column = column();
        // A quoted key may be empty; only an empty bare key is refused below.
        if (peek() == '"' || peek() == '\'') {
            part.bare = false;
            part.name = peek() == '"' ? basicText() : literalText();
            return part;
        }
        while (isBareKeyCharacter(peek()))
            part.name += s_[pos_++];
        if (part.name.empty())
            fail("expected a key, found " + shown());
        return part;
    }

    // A key, dotted or not, and the blanks behind it.
    std::vector<KeyPart> key()
    {
        // Blanks may stand around each dot, so "a . b" reads as the two parts a and b.
        std::vector<KeyPart> parts{simpleKey()};
        for (;;) {
            skipBlanks();
            if (!take('.'))
                return parts;
            skipBlanks();
            parts.push_back(simpleKey());
        }
    }

    // Depth counts the levels below root; reaching past TomlReader::kMaxDepth fails at the given
    // place.
    void checkDepth(int depth, int line, int column) const
    {
        if (depth > TomlReader::kMaxDepth)
            failAt(line, column, "tables, arrays and inline tables nest deeper than " +
                                     std::to_string(TomlReader::kMaxDepth) + " levels");
    }

    // Why value (named name) cannot be given a key or a [header] below it, for messages.
    static std::string notATable(const TomlValue& value, const std::string& name)
    {
        // The wording depends on the value's kind and origin, and names the line where the value
        // was defined.
        const std::string where = " (line " + std::to_string(value.line()) + ")";
        if (value.isTable())
            return name + " is an inline table" + where + ", complete as written";
        if (value.isArray() && value.origin() == Origin::kHeader)
            return name + " is an array of tables" + where + ", named by [[" + name + "]]";
        if (value.isArray())
            return name + " is an array" + where + ", complete as written";
        return name + " is already a value" + where + ", not a table";
    }

    // key = value, into table (at depth, named by path); the blanks behind the value stay.
    void keyValue(TomlValue& table, int depth, const KeyPath* path)
    {
        // Every part but the last names a table to walk into or create, and the last names the new
        // value.
        const std::vector<KeyPart> parts = key();
        if (!take('='))
            fail("expected '=' after the key " + shownKey(nullptr, parts, parts.size()) + ", found " + shown());
        skipBlanks();
        TomlValue* target = &table;
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const KeyPart& p = parts[i];
            // Part i lies one level below the one before it, so its depth is depth + i + 1.
            checkDepth(depth + static_cast<int>(i) + 1, p.line, p.column);
            TomlValue* child = target->find(p.name);
            if (!child) {
                // A dotted key creates the tables it names, marked kDotted so that a later
                // [header] of the same name fails.
                child = &target->add(p.name, p.line, TomlValue(Kind::kTable, Origin::kDotted, p.line, p.column));
            } else if (!child->isTable() || child->origin() == Origin::kInline) {
                // Scalars, arrays and inline tables are complete as written and cannot gain keys.
                failAt(p.line, p.column, notATable(*child, shownKey(path, parts, i + 1)));
            } else if (child->origin() == Origin::kHeader) {
                failAt(p.line, p.column, "table [" + shownKey(path, parts, i + 1) + "] is defined on line " +
                                             std::to_string(child->line()) + ": a dotted key cannot add to it");
            } else {
                child->setOrigin(Origin::kDotted);   // a table only named by a header is now defined
            }
            target = child;
        }
        const KeyPart& last = parts.back();
        // With a table at depth 1 and the key a.b.c, the value sits at depth 1 + 3 = 4.
        const int valueDepth = depth + static_cast<int>(parts.size());
        checkDepth(valueDepth, last.line, last.column);
        // A key may be given only once per table, whether its table came from a header, dotted
        // keys or an inline table.
        if (const TomlValue* old = target->find(last.name))
            failAt(last.line, last.column, "the key " + shownKey(path, parts, parts.size()) +
                                               " is defined twice (first on line " + std::to_string(old->keyLine()) + ")");
        // Lets the value's inner faults show the full key, such as the name of a key inside an
        // inline table.
        const KeyPath valuePath{path, &parts, parts.size()};
        target->add(last.name, last.line, value(valueDepth, valuePath));
    }

    // [name] or [[name]]: the table that the following keys go into, its depth and name.
    TomlValue& header(TomlValue& root, int& depth, std::vector<KeyPart>& parts)
    {
        // The header's own place is used for every fault about it and for the tables it creates.
        const int line = line_, column = this->column();
        take('[');
        // A second '[' right after the first makes this an array-of-tables header, which must end
        // with "]]".
        const bool array = take('[');
        skipBlanks();
        parts = key();
        if (!take(']') || (array && !take(']')))
            fail(std::string("expected ") + (array ? "']]'" : "']'") + " to end the table's name, found " + shown());
        const std::string name = shownKey(nullptr, parts, parts.size());
        TomlValue* table = &root;
        int d = 0;
        // Walks the leading parts from root, creating tables or entering existing ones.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            const KeyPart& p = parts[i];
            checkDepth(++d, line, column);
            TomlValue* child = table->find(p.name);
            if (!child) {
                // Created only by being named on the way to a deeper header, kImplicit lets a
                // later [header] for it still succeed.
                child = &table->add(p.name, p.line, TomlValue(Kind::kTable, Origin::kImplicit, line, column));
            } else if (child->isArray() && child->origin() == Origin::kHeader) {
                checkDepth(++d, line, column);
                child = &child->last();   // [[a]] then [a.b]: b goes into the last table of a
            } else if (!child->isTable() || child->origin() == Origin::kInline) {
                failAt(line, column, notATable(*child, shownKey(nullptr, parts, i + 1)));
            }
            table = child;
        }
        const KeyPart& last = parts.back();
        checkDepth(++d, line, column);
        TomlValue* child = table->find(last.name);
        // [[name]] creates the array on first use and then adds one new table to it each time it
        // appears.
        if (array) {
            if (!child)
                child = &table->add(last.name, last.line, TomlValue(Kind::kArray, Origin::kHeader, line, column));
            else if (!child->isArray() || child->origin() != Origin::kHeader)
                failAt(line, column, child->isArray() ? notATable(*child, name)
                                                      : name + " is defined on line " + std::to_string(child->line()) +
                                                            ", not as an array of tables");
            checkDepth(++d, line, column);
            // The appended table is one level deeper than the array itself.
            child = &child->append(TomlValue(Kind::kTable, Origin::kHeader, line, column));
        } else if (!child) {
            child = &table->add(last.name, last.line, TomlValue(Kind::kTable, Origin::kHeader, line, column));
        } else if (!child->isTable() || child->origin() == Origin::kInline) {
            failAt(line, column, notATable(*child, name));
        } else if (child->origin() != Origin::kImplicit) {
            failAt(line, column, "table [" + name + "] is defined twice (first on line " + std::to_string(child->line()) +
                                     (child->origin() == Origin::kDotted ? ", by dotted keys)" : ")"));
        } else {
            child->setOrigin(Origin::kHeader);
            child->setPlace(line, column);
        }
        // Keys on the following lines are counted from this table's depth.
        depth = d;
        return *child;
    }

    // ------------------------------------------------------------ values

    // The value at depth, of the key path.
    TomlValue value(int depth, const KeyPath& path)
    {
        // The first character picks the kind: quotes for text, '[' for an array, '{' for an inline
        // table, and anything else a scalar.
        const char c = peek();
        if (c == '"' || c == '\'') {
            TomlValue v(Kind::kText, Origin::kInline, line_, column());
            // Three equal quotes start a multi-line text; "" followed by anything else is an empty
            // single-line text.
            const bool multiLine = peek(1) == c && peek(2) == c;
            v.text = c == '"' ? (multiLine ? multiLineBasicText() : basicText())
                              : (multiLine ? multiLineLiteralText() : literalText());
            v.setLastLine(line_);
            return v;
        }
        if (c == '[')
            return array(depth, path);
        if (c == '{')
            return inlineTable(depth, path);
        return scalar();
    }

    // Entries may span lines and hold comments, since skipSpace runs around each one, and a comma
    // before the closing ']' is accepted.
    TomlValue array(int depth, const KeyPath& path)
    {
        const int line = line_, column = this->column();
        TomlValue a(Kind::kArray, Origin::kInline, line, column);
        take('[');
        for (;;) {
            skipSpace();
            if (take(']'))
                break;
            if (atEnd())
                failAt(line, column, "the array has no closing ']'");
            // Each entry is one level deeper than the array.
            checkDepth(depth + 1, line_, this->column());
            a.append(value(depth + 1, path));
            skipSpace();
            if (take(']'))
                break;
            if (atEnd())
                failAt(line, column, "the array has no closing ']'");
            // Anything other than ',' or ']' after an entry fails, including a missing comma
            // between two entries.
            if (!take(','))
                fail("expected ',' or ']' in the array (opened on line " + std::to_string(line) + "), found " + shown());
        }
        a.setLastLine(line_);
        return a;
    }

    // Its keys are added at depth, and keyValue adds their own parts; the table must close on its
    // line and cannot end with a comma.
    TomlValue inlineTable(int depth, const KeyPath& path)
    {
        const int line = line_;
        TomlValue t(Kind::kTable, Origin::kInline, line, column());
        take('{');
        skipBlanks();
        if (take('}'))
            return t;
        for (;;) {
            if (atNewline() || atEnd())
                fail("an inline table must end on the line it starts (opened on line " + std::to_string(line) + ")");
            // Shares the header and dotted-key rules, so a duplicate key or an inline table
            // redefined by dotted keys fails the same way.
            keyValue(t, depth, &path);
            skipBlanks();
            if (take('}'))
                break;
            if (atNewline() || atEnd())
                fail("an inline table must end on the line it starts (opened on line " + std::to_string(line) + ")");
            if (!take(','))
                fail("expected ',' or '}' in the inline table, found " + shown());
            // Blanks after a comma are skipped so that "{a = 1, }" is caught as a trailing comma.
            skipBlanks();
            if (peek() == '}')
                fail("an inline table cannot end with a comma");
        }
        t.setLastLine(line_);
        return t;
    }

    // \X in a text in double quotes, into out.
    void escape(std::string& out)
    {
        // The backslash's column places every fault about this escape.
        const int column = this->column();
        ++pos_;   // the backslash
        const char c = peek();
        // Pairs of an escape letter and the character it stands for, scanned two at a time.
        const char* simple = "b\bt\tn\nf\fr\r\"\"\\\\";
        for (const char* p = simple; *p; p += 2)
            if (c == p[0]) {
                out += p[1];
                ++pos_;
                return;
            }
        if (c != 'u' && c != 'U')
            failAt(line_, column, "a backslash in a text must be followed by b, t, n, f, r, \", \\, u or U (found " +
                                      shown() + ")");
        const size_t digits = c == 'u' ? 4 : 8;
        ++pos_;
        uint32_t code = 0;
        for (size_t k = 0; k < digits; ++k, ++pos_) {
            if (!isHexDigit(peek()))
                failAt(line_, column, std::string("\\") + c + " must be followed by " + std::to_string(digits) +
                                          " hexadecimal digits");
            const char h = peek();
            code = code << 4 | static_cast<uint32_t>(isDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            failAt(line_, column, std::string(s_.substr(pos_ - digits - 2, digits + 2)) +
                                      " is not a Unicode character (a surrogate, or beyond U+10FFFF)");
        appendUtf8(out, code);
    }

    // Opens at the current '"' and returns after the closing one; escapes are resolved, and a line
    // end inside fails.
    std::string basicText()
    {
        std::string out;
        ++pos_;
        for (;;) {
            const char c = peek();
            if (atEnd() || atNewline())
                fail("a text in quotes must end on its line");
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c == '\\')
                escape(out);
            else
                out += s_[pos_++];
        }
    }

    // Everything between the single quotes is kept as written, backslashes included.
    std::string literalText()
    {
        std::string out;
        ++pos_;
        for (;;) {
            if (atEnd() || atNewline())
                fail("a text in quotes must end on its line");
            if (peek() == '\'') {
                ++pos_;
                return out;
            }
            out += s_[pos_++];
        }
    }

    // The text between """ and """ (or ''' and '''): a line end right after the opening
    // quotes is dropped, line ends are "\n", and one or two quotes right before the closing
    // ones belong to the text.
    std::string multiLineText(char quote)
    {
        const int line = line_, column = this->column();
        std::string out;
        pos_ += 3;
        // Only a line end directly after the opening quotes is dropped; blanks before it keep it
        // in the text.
        if (atNewline())
            newline();
        for (;;) {
            if (atEnd())
                failAt(line, column, std::string("the text has no closing ") + quote + quote + quote);
            const char c = peek();
            if (c == quote) {
                // Counts the run of quotes: fewer than three belong to the text and scanning goes
                // on.
                size_t run = 0;
                while (peek(run) == quote)
                    ++run;
                if (run >= 3) {
                    // Up to two of the quotes before the closing three belong to the text: a run
                    // of 5 keeps 2 and consumes 5, while in a run of 6 the last quote is left for
                    // the caller.
                    const size_t kept = run - 3 < 2 ? run - 3 : 2;
                    out.append(kept, quote);
                    pos_ += kept + 3;
                    return out;
                }
                out.append(run, quote);
                pos_ += run;
            } else if (atNewline()) {
                out += '\n';
                newline();
            } else if (c == '\\' && quote == '"') {
                // A backslash ending its line (blanks may follow it) drops the line end and the
                // blanks and line ends behind it.
                size_t k = 1;
                while (peek(k) == ' ' || peek(k) == '\t')
                    ++k;
                if (peek(k) == '\n' || peek(k) == '\r') {
                    pos_ += k;
                    for (;;) {
                        skipBlanks();
                        if (!atNewline())
                            break;
                        newline();
                    }
                } else {
                    // A backslash not at a line end is an ordinary escape; in ''' texts
                    // backslashes stay as written, since this branch needs quote '"'.
                    escape(out);
                }
            } else {
                out += s_[pos_++];
            }
        }
    }
    std::string multiLineBasicText() { return multiLineText('"'); }
    std::string multiLineLiteralText() { return multiLineText('\''); }

    // A number, a date-time, true or false.
    TomlValue scalar()
    {
        // Collects the longest run of scalar characters, then classifies it as a boolean, a
        // date-time or a number.
        const int line = line_, column = this->column();
        const size_t start = pos_;
        while (isScalarCharacter(peek()))
            ++pos_;
        // A date, a space and a time are one date-time.
        if (pos_ - start == 10 && s_[start + 4] == '-' && peek() == ' ' && isDigit(peek(1)) && isDigit(peek(2)) &&
            peek(3) == ':')
            for (++pos_; isScalarCharacter(peek());)
                ++pos_;
        const std::string token(s_.substr(start, pos_ - start));
        if (token.empty())
            fail("expected a value, found " + shown());
        TomlValue v(Kind::kBoolean, Origin::kInline, line, column);
        if (token == "true" || token == "false") {
            v.boolean = token == "true";
            return v;
        }
        // A date starts with four digits and a '-', a time with two and a ':'.
        if ((token.size() >= 5 && isDigit(token[0]) && isDigit(token[3]) && token[4] == '-') ||
            (token.size() >= 3 && isDigit(token[0]) && isDigit(token[1]) && token[2] == ':')) {
            v = TomlValue(Kind::kDateTime, Origin::kInline, line, column);
            v.dateTime = dateTime(token, line, column);
            return v;
        }
        return number(token, line, column);
    }

    // Digits, single underscores between them allowed, from token[i] on; i moves past them.
    static std::string digits(const std::string& token, size_t& i, bool (*isDigitOf)(char), bool& badUnderscore)
    {
        std::string out;
        while (i < token.size()) {
            if (isDigitOf(token[i])) {
                out += token[i++];
            } else if (token[i] == '_' && !out.empty() && i + 1 < token.size() && isDigitOf(token[i + 1])) {
                ++i;
            } else {
                badUnderscore = token[i] == '_';
                break;
            }
        }
        return out;
    }

    // Integers become int64 values; floats, inf and nan keep their text as written and are not
    // converted here.
    TomlValue number(const std::string& token, int line, int column) const
    {
        auto bad = [&](const std::string& why) {
            failAt(line, column, token + " is not a value" + why);
        };
        size_t i = 0;
        // A leading '+' or '-' is stepped over; negative matters only for the integer range below.
        const bool sign = token[0] == '+' || token[0] == '-';
        const bool negative = token[0] == '-';
        i += sign;
        TomlValue v(Kind::kInteger, Origin::kInline, line, column);
        const std::string rest = token.substr(i);
        // "+inf", "-nan" and the unsigned forms are floats.
        if (rest == "inf" || rest == "nan") {
            v = TomlValue(Kind::kFloat, Origin::kInline, line, column);
            v.text = token;
            return v;
        }
        // The quotes hint is given when the token starts with a letter or '_', as for "name =
        // hello".
        if (i >= token.size() || !isDigit(token[i]))
            bad(((token[0] | 0x20) >= 'a' && (token[0] | 0x20) <= 'z') || token[0] == '_' ? " (a text needs quotes)" : "");
        bool badUnderscore = false;
        // A lone "0" has no prefix, so it is read as a decimal zero.
        const char prefix = rest.size() > 1 && rest[0] == '0' ? rest[1] : '\0';
        if (prefix == 'x' || prefix == 'o' || prefix == 'b') {
            if (sign)
                bad(": a hexadecimal, octal or binary number has no sign");
            bool (*isDigitOf)(char) = prefix == 'x' ? isHexDigit : prefix == 'o' ? isOctalDigit : isBinaryDigit;
            const unsigned shift = prefix == 'x' ? 4 : prefix == 'o' ? 3 : 1;
            i += 2;
            const std::string d = digits(token, i, isDigitOf, badUnderscore);
            if (d.empty() || i != token.size())
                bad(badUnderscore ? ": an underscore must stand between two digits" : "");
            uint64_t value = 0;
            for (char c : d) {
                // Refuses the digit that would push a bit into the sign bit, so the result stays
                // below 2^63.
                if (value >> (63 - shift))
                    bad(": it does not fit in a 64-bit signed integer");
                value = value << shift | static_cast<uint64_t>(isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            v.integer = static_cast<int64_t>(value);
            return v;
        }
        // Leading zeros are refused below, but "0" itself and "-0" pass.
        const std::string whole = digits(token, i, isDigit, badUnderscore);
        if (whole.size() > 1 && whole[0] == '0')
            bad(": a number cannot start with a zero");
        bool isFloat = false;
        // Once an underscore is bad, parsing stops here and the fault below reports it.
        if (!badUnderscore && i < token.size() && token[i] == '.') {
            isFloat = true;
            ++i;
            if (digits(token, i, isDigit, badUnderscore).empty() && !badUnderscore)
                bad(": a digit must follow the '.'");
        }
        // Both "1e5" and "1.5e-3" make a float; the exponent may carry its own sign.
        if (!badUnderscore && i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            isFloat = true;
            ++i;
            if (i < token.size() && (token[i] == '+' || token[i] == '-'))
                ++i;
            if (digits(token, i, isDigit, badUnderscore).empty() && !badUnderscore)
                bad(": the exponent needs digits");
        }
        if (badUnderscore)
            bad(": an underscore must stand between two digits");
        if (i != token.size())
            bad("");
        // Every check above has passed, so a float keeps its token, underscores included.
        if (isFloat) {
            v = TomlValue(Kind::kFloat, Origin::kInline, line, column);
            v.text = token;
            return v;
        }
        // Negative values may reach 2^63, the magnitude of the int64 minimum.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        uint64_t value = 0;
        for (char c : whole) {
            const uint64_t digit = static_cast<uint64_t>(c - '0');
            // value * 10 + digit may not exceed limit: at 922337203685477580, a last digit of 7
            // fits a positive value, but 8 fits only a negative one.
            if (value > (limit - digit) / 10)
                bad(": it does not fit in a 64-bit signed integer");
            value = value * 10 + digit;
        }
        // Negating in unsigned arithmetic lets 2^63 become the int64 minimum.
        v.integer = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
        return v;
    }

    // Accepts a date, a time, or a date and time with an optional offset, filling only the parts
    // present and setting their has flags.
    TomlValue::DateTime dateTime(const std::string& token, int line, int column) const
    {
        TomlValue::DateTime dt;
        size_t i = 0;
        auto bad = [&](const std::string& why) {
            failAt(line, column, token + " is not a date and time" + why);
        };
        // count digits at i, moving past them.
        auto number = [&](size_t count) {
            int n = 0;
            for (size_t k = 0; k < count; ++k, ++i) {
                if (i >= token.size() || !isDigit(token[i]))
                    bad(" (such as 1979-05-27T07:32:00, 1979-05-27 or 07:32:00)");
                n = n * 10 + (token[i] - '0');
            }
            return n;
        };
        auto expect = [&](char c) {
            if (i >= token.size() || token[i] != c)
                bad(" (such as 1979-05-27T07:32:00, 1979-05-27 or 07:32:00)");
            ++i;
        };
        // scalar only passes tokens with '-' at index 4 or ':' at index 2, so this picks date or
        // time.
        if (token[2] != ':') {
            dt.hasDate = true;
            dt.year = number(4);
            expect('-');
            dt.month = number(2);
            expect('-');
            dt.day = number(2);
            if (dt.month < 1 || dt.month > 12)
                bad(": the month must be 01 to 12");
            if (dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month))
                bad(": that month has no day " + std::to_string(dt.day));
            // A bare date ends here, with no time or offset.
            if (i == token.size())
                return dt;
            if (token[i] != 'T' && token[i] != 't' && token[i] != ' ')
                bad(" (such as 1979-05-27T07:32:00)");
            ++i;
        }
        dt.hasTime = true;
        dt.hour = number(2);
        expect(':');
        dt.minute = number(2);
        expect(':');
        dt.second = number(2);
        if (dt.hour > 23 || dt.minute > 59 || dt.second > 60)   // 60: a leap second
            bad(": the time must be 00:00:00 to 23:59:60");
        // ".5" gives count 1 and 5, then the padding below makes it 500000000; digits past the
        // ninth are accepted but dropped.
        if (i < token.size() && token[i] == '.') {
            ++i;
            size_t count = 0;
            for (; i < token.size() && isDigit(token[i]); ++i, ++count)
                if (count < 9)
                    dt.nanosecond = dt.nanosecond * 10 + (token[i] - '0');
            if (count == 0)
                bad(": a digit must follow the '.'");
            for (; count < 9; ++count)
                dt.nanosecond *= 10;
        }
        if (i == token.size())
            return dt;
        // An offset is allowed only after a date and time, so "07:32:00Z" fails.
        if (!dt.hasDate)
            bad(" (a time of day has no offset)");
        dt.hasOffset = true;
        if (token[i] == 'Z' || token[i] == 'z') {
            ++i;
        } else if (token[i] == '+' || token[i] == '-') {
            const bool west = token[i++] == '-';
            const int hours = number(2);
            expect(':');
            const int minutes = number(2);
            if (hours > 23 || minutes > 59)
                bad(": the offset must be -23:59 to +23:59");
            // "-08:00" gives -(8 * 60 + 0) = -480.
            dt.offsetMinutes = (west ? -1 : 1) * (hours * 60 + minutes);
        } else {
            bad(" (such as 1979-05-27T07:32:00Z or 1979-05-27T07:32:00-08:00)");
        }
        if (i != token.size())
            bad(" (such as 1979-05-27T07:32:00Z or 1979-05-27T07:32:00-08:00)");
        return dt;
    }
};

} // namespace

// Returns true with root filled, or false with error set; only Fault is caught, so any other
// exception passes through to the caller.
bool TomlReader::read(std::string_view text, TomlValue& root, Error& error)
{
    try {
        Parser(text).document(root);
        return true;
    } catch (const Fault& f) {
        // A failed read leaves no partial tree in root.
        root = TomlValue();
        error = {f.line, f.column, f.problem};
        return false;
    }
}
