/*
 * Writes the ProductFonts tokens, wrapping each title and file name in double quotes.
 */
#include "install/portable/ProductFontsText.h"

namespace {

void appendQuoted(String& text, const String& token)
{
    text.Append('"');
    for (int i = 0; i < token.Length(); ++i) {
        const char c = token.CharAt(i);
        // The quote is written twice: a title Say "Hi" becomes "Say ""Hi""" in the text.
        if (c == '"')
            text.Append('"');
        text.Append(c);
    }
    text.Append('"');
}

} // namespace

void appendProductFont(String& text, const String& title, const String& fileName)
{
    appendQuoted(text, title);
    text.Append(' ');
    appendQuoted(text, fileName);
    text.Append(' ');
}

String productFontsText(const Vector<InstalledFont>& fonts)
{
    String text;
    for (int i = 0; i < fonts.Count(); ++i)
        if (!fonts[i].leaveAtUninstall && !fonts[i].title.IsEmpty())
            appendProductFont(text, fonts[i].title, fonts[i].storedName);
    return text;
}
