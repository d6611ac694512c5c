// String: storage, assignment, splicing and formatting.
#include "core/String.h"

#include "core/FormatExpansion.h"
#include "core/OutOfMemory.h"
#include "core/StringBytes.h"

#include <cstring>

namespace {

// Bytes allocated beyond the length when the buffer must grow.
constexpr int kReserve = 21;
// A string shrinks in place until it is more than this many bytes below its capacity.
constexpr int kShrinkSlack = 512;
// Most bytes that one formatting appends.
constexpr int kFormatLimit = 65535;

} // namespace

using stringbytes::measure;

// ---------------------------------------------------------------- construction

String::String(const char* text) : String()
{
    Assign(text);
}

String::String(const String& other) : String()
{
    Assign(other);
}

// The other string is left with null data, a valid empty string that its destructor can release.
String::String(String&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_)
{
    other.data_ = nullptr;
    other.length_ = 0;
    other.capacity_ = 0;
}

String::String(const char* bytes, int n) : String()
{
    Assign(bytes, n);
}

String::String(char c) : String()
{
    Append(c);
}

String::~String()
{
    releaseMemory(data_);
}

String& String::operator=(const String& other)
{
    Assign(other);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    // Without this check, a self-move would release the buffer first and then keep the released
    // pointer.
    if (this != &other) {
        releaseMemory(data_);
        data_ = other.data_;
        length_ = other.length_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.length_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

String& String::operator=(const char* text)
{
    Assign(text);
    return *this;
}

const char* String::emptyText()
{
    // One static NUL byte, so CStr can return a valid empty text for a string without a buffer.
    static const char empty[1] = {0};
    return empty;
}

const char* String::CStr() const
{
    return data_ ? data_ : emptyText();
}

// ---------------------------------------------------------------- size and buffer

void String::Clear()
{
    releaseMemory(data_);
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

bool String::resize(int n, bool fatalOnFailure)
{
    if (n < 1) {
        Clear();
        return true;
    }
    if (n == length_ && data_)
        return true;
    // Example: with capacity 31, n = 20 stays in place and n = 31 reallocates to 52 bytes. With
    // capacity 1000, n = 400 (below 488) reallocates to 421 bytes, while n = 500 stays in place.
    if (n >= capacity_ || n < capacity_ - kShrinkSlack) {
        size_t size = static_cast<size_t>(n) + kReserve;
        // The capacity is an int: a length within kReserve of its limit cannot be held.
        if (n > kNoLimit - kReserve) {
            if (fatalOnFailure && outOfMemoryHandlerOn())
                outOfMemory(size);
            return false;
        }
        char* moved;
        if (fatalOnFailure) {
            moved = static_cast<char*>(reallocateMemory(data_, size));
        } else {
            // For this one call the guard keeps the handler from ending the program, so a failed
            // reallocation returns null and the string stays as it was.
            OutOfMemoryHandlerOff off;
            moved = static_cast<char*>(reallocateMemory(data_, size));
        }
        if (!moved)
            return false;
        data_ = moved;
        capacity_ = static_cast<int>(size);
    }
    length_ = n;
    // Index n is always inside the buffer: either it was just sized to n + 21, or n is below the
    // capacity.
    data_[n] = 0;
    return true;
}

void String::SetLength(int n)
{
    resize(n, true);
}

bool String::TrySetLength(int n)
{
    return resize(n, false);
}

bool String::EnsureLength(int n)
{
    // Inside the capacity, the length is only raised, never lowered, and no reallocation happens.
    // The result tells whether SetLength ran.
    if (n < capacity_) {
        if (length_ < n) {
            length_ = n;
            data_[n] = 0;
        }
        return false;
    }
    SetLength(n);
    return true;
}

char* String::Reserve(int extra)
{
    // This keeps length + extra from overflowing an int.
    if (extra < 0 || extra > kNoLimit - length_)
        return nullptr;
    int old = length_;
    if (!TrySetLength(old + extra))
        return nullptr;
    // Extra 0 on an empty string clears it, leaving data null, so the result is null even though
    // nothing failed.
    return data_ ? data_ + old : nullptr;
}

void String::Shrink(int n)
{
    SetLength(length_ - n);
}

char* String::Detach()
{
    char* block = data_;
    data_ = nullptr;
    length_ = 0;
    capacity_ = 0;
    return block;
}

// ---------------------------------------------------------------- assigning

void String::Assign(const char* text)
{
    Assign(text, kNoLimit);
}

void String::Assign(const char* source, int n)
{
    if (n == kNoLimit)
        n = measure(source);
    if (n < 1 || !source) {
        Clear();
        return;
    }
    // A source inside the own buffer is copied into a fresh block before the old one is released,
    // so it is still readable while it is copied.
    if (data_ && source >= data_ && source < data_ + capacity_) {
        if (source == data_ && n == length_)
            return;
        char* fresh = static_cast<char*>(allocateMemory(static_cast<size_t>(n) + kReserve));
        std::memcpy(fresh, source, static_cast<size_t>(n));
        fresh[n] = 0;
        releaseMemory(data_);
        data_ = fresh;
        length_ = n;
        capacity_ = n + kReserve;
        return;
    }
    // A count of kNoLimit is clipped to the length, so the whole old content is replaced.
    Splice(0, kNoLimit, source, n);
}

void String::Assign(const String& other)
{
    if (&other == this)
        return;
    if (other.length_ < 1)
        Clear();
    else
        Splice(0, kNoLimit, other.data_, other.length_);
}

bool String::AssignBytes(const void* bytes, int n)
{
    if (n < 1 || !bytes) {
        Clear();
        return true;
    }
    const char* source = static_cast<const char*>(bytes);
    if (data_ && source >= data_ && source < data_ + capacity_) {
        // A copy is made first and then moved in, so the old buffer is released only after its
        // bytes are read.
        String copy(source, n);
        *this = static_cast<String&&>(copy);
        return true;
    }
    if (!TrySetLength(n))
        return false;
    std::memcpy(data_, bytes, static_cast<size_t>(n));
    return true;
}

void String::AssignMax(const char* text, int max)
{
    // A max of 0 or less, or a null text, gives n = 0, which clears the string.
    int n = 0;
    if (text)
        while (n < max && text[n])
            ++n;
    Assign(text, n);
}

// ---------------------------------------------------------------- splicing

bool String::Splice(int pos, int count, const char* source, int sourceLength)
{
    if (pos < 0 || pos > length_)
        return false;
    if (!source)
        sourceLength = 0;
    if (count > 0) {
        if (sourceLength < 0)
            return false;
        if (count > length_ - pos)
            count = length_ - pos;
    } else {
        if (sourceLength < 1)
            return false;
        count = 0;
    }

    // A source inside the own buffer would move or be released below: copy it first.
    String copy;
    // The copy guards against a buffer that is reallocated or moved in place.
    if (sourceLength > 0 && data_ && source >= data_ && source < data_ + capacity_) {
        copy.SetLength(sourceLength);
        std::memcpy(copy.data_, source, static_cast<size_t>(sourceLength));
        source = copy.data_;
    }

    int tail = length_ - (pos + count);
    if (tail > 0) {
        // When growing, the string is lengthened before the tail moves right; when shrinking, the
        // tail moves left first. The +1 carries the NUL. Example: "abcdef", pos 1, count 2, "XYZ":
        // the tail "def" moves to 4, giving "aXYZdef". Equal lengths need no move.
        if (sourceLength > count) {
            SetLength(length_ - count + sourceLength);
            std::memmove(data_ + pos + sourceLength, data_ + pos + count,
                         static_cast<size_t>(tail) + 1);
        } else if (sourceLength < count) {
            std::memmove(data_ + pos + sourceLength, data_ + pos + count,
                         static_cast<size_t>(tail) + 1);
            SetLength(length_ - count + sourceLength);
        }
    } else {
        // With no tail, the length becomes pos + sourceLength, which also drops the replaced
        // bytes.
        SetLength(pos + sourceLength);
    }
    if (sourceLength > 0)
        std::memcpy(data_ + pos, source, static_cast<size_t>(sourceLength));
    return true;
}

bool String::Append(char c)
{
    // The byte is passed by address with length 1, so NUL can be appended too.
    return Splice(length_, 0, &c, 1);
}

bool String::Append(const char* text)
{
    return Splice(length_, 0, text, measure(text));
}

bool String::Append(const String& other)
{
    return Splice(length_, 0, other.data_, other.length_);
}

bool String::Append(const char* bytes, int n)
{
    if (n == kNoLimit)
        n = measure(bytes);
    return Splice(length_, 0, bytes, n);
}

// ---------------------------------------------------------------- formatting

void String::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatArgs(format, args);
    va_end(args);
}

void String::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatArgs(format, args);
    va_end(args);
}

void String::FormatArgs(const char* format, va_list args)
{
    Clear();
    AppendFormatArgs(format, args);
}

void String::AppendFormatArgs(const char* format, va_list args)
{
    if (!format)
        return;
    // When the expansion fails, the raw format text is appended; after FormatArgs it is the whole
    // content.
    if (!appendExpansion(*this, kFormatLimit, format, args))
        Append(format);
}
