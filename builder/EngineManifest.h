#pragma once
// EngineManifest: the execution level an installer asks Windows for, rewritten in the copy of
// the engine. The engine's manifest (ui/resources/qsx.manifest) asks for "requireAdministrator",
// the longest of the three level names; another level is written over it and padded with
// blanks, which XML reads as the space between two attributes, so no size or offset changes.

#include <cstdint>
#include <string>
#include <vector>

enum class ExecutionLevel {
    kAdmin,     // "requireAdministrator": the engine writes the machine's uninstall entry and
                // Program Files (the default)
    kHighest,   // "highestAvailable": administrators are asked, other users run as they are
    kUser,      // "asInvoker": never asks
};

// The level of the project file's name for it ("admin", "highest", "user"); false for another.
bool executionLevelByName(const std::string& name, ExecutionLevel& level);

// Writes level into engine's manifest. The engine's own level (kAdmin) needs no manifest and
// leaves the image as it is. Throws std::runtime_error when another level is asked of an engine
// whose manifest does not ask for requireAdministrator exactly once.
void setExecutionLevel(std::vector<uint8_t>& engine, ExecutionLevel level);

// The level the image's manifest asks for ("requireAdministrator", "highestAvailable",
// "asInvoker"), or empty when it holds no requestedExecutionLevel.
std::string executionLevelOf(const std::vector<uint8_t>& image);
