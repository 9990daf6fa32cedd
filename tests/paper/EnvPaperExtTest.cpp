/*
 * Checks that paper settings survive the trip through the registry: a test sets fields on the
 * paper extension, saves through the environment that owns it, then loads a fresh environment or
 * reads the key directly. Each test creates its TempConfigHome before any load or registry access.
 * The last test stores codes by hand and checks which of them a load accepts.
 */
#include "foundation/LBLEnviron.h"
#include "paper/EnvPaperExt.h"
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"

#include <gtest/gtest.h>

namespace {

// The environment takes ownership of the extension. The pointer handed back through the parameter
// only borrows it and dangles once the returned environment is destroyed.
std::unique_ptr<TLBLEnviron> EnvironWithPaper(TEnvPaperExt*& paper)
{
    auto env = std::make_unique<TLBLEnviron>();
    auto ext = std::make_unique<TEnvPaperExt>();
    paper = ext.get();
    env->AddExtension(std::move(ext));
    return env;
}

TEST(EnvPaperExt, RemembersTheLastPaperAcrossStarts)
{
    TempConfigHome config;
    TEnvPaperExt* paper = nullptr;
    {
        auto env = EnvironWithPaper(paper);
        env->Load();
        EXPECT_EQ(paper->DefaultPaperGroup, "");
        EXPECT_EQ(paper->DefaultPaperName, "");
        paper->DefaultPaperGroup = Sjis("A4 ラベル");
        paper->DefaultPaperName = Sjis("A4 12面");
        env->Save();
    }
    // Stands for the next start: this extension never saw the values set above, so what it holds
    // after the load came from the store.
    auto env = EnvironWithPaper(paper);
    env->Load();
    EXPECT_EQ(paper->DefaultPaperGroup, Sjis("A4 ラベル"));
    EXPECT_EQ(paper->DefaultPaperName, Sjis("A4 12面"));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(env->BaseKey + "\\Settings", false));
    EXPECT_EQ(registry.ReadString("DefaultPaperName"), Sjis("A4 12面"));
}

TEST(EnvPaperExt, TheCatalogueServerIsASettingEmptyAtFirst)
{
    TempConfigHome config;
    TEnvPaperExt* paper = nullptr;
    {
        auto env = EnvironWithPaper(paper);
        env->Load();
        EXPECT_EQ(paper->WebServer, "") << "no server, so no request";
        paper->WebServer = "https://www.maker.example";
        env->Save();
    }
    auto env = EnvironWithPaper(paper);
    env->Load();
    EXPECT_EQ(paper->WebServer, "https://www.maker.example");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(env->BaseKey + "\\Settings", false));
    EXPECT_EQ(registry.ReadString("WebServer"), "https://www.maker.example");
}

TEST(EnvPaperExt, AMissingValueLeavesBothAsTheyWere)
{
    TempConfigHome config;
    TEnvPaperExt* paper = nullptr;
    auto env = EnvironWithPaper(paper);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(env->BaseKey + "\\Settings", true));
        registry.WriteString("DefaultPaperGroup", "stored");
    }
    // Only the group is stored, not the name. The two count as a pair, so with one missing the
    // load ignores "stored" as well and both stay "kept".
    paper->DefaultPaperGroup = "kept";
    paper->DefaultPaperName = "kept";
    env->Load();
    EXPECT_EQ(paper->DefaultPaperGroup, "kept");
    EXPECT_EQ(paper->DefaultPaperName, "kept");
}

} // namespace

namespace {

struct CodeCase {
    const char* why;
    const char* stored; // nullptr: nothing stored
    const char* loaded;
};

// A stored code is taken when it is five capital letters. Four or six letters, lower case or a
// digit among them give the default, as does no value.
const CodeCase CodeCases[] = {
    {"nothing configured", nullptr, "VRKPP"},
    {"five capital letters", "ABCDE", "ABCDE"},
    {"lower case letters", "abcde", "VRKPP"},
    {"too short", "ABCD", "VRKPP"},
    {"too long", "ABCDEF", "VRKPP"},
    {"not letters", "AB1DE", "VRKPP"},
};

TEST(EnvPaperExt, MaintenanceCodeIsASettingWithItsDefault)
{
    for (const CodeCase& c : CodeCases) {
        SCOPED_TRACE(c.why);
        TempConfigHome config;
        TEnvPaperExt* paper = nullptr;
        auto env = EnvironWithPaper(paper);
        if (c.stored) {
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey(env->BaseKey + "\\Settings", true));
            registry.WriteString("MaintenanceCode", c.stored);
        }
        env->Load();
        EXPECT_EQ(paper->MaintenanceCode, c.loaded);
        // A clone has to carry the loaded code, not start again from the default.
        EXPECT_EQ(static_cast<TEnvPaperExt&>(*paper->Clone()).MaintenanceCode, c.loaded);
    }
}

} // namespace
