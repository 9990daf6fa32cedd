#include "foundation/LBLEnviron.h"
#include "paper/EnvPaperExt.h"
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"

#include <gtest/gtest.h>

namespace {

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
    auto env = EnvironWithPaper(paper);
    env->Load();
    EXPECT_EQ(paper->DefaultPaperGroup, Sjis("A4 ラベル"));
    EXPECT_EQ(paper->DefaultPaperName, Sjis("A4 12面"));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(env->BaseKey + "\\Settings", false));
    EXPECT_EQ(registry.ReadString("DefaultPaperName"), Sjis("A4 12面"));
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
    paper->DefaultPaperGroup = "kept";
    paper->DefaultPaperName = "kept";
    env->Load();
    EXPECT_EQ(paper->DefaultPaperGroup, "kept");
    EXPECT_EQ(paper->DefaultPaperName, "kept");
}

} // namespace
