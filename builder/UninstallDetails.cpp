/*
 * Builds the extra values of a product's uninstall entry. It chooses the DisplayIcon path and
 * checks that a relative icon names a file installed into the installation folder. It then puts
 * size, icon, link, contact, comment, NoModify and NoRepair records ahead of the project's own
 * records, skipping any name the project already sets. Names and paths are compared without regard
 * to ASCII letter case, through lower.
 */
#include "builder/UninstallDetails.h"

#include "archive/format/SettingsLayout.h"
#include "builder/FileDestinations.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint8_t kTextValue = 1;
constexpr uint8_t kNumberValue = 4;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An icon with a path variable ('%'), a colon (as in a drive letter) or a leading backslash is
// used as written, not taken relative to the installation folder.
bool ownPath(const std::string& icon)
{
    return icon.find('%') != std::string::npos || icon.find(':') != std::string::npos ||
           (!icon.empty() && icon[0] == '\\');
}

// The icon's file without a trailing ",index".
std::string iconFile(const std::string& icon)
{
    // Only a comma followed by one or more digits or minus signs starts an index: "app.exe,-2"
    // gives "app.exe", while "a,b.ico" and "x.ico," stay whole.
    const size_t comma = icon.rfind(',');
    if (comma != std::string::npos && comma + 1 < icon.size() &&
        icon.find_first_not_of("-0123456789", comma + 1) == std::string::npos)
        return icon.substr(0, comma);
    return icon;
}

} // namespace

std::string displayIconValue(const std::string& icon, const ProductSpec& spec)
{
    if (icon.empty()) {
        std::string path = "%InstallDir%\\";
        if (!spec.uninstallSubdir.empty())
            path += spec.uninstallSubdir + "\\";
        return path + spec.uninstallerFileName;
    }
    std::string value = icon;
    // Slashes become backslashes before ownPath is asked, so "/x.ico" counts as absolute, and
    // "icons/a.ico" becomes %InstallDir%\icons\a.ico.
    std::replace(value.begin(), value.end(), '/', '\\');
    return ownPath(value) ? value : "%InstallDir%\\" + value;
}

std::string displayIconProblem(const std::string& icon, const std::vector<StoredFile>& files)
{
    if (icon.empty() || ownPath(icon))
        return "";
    std::string wanted = lower(iconFile(icon));
    std::replace(wanted.begin(), wanted.end(), '/', '\\');
    for (const StoredFile& f : files) {
        // Only files of the two installation-folder kinds, without the kFileInUninstallDir flag,
        // and with no destination problem can stand for the icon; each one's place is compared
        // with "installdir\" followed by the wanted path.
        if ((f.kind != kKindInstallDir && f.kind != kKindInstallDirStartup) || (f.flags & kFileInUninstallDir) ||
            !FileDestinations::problem(f).empty())
            continue;
        if (lower(FileDestinations::place(f)) == "installdir\\" + wanted)
            return "";
    }
    return "no file of the project is installed as \"" + iconFile(icon) +
           "\" (a path relative to the installation folder, or one with path variables)";
}

void addUninstallDetails(ProductSpec& spec, const UninstallDetails& details, const std::vector<StoredFile>& files)
{
    if (!spec.hasFlag(kFlagUninstallSupport))
        return;
    std::vector<ProductSpec::UninstallValue> added;
    // A name the project already gives, in any letter case, is skipped, so the project's value
    // wins. Added records are gathered apart, so that the insert at the end puts them ahead of the
    // project's records, in the order they were added here.
    auto add = [&](const char* name, uint8_t type, const std::string& value) {
        for (const ProductSpec::UninstallValue& own : spec.uninstallValues)
            if (lower(own.name) == lower(name))
                return;
        added.push_back({name, type, value});
    };
    uint64_t bytes = 0;
    for (const StoredFile& f : files)
        bytes += f.dataSize();
    // Rounds up to whole KiB: 1 byte and 1024 bytes both give 1, 1025 bytes give 2, and no files
    // give 0.
    add("EstimatedSize", kNumberValue, std::to_string((bytes + 1023) / 1024));
    add("DisplayIcon", kTextValue, displayIconValue(details.displayIcon, spec));
    if (!details.aboutUrl.empty())
        add("URLInfoAbout", kTextValue, details.aboutUrl);
    if (!details.helpUrl.empty())
        add("HelpLink", kTextValue, details.helpUrl);
    if (!details.contact.empty())
        add("Contact", kTextValue, details.contact);
    if (!details.comments.empty())
        add("Comments", kTextValue, details.comments);
    if (details.noModify)
        add("NoModify", kNumberValue, "1");
    if (details.noRepair)
        add("NoRepair", kNumberValue, "1");
    spec.uninstallValues.insert(spec.uninstallValues.begin(), added.begin(), added.end());
}
