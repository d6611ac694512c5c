/*
 * Builds the PATH line added to autoexec.bat and finds it again as a whole line, ignoring letter
 * case. autoexecAddition and removeAutoexecLine both rely on autoexecLineAt, so adding and
 * removing agree on when the line is present.
 */
#include "install/portable/AutoexecPath.h"

namespace {

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

String autoexecPathLine(const String& directory)
{
    String line("PATH=%PATH%;");
    line.Append(directory);
    line.Append("\r\n");
    return line;
}

int autoexecLineAt(const String& text, const String& line, int& length)
{
    String bare(line);
    bare.TrimRight("\r\n");
    if (bare.IsEmpty())
        return -1;
    // Each hit is tried in turn, searching again from one past it, so a match inside a longer line
    // does not hide a later whole-line match.
    for (int at = text.Find(bare.CStr(), 0, kFindIgnoreCase); at >= 0;
         at = text.Find(bare.CStr(), at + 1, kFindIgnoreCase)) {
        const int end = at + bare.Length();
        // The hit must start the text or follow a break, and end the text or precede one: "PATH=x"
        // inside "PATH=xy" is skipped.
        if ((at > 0 && !isBreak(text.CharAt(at - 1))) || (end < text.Length() && !isBreak(text.CharAt(end))))
            continue;
        length = bare.Length();
        if (end < text.Length()) {
            const char first = text.CharAt(end);
            const char second = text.CharAt(end + 1);
            // A CR LF or LF CR pair is taken whole, but two equal breaks are not: "PATH=x" at 3 in
            // "A\r\nPATH=x\r\nB" gives 6 + 2 = 8, while before "\n\n" it gives 7, so the blank
            // line stays.
            length += isBreak(second) && second != first ? 2 : 1;
        }
        return at;
    }
    return -1;
}

String autoexecAddition(const String& text, const String& line)
{
    int length = 0;
    if (autoexecLineAt(text, line, length) >= 0)
        return String();
    String addition;
    // The added line starts on a fresh line when the file's last line has no break.
    if (!text.IsLast('\n'))
        addition.Append("\r\n");
    addition.Append(line);
    return addition;
}

bool removeAutoexecLine(String& text, const String& line)
{
    int length = 0;
    const int at = autoexecLineAt(text, line, length);
    if (at < 0)
        return false;
    text.Delete(at, length);
    return true;
}

String autoexecFailure(const String& path, bool add, const String& directory)
{
    String message;
    message.Format("Unable to modify %s.  You will need to manually %s %s %s the PATH environment variable.\r\n\r\n",
                   path.CStr(), add ? "add" : "remove", directory.CStr(), add ? "to" : "from");
    return message;
}
