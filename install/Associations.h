#pragma once
// The archive's file associations below HKEY_CLASSES_ROOT: extension -> file type ->
// description, icon, verb and command. Every default value replaced is kept beside it in the
// backup value, and every association enters the association list for the uninstaller.

#include "archive/portable/FileAssociation.h"
#include "core/Array.h"
#include "core/String.h"
#include "install/portable/InstallTexts.h"

// Makes the associations of records in order. A record with an empty extension or a language
// other than language (the installation's language name) is skipped without a trace. The
// extension gets its leading '.'. With a file type the extension key's default value is set
// to it; without one the type is the one the extension key already names, and a record whose
// extension has no key or no type there ends without a trace. Then the type key's description
// (only with the record's own type), "DefaultIcon", the default verb of "shell" (flag bit 0),
// the verb's text and its "command" are set, icon and command with path variables expanded.
// Each default value is replaced keeping a replaced text that is not blank and differs (case
// ignored) in the value backupName beside it; the verb's text has no backup. Each record that
// got this far adds "<extension>~!~<type>~!~<verb>\r\n" to texts.associations, and, when its
// command could not be written, "Failed to associate file type:  \"<extension>\".\r\n\r\n" to
// texts.errors. When any association was made the shell is told that associations changed.
void RegisterAssociations(const Array<FileAssociation>& records, const String& language, const String& backupName,
                          InstallTexts& texts);
