/*
 * Tests reading and rewriting the execution level in the manifest carried in a PE image's
 * resources. The level is changed in place: the image keeps its size, and blanks fill up to the
 * next attribute. An image without the manifest accepts only the level it already has, and
 * executionLevelByName maps option names to levels.
 */
#include "builder/EngineManifest.h"

#include "tests/support/TinyPe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// A PE image whose resources hold the engine's own manifest.
std::vector<uint8_t> engineWithManifest()
{
    // Reads the engine's real manifest from the source tree, so the test edits the same text the
    // engine ships.
    std::ifstream in(std::string(QUIV_SOURCE_DIR) + "/ui/resources/qsx.manifest", std::ios::binary);
    std::vector<uint8_t> manifest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(manifest.empty());
    TinyPe pe;
    // The manifest bytes become the last section's data in the minimal image.
    pe.sections.back().data = manifest;
    return pe.build();
}

} // namespace

TEST(EngineManifest, EachLevelIsWrittenInPlace)
{
    const std::vector<uint8_t> engine = engineWithManifest();
    // The manifest's starting level is requireAdministrator.
    EXPECT_EQ(executionLevelOf(engine), "requireAdministrator");
    struct Case { ExecutionLevel level; const char* text; };
    for (const Case& c : {Case{ExecutionLevel::kAdmin, "requireAdministrator"},
                          Case{ExecutionLevel::kHighest, "highestAvailable"}, Case{ExecutionLevel::kUser, "asInvoker"}}) {
        std::vector<uint8_t> image = engine;
        setExecutionLevel(image, c.level);
        EXPECT_EQ(executionLevelOf(image), c.text);
        // The size must not change, because the level text is overwritten in place.
        ASSERT_EQ(image.size(), engine.size());
        // Only the level's text changed; blanks fill up to the next attribute.
        const std::string text(image.begin(), image.end());
        const std::string expected = std::string("level=\"") + c.text + "\"";
        const size_t at = text.find(expected);
        ASSERT_NE(at, std::string::npos);
        // The first non-blank after the closing quote must be the "u" of uiAccess, so only blanks
        // fill the gap. For example, "asInvoker" has 9 characters against 20, leaving 11 more
        // blanks.
        EXPECT_EQ(text.substr(at + expected.size()).find_first_not_of(' '),
                  text.substr(at + expected.size()).find(" uiAccess=\"false\"/>") + 1);
    }
}

TEST(EngineManifest, AnotherLevelNeedsTheManifest)
{
    std::vector<uint8_t> bare = TinyPe().build();
    // Asking for kAdmin on a bare image succeeds with nothing to change, while any other level
    // throws runtime_error.
    setExecutionLevel(bare, ExecutionLevel::kAdmin);   // the engine's own: nothing to write
    EXPECT_THROW(setExecutionLevel(bare, ExecutionLevel::kUser), std::runtime_error);
    std::vector<uint8_t> changed = engineWithManifest();
    setExecutionLevel(changed, ExecutionLevel::kUser);
    // Once an image has been set to kUser, a second change to kHighest throws runtime_error.
    EXPECT_THROW(setExecutionLevel(changed, ExecutionLevel::kHighest), std::runtime_error);
    ExecutionLevel level;
    EXPECT_TRUE(executionLevelByName("highest", level));
    EXPECT_EQ(level, ExecutionLevel::kHighest);
    // "highest" is accepted, but "Admin" with a capital letter is not.
    EXPECT_FALSE(executionLevelByName("Admin", level));
}
