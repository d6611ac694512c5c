// An installer as a vendor ships it, built by the quiv program as a user runs it: signed with a
// throw-away certificate made here, asking for the "highest" execution level, with the details
// of the list of installed programs, its data over the installer and a volume file, and every
// check on (the stub checksum too). One installation under Wine serves the checks; the
// uninstaller it wrote is read back and run as the uninstall entry says.

#include "builder/EngineManifest.h"
#include "builder/PeHeaders.h"
#include "builder/UninstallerImage.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ProjectInstaller.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WineRegistry.h"
#include "tests/support/WineRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const char kKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuivVendorTest";
const char kPasswordVariable[] = "QUIV_TEST_SIGN_PASSWORD";

// Bytes that do not compress, so the data spans the installer and a volume file.
std::string noise(size_t size, uint32_t seed)
{
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

const char kProject[] = R"(
[product]
name = "Vendor Test"
version = "2.0"
publisher = "Quiv Tests"
display_icon = "bin\\app.exe,0"
about_url = "https://example.invalid/about"
help_url = "https://example.invalid/help"
contact = "support@example.invalid"
comments = "A signed test product"

[flags]
uninstall_support = true
check_stub = true
no_background = true
no_completion_message = true

[uninstall]
key_name = "QuivVendorTest"

[archive]
compress = false
volume_size = VOLUME_SIZE

[build]
execution_level = "highest"

[sign]
pkcs12 = "cert.p12"
password_env = "QUIV_TEST_SIGN_PASSWORD"
description = "Vendor Test"

[[files]]
source = "product"
)";

class VendorInstaller : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(WinFile("qsx.exe")))
            return;
        folder_ = newTestFolder("vendor");
        install_ = folder_ / "inst";
        const std::string f = folder_.string();
        certificate_ = RunHost({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                "/CN=Quiv Test Signer", "-keyout", f + "/key.pem", "-out", f + "/cert.pem"});
        if (certificate_.status == 0)
            certificate_ = RunHost({"openssl", "pkcs12", "-export", "-inkey", f + "/key.pem", "-in", f + "/cert.pem",
                                    "-passout", "pass:right horse", "-out", f + "/cert.p12"});
        // The installer holds the engine and about 10 KB of the data; the rest, some 11 KB,
        // goes into a volume file.
        std::string project = kProject;
        project.replace(project.find("VOLUME_SIZE"), 11, std::to_string(fs::file_size(WinFile("qsx.exe")) + 10000));
        writeText((folder_ / "quiv.toml").string(), project);
        writeText((folder_ / "product" / "bin" / "app.exe").string(), noise(9000, 1));
        writeText((folder_ / "product" / "docs" / "read.txt").string(), noise(12500, 2));
        setenv(kPasswordVariable, "right horse", 1);
        build_ = quivBuild("setup.exe");
        unsetenv(kPasswordVariable);
        if (build_.status != 0)
            return;
        DeleteRegistryKey(kKey);
        WineRunOptions options;
        options.rules = {"caption \"Vendor Test Setup\""};   // the progress window, when it stays long enough
        run_ = RunInWine((folder_ / "setup.exe").string(), {"/a", "/d:" + WinePath(install_.string())}, options);
        values_ = RegistryValues(kKey);
    }

    static void TearDownTestSuite()
    {
        if (folder_.empty())
            return;
        DeleteRegistryKey(kKey);
        fs::remove_all(folder_);
    }

    void SetUp() override
    {
        if (folder_.empty())
            GTEST_SKIP() << "the engine is not built";
        ASSERT_EQ(0, certificate_.status) << certificate_.output;
        ASSERT_EQ(0, build_.status) << build_.output;
    }

    static HostResult quivBuild(const std::string& output)
    {
        return RunHost({NativeFile("quiv"), "build", (folder_ / "quiv.toml").string(), "-o",
                        (folder_ / output).string(), "--stub", WinFile("qsx.exe"), "--quiet"});
    }

    static fs::path folder_, install_;
    static HostResult certificate_, build_;
    static WineRunResult run_;
    static std::map<std::string, std::string> values_;
};

fs::path VendorInstaller::folder_, VendorInstaller::install_;
HostResult VendorInstaller::certificate_, VendorInstaller::build_;
WineRunResult VendorInstaller::run_;
std::map<std::string, std::string> VendorInstaller::values_;

TEST_F(VendorInstaller, SignedInstallerVerifiesAndInstallsWithEveryCheckOn)
{
    EXPECT_NE(std::string::npos, build_.output.find("1 volume files, signed")) << build_.output;
    const HostResult verify = RunHost({"osslsigncode", "verify", "-in", (folder_ / "setup.exe").string(), "-CAfile",
                                       (folder_ / "cert.pem").string()});
    EXPECT_EQ(0, verify.status) << verify.output;
    EXPECT_NE(std::string::npos, verify.output.find("Signature verification: ok")) << verify.output;
    // The volume file is not signed: it is the one an unsigned build writes.
    const HostResult plain = RunHost({NativeFile("quiv"), "build", (folder_ / "quiv.toml").string(), "-o",
                                      (folder_ / "plain" / "setup.exe").string(), "--stub", WinFile("qsx.exe"),
                                      "--quiet", "--no-sign"});
    ASSERT_EQ(0, plain.status) << plain.output;
    EXPECT_EQ(std::string::npos, plain.output.find("signed")) << plain.output;
    EXPECT_EQ(readBytes((folder_ / "plain" / "DATA2.QSX").string()), readBytes((folder_ / "DATA2.QSX").string()));

    EXPECT_EQ("", run_.failure) << run_.Transcript();
    EXPECT_EQ(1, run_.exitCode) << run_.Transcript();
    for (const WineWindow& w : run_.windows)
        EXPECT_EQ("Vendor Test Setup", w.caption) << run_.Transcript();
    EXPECT_TRUE(readText((folder_ / "product" / "docs" / "read.txt").string()) ==
                readText((install_ / "docs" / "read.txt").string()));
    EXPECT_EQ(9000u, fs::file_size(install_ / "bin" / "app.exe"));
}

TEST_F(VendorInstaller, UninstallerCarriesNoSignatureAndTheProjectsLevel)
{
    const std::vector<uint8_t> installer = readBytes((folder_ / "setup.exe").string());
    const std::vector<uint8_t> uninstaller = readBytes((install_ / "Uninstall" / "Uninstall.exe").string());
    ASSERT_FALSE(uninstaller.empty());
    const PeHeaders h = readPeHeaders(uninstaller);
    EXPECT_EQ(0u, h.certificateOffset);
    EXPECT_EQ(0u, h.certificateSize);
    EXPECT_EQ(0u, peLoadU32(uninstaller, h.peOffset + 88));   // the checksum signing wrote
    // The engine's copy as the builder prepared it: no certificate table behind it either.
    EXPECT_EQ(uninstaller, predictUninstallerImage(installer));
    EXPECT_EQ(uninstaller.size(), readBytes(WinFile("qsx.exe")).size());
    EXPECT_EQ("highestAvailable", executionLevelOf(uninstaller));
    EXPECT_EQ("highestAvailable", executionLevelOf(installer));
}

TEST_F(VendorInstaller, UninstallEntryHasTheListOfProgramsDetails)
{
    // EstimatedSize: the installed files' total in KiB, rounded up (21,500 bytes: 21 KiB).
    uintmax_t installed = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(install_))
        if (e.is_regular_file() && e.path().parent_path().filename() != "Uninstall")
            installed += e.file_size();
    EXPECT_EQ(21500u, installed);
    EXPECT_EQ("REG_DWORD 0x15", values_["EstimatedSize"]);
    EXPECT_EQ("REG_SZ " + WinePath((install_ / "bin" / "app.exe").string()) + ",0", values_["DisplayIcon"]);
    EXPECT_EQ("REG_SZ https://example.invalid/about", values_["URLInfoAbout"]);
    EXPECT_EQ("REG_SZ https://example.invalid/help", values_["HelpLink"]);
    EXPECT_EQ("REG_SZ support@example.invalid", values_["Contact"]);
    EXPECT_EQ("REG_SZ A signed test product", values_["Comments"]);
    EXPECT_EQ("REG_DWORD 0x1", values_["NoModify"]);
    EXPECT_EQ("REG_DWORD 0x1", values_["NoRepair"]);
}

TEST_F(VendorInstaller, UninstallerRunsAsTheEntrySaysAndUninstalls)
{
    // "path /a /u:"key"" as the entry gives it (the key has no blank, so it needs no quotes).
    const std::string uninstaller = WinePath((install_ / "Uninstall" / "Uninstall.exe").string());
    ASSERT_EQ("REG_SZ \"" + uninstaller + "\" /a /u:\"QuivVendorTest\"", values_["QuietUninstallString"]);
    WineRunOptions options;
    options.rules = {"caption \"Remove Vendor Test\"",   // the progress window, when it stays long enough
                     "class \"WineConsoleClass\""};       // the self-removal
    const WineRunResult r = RunInWine(uninstaller, {"/a", "/u:QuivVendorTest"}, options);
    EXPECT_EQ("", r.failure) << r.Transcript();
    EXPECT_EQ(1, r.exitCode) << r.Transcript();
    EXPECT_FALSE(fs::exists(install_ / "docs" / "read.txt")) << r.Transcript();
    EXPECT_FALSE(fs::exists(install_ / "bin" / "app.exe")) << r.Transcript();
    EXPECT_TRUE(RegistryValues(kKey).empty());
}

// A password that does not open the certificate: a clear message, no installer, exit code 1.
TEST_F(VendorInstaller, WrongPasswordLeavesNoInstaller)
{
    setenv(kPasswordVariable, "wrong horse", 1);
    const HostResult r = quivBuild("wrong.exe");
    unsetenv(kPasswordVariable);
    EXPECT_EQ(1, r.status) << r.output;
    EXPECT_NE(std::string::npos,
              r.output.find("quiv: signing failed: the password in the environment variable "
                            "QUIV_TEST_SIGN_PASSWORD does not open"))
        << r.output;
    EXPECT_FALSE(fs::exists(folder_ / "wrong.exe"));
    for (const fs::directory_entry& e : fs::directory_iterator(folder_))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("wrong.exe")) << e.path();
}

} // namespace
