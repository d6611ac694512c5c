#include "builder/EngineManifest.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::string kLevelKey = "<requestedExecutionLevel level=\"";
const std::string kEngineLevel = "requireAdministrator";

std::vector<uint8_t>::const_iterator findText(const std::vector<uint8_t>& bytes, const std::string& text,
                                               std::vector<uint8_t>::const_iterator from)
{
    return std::search(from, bytes.end(), text.begin(), text.end());
}

} // namespace

bool executionLevelByName(const std::string& name, ExecutionLevel& level)
{
    if (name == "admin")
        level = ExecutionLevel::kAdmin;
    else if (name == "highest")
        level = ExecutionLevel::kHighest;
    else if (name == "user")
        level = ExecutionLevel::kUser;
    else
        return false;
    return true;
}

void setExecutionLevel(std::vector<uint8_t>& engine, ExecutionLevel level)
{
    if (level == ExecutionLevel::kAdmin)
        return;
    const std::string text = kLevelKey + kEngineLevel + "\"";
    const auto at = findText(engine, text, engine.begin());
    if (at == engine.end() || findText(engine, text, at + 1) != engine.end())
        throw std::runtime_error("the engine's manifest has no place for the execution level (it should ask for "
                                 "requireAdministrator once); build the engine from this source tree");
    std::string value = level == ExecutionLevel::kHighest ? "highestAvailable\"" : "asInvoker\"";
    value.resize(kEngineLevel.size() + 1, ' ');
    std::copy(value.begin(), value.end(), engine.begin() + (at - engine.begin()) + static_cast<long>(kLevelKey.size()));
}

std::string executionLevelOf(const std::vector<uint8_t>& image)
{
    const auto at = findText(image, kLevelKey, image.begin());
    if (at == image.end())
        return "";
    const auto start = at + static_cast<long>(kLevelKey.size());
    return std::string(start, std::find(start, image.end(), uint8_t('"')));
}
