/*
 * Drives the command-line entry points the way a shell would. runBuild, runList, runExtract,
 * runNew and runQuiv each get argument vectors and captured output and error streams, and return
 * an exit code. Across the tests, 0 means success, 1 a failure of the work, and 2 a usage error.
 * The Workspace fixture gives each test a fresh temporary root holding a minimal PE image as
 * "stub.exe", so builds need no real engine. findEngine and extractPath are checked directly: the
 * engine search order, and how archive destinations map onto folders that cannot be escaped.
 */
#include "builder/Commands.h"

#include "tests/support/TinyPe.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Per-test temporary root plus the streams that capture command output; paths passed to commands
// are absolute, built with path().
class Workspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("quiv-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // TinyPe's image stands in as the engine passed with --stub in every build.
        std::vector<uint8_t> stub = TinyPe().build();
        std::ofstream(path("stub.exe"), std::ios::binary).write(reinterpret_cast<const char*>(stub.data()), stub.size());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string path(const std::string& rel) const { return (root_ / rel).string(); }
    // Creates parent folders first, so nested source trees can be written in one call.
    void write(const std::string& rel, const std::string& text) const
    {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    std::string read(const std::string& rel) const
    {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Empties both streams before each call, so each assertion sees only that command's output.
    int run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            std::vector<std::string> args)
    {
        out_.str("");
        err_.str("");
        return command(args, out_, err_);
    }
    // Builds p.toml into the given output with the workspace stub; --quiet keeps the output stream
    // out of the checks.
    int build(const std::string& out) { return run(runBuild, {path("p.toml"), "-o", path(out), "--stub", path("stub.exe"), "--quiet"}); }

    fs::path root_;
    std::ostringstream out_, err_;
};

} // namespace

TEST_F(Workspace, BuildListExtractRoundTripIsByteExactAndReproducible)
{
    std::string big;
    // A 200,000-byte letter pattern. With compress = false and volume_size = 60000 it cannot fit
    // one volume, so DATA2.QSX must appear beside the installer.
    for (int i = 0; i < 200000; ++i)
        big += char('a' + (i * 7919) % 26);
    write("files/readme.txt", "read me\r\n");
    write("files/docs/big.txt", big);
    write("files/bin/app.exe", std::string("MZ\0\1\2", 5));
    write("p.toml", "[product]\nname = \"Round\"\n[[files]]\nsource = \"files\"\n[archive]\ncompress = false\nvolume_size = 60000\n");

    ASSERT_EQ(build("out/a.exe"), 0) << err_.str();
    // A second build into another folder must give identical bytes, for both the installer and the
    // extra volume.
    ASSERT_EQ(build("out2/a.exe"), 0) << err_.str();
    EXPECT_EQ(read("out/a.exe"), read("out2/a.exe"));
    EXPECT_EQ(read("out/DATA2.QSX"), read("out2/DATA2.QSX"));
    EXPECT_FALSE(read("out/DATA2.QSX").empty());

    ASSERT_EQ(run(runList, {path("out/a.exe")}), 0) << err_.str();
    EXPECT_NE(out_.str().find("Round"), std::string::npos);
    // Listing shows destinations with Windows backslashes, as in "docs\".
    EXPECT_NE(out_.str().find("docs\\"), std::string::npos);
    EXPECT_NE(out_.str().find("DATA2.QSX"), std::string::npos);

    ASSERT_EQ(run(runExtract, {path("out/a.exe"), path("x")}), 0) << err_.str();
    // Extraction puts default destinations under InstallDir, keeps the source subfolders, and
    // keeps the CRLF exactly.
    EXPECT_EQ(read("x/InstallDir/readme.txt"), "read me\r\n");
    EXPECT_EQ(read("x/InstallDir/docs/big.txt"), big);
    EXPECT_EQ(read("x/InstallDir/bin/app.exe"), std::string("MZ\0\1\2", 5));
}

// Texts and names beyond ASCII go into the installer in its code page; list and extract give
// them back in UTF-8 when told the code page.
TEST_F(Workspace, NamesBeyondAsciiComeBackInUtf8)
{
    write("files/\xC3\x9C" "bersicht/caf\xC3\xA9.txt", "x");
    // The product name and the file names are UTF-8 in the project but are stored in code page
    // 1250.
    write("p.toml", "code_page = 1250\n[product]\nname = \"Kav\xC3\xA1rna \xC5\x99\"\n[[files]]\nsource = \"files\"\n");
    ASSERT_EQ(build("out/a.exe"), 0) << err_.str();
    ASSERT_EQ(run(runList, {path("out/a.exe"), "--code-page", "1250"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("Kav\xC3\xA1rna \xC5\x99"), std::string::npos) << out_.str();
    // A listed file appears as "name -> destination", both given back in UTF-8.
    EXPECT_NE(out_.str().find("caf\xC3\xA9.txt -> \xC3\x9C" "bersicht\\"), std::string::npos) << out_.str();
    ASSERT_EQ(run(runExtract, {path("out/a.exe"), path("x"), "--code-page", "1250"}), 0) << err_.str();
    EXPECT_EQ(read("x/InstallDir/\xC3\x9C" "bersicht/caf\xC3\xA9.txt"), "x");
    // Code page 932 is not accepted by --code-page, so list ends as a usage error.
    EXPECT_EQ(run(runList, {path("out/a.exe"), "--code-page", "932"}), 2);
}

TEST_F(Workspace, FastOptionOverridesTheProjectsCompression)
{
    // Words in a pseudo-random order: the lazy and the optimal parse take different copies.
    const char* words[] = {"install ", "archive ", "volume ", "shortcut ", "registry ", "font ", "path "};
    std::string text;
    uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        // A fixed-seed linear congruential step, so the text is the same on every run; bits from
        // 16 upward pick one of the 7 words.
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % 7];
    }
    write("files/t.txt", text);
    const std::string project = "[product]\nname = \"X\"\n[[files]]\nsource = \"files\"\n";
    write("p.toml", project);
    ASSERT_EQ(build("best.exe"), 0) << err_.str();
    // The --fast flag must produce the same bytes as compression = "fast" in [archive].
    ASSERT_EQ(run(runBuild, {path("p.toml"), "-o", path("fast.exe"), "--stub", path("stub.exe"), "--quiet", "--fast"}), 0);
    write("p.toml", project + "[archive]\ncompression = \"fast\"\n");
    ASSERT_EQ(build("fast-key.exe"), 0) << err_.str();
    EXPECT_TRUE(read("fast.exe") == read("fast-key.exe"));
    // Whole files are compared rather than sizes, because different compressed sizes may round to
    // the same aligned size.
    EXPECT_FALSE(read("best.exe") == read("fast.exe"));   // sizes may round to the same file alignment
}

// Each of three failures (an empty product name, a missing source, a missing stub) must exit 1.
// Afterwards the root must hold only p.toml and stub.exe.
TEST_F(Workspace, AFailedBuildLeavesNoFileBehind)
{
    write("p.toml", "[product]\nname = \"\"\n");
    EXPECT_EQ(build("setup.exe"), 1);
    EXPECT_NE(err_.str().find("p.toml:2: product.name"), std::string::npos) << err_.str();
    write("p.toml", "[product]\nname = \"X\"\n[[files]]\nsource = \"gone.txt\"\n");
    EXPECT_EQ(build("setup.exe"), 1);
    EXPECT_EQ(run(runBuild, {path("p.toml"), "-o", path("setup.exe"), "--stub", path("nostub.exe")}), 1);
    for (const auto& e : fs::directory_iterator(root_))
        EXPECT_TRUE(e.path().filename() == "p.toml" || e.path().filename() == "stub.exe") << e.path();
    // An unknown option is a usage error, 2.
    EXPECT_EQ(run(runBuild, {"--frobnicate"}), 2);
}

TEST_F(Workspace, ListRefusesADamagedInstaller)
{
    write("files/a.txt", "abc");
    // With compress = false the file text "abc" lies in the image as is, so one byte of it can be
    // changed.
    write("p.toml", "[product]\nname = \"X\"\n[[files]]\nsource = \"files\"\n[archive]\ncompress = false\n");
    ASSERT_EQ(build("s.exe"), 0) << err_.str();
    std::string image = read("s.exe");
    // rfind takes the last "abc", which the test expects to be the stored file content.
    size_t at = image.rfind("abc");
    ASSERT_NE(at, std::string::npos);
    image[at] = 'x';
    write("s.exe", image);
    EXPECT_EQ(run(runList, {path("s.exe")}), 1);
    // The damaged installer must make list fail with exit 1 and "code 55" in the error text.
    EXPECT_NE(err_.str().find("code 55"), std::string::npos) << err_.str();
}

TEST_F(Workspace, NewProjectBuildsAsItIs)
{
    ASSERT_EQ(run(runNew, {path("starter")}), 0) << err_.str();
    // A second runNew on an existing folder fails instead of overwriting.
    EXPECT_EQ(run(runNew, {path("starter")}), 1);   // never overwrites
    // Without -o, the installer is written as setup.exe beside the project file.
    ASSERT_EQ(run(runBuild, {path("starter/quiv.toml"), "--stub", path("stub.exe"), "--quiet"}), 0) << err_.str();
    EXPECT_TRUE(fs::exists(path("starter/setup.exe")));
    // Every command answers --help with exit 0 and a usage text.
    for (auto command : {runBuild, runList, runExtract, runNew}) {
        EXPECT_EQ(run(command, {"--help"}), 0);
        EXPECT_NE(out_.str().find("usage: quiv"), std::string::npos);
    }
}

// The order checked is QUIV_STUB first, then bin/qsx.exe beside the given folder, then
// share/quiv/qsx.exe one level up. If none is found the result is "".
TEST_F(Workspace, EngineIsFoundBesideQuivThenWhereMakeInstallPutsIt)
{
    // QUIV_STUB is unset at both ends, so the outer environment neither changes this result nor
    // leaks into later tests.
    unsetenv("QUIV_STUB");
    fs::create_directories(root_ / "bin");
    EXPECT_EQ(findEngine(path("bin")), "");
    write("share/quiv/qsx.exe", "MZ");
    EXPECT_EQ(findEngine(path("bin")), path("share/quiv/qsx.exe"));
    write("bin/qsx.exe", "MZ");
    EXPECT_EQ(findEngine(path("bin")), path("bin/qsx.exe"));
    setenv("QUIV_STUB", path("stub.exe").c_str(), 1);
    EXPECT_EQ(findEngine(path("bin")), path("stub.exe"));
    unsetenv("QUIV_STUB");
}

TEST_F(Workspace, SigningOptionsAndTheEngineNeedWhatTheyName)
{
    write("p.toml", "[product]\nname = \"X\"\n");
    EXPECT_EQ(run(runBuild, {path("p.toml"), "-o", path("s.exe"), "--stub", path("stub.exe"), "--sign"}), 1);
    EXPECT_NE(err_.str().find("--sign: " + path("p.toml") + " has no [sign] table"), std::string::npos) << err_.str();
    // --sign and --no-sign together are a usage error, 2, before the project is read.
    EXPECT_EQ(run(runBuild, {path("p.toml"), "--sign", "--no-sign"}), 2);
    // A folder given as the engine: the path and the reason.
    EXPECT_EQ(run(runBuild, {path("p.toml"), "-o", path("s.exe"), "--stub", root_.string()}), 1);
    EXPECT_EQ(err_.str(), "quiv: the engine " + root_.string() + " is a folder, not a file\n");
    // [sign] enabled = false builds unsigned unless --sign asks; a missing certificate is named.
    write("p.toml", "[product]\nname = \"X\"\n[sign]\npkcs12 = \"c.p12\"\nenabled = false\n");
    EXPECT_EQ(run(runBuild, {path("p.toml"), "-o", path("s.exe"), "--stub", path("stub.exe"), "--quiet"}), 0)
        << err_.str();
    EXPECT_EQ(run(runBuild, {path("p.toml"), "-o", path("t.exe"), "--stub", path("stub.exe"), "--sign"}), 1);
    EXPECT_NE(err_.str().find(path("p.toml") + ":3: sign: the PKCS#12 file \"" + path("c.p12") + "\" does not exist"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(path("t.exe")));
    std::ostringstream out, err;
    char program[] = "quiv", version[] = "--version";
    char* argv[] = {program, version};
    EXPECT_EQ(runQuiv(2, argv, out, err), 0);
    // rfind with position 0 tests that the version text starts with "quiv ".
    EXPECT_EQ(out.str().rfind("quiv ", 0), 0u);
    EXPECT_NE(out.str().find("(installers of format 11.2)"), std::string::npos) << out.str();
}

// Maps each archive entry to a relative extraction path. Kinds 4 and 7 go to Fonts and System, and
// flag 0x40 to UninstallDir. A destination ending in a backslash is a folder that keeps the
// entry's name; any other destination renames the file. %InstallDir% and a drive letter are
// dropped, and both ".." forms throw runtime_error.
TEST(ExtractPath, StaysInsideItsFolder)
{
    struct Case { const char* name; unsigned kind, flags; const char* destination; const char* path; };
    const Case cases[] = {
        {"a.txt", 0, 0, "", "InstallDir/a.txt"},
        {"a.txt", 0, 0, "b.txt", "InstallDir/b.txt"},
        {"a.txt", 0, 0, "docs\\", "InstallDir/docs/a.txt"},
        {"a.txt", 0, 0, "docs\\c.txt", "InstallDir/docs/c.txt"},
        {"a.txt", 0, 0, "%InstallDir%\\x\\", "InstallDir/x/a.txt"},
        {"a.txt", 0, 0, "C:\\Tools\\", "InstallDir/Tools/a.txt"},
        {"f.ttf", 4, 0, "", "Fonts/f.ttf"},
        {"s.dll", 7, 0, "", "System/s.dll"},
        {"u.txt", 0, 0x40, "", "UninstallDir/u.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extractPath(c.name, c.kind, c.flags, c.destination), c.path) << c.destination;
    EXPECT_THROW(extractPath("a", 0, 0, "..\\..\\etc\\"), std::runtime_error);
    EXPECT_THROW(extractPath("..", 0, 0, ""), std::runtime_error);
}
