/*
 * Splits the text of Uninstall.DAT at its [Strings] and [Associations] headers and parses each
 * part: the item list into marked paths, the numbered message blocks, and the three-field
 * association records. The Lines walker hands each reader one line at a time, or one line with its
 * ending, and cutField splits association records at their separators.
 */
#include "uninstall/portable/UninstallFileContents.h"

#include "archive/portable/SettingsReader.h"

namespace {

constexpr char kStringsHeader[] = "[Strings]";
constexpr char kAssociationsHeader[] = "[Associations]";
constexpr char kFieldSeparator[] = "~!~";
constexpr int kHighestMessage = 1000;

// Walks the lines of a text from its start.
class Lines {
public:
    explicit Lines(const String& text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.Length(); }
    // The byte that begins the next line (0 at the end).
    char next() const { return text_.CharAt(pos_); }
    // The next line without its line end; false at the end.
    bool take(String& line)
    {
        if (atEnd())
            return false;
        // First the position of the line break, which bounds the text; then the position behind
        // the break, so a two-byte ending such as CR LF is skipped whole.
        const int lineEnd = text_.FindLineEnd(pos_, kLineEndAtBreak | kLineEndOrLength);
        text_.Mid(line, pos_, lineEnd - pos_);
        pos_ = text_.FindLineEnd(pos_, kLineEndOrLength);
        return true;
    }
    // Appends the next line with its line end to out.
    void takeWithLineEnd(String& out)
    {
        const int behind = text_.FindLineEnd(pos_, kLineEndOrLength);
        out.Append(text_.CStr() + pos_, behind - pos_);
        pos_ = behind;
    }

private:
    // This is a reference, so the walked text must outlive the walker.
    const String& text_;
    int pos_ = 0;
};

// Cuts text at its first "~!~": field receives what is before it, text keeps what is behind.
// Without a separator field receives all of text and text becomes empty.
void cutField(String& text, String& field)
{
    const int at = text.Find(kFieldSeparator);
    if (at < 0) {
        field = static_cast<String&&>(text);
        text.Clear();
        return;
    }
    text.Mid(field, 0, at);
    // Removes the field together with the three-byte separator: a~!~b~!~c gives the field a and
    // leaves b~!~c.
    text.Delete(0, at + 3);
}

void readItems(const String& list, Vector<UninstallItem>& items)
{
    Lines lines(list);
    String line;
    while (lines.take(line)) {
        if (line.IsEmpty())
            continue;
        UninstallItem item;
        if (line.First() == '~')
            item.kind = UninstallEntryKind::Directory;
        else if (line.First() == '!')
            item.kind = UninstallEntryKind::Other;
        // Only a marked line loses its first byte; a plain line is a file path and is kept whole.
        if (item.kind != UninstallEntryKind::File)
            line.DropFirst(1);
        if (line.IsEmpty()) // a "~" or "!" alone names nothing
            continue;
        item.path = static_cast<String&&>(line);
        items.Append(static_cast<UninstallItem&&>(item));
    }
}

void readMessages(const String& section, Vector<UninstallMessage>& messages)
{
    Lines lines(section);
    String line;
    // Each pass consumes one line, except that a message's text lines are taken by the inner loop
    // without counting as a pass.
    for (int pass = 0; pass < kUninstallMessagePasses && lines.take(line); ++pass) {
        if (line.First() != '~')
            continue;
        const int number = line.FirstNumber();
        // A number out of range is skipped; its text lines then fall out one per pass, because
        // none of them begins with "~".
        if (number < 1 || number > kHighestMessage)
            continue;
        UninstallMessage message;
        message.number = number;
        while (!lines.atEnd() && lines.next() != '~')
            lines.takeWithLineEnd(message.text);
        // The trim also removes the last line's ending: the lines ~12, Hello, World give message
        // 12 with the text Hello CR LF World.
        message.text.TrimRight(" \r\n\t");
        messages.Append(static_cast<UninstallMessage&&>(message));
    }
}

void readAssociations(const String& section, Vector<RecordedAssociation>& associations)
{
    Lines lines(section);
    String line;
    for (int n = 0; n < kUninstallAssociationLines && lines.take(line); ++n) {
        if (line.IsEmpty())
            continue;
        RecordedAssociation record;
        cutField(line, record.extension);
        cutField(line, record.fileType);
        record.verb = static_cast<String&&>(line);
        // A line .txt~!~TxtFile leaves the verb empty, so the record is dropped.
        if (!isBlankText(record.extension) && !isBlankText(record.fileType) && !isBlankText(record.verb))
            associations.Append(static_cast<RecordedAssociation&&>(record));
    }
}

} // namespace

int UninstallFileContents::highestMessage() const
{
    int highest = 0;
    // The driver sizes the language table with this number plus one.
    for (const UninstallMessage& message : messages)
        if (message.number > highest)
            highest = message.number;
    return highest;
}

UninstallFileContents readUninstallFile(const String& text)
{
    UninstallFileContents contents;
    const int strings = text.Find(kStringsHeader, 0, kFindIgnoreCase);
    String part;
    if (strings < 0) {
        readItems(text, contents.items);
        return contents;
    }
    text.Mid(part, 0, strings);
    readItems(part, contents.items);

    // sizeof counts the terminating NUL, hence the -1: a header at 40 puts the messages at 49.
    const int messagesStart = strings + static_cast<int>(sizeof kStringsHeader) - 1;
    // Searching from behind [Strings] ignores any [Associations] placed before it.
    const int associations = text.Find(kAssociationsHeader, messagesStart, kFindIgnoreCase);
    text.Mid(part, messagesStart, (associations < 0 ? text.Length() : associations) - messagesStart);
    readMessages(part, contents.messages);
    if (associations < 0)
        return contents;
    text.Mid(part, associations + static_cast<int>(sizeof kAssociationsHeader) - 1, kNoLimit);
    readAssociations(part, contents.associations);
    return contents;
}
