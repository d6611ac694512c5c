#include "builder/FileDestinations.h"

#include <gtest/gtest.h>

TEST(FileDestinations, NamesWindowsCannotHold)
{
    struct Case { const char* name; const char* problem; };   // "" when Windows holds it
    const Case cases[] = {
        {"readme.txt", ""},
        {"con", "is a device name"},
        {"NUL.txt", "is a device name"},
        {"Com1.log", "is a device name"},
        {"lpt9", "is a device name"},
        {"com\xC2\xB9", "is a device name"},
        {"CONOUT$", "is a device name"},
        {"aux .txt", "is a device name"},
        {"com10", ""},
        {"console", ""},
        {"nul_", ""},
        {"a:b", "holds the character :"},
        {"what?", "holds the character ?"},
        {"pipe|", "holds the character |"},
        {"say \"hi\"", "holds the character \""},
        {"tab\there", "holds a control character"},
        {"name.", "ends in a dot"},
        {"name ", "ends in a blank"},
        {"", "an empty name"},
    };
    for (const Case& c : cases) {
        const std::string problem = windowsNameProblem(c.name);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(FileDestinations, ProblemsOfDestinationsAndTheirPlaces)
{
    StoredFile f;
    f.name = "a.txt";
    struct Case { const char* destination; const char* problem; const char* place; };
    const Case cases[] = {
        {"", "", "InstallDir\\a.txt"},
        {"b.txt", "", "InstallDir\\b.txt"},
        {"docs\\", "", "InstallDir\\docs\\a.txt"},
        {"%InstallDir%\\docs\\b.txt", "", "InstallDir\\docs\\b.txt"},
        {"%WinDir%\\b.txt", "", "WinDir\\b.txt"},
        {"C:\\Tools\\", "", "C:\\Tools\\a.txt"},
        {"\\Tools\\b.txt", "", "InstallDir\\Tools\\b.txt"},
        {"docs\\..\\..\\b.txt", "climbs out of its folder with \"..\"", ""},
        {".\\b.txt", "climbs out of its folder with \".\"", ""},
        {"aux\\", "is a device name", ""},
        {"docs \\", "ends in a blank", ""},
        {"D:x\\", "holds the character :", ""},
        {"prn", "is a device name", ""},
    };
    for (const Case& c : cases) {
        f.destination = c.destination;
        const std::string problem = FileDestinations::problem(f);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.destination;
            EXPECT_EQ(FileDestinations::place(f), c.place) << c.destination;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.destination << ": " << problem;
        }
    }
}

TEST(FileDestinations, SamePlaceWhateverTheLetterCaseAndKind)
{
    FileDestinations seen;
    StoredFile a;
    a.name = "Read.txt";
    EXPECT_EQ(seen.add(a, 3), 0);
    StoredFile b = a;
    b.destination = "%INSTALLDIR%\\READ.TXT";
    EXPECT_EQ(seen.add(b, 9), 3);
    StoredFile shared = a;   // the same name in another kind's folder is another place
    shared.kind = kKindSharedDir;
    EXPECT_EQ(seen.add(shared, 12), 0);
    StoredFile uninstall = a;
    uninstall.flags = kFileInUninstallDir;
    EXPECT_EQ(seen.add(uninstall, 14), 0);
    EXPECT_EQ(seen.add(uninstall, 15), 14);

    // The letters of the code pages beyond ASCII: Latin, Latin Extended-A, Greek, Cyrillic.
    struct Pair { const char* first; const char* second; bool same; };
    const Pair pairs[] = {
        {"caf\xC3\xA9", "CAF\xC3\x89", true},                       // e acute
        {"\xC5\x99\xC3\xAD\xC5\xBE", "\xC5\x98\xC3\x8D\xC5\xBD", true},  // r caron, i acute, z caron
        {"\xC4\xBA", "\xC4\xB9", true},                             // l acute: the capital is odd
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", true},  // Greek, final sigma
        {"\xD0\xBF\xD1\x91", "\xD0\x9F\xD0\x81", true},                // Cyrillic pe, io
        {"\xC3\x9F", "SS", false},                                   // sharp s: no capital of one letter
        {"\xC3\xB7", "\xC3\x97", false},                               // division and multiplication sign
    };
    for (const Pair& p : pairs) {
        FileDestinations names;
        StoredFile first, second;
        first.name = p.first;
        second.name = p.second;
        EXPECT_EQ(names.add(first, 1), 0);
        EXPECT_EQ(names.add(second, 2), p.same ? 1 : 0) << p.first << " " << p.second;
    }
}
