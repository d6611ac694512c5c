/*
 * Converts an installer's texts between UTF-8 and one single-byte Windows code page, with two
 * builds of one interface: on Windows through the system's conversion calls, elsewhere through two
 * iconv descriptors opened in the constructor and closed in the destructor. fromUtf8 reports the
 * byte offset of the first character it cannot convert, and characterAt and characterName turn
 * that offset into the character and its "U+XXXX" name for messages. toUtf8 does not fail: a byte
 * with no character becomes U+FFFD.
 */
#include "builder/CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace {

// The bytes of the UTF-8 sequence that starts with lead (1 for a byte that starts none).
size_t sequenceLength(unsigned char lead)
{
    // Leads 0xC2 to 0xDF give 2, 0xE0 to 0xEF give 3, 0xF0 to 0xF4 give 4; ASCII, continuation
    // bytes, 0xC0, 0xC1 and 0xF5 to 0xFF give 1.
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? (lead <= 0xEF ? 3 : 1) : lead >= 0xC2 ? 2 : 1;
}

void checkNumber(int number)
{
    if (number != 874 && (number < 1250 || number > 1258))
        throw std::invalid_argument("code page " + std::to_string(number) +
                                    " is not one of the single-byte Windows code pages (874, 1250 to 1258)");
}

} // namespace

#ifdef _WIN32

// quiv.exe converts with the system's own tables. Windows gives the bytes a code page leaves
// undefined the characters U+0080 to U+009F; the C library's tables, which the Linux quiv
// uses, have no character for them. Those characters are refused here too, so that both
// builders accept the same texts and write the same bytes.
namespace {

bool undefinedPosition(wchar_t c) { return c >= 0x80 && c <= 0x9F; }

} // namespace

CodePage::CodePage(int number) : number_(number), from_(nullptr), to_(nullptr)
{
    checkNumber(number);
    if (!IsValidCodePage(static_cast<UINT>(number)))
        throw std::invalid_argument("the system cannot convert to code page " + std::to_string(number));
}

CodePage::~CodePage() = default;

bool CodePage::fromUtf8(const std::string& utf8, std::string& out, size_t& badAt) const
{
    std::string result;
    for (size_t at = 0; at < utf8.size();) {
        const std::string c = characterAt(utf8, at);
        wchar_t wide[2];
        char byte = 0;
        BOOL usedDefault = FALSE;
        // One character at a time, so a failure can name where it starts; MB_ERR_INVALID_CHARS
        // fails bytes that are no UTF-8, and a character above U+FFFF needs two UTF-16 units and
        // is refused by units != 1.
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.data(), static_cast<int>(c.size()),
                                              wide, 2);
        // usedDefault catches characters the code page lacks; WC_NO_BEST_FIT_CHARS keeps them from
        // passing as a look-alike.
        if (units != 1 || undefinedPosition(wide[0]) ||
            WideCharToMultiByte(static_cast<UINT>(number_), WC_NO_BEST_FIT_CHARS, wide, 1, &byte, 1, nullptr,
                                &usedDefault) != 1 ||
            usedDefault) {
            badAt = at;
            return false;
        }
        result += byte;
        at += c.size();
    }
    out = std::move(result);
    return true;
}

std::string CodePage::toUtf8(const std::string& bytes) const
{
    std::string out;
    for (char byte : bytes) {
        wchar_t wide = 0;
        char buffer[8];
        int n = 0;
        if (MultiByteToWideChar(static_cast<UINT>(number_), MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1 &&
            !undefinedPosition(wide))
            n = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, buffer, sizeof buffer, nullptr, nullptr);
        if (n > 0)
            out.append(buffer, static_cast<size_t>(n));
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

#else

namespace {

iconv_t descriptor(void* d)
{
    return static_cast<iconv_t>(d);
}

} // namespace

CodePage::CodePage(int number) : number_(number), from_(nullptr), to_(nullptr)
{
    checkNumber(number);
    const std::string name = "CP" + std::to_string(number);
    iconv_t from = iconv_open(name.c_str(), "UTF-8");
    iconv_t to = iconv_open("UTF-8", name.c_str());
    // Both directions are opened before either is stored and a lone success is closed, so a built
    // object always holds two open descriptors for the destructor to close.
    if (from == reinterpret_cast<iconv_t>(-1) || to == reinterpret_cast<iconv_t>(-1)) {
        if (from != reinterpret_cast<iconv_t>(-1))
            iconv_close(from);
        if (to != reinterpret_cast<iconv_t>(-1))
            iconv_close(to);
        throw std::invalid_argument("the C library cannot convert to code page " + std::to_string(number));
    }
    from_ = from;
    to_ = to;
}

CodePage::~CodePage()
{
    iconv_close(descriptor(from_));
    iconv_close(descriptor(to_));
}

bool CodePage::fromUtf8(const std::string& utf8, std::string& out, size_t& badAt) const
{
    // Resets the shift state, since one descriptor serves every call.
    iconv(descriptor(from_), nullptr, nullptr, nullptr, nullptr);
    // A single-byte code page writes at most one byte per input byte, so this room always
    // suffices.
    std::string result(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = &result[0];
    size_t toLeft = result.size();
    if (!utf8.empty() && (iconv(descriptor(from_), &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1) ||
                          iconv(descriptor(from_), nullptr, nullptr, &to, &toLeft) == static_cast<size_t>(-1))) {
        // iconv stops with in at the first byte it could not convert, which is where the refused
        // character starts.
        badAt = static_cast<size_t>(in - utf8.data());
        return false;
    }
    result.resize(result.size() - toLeft);
    out = std::move(result);
    return true;
}

std::string CodePage::toUtf8(const std::string& bytes) const
{
    std::string out;
    iconv(descriptor(to_), nullptr, nullptr, nullptr, nullptr);
    // Byte by byte, so conversion goes on after an undefined byte, each becoming one U+FFFD.
    for (size_t i = 0; i < bytes.size(); ++i) {
        char buffer[8];
        char* in = const_cast<char*>(bytes.data()) + i;
        size_t inLeft = 1;
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        if (iconv(descriptor(to_), &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1))
            out += "\xEF\xBF\xBD";
        else
            out.append(buffer, sizeof buffer - toLeft);
    }
    return out;
}

#endif

std::string CodePage::characterAt(const std::string& utf8, size_t at)
{
    if (at >= utf8.size())
        return std::string();
    size_t n = sequenceLength(static_cast<unsigned char>(utf8[at]));
    // A missing or wrong continuation byte shrinks the character to its lead: "\xC3A" gives "\xC3"
    // alone.
    for (size_t i = 1; i < n; ++i)
        if (at + i >= utf8.size() || (static_cast<unsigned char>(utf8[at + i]) & 0xC0) != 0x80)
            n = 1;
    return utf8.substr(at, n);
}

std::string CodePage::characterName(const std::string& utf8, size_t at)
{
    const std::string c = characterAt(utf8, at);
    if (c.empty())
        return std::string();
    unsigned long code = static_cast<unsigned char>(c[0]);
    if (c.size() > 1) {
        static const unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
        // The mask keeps the lead byte's value bits, then each continuation adds six bits: C3 A9
        // gives 0xC3 & 0x1F = 3, 3 << 6 | 0x29 = 0xE9, named "U+00E9".
        code &= kLeadMask[c.size()];
        for (size_t i = 1; i < c.size(); ++i)
            code = code << 6 | (static_cast<unsigned char>(c[i]) & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", code);
    return name;
}
