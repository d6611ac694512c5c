/*
 * Holds one value under a type tag, in one of four storages: integer, real, text, or date and
 * time. Every setter goes through Clear, so only the field named by storage_ carries a value. All
 * integer tags share one int64 field, and kUInt64 is kept as its bit pattern. Each reader switches
 * on storage_: integer reads go through readInteger and are narrowed by casts, real reads parse
 * text with the local parsers, and date reads use Date and DateAndTime parsing. ConvertTo reads
 * the value with the target's As* method before the matching setter clears the variant and stores
 * it.
 */
#include "core/Variant.h"

#include <cmath>
#include <cstdlib>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Optional sign and decimal digits from the start of text; the value wraps at 64 bits.
int64_t parseInteger(const String& text)
{
    const char* p = text.CStr();
    int n = text.Length();
    int i = 0;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        negative = p[i++] == '-';
    uint64_t v = 0;
    for (; i < n && isDigit(p[i]); ++i)
        v = v * 10 + static_cast<uint64_t>(p[i] - '0');
    return static_cast<int64_t>(negative ? 0 - v : v);
}

// 10^k (k >= 0) in extended precision.
long double powerOfTen(int k)
{
    long double result = 1, factor = 10;
    for (; k; k >>= 1, factor *= factor) {
        if (k & 1)
            result *= factor;
    }
    return result;
}

// The double of n bytes: an optional sign, digits, an optional '.' and digits (the C library's
// strtod is not used: it would bring its whole number parsing into the engine). Exact, that
// is the nearest double, for up to 15 significant digits with a scale of at most 10^22 (one
// rounded operation on exact operands); otherwise within an ulp or so (19 significant
// digits kept, scaled in extended precision).
double decimalToDouble(const char* p, int n)
{
    int i = 0;
    bool negative = p[0] == '-';
    if (p[0] == '+' || p[0] == '-')
        ++i;
    uint64_t mantissa = 0;
    int kept = 0;
    int scale = 0; // value = mantissa x 10^scale
    bool fraction = false;
    for (; i < n; ++i) {
        if (p[i] == '.') {
            fraction = true;
            continue;
        }
        // Digits are kept only from the first nonzero one, at most 19 of them, so the mantissa
        // stays below 10^19 and fits in uint64. Each kept fraction digit lowers the scale by one.
        // For "12.50" the mantissa is 1250 and the scale is -2.
        if (kept < 19 && (kept > 0 || p[i] != '0')) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(p[i] - '0');
            ++kept;
            if (fraction)
                --scale;
        } else if (kept > 0 && !fraction) {
            ++scale; // integer digit beyond the 19 kept
        } else if (fraction && kept == 0) {
            --scale; // leading zero of the fraction
        }
    }
    double x;
    // A mantissa below 2^53 and a power of ten up to 10^22 are both exact as doubles, so the one
    // multiply or divide rounds only once.
    if (mantissa < (1ull << 53) && scale >= -22 && scale <= 22) {
        double m = static_cast<double>(mantissa);
        double p10 = static_cast<double>(powerOfTen(scale < 0 ? -scale : scale));
        x = scale < 0 ? m / p10 : m * p10;
    } else {
        long double m = static_cast<long double>(mantissa);
        x = static_cast<double>(scale < 0 ? m / powerOfTen(-scale) : m * powerOfTen(scale));
    }
    return negative ? -x : x;
}

// Optional sign, digits, and an optional '.' followed by digits, from the start of text.
double parseReal(const String& text)
{
    const char* p = text.CStr();
    int n = text.Length();
    int i = 0;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        ++i;
    int digits = 0;
    for (; i < n && isDigit(p[i]); ++i)
        ++digits;
    // A '.' with no digit after it is left out of the span passed on, so "7." converts as "7".
    if (i < n && p[i] == '.') {
        int fraction = 0;
        for (int j = i + 1; j < n && isDigit(p[j]); ++j)
            ++fraction;
        if (fraction > 0)
            i += 1 + fraction;
        digits += fraction;
    }
    // Text with no digit at all, such as "", "-" or ".", gives 0.0 without parsing.
    if (digits == 0)
        return 0.0;
    return decimalToDouble(p, i);
}

int64_t truncateReal(double x)
{
    if (std::isnan(x))
        return 0;
    // The literal rounds to 2^63 as a double, so every x at or beyond the int64 range is clamped
    // before the cast; a cast of such a value would be undefined.
    if (x >= 9223372036854775807.0)
        return INT64_MAX;
    if (x <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

bool isFalseWord(const String& trimmed)
{
    static const char* const words[4] = {"n", "no", "f", "false"};
    if (trimmed.IsEmpty() || trimmed.Equals("0"))
        return true;
    for (const char* w : words) {
        // Compare also checks one byte past the shorter text, so "no" does not match "n". The
        // match ignores case, so "FALSE" is a false word.
        if (trimmed.Compare(w, false) == 0)
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- setting

void Variant::Clear()
{
    // Every field is reset, not only the tag, so a later setter never leaves stale text or a stale
    // date beside its new value.
    type_ = kEmpty;
    storage_ = kStorageNone;
    integer_ = 0;
    real_ = 0;
    text_.Clear();
    dateTime_.Clear();
}

void Variant::setInteger(int type, int64_t value)
{
    Clear();
    type_ = type;
    storage_ = kStorageInteger;
    integer_ = value;
}

void Variant::setReal(int type, double value)
{
    Clear();
    type_ = type;
    storage_ = kStorageReal;
    real_ = value;
}

void Variant::setDateTime(int type, const Date& date, const Time& time)
{
    Clear();
    type_ = type;
    storage_ = kStorageDateTime;
    dateTime_ = DateAndTime(date, time);
}

void Variant::SetFlag(bool value) { setInteger(kFlag, value ? 1 : 0); }
void Variant::SetInt8(int8_t value) { setInteger(kInt8, value); }
void Variant::SetUInt8(uint8_t value) { setInteger(kUInt8, value); }
void Variant::SetInt16(int16_t value) { setInteger(kInt16, value); }
void Variant::SetUInt16(uint16_t value) { setInteger(kUInt16, value); }
void Variant::SetInt32(int32_t value) { setInteger(kInt32, value); }
void Variant::SetUInt32(uint32_t value) { setInteger(kUInt32, value); }
void Variant::SetUInt32Second(uint32_t value) { setInteger(kUInt32Second, value); }
void Variant::SetInt64(int64_t value) { setInteger(kInt64, value); }
// The value is stored by its bit pattern; AsDouble and AsText use the kUInt64 tag to read it back
// as unsigned.
void Variant::SetUInt64(uint64_t value) { setInteger(kUInt64, static_cast<int64_t>(value)); }
void Variant::SetFloat(float value) { setReal(kFloat, value); }
void Variant::SetDouble(double value) { setReal(kDouble, value); }

void Variant::SetText(const String& text)
{
    Clear();
    type_ = kText;
    storage_ = kStorageText;
    text_ = text;
}

void Variant::SetText(const char* bytes, int length)
{
    String text(bytes, length);
    SetText(text);
}

// A date alone gets an empty Time and a time alone an empty Date; IsZero and AsText look only at
// the part the tag names.
void Variant::SetDate(const Date& date) { setDateTime(kDate, date, Time()); }
void Variant::SetDateAndTime(const DateAndTime& value) { setDateTime(kDateAndTime, value.date, value.time); }
void Variant::SetTime(const Time& time) { setDateTime(kTime, Date(), time); }

// ---------------------------------------------------------------- reading numbers

int64_t Variant::readInteger() const
{
    switch (storage_) {
    case kStorageInteger:
        return integer_;
    case kStorageReal:
        return truncateReal(real_);
    case kStorageText:
        return parseInteger(text_);
    case kStorageDateTime:
        // A date and time reads as its date's day number; the time part does not count.
        return dateTime_.date.dayNumber;
    default:
        return 0;
    }
}

int8_t Variant::AsInt8() const
{
    // Text gives the first byte itself, not a parsed number: "5" gives 53, the character code. An
    // empty text gives 0.
    if (storage_ == kStorageText)
        return static_cast<int8_t>(text_.First());
    // Unlike AsInt32 and wider, these narrow readers give 0 for a date and time rather than its
    // day number.
    return storage_ == kStorageDateTime ? 0 : static_cast<int8_t>(readInteger());
}

uint8_t Variant::AsUInt8() const
{
    return storage_ == kStorageDateTime ? 0 : static_cast<uint8_t>(readInteger());
}

int16_t Variant::AsInt16() const
{
    return storage_ == kStorageDateTime ? 0 : static_cast<int16_t>(readInteger());
}

uint16_t Variant::AsUInt16() const
{
    // The cast keeps the low 16 bits: 65535 becomes int16 -1 and comes back as 65535.
    return static_cast<uint16_t>(AsInt16());
}

int32_t Variant::AsInt32() const
{
    return static_cast<int32_t>(readInteger());
}

uint32_t Variant::AsUInt32() const
{
    return static_cast<uint32_t>(readInteger());
}

int64_t Variant::AsInt64() const
{
    return readInteger();
}

uint64_t Variant::AsUInt64() const
{
    return static_cast<uint64_t>(readInteger());
}

double Variant::AsDouble() const
{
    switch (storage_) {
    case kStorageInteger:
        // The stored bits are read as unsigned here, so the largest uint64 becomes about 1.8e19
        // rather than -1.
        if (type_ == kUInt64)
            return static_cast<double>(static_cast<uint64_t>(integer_));
        return static_cast<double>(integer_);
    case kStorageReal:
        return real_;
    case kStorageText:
        return parseReal(text_);
    default:
        return 0.0;
    }
}

float Variant::AsFloat() const
{
    return static_cast<float>(AsDouble());
}

// ---------------------------------------------------------------- flag, zero, text

bool Variant::AsFlag() const
{
    switch (storage_) {
    case kStorageInteger:
        return integer_ != 0;
    case kStorageReal:
        return real_ != 0.0;
    case kStorageText: {
        // The text is trimmed on a copy, so the stored text keeps its blanks.
        String trimmed(text_);
        trimmed.Trim();
        return !isFalseWord(trimmed);
    }
    case kStorageDateTime:
        // A date and time is true when the part its tag names is valid, using the same test as
        // IsZero.
        return !IsZero();
    default:
        return false;
    }
}

bool Variant::IsZero() const
{
    switch (storage_) {
    case kStorageInteger:
        return integer_ == 0;
    case kStorageReal:
        return real_ == 0.0;
    case kStorageText:
        return text_.IsEmpty();
    case kStorageDateTime:
        if (type_ == kDate)
            return dateTime_.date.IsInvalid();
        if (type_ == kTime)
            return dateTime_.time.IsInvalid();
        return dateTime_.date.IsInvalid() || dateTime_.time.IsInvalid();
    default:
        return true;
    }
}

String Variant::AsText() const
{
    switch (storage_) {
    case kStorageInteger:
        // FromInteger takes a long long, so a uint64 above the int64 range is written as v / 10
        // and then its last digit. For 18446744073709551615, that is "1844674407370955161"
        // followed by '5'.
        if (type_ == kUInt64 && integer_ < 0) {
            uint64_t v = static_cast<uint64_t>(integer_);
            return String::FromInteger(static_cast<long long>(v / 10)) +
                   static_cast<char>('0' + v % 10);
        }
        return String::FromInteger(integer_);
    case kStorageReal:
        return String::FromDouble(real_, -1);
    case kStorageText:
        return text_;
    case kStorageDateTime: {
        // Each part is written only when its tag allows it and it is valid. A date-only value with
        // an invalid date gives an empty text.
        bool date = type_ != kTime && !dateTime_.date.IsInvalid();
        bool time = type_ != kDate && !dateTime_.time.IsInvalid();
        return dateTime_.ValueText(date, time); // "m/d/yy HH:ii:ss", "m/d/yy", "HH:ii:ss"
    }
    default:
        return String();
    }
}

// ---------------------------------------------------------------- dates

Date Variant::AsDate() const
{
    switch (storage_) {
    case kStorageText: {
        Date d;
        d.ParseDate(text_.CStr(), false);
        return d;
    }
    case kStorageDateTime:
        return dateTime_.date;
    case kStorageInteger:
        // Only kInt32, kUInt32 and kInt64 values inside the int32 range count as day numbers.
        // Every other integer tag, kUInt32Second included, gives an empty Date.
        if ((type_ == kInt32 || type_ == kUInt32 || type_ == kInt64) && integer_ >= INT32_MIN &&
            integer_ <= INT32_MAX)
            return Date::FromDayNumber(static_cast<int>(integer_));
        return Date();
    default:
        return Date();
    }
}

DateAndTime Variant::AsDateAndTime() const
{
    if (storage_ == kStorageDateTime)
        return dateTime_;
    DateAndTime value;
    // Integer and real storage give an empty DateAndTime here. AsDate still converts some
    // integers, so AsDate and AsDateAndTime can differ for the same value.
    if (storage_ == kStorageText)
        value.ParseDateAndTime(text_.CStr());
    return value;
}

Time Variant::AsTime() const
{
    return AsDateAndTime().time;
}

// ---------------------------------------------------------------- conversion

void Variant::ConvertTo(int type)
{
    // A type equal to the current one, or one outside 0..kTypeCount-1, leaves the value untouched.
    if (type == type_ || type < 0 || type >= kTypeCount)
        return;
    // Each argument is evaluated before the setter runs its Clear, so the old value is read first
    // and then replaced.
    switch (type) {
    case kEmpty: Clear(); break;
    case kFlag: SetFlag(AsFlag()); break;
    case kInt8: SetInt8(AsInt8()); break;
    case kUInt8: SetUInt8(AsUInt8()); break;
    case kInt16: SetInt16(AsInt16()); break;
    case kUInt16: SetUInt16(AsUInt16()); break;
    case kInt32: SetInt32(AsInt32()); break;
    case kUInt32: SetUInt32(AsUInt32()); break;
    case kUInt32Second: SetUInt32Second(AsUInt32()); break;
    case kInt64: SetInt64(AsInt64()); break;
    case kUInt64: SetUInt64(AsUInt64()); break;
    case kFloat: SetFloat(AsFloat()); break;
    case kDouble: SetDouble(AsDouble()); break;
    case kText: SetText(AsText()); break;
    case kDate: SetDate(AsDate()); break;
    case kDateAndTime: SetDateAndTime(AsDateAndTime()); break;
    case kTime: SetTime(AsTime()); break;
    default: break;
    }
}
