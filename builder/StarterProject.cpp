/*
 * Supplies the contents of a starter project: a commented TOML project file and the read-me,
 * licence and sample payload files that it names. starterProjectFiles builds the list once and
 * hands back the same list on every call, each entry pairing a path relative to the project's
 * folder with its text.
 */
#include "builder/StarterProject.h"

namespace {

const char kProject[] = R"(# A quiv project. Build it with:  quiv build quiv.toml
# Every key is described in docs/project-file.md; the ones shown here are the common ones.
# Paths are relative to this file's folder. The file is UTF-8; the installer's texts are written
# in the Windows code page code_page names (1252, Western European, unless set).
# code_page = 1250                  # Central European

[product]
name = "My Product"                 # shown everywhere; the installer's title is "<name> Setup"
version = "1.0"
publisher = "My Company"
default_directory = "My Product"    # below Program Files
start_menu_folder = "My Product"    # becomes "<publisher>\<name>" in the Start menu
# registry_key = "My Company\\My Product"   # created under HKLM and HKCU\Software, removed on uninstall
# about_url = "https://example.com/my-product"    # shown in the list of installed programs
# display_icon = "app.exe"          # an installed file whose icon the list shows (default: the uninstaller's)

[flags]                             # every installer option by name, all false unless set
uninstall_support = true            # register the product and write an uninstaller
uninstaller_start_menu_shortcut = true
ask_directory = true                # let the user choose the folder
# verbose_log = true
# always_write_log = true

[appearance]
title_color = "#FFFFFF"
top_color = "#000080"               # background gradient, top to bottom
bottom_color = "#000000"
title_shadow = 2                    # shadow offset in pixels, 0 for none

[texts]
licence = ["licence.txt"]           # shown one page each, before the folder question
readme = ["readme.txt"]

[archive]
compress = true
# volume_size = 1457664             # split into DATA2.QSX, DATA3.QSX, ... of at most this size

# All files below files/, keeping their folders:
[[files]]
source = "files"
# include = ["**/*"]
# exclude = ["**/*.bak"]

# A single file with a Start-menu shortcut:
# [[files]]
# source = "files/app.exe"
# [files.shortcut]
# title = "My Product"
# desktop = true

# [[association]]
# extension = ".myp"
# file_type = "MyProduct.Document"
# description = "My Product document"
# command = "\"%InstallDir%\\app.exe\" \"%1\""

# [build]
# output = "setup.exe"
# execution_level = "admin"         # "admin", "highest" or "user": what the installer asks Windows for

# Sign the installer (osslsigncode); the password comes from the environment, never from here:
# [sign]
# pkcs12 = "my-company.p12"
# password_env = "QUIV_SIGN_PASSWORD"
# timestamp_url = "http://timestamp.example.com"
)";

} // namespace

const std::vector<StarterFile>& starterProjectFiles()
{
    // A function-local static is built on the first call only, and C++11 makes that start-up safe
    // across threads. The payload path uses a '/' separator, and the three plain texts use \r\n
    // line ends.
    static const std::vector<StarterFile> files = {
        {"quiv.toml", kProject},
        {"readme.txt", "My Product\r\n\r\nThis is the read-me page of the installer.\r\n"},
        {"licence.txt", "Licence\r\n\r\nReplace this text with the product's licence.\r\n"},
        {"files/hello.txt", "Hello from My Product.\r\n"},
    };
    // The reference stays valid until the program exits, so callers may keep it without copying.
    return files;
}
