#include "uninstall/AssociationRestore.h"

#include "platform/RegistryHandle.h"
#include "tests/win/support/ScratchKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The backup value of the product "Quiv\\Product\t": without the backslash and the tab.
const char kBackup[] = "QuivProduct Backup";

// The associations below a scratch key standing for HKEY_CLASSES_ROOT.
class AssociationRestoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, scratch.Path().c_str(), 0, KEY_ALL_ACCESS, &root));
    }
    void TearDown() override { RegCloseKey(root); }

    void set(const std::string& key, const char* name, const std::string& text)
    {
        ASSERT_TRUE(scratch.WriteRaw(key, name, REG_SZ, text + '\0'));
    }
    // The default value (or name) of key; "<missing>" when it cannot be read.
    std::string value(const std::string& key, const char* name = "")
    {
        DWORD type = 0;
        std::string bytes;
        if (!scratch.ReadRaw(key, name, type, bytes))
            return "<missing>";
        return bytes.substr(0, bytes.find('\0'));
    }
    void restore(const char* extension, const char* fileType, const char* verb)
    {
        Vector<RecordedAssociation> list;
        RecordedAssociation a;
        a.extension = extension;
        a.fileType = fileType;
        a.verb = verb;
        list.Append(a);
        restoreAssociations(list, "Quiv\\Product\t", root);
    }

    ScratchKey scratch;
    HKEY root = nullptr;
};

} // namespace

TEST_F(AssociationRestoreTest, AnAssociationMadeFromNothingGoesWithItsExtension)
{
    set(".qnew", "", "Quiv.New");
    set("Quiv.New", "", "New file");
    set("Quiv.New\\shell", "", "open");
    set("Quiv.New\\shell\\open", "", "&Open");
    set("Quiv.New\\shell\\open\\command", "", "app.exe \"%1\"");
    restore(".qnew", "Quiv.New", "open");
    EXPECT_FALSE(scratch.KeyExists(".qnew"));
    EXPECT_FALSE(scratch.KeyExists("Quiv.New"));
}

TEST_F(AssociationRestoreTest, AReplacedAssociationGetsItsValuesBack)
{
    // The extension pointed at Quiv.Old; the installation made it point at Quiv.Mine.
    set(".qold", "", "Quiv.Mine");
    set(".qold", kBackup, "Quiv.Old");
    set("Quiv.Mine\\shell\\open\\command", "", "mine.exe \"%1\"");
    // Quiv.Old's own command was replaced too, its icon key holds a backup as well.
    set("Quiv.Old", "", "Mine now");
    set("Quiv.Old", kBackup, "Old file");
    set("Quiv.Old\\DefaultIcon", "", "mine.exe,0");
    set("Quiv.Old\\DefaultIcon", kBackup, "old.exe,1");
    set("Quiv.Old\\shell", "", "open");
    set("Quiv.Old\\shell", kBackup, "edit");
    set("Quiv.Old\\shell\\open\\command", "", "mine.exe \"%1\"");
    set("Quiv.Old\\shell\\open\\command", kBackup, "old.exe \"%1\"");

    restore(".qold", "Quiv.Mine", "open");
    // The extension was restored: it stays, even though its file type went.
    EXPECT_EQ("Quiv.Old", value(".qold"));
    EXPECT_EQ("<missing>", value(".qold", kBackup));
    EXPECT_FALSE(scratch.KeyExists("Quiv.Mine"));

    restore(".qold", "Quiv.Old", "open");
    EXPECT_EQ("Old file", value("Quiv.Old"));
    EXPECT_EQ("old.exe,1", value("Quiv.Old\\DefaultIcon"));
    EXPECT_EQ("edit", value("Quiv.Old\\shell"));
    // The verb whose command was restored stays.
    EXPECT_EQ("old.exe \"%1\"", value("Quiv.Old\\shell\\open\\command"));
    EXPECT_EQ("<missing>", value("Quiv.Old\\shell\\open\\command", kBackup));
    EXPECT_EQ("Quiv.Old", value(".qold"));
}

TEST_F(AssociationRestoreTest, AnIconKeyGoesUnlessItsValueCameBackAndABlankBackupIsNone)
{
    // Made from nothing with an icon: everything goes, the icon key too.
    set(".qicon", "", "Quiv.Icon");
    set(".qicon", kBackup, "  \t");  // blank: no backup
    set("Quiv.Icon\\DefaultIcon", "", "app.exe,0");
    set("Quiv.Icon\\shell\\open\\command", "", "app.exe");
    restore(".qicon", "Quiv.Icon", "open");
    EXPECT_FALSE(scratch.KeyExists("Quiv.Icon"));
    EXPECT_FALSE(scratch.KeyExists(".qicon"));

    // An icon key whose old value came back keeps the file type.
    set("Quiv.Kept\\DefaultIcon", "", "app.exe,0");
    set("Quiv.Kept\\DefaultIcon", kBackup, "old.exe,2");
    set("Quiv.Kept\\shell\\open\\command", "", "app.exe");
    restore(".qkept", "Quiv.Kept", "open");
    EXPECT_EQ("old.exe,2", value("Quiv.Kept\\DefaultIcon"));
    EXPECT_FALSE(scratch.KeyExists("Quiv.Kept\\shell"));
}

TEST_F(AssociationRestoreTest, AMissingFileTypeLeavesEverything)
{
    set(".qlone", "", "Quiv.Gone");
    restore(".qlone", "Quiv.Gone", "open");
    EXPECT_EQ("Quiv.Gone", value(".qlone"));
    EXPECT_FALSE(scratch.KeyExists("Quiv.Gone"));
}
