#pragma once
// The text of the environment batch file: the product's batch text after SET commands that
// export every path variable, so that the batch can use %InstallDir% and the like.

#include "core/String.h"
#include "install/portable/PathVariableSource.h"

// The batch file's name, written into the directory the batch runs in.
inline constexpr char kBatchFileName[] = "QUIVBAT.BAT";

// "@echo off", then "SET name=value" for InstallDir (directory) and InstallDrive (its letter
// and ':', or empty) when directory is not empty, then for SharedDir, InstallerFilepath,
// InstallerDir, InstallerFilename, InstallerDrive (letter and ':'), SystemDir, DeviceDir,
// MediaDir, FavoritesDir, FavoritesAllDir, FontDir, DesktopDir, DesktopAllDir, DocumentDir,
// DocumentAllDir, ProgramsDir, StartMenuDir, StartMenuAllDir, SMProgramsDir,
// SMProgramsAllDir, StartupDir, StartupAllDir, BootDrive and CommonDir with values' values;
// then batchText, without its bare PAUSE lines when removePause is set. Every line break of
// the result is CR LF.
String environmentBatchText(const String& directory, const String& batchText, bool removePause,
                            PathVariableSource& values);
