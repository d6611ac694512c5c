#pragma once
// UninstallDetails: what the system's list of installed programs shows of a product beyond its
// name, version and publisher (its icon, size, web addresses, contact, comments and whether it
// offers to be modified or repaired), added to the product's uninstall entry as uninstall-value
// records.

#include "builder/FileDataWriter.h"
#include "builder/ProductSpec.h"

#include <string>
#include <vector>

struct UninstallDetails {
    std::string displayIcon;   // an installed file relative to the installation folder, or a
                               // path with path variables, optionally ",index"; empty: the
                               // uninstaller
    std::string aboutUrl;      // URLInfoAbout
    std::string helpUrl;       // HelpLink
    std::string contact;       // Contact
    std::string comments;      // Comments
    bool noModify = true;      // NoModify = 1: the installer offers no change of an installation
    bool noRepair = true;      // NoRepair = 1: nor a repair
};

// The value DisplayIcon gets for icon (UninstallDetails::displayIcon) in a product with spec's
// uninstaller: the uninstaller (%InstallDir%\subdirectory\program) when icon is empty; icon as
// it is when it holds a path variable or is absolute; else %InstallDir%\icon.
std::string displayIconValue(const std::string& icon, const ProductSpec& spec);

// Why icon does not name a file of files, or "": an icon without a path variable that is not
// absolute must be one of the files installed into the installation folder (letter case
// aside, a ",index" after it).
std::string displayIconProblem(const std::string& icon, const std::vector<StoredFile>& files);

// Adds to spec.uninstallValues, ahead of the project's own records, EstimatedSize (the files'
// sizes in KiB, rounded up), DisplayIcon, URLInfoAbout, HelpLink, Contact, Comments (the ones
// given), NoModify and NoRepair (1, when asked). A value the project's records name (letter
// case aside) is not added: the project's own values win. Nothing without uninstall support
// (the product then has no uninstall entry).
void addUninstallDetails(ProductSpec& spec, const UninstallDetails& details, const std::vector<StoredFile>& files);
