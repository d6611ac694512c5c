#pragma once
// CodePage: the 8-bit Windows code page an installer's texts are written in, and the conversion
// of the project's UTF-8 texts into it (and back, for showing them). The engine's texts are
// bytes in the system's ANSI code page and it handles them byte by byte (a path is split at
// every backslash byte), so only the single-byte code pages are offered: 874 and 1250 to 1258.
// The conversion is the C library's (iconv).

#include <cstddef>
#include <string>

class CodePage {
public:
    static constexpr int kDefault = 1252;

    // The code page of that number; throws std::invalid_argument for a number that is not
    // one of the single-byte Windows code pages.
    explicit CodePage(int number = kDefault);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return number_; }

    // utf8 in this code page. False, out unchanged, when a character cannot be held (or the
    // text is not UTF-8): badAt is then the byte offset in utf8 where that character starts.
    bool fromUtf8(const std::string& utf8, std::string& out, size_t& badAt) const;
    // The bytes of a text in this code page as UTF-8; a byte the code page leaves undefined
    // becomes U+FFFD.
    std::string toUtf8(const std::string& bytes) const;

    // The character of utf8 that starts at at (its UTF-8 bytes, one byte when it is no UTF-8),
    // and its "U+XXXX" name, for messages.
    static std::string characterAt(const std::string& utf8, size_t at);
    static std::string characterName(const std::string& utf8, size_t at);

private:
    int number_;
    void* from_;  // iconv descriptors: UTF-8 to the code page, and back
    void* to_;
};
