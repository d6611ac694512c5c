#pragma once
// TomlValue: one value of a TOML document as TomlReader reads it: a table (its keys in their
// order of appearance), an array, a text, an integer, a float, a boolean or a date-time, with
// the line and column where it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TomlValue {
public:
    enum class Kind : uint8_t { kTable, kArray, kText, kInteger, kFloat, kBoolean, kDateTime };

    // How a table or array came to be; the reader's redefinition rules follow it.
    enum class Origin : uint8_t {
        kImplicit,   // a table named on the way to a [a.b] header, not defined itself
        kHeader,     // a table defined by its [header] (and the root); an array of [[tables]]
        kDotted,     // a table defined by dotted keys (a.b = 1 defines a)
        kInline,     // written in place as a value: a scalar, an array, an inline table
    };

    // The four TOML forms: offset date-time, local date-time, local date, local time.
    struct DateTime {
        bool hasDate = false, hasTime = false, hasOffset = false;
        int year = 0, month = 0, day = 0;
        int hour = 0, minute = 0, second = 0;
        int nanosecond = 0;      // the fraction of the second (digits beyond nine dropped)
        int offsetMinutes = 0;   // east of UTC, with hasOffset
    };

    TomlValue() = default;   // an empty table
    TomlValue(Kind kind, Origin origin, int line, int column);

    Kind kind() const { return kind_; }
    bool isTable() const { return kind_ == Kind::kTable; }
    bool isArray() const { return kind_ == Kind::kArray; }
    bool isText() const { return kind_ == Kind::kText; }
    bool isInteger() const { return kind_ == Kind::kInteger; }
    bool isFloat() const { return kind_ == Kind::kFloat; }
    bool isBoolean() const { return kind_ == Kind::kBoolean; }
    bool isDateTime() const { return kind_ == Kind::kDateTime; }

    Origin origin() const { return origin_; }
    void setOrigin(Origin origin) { origin_ = origin; }

    // Where the value starts (a table: its header, or the first key that named it; the root:
    // line 1), 1-based; the column counts bytes. lastLine: where it ends (a multi-line text
    // or array).
    int line() const { return line_; }
    int column() const { return column_; }
    int lastLine() const { return lastLine_; }
    void setPlace(int line, int column);
    void setLastLine(int line) { lastLine_ = line; }

    // A table's member: its key and the line of the key. Empty and 0 for an array's entry.
    const std::string& key() const { return key_; }
    int keyLine() const { return keyLine_; }

    // A text's characters (UTF-8; a multi-line text's line ends are "\n"); a float as
    // written (no project key takes one, so no conversion is made).
    std::string text;
    int64_t integer = 0;
    bool boolean = false;
    DateTime dateTime;

    // A table's members in their order of appearance, or an array's entries.
    const std::vector<TomlValue>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // A table's member named key, or null.
    const TomlValue* find(const std::string& key) const;
    TomlValue* find(const std::string& key);

    // Adds value as the table's member key (which it must not hold yet, see find) written at
    // keyLine; returns the member. References to the other members do not survive it.
    TomlValue& add(std::string key, int keyLine, TomlValue value);
    // Adds value as the array's last entry; returns it. References to the other entries do
    // not survive it.
    TomlValue& append(TomlValue value);
    TomlValue& last() { return items_.back(); }

private:
    Kind kind_ = Kind::kTable;
    Origin origin_ = Origin::kHeader;
    int line_ = 1, column_ = 1, lastLine_ = 1;
    int keyLine_ = 0;
    std::string key_;
    std::vector<TomlValue> items_;
    std::unordered_map<std::string, size_t> index_;   // a table's keys: their place in items_
};
