#pragma once
// The registry of the Wine session, read and changed through its reg.exe, in the view of the
// Windows build under test (WinBuildDir): the i686 build's programs see the 32-bit one, where
// HKLM\Software is HKLM\Software\Wow6432Node.

#include <map>
#include <string>

// The values of key (as reg.exe names it: "HKCR\.txt", "HKLM\Software\...") and of every key
// below it: "TYPE data" by "<path below key>\<value name>", the key's own values by their
// names alone; the default value is named "(Default)". Empty when the key is missing.
std::map<std::string, std::string> RegistryTree(const std::string& key);
// Only the key's own values.
std::map<std::string, std::string> RegistryValues(const std::string& key);
// Whether the key exists.
bool RegistryKeyExists(const std::string& key);
// Deletes key with everything below it; nothing when it is missing.
void DeleteRegistryKey(const std::string& key);
// Creates key (and the keys above it) and sets its value name (empty: the default value) to the
// text data (REG_SZ). True when reg.exe reported success.
bool SetRegistryText(const std::string& key, const std::string& name, const std::string& data);
// Imports the text of a .reg file ("REGEDIT4" and its sections; "[-key]" and "name"=- delete)
// through a file in folder (a Linux folder). True when reg.exe reported success.
bool ImportRegistry(const std::string& regText, const std::string& folder);
// Writes key with everything below it into the .reg file (a Linux path); false when the key is
// missing. ImportRegistryFile puts it back.
bool ExportRegistry(const std::string& key, const std::string& file);
bool ImportRegistryFile(const std::string& file);
