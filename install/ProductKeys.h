#pragma once
// The product's own registry keys.

#include "core/String.h"
#include "install/portable/InstallTexts.h"

// With a productRegistry text: creates (or opens) "Software\<productRegistry>" below
// HKEY_LOCAL_MACHINE, then below HKEY_CURRENT_USER, and closes it again. When either fails,
// texts.errors gains "Error creating registry keys:\r\n<productRegistry>\r\n\r\n".
void CreateProductKeys(const String& productRegistry, InstallTexts& texts);
