#pragma once
// The "ProductFonts" text of the product's uninstall entry: for each font the uninstaller is
// to remove, its title (the name of its value in the system's fonts key) and its file name in
// the fonts folder, each in double quotes, separated and followed by one blank:
//
//   "Face Regular (TrueType)" "face.ttf" "Face Bold (TrueType)" "faceb.ttf" 

#include "core/String.h"
#include "core/Vector.h"
#include "install/portable/ExtractionResults.h"

// Appends the pair of one font to text. A double quote inside the title is doubled, as the
// reader takes a doubled quote for one.
void appendProductFont(String& text, const String& title, const String& fileName);

// The text of every font of fonts that is not left at uninstall, in list order. A font without
// a title is left out: it was not entered in the fonts key, and its empty token would end the
// uninstaller's reading.
String productFontsText(const Vector<InstalledFont>& fonts);
