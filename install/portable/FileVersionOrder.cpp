/*
 * Orders file version texts. The existing file's version is first padded and upper-cased by
 * normaliseFileVersion. Both texts are then read by VersionNumbers as lists of numbers and
 * compared number by number, with the last letter deciding ties.
 */
#include "install/portable/FileVersionOrder.h"

namespace {

constexpr int kComponentWidth = 10;

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    c = upper(c);
    return c >= 'A' && c <= 'Z';
}

// Reads the numbers of a version text one by one.
class VersionNumbers {
public:
    explicit VersionNumbers(const char* text) : p_(text ? text : ""), letter_(0), any_(false) {}

    // The next number into value; false at the end of the text.
    bool Next(long long& value)
    {
        for (; *p_; ++p_) {
            if (isDigit(*p_)) {
                long long v = 0;
                for (; isDigit(*p_); ++p_) {
                    // Digits past the cap are still consumed but no longer added, which keeps v
                    // bounded.
                    if (v < 100000000000000LL)
                        v = v * 10 + (*p_ - '0');
                }
                any_ = true;
                value = v;
                return true;
            }
            // Only a leading dot counts: ".5" reads as 0, 5, while later dots are just skipped.
            if (*p_ == '.' && !any_) {
                ++p_;
                any_ = true;
                value = 0;
                return true;
            }
            // Later letters replace earlier ones, so "1a2b" ends with 'b'.
            if (isLetter(*p_))
                letter_ = *p_;
        }
        return false;
    }

    // The last letter seen so far, as written; 0 when none. Complete after Next returned false.
    int Letter() const { return static_cast<unsigned char>(letter_); }

private:
    const char* p_;
    char letter_;
    bool any_;
};

} // namespace

String normaliseFileVersion(const char* version)
{
    String out;
    const char* p = version ? version : "";
    for (;;) {
        const char* end = p;
        while (*end && *end != '.')
            ++end;
        int length = static_cast<int>(end - p);
        // Pads on the left, so "2.0a" becomes "0000000002.000000000A", which still reads as 2, 0
        // and 'A'.
        if (length < kComponentWidth)
            out.InsertChars('0', out.Length(), kComponentWidth - length);
        for (const char* q = p; q < end; ++q)
            out.Append(upper(*q));
        if (!*end)
            break;
        out.Append('.');
        p = end + 1;
    }
    return out;
}

int compareFileVersions(const char* a, const char* b)
{
    String existing = normaliseFileVersion(b);
    VersionNumbers ra(a), rb(existing.CStr());
    for (;;) {
        long long va = 0, vb = 0;
        bool hasA = ra.Next(va);
        bool hasB = rb.Next(vb);
        if (hasA && hasB) {
            if (va != vb)
                return va < vb ? -1 : 1;
            continue;
        }
        if (hasA != hasB)
            return hasA ? 1 : -1;
        // Equal lists leave the letters to decide: a record's "2.0a" (97) against an existing
        // "2.0A" (65) gives 32, which is positive.
        return ra.Letter() - rb.Letter();
    }
}
