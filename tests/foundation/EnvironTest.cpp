/*
 * Stores, damages and reloads the program's settings and checks that each group of them stands or
 * falls alone. Tests on the fixture run in a temporary config home: SaveNonDefaults fills the
 * store, single values are changed or removed through TRegistry, and a new environment from
 * NewEnviron loads what is left. GroupStates turns an environment into one text per group, so that
 * a test can compare the group that should change with those that should not. Two small extensions
 * act as groups of other subsystems, one recording its load and one failing. The window rectangle
 * rules are checked from tables of plain numbers.
 */
#include "foundation/Environ.h"
#include "foundation/EnvironPreviewer.h"
#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "foundation/SystemUtils.h"
#include "platform/TempConfigHome.h"
#include "support/FileWriteCounter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

namespace {

// A group of another subsystem: records where it was loaded and what it read.
class TTestExt : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TTestExt)
public:
    std::unique_ptr<TObjectExtension> Clone() const override { return std::make_unique<TTestExt>(*this); }
    void LoadFromRegistry(TRegistry& registry) override
    {
        ++Loads;
        // The group is handed a registry with a key already open, and the tests check which one.
        LoadedAt = registry.CurrentPath();
        // -1 marks a load that found no value, which is distinct from the 0 of a group that was
        // never loaded.
        Value = registry.ValueExists("TestValue") ? registry.ReadInteger("TestValue") : -1;
    }
    void SaveToRegistry(TRegistry& registry) override { registry.WriteInteger("TestValue", Value); }

    int Loads = 0;
    AnsiString LoadedAt;
    int32_t Value = 0;
};

// A registered group that always fails.
class TFailingExt : public TEnvironExtension {
    RM_OBJECT_EXTENSION(TFailingExt)
public:
    std::unique_ptr<TObjectExtension> Clone() const override { return std::make_unique<TFailingExt>(*this); }
    // No test stores this value, and reading a missing one raises, so the group fails on loading
    // as well as on saving.
    void LoadFromRegistry(TRegistry& registry) override { registry.ReadInteger("NoSuchValue"); }
    void SaveToRegistry(TRegistry&) override { throw ERegistryException("save failed"); }
};

std::string Text(const TRect& r)
{
    std::ostringstream s;
    s << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    return s.str();
}

// The brackets keep the items apart: "a" and "b" give "[a][b]", while a single "ab" gives "[ab]".
std::string Text(const TStrings& list)
{
    std::string s;
    for (const AnsiString& item : list)
        s += "[" + item + "]";
    return s;
}

std::string Text(const TEnvWindowSetting& w)
{
    return (w.Maximized ? "max " : "normal ") + Text(w.Bounds);
}

// Every group's state as text, so that a table row can say which group a change may touch.
std::map<std::string, std::string> GroupStates(const TEnviron& env)
{
    std::map<std::string, std::string> s;
    s["FEPControl"] = env.FEPControl ? "1" : "0";
    s["main"] = Text(env.MainSetting());
    const TEnvImageBrowserSetting& ib = env.ImageBrowserSetting();
    s["imageBrowser"] = Text(ib);
    // The image browser has two entries because its placement and its extras fall back separately
    // when a value is missing.
    s["imageBrowserExtra"] = std::to_string(ib.BrowsSizeMode) + (ib.BrowsSmoothMode ? " smooth " : " plain ")
        + std::to_string(ib.MainSplitPosition) + " " + std::to_string(ib.BrowsSplitPosition) + " "
        + std::to_string(ib.AutoSize);
    s["propEditor"] = Text(env.PropEditorSetting());
    s["folderHistory"] = Text(env.FolderHistorySetting().Items);
    s["fontHistory"] = Text(env.FontHistorySetting().Items);
    std::string colors;
    for (int i = 0; i < env.UserColorSetting().Colors.GetCount(); ++i)
        colors += std::to_string(env.UserColorSetting().Colors.GetItem(i)) + " ";
    s["userColors"] = colors;
    s["defaultFont"] = env.DefaultFontSetting().FontName + " " + std::to_string(env.DefaultFontSetting().FontSize);
    s["hints"] = Text(env.HintMessageSetting().Names);
    s["etc"] = (env.EtcSetting().VisibleObjFrame ? "1 " : "0 ") + std::to_string(env.EtcSetting().WebLastAccess);
    // The preview group is an extension, so the entry exists only in environments that registered
    // it; comparisons with at() need both sides to have been made the same way.
    if (auto* preview = env.GetExtension<TEnvPreviewerExt>())
        s["preview"] = Text(*preview) + " dpi " + std::to_string(preview->PreviewDPI);
    return s;
}

// Each call gives a new object that shares nothing in memory with an earlier one, so whatever a
// later load shows has come through the stored settings.
std::unique_ptr<TLBLEnviron> NewEnviron()
{
    auto env = std::make_unique<TLBLEnviron>();
    env->AddExtension(std::make_unique<TEnvPreviewerExt>());
    return env;
}

// Two of the fonts the set-up installs (fonts-ipafont-gothic, fonts-ipafont-mincho), so that
// the tests do not depend on what else the machine has.
const AnsiString kGothic = "IPAGothic";
const AnsiString kMincho = "IPAMincho";

bool IsUsable(const AnsiString& font)
{
    const TStrings& fonts = GetUsableFontNames();
    return std::find(fonts.begin(), fonts.end(), font) != fonts.end();
}

// Every group away from its defaults, saved.
void SaveNonDefaults()
{
    // A failed ASSERT ends only this helper, before anything is saved; the calling test goes on.
    ASSERT_TRUE(IsUsable(kGothic) && IsUsable(kMincho)) << "the set-up installs the IPA fonts";
    auto env = NewEnviron();
    env->FEPControl = false;
    env->MainSetting().Maximized = true;
    env->MainSetting().Bounds = Rect(10, 20, 410, 320);
    env->ImageBrowserSetting().Bounds = Rect(30, 40, 330, 240);
    env->ImageBrowserSetting().BrowsSizeMode = 0;
    env->ImageBrowserSetting().BrowsSmoothMode = true;
    env->ImageBrowserSetting().MainSplitPosition = 200;
    env->ImageBrowserSetting().BrowsSplitPosition = 99;
    env->ImageBrowserSetting().AutoSize = 0;
    env->PropEditorSetting().Maximized = true;
    env->PropEditorSetting().Bounds = Rect(50, 60, 250, 160);
    // One folder has a Japanese name, so the round trip also covers text beyond ASCII.
    env->FolderHistorySetting().Items = {Sjis("/home/u/画像"), "/tmp/b"};
    // History entries must be installed fonts, since loading drops those that are not.
    env->FontHistorySetting().Items = {kGothic};
    // Slots 0 and 11 are the first and last of the twelve, stored as Colors_1 and Colors_12; the
    // ones between keep their default.
    env->UserColorSetting().Colors.SetItem(0, 0x0000FF);
    env->UserColorSetting().Colors.SetItem(11, 0x123456);
    env->DefaultFontSetting().FontName = kGothic;
    env->DefaultFontSetting().FontSize = 14;
    env->HintMessageSetting().SetShown("HINT_SHAPE_LINE_INSERT");
    env->EtcSetting().VisibleObjFrame = true;
    // The half is exact in binary, so the tests may compare the value with ==.
    env->EtcSetting().WebLastAccess = 46006.5;
    auto* preview = env->GetExtension<TEnvPreviewerExt>();
    preview->Maximized = true;
    preview->Bounds = Rect(5, 6, 305, 206);
    preview->PreviewDPI = 150;
    env->Save();
}

class EnvironTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so each starts with an empty settings
    // folder.
    TempConfigHome config;
};

TEST_F(EnvironTest, AFirstRunStartsFromTheDefaults)
{
    auto env = NewEnviron();
    auto test = std::make_unique<TTestExt>();
    // The environment takes ownership on the next line; the plain pointer stays usable for as long
    // as env lives.
    TTestExt* ext = test.get();
    env->AddExtension(std::move(test));
    // Set away from its default, so that the later check proves the load put it back.
    env->FEPControl = false;
    {
        const TLogCapture log;
        env->Load();
        EXPECT_EQ(log.Messages().join(u'\n').toStdString(), "") << "nothing is amiss on a first run";
    }

    const TRect work = DesktopWorkArea();
    EXPECT_TRUE(env->FEPControl);
    EXPECT_EQ(Text(env->MainSetting()), "normal " + Text(CenteredRect(work, 800, 600)));
    EXPECT_EQ(Text(env->ImageBrowserSetting()), "normal " + Text(CenteredRect(work, 600, 400)));
    // In order: size mode 2, no smoothing, main split 350, browser split 150, automatic size on.
    EXPECT_EQ(GroupStates(*env)["imageBrowserExtra"], "2 plain 350 150 1");
    // The property editor sits at the bottom right, 600 wide and 247 - 32 = 215 high, leaving 32
    // pixels free below it.
    EXPECT_EQ(env->PropEditorSetting().Bounds,
              Rect(work.Right - 600, work.Bottom - 247, work.Right, work.Bottom - 32));
    EXPECT_TRUE(env->FolderHistorySetting().Items.empty());
    EXPECT_TRUE(env->FontHistorySetting().Items.empty());
    ASSERT_EQ(env->UserColorSetting().Colors.GetCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(env->UserColorSetting().Colors.GetItem(i), 0x1FFFFFFF);
    EXPECT_EQ(env->DefaultFontSetting().FontName, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(env->DefaultFontSetting().FontSize, 10);
    EXPECT_TRUE(env->HintMessageSetting().Names.empty());
    EXPECT_FALSE(env->EtcSetting().VisibleObjFrame);
    EXPECT_EQ(env->EtcSetting().WebLastAccess, 0);
    EXPECT_TRUE(env->KeepImageAspect);

    // Registered groups still load, at a freshly made "\Settings" key.
    EXPECT_EQ(ext->Loads, 1);
    EXPECT_EQ(ext->LoadedAt, Sjis("Software\\VARNEK\\ペルマロ３\\1.0\\Settings"));
    // The group was loaded and found nothing, hence -1 and not its initial 0.
    EXPECT_EQ(ext->Value, -1);
    TRegistry registry;
    // Loading alone has created the key, before anything was saved.
    EXPECT_TRUE(registry.KeyExists(LBLBaseKey() + "\\Settings"));
    // The preview window has no placement of its own: 700 x 500 centred.
    const auto* preview = env->GetExtension<TEnvPreviewerExt>();
    EXPECT_EQ(preview->Bounds, TEnvWindowSetting::LoadFailureBounds(work));
    EXPECT_EQ(preview->Bounds.Width(), 700);
    EXPECT_EQ(preview->Bounds.Height(), 500);
    EXPECT_EQ(preview->PreviewDPI, 0);
}

// The first load makes the "\Settings" key for the registered groups; a later load before
// the first save finds the key without values.
TEST_F(EnvironTest, LoadsBeforeTheFirstSaveLogNothing)
{
    for (int start = 0; start < 2; ++start) {
        // The environment is new for each pass but the config home is shared, so the second pass
        // meets the key made by the first.
        auto env = NewEnviron();
        env->AddExtension(std::make_unique<TTestExt>());
        const TLogCapture log;
        env->Load();
        EXPECT_EQ(log.Messages().join(u'\n').toStdString(), "") << "load " << start + 1;
        EXPECT_TRUE(env->FEPControl);
    }
}

TEST_F(EnvironTest, ASaveAndANewLoadGiveBackEveryGroup)
{
    SaveNonDefaults();
    auto saved = NewEnviron();
    saved->Load();
    // The states are taken as text now, before a second config home replaces the one they were
    // loaded from.
    const auto states = GroupStates(*saved);
    // Every group moved away from its defaults, so a group that was not read shows up here.
    TempConfigHome fresh;
    auto defaults = NewEnviron();
    defaults->Load();
    const auto defaultStates = GroupStates(*defaults);
    // A group left at its default would pass every round trip even if it were never read, so each
    // one is required to differ here first.
    for (const auto& [group, state] : states)
        EXPECT_NE(state, defaultStates.at(group)) << group;

    EXPECT_FALSE(saved->FEPControl);
    EXPECT_EQ(Text(saved->MainSetting()), "max 10,20,410,320");
    EXPECT_EQ(states.at("imageBrowserExtra"), "0 smooth 200 99 0");
    EXPECT_EQ(Text(saved->PropEditorSetting()), "max 50,60,250,160");
    EXPECT_EQ(saved->FolderHistorySetting().Items, (TStrings{Sjis("/home/u/画像"), "/tmp/b"}));
    EXPECT_EQ(saved->FontHistorySetting().Items, TStrings{kGothic});
    EXPECT_EQ(saved->UserColorSetting().Colors.GetItem(0), 0x0000FF);
    EXPECT_EQ(saved->UserColorSetting().Colors.GetItem(1), 0x1FFFFFFF);
    EXPECT_EQ(saved->UserColorSetting().Colors.GetItem(11), 0x123456);
    EXPECT_EQ(saved->DefaultFontSetting().FontSize, 14);
    EXPECT_TRUE(saved->HintMessageSetting().IsShown("HINT_SHAPE_LINE_INSERT"));
    EXPECT_FALSE(saved->HintMessageSetting().IsShown("HINT_SHAPE_RECT_INSERT"));
    EXPECT_EQ(saved->EtcSetting().WebLastAccess, 46006.5);
    EXPECT_EQ(states.at("preview"), "max 5,6,305,206 dpi 150");
}

TEST_F(EnvironTest, ASaveOfEveryGroupWritesTheSettingsFileOnce)
{
    SaveNonDefaults();
    auto env = NewEnviron();
    env->Load();
    env->MainSetting().Bounds = Rect(11, 21, 411, 321);
    env->EtcSetting().VisibleObjFrame = false;
    // The counter starts after the set-up has saved and loaded, so it sees just the one Save that
    // follows.
    TFileWriteCounter file(TRegistry::FileName());
    env->Save();
    EXPECT_EQ(file.Writes(), 1) << "a write the group would be thirteen chances to be killed half-way";
    // Reading back shows that the single write held the changed groups. The maximized flag was not
    // touched and is still set.
    auto next = NewEnviron();
    next->Load();
    EXPECT_EQ(Text(next->MainSetting()), "max 11,21,411,321");
    EXPECT_FALSE(next->EtcSetting().VisibleObjFrame);
}

TEST_F(EnvironTest, TheFileAfterASaveIsPlainJsonWithTheProgramsNames)
{
    SaveNonDefaults();
    QFile file(TRegistry::FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QJsonParseError error{};
    QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    // The names are looked for in the raw bytes, so the Japanese key must stand in the file as
    // plain UTF-8 and not as escapes.
    for (const char* name : {"ペルマロ３", "MainWinMaximized", "PreviewWinLeft", "PreviewDPI", "FontHistory",
                             "History_1", "Colors_12", "HINT_SHAPE_LINE_INSERT", "WebLastAccess", "FEPControl"})
        EXPECT_TRUE(bytes.contains(name)) << name;
}

// A value removed from a complete save changes only the group that owns it.
TEST_F(EnvironTest, AMissingValueResetsOnlyItsOwnGroup)
{
    // Each row names one stored value to delete and the GroupStates entry that may change because
    // of it.
    struct Row {
        const char* why;
        const char* key;  // below the program's key
        const char* value;
        const char* group;
    } rows[] = {
        {"input-method flag missing: only it goes back to true", "Settings", "FEPControl", "FEPControl"},
        {"an \\Etc value missing must not switch input-method control back on", "Etc", "WebLastAccess", "etc"},
        {"main window rectangle incomplete: 700 x 500, other windows kept", "Settings", "MainWinBottom", "main"},
        {"maximized flag missing", "Settings", "PropEditorMaximized", "propEditor"},
        {"image browser extras incomplete: window part kept", "Settings\\ImageBrowser", "AutoSize",
         "imageBrowserExtra"},
        {"a gap ends the font history", "Settings\\FontHistory", "History_1", "fontHistory"},
        {"a gap ends the folder history", "Settings\\ImageBrowserFolderHistory", "History_1", "folderHistory"},
        {"a gap ends the user colours", "Settings\\UserColors", "Colors_1", "userColors"},
        {"default font name missing: only the name defaults", "Settings\\DefaultFont", "FontName", "defaultFont"},
        {"the last hint removed", "HintMessages\\Used", "HINT_SHAPE_LINE_INSERT", "hints"},
        {"preview placement incomplete", "Settings", "PreviewWinTop", "preview"},
        {"preview resolution missing", "Settings", "PreviewDPI", "preview"},
    };
    for (const Row& row : rows) {
        // A new home for each row keeps the damage of one from reaching the next.
        TempConfigHome home;
        SaveNonDefaults();
        auto complete = NewEnviron();
        complete->Load();
        // The state before is taken from a load, not from the values set, so both sides of the
        // comparison have passed through the store.
        const auto before = GroupStates(*complete);
        {
            TRegistry registry;
            // With false the key is opened but not created, so a wrong key name in a row fails
            // here instead of quietly deleting nothing.
            ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\" + row.key, false)) << row.why;
            ASSERT_TRUE(registry.DeleteValue(row.value)) << row.why;
        }
        auto env = NewEnviron();
        env->Load();
        const auto after = GroupStates(*env);
        for (const auto& [group, state] : before) {
            // For the row without MainWinBottom, "main" must move away from "max 10,20,410,320"
            // while every other entry stays letter for letter the same.
            if (group == row.group)
                EXPECT_NE(after.at(group), state) << row.why;
            else
                EXPECT_EQ(after.at(group), state) << row.why << ": group " << group;
        }
    }
}

TEST_F(EnvironTest, AWindowGroupThatFailsPartWayFallsBackTo700By500)
{
    SaveNonDefaults();
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings", false));
        // The saved window was maximized; "normal" in the result shows that the flag is dropped
        // together with the incomplete rectangle instead of being kept from a half-finished read.
        registry.DeleteValue("MainWinRight");
    }
    auto env = NewEnviron();
    env->Load();
    EXPECT_EQ(Text(env->MainSetting()), "normal " + Text(TEnvWindowSetting::LoadFailureBounds(DesktopWorkArea())));
}

TEST_F(EnvironTest, AStoredRectangleOffTheScreenIsReplaced)
{
    SaveNonDefaults();
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings", false));
        // The rectangle is wide enough, but its right edge reaches only 10 pixels into the screen,
        // less than the 20 that ClampWindowRect asks for. It is replaced as a whole, not moved.
        registry.WriteInteger("MainWinLeft", -5000);
        registry.WriteInteger("MainWinTop", 0);
        registry.WriteInteger("MainWinRight", 10);
        registry.WriteInteger("MainWinBottom", 100);
    }
    auto env = NewEnviron();
    env->Load();
    EXPECT_EQ(env->MainSetting().Bounds, Rect(0, 0, 600, 400));
}

TEST(ClampWindowRect, KeepsOnlyRectanglesThatReachIntoTheScreen)
{
    // A rectangle is kept when it is at least 20 wide and high, its right and bottom edges are at
    // 20 or more, and its left and top are at least 20 before the screen's far edges. On a 1280 x
    // 1024 screen that allows a left of 1260 but not 1261. An upside-down rectangle has a negative
    // width and so fails the first condition.
    struct Row {
        const char* why;
        TRect in;
        bool kept;
    } rows[] = {
        {"ordinary", Rect(100, 100, 900, 700), true},
        {"far to the left, its right edge 100 pixels into the screen", Rect(-5000, 0, 100, 100), true},
        {"far to the left, its right edge 10 pixels into the screen", Rect(-5000, 0, 10, 100), false},
        {"exactly 20 wide and high", Rect(0, 0, 20, 20), true},
        {"19 wide", Rect(100, 100, 119, 300), false},
        {"19 high", Rect(100, 100, 300, 119), false},
        {"right edge 19 pixels into the screen", Rect(-100, 0, 19, 300), false},
        {"bottom edge 19 pixels into the screen", Rect(0, -100, 300, 19), false},
        {"left at screen width - 20", Rect(1260, 0, 1600, 300), true},
        {"left at screen width - 19", Rect(1261, 0, 1600, 300), false},
        {"top at screen height - 19", Rect(0, 1005, 300, 1200), false},
        {"upside down", Rect(300, 300, 100, 100), false},
    };
    for (const Row& row : rows) {
        TRect r = row.in;
        ClampWindowRect(r, 1280, 1024);
        EXPECT_EQ(r, row.kept ? row.in : Rect(0, 0, 600, 400)) << row.why;
    }
}

TEST(FitWindowRect, MovesAndShrinksAWindowIntoTheWorkArea)
{
    // 2560 x 1600 at scale 2, a panel of 30 pixels at the top.
    const TRect work = Rect(0, 30, 1280, 800);
    // The size is cut to the work area first, then the window is moved inside. In the second row
    // 1200 x 820 becomes 1200 x 770, and its right edge at 1300 is 20 too far, which gives left
    // 80. A window that fits keeps its size: under the panel, top 0 becomes 30 and bottom 400
    // becomes 430. An empty area changes nothing.
    struct Row {
        const char* why;
        TRect area;
        TRect in;
        TRect out;
    } rows[] = {
        {"inside stays", work, Rect(100, 100, 900, 700), Rect(100, 100, 900, 700)},
        {"stored on the unscaled screen: its bottom below", work, Rect(100, 100, 1300, 920), Rect(80, 30, 1280, 800)},
        {"beyond the right edge", work, Rect(1500, 200, 2100, 600), Rect(680, 200, 1280, 600)},
        {"left of the screen", work, Rect(-700, 200, -100, 600), Rect(0, 200, 600, 600)},
        {"under the panel", work, Rect(100, 0, 700, 400), Rect(100, 30, 700, 430)},
        {"larger than the work area both ways", work, Rect(-50, -50, 2000, 1500), Rect(0, 30, 1280, 800)},
        {"no work area known leaves it", TRect{}, Rect(1500, 200, 2100, 600), Rect(1500, 200, 2100, 600)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FitWindowRect(row.in, row.area), row.out) << row.why;
}

TEST(EnvironDefaults, WindowsAreCentredInTheWorkArea)
{
    // Panel on the left: the work area starts at x = 60 of a 1280 x 1024 screen.
    const TRect work = Rect(60, 0, 1280, 1024);
    // Left is 60 + (1220 - 800) / 2 = 270 and top is (1024 - 600) / 2 = 212; the start of the work
    // area is added.
    EXPECT_EQ(TEnvMainSetting().DefaultBounds(work), Rect(270, 212, 1070, 812));
    EXPECT_EQ(TEnvImageBrowserSetting().DefaultBounds(work), Rect(370, 312, 970, 712));
    // 1280 - 600 = 680, 1024 - 247 = 777 and 1024 - 32 = 992.
    EXPECT_EQ(TEnvPropEditorSetting().DefaultBounds(work), Rect(680, 777, 1280, 992));
    // The fallback of a failed load is centred on the size only.
    EXPECT_EQ(TEnvWindowSetting::LoadFailureBounds(work), Rect(260, 262, 960, 762));
}

TEST_F(EnvironTest, FontsNoLongerInstalledLeaveTheHistory)
{
    ASSERT_TRUE(IsUsable(kGothic) && IsUsable(kMincho)) << "the set-up installs the IPA fonts";
    const AnsiString font = kGothic;
    const AnsiString last = kMincho;
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings\\FontHistory", true));
        registry.WriteString("History_1", font);
        // The unknown font stands between two installed ones: it is skipped, and the entry after
        // it still loads. A missing number, by contrast, ends the list.
        registry.WriteString("History_2", "No Such Font 4711");
        registry.WriteString("History_3", last);
        // FEPControl makes "\Settings" a key that loads.
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings", false));
        registry.WriteBool("FEPControl", true);
    }
    auto env = NewEnviron();
    env->Load();
    EXPECT_EQ(env->FontHistorySetting().Items, (TStrings{font, last}));
}

TEST_F(EnvironTest, HistoriesLoadAtMostTenAndSaveOverALongerOneExactly)
{
    auto env = NewEnviron();
    for (int i = 1; i <= 7; ++i)
        env->FolderHistorySetting().Items.push_back("/f" + std::to_string(i));
    env->Save();
    // Three entries are saved over seven. History_4 to History_7 have to disappear, or the next
    // load would read the old folders on after "/c".
    env->FolderHistorySetting().Items = {"/a", "/b", "/c"};
    env->Save();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings\\ImageBrowserFolderHistory", false));
    EXPECT_EQ(registry.GetValueNames(), (TStrings{"History_1", "History_2", "History_3"}));
    EXPECT_EQ(registry.ReadString("History_3"), "/c");

    // The key is still open from the check above. Twelve entries are more than a history takes, so
    // the load stops after "/g10".
    for (int i = 1; i <= 12; ++i)
        registry.WriteString("History_" + std::to_string(i), "/g" + std::to_string(i));
    // Closed before the next environment reads the same settings.
    registry.CloseKey();
    auto next = NewEnviron();
    next->Load();
    ASSERT_EQ(next->FolderHistorySetting().Items.size(), 10u);
    EXPECT_EQ(next->FolderHistorySetting().Items.back(), "/g10");
}

TEST_F(EnvironTest, HintsShownBeforeClosingAreShownAfterTheNextStart)
{
    auto env = NewEnviron();
    env->HintMessageSetting().SetShown("HINT_SHAPE_ELLIPSE_INSERT");
    // Marking the same hint twice keeps a single entry, so three calls leave two names.
    env->HintMessageSetting().SetShown("HINT_SHAPE_ELLIPSE_INSERT");
    env->HintMessageSetting().SetShown("HINT_SHAPE_RECT_INSERT");
    EXPECT_EQ(env->HintMessageSetting().Names.size(), 2u);
    env->Save();
    auto next = NewEnviron();
    next->Load();
    EXPECT_TRUE(next->HintMessageSetting().IsShown("HINT_SHAPE_ELLIPSE_INSERT"));
    EXPECT_TRUE(next->HintMessageSetting().IsShown("HINT_SHAPE_RECT_INSERT"));
    // A list saved without an entry drops its stored value.
    next->HintMessageSetting().Names = {"HINT_SHAPE_RECT_INSERT"};
    // The save has to delete the ellipse hint's stored value, not just write the remaining one, or
    // the third environment would find it again.
    next->Save();
    auto third = NewEnviron();
    third->Load();
    EXPECT_EQ(third->HintMessageSetting().Names, TStrings{"HINT_SHAPE_RECT_INSERT"});
}

TEST_F(EnvironTest, DataFoldersNotStoredLieInTheUserDataRoot)
{
    // The program folder is global to the test program, so it is put back at the end for the tests
    // that follow.
    const AnsiString oldProgramFolder = ProgramFolder;
    ProgramFolder = "/usr/lib/varnek/";
    TLBLEnviron env;
    const TStrings names = {"MyLabel", "MyIllust", "Template", "ImageLib", "Paper"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(env.PathSettings().GetPath(i), PathCombine(UserDataRoot(), names[static_cast<size_t>(i)]));
        // rfind with position 0 matches only at the start, so this reads as "does not begin with
        // the program folder".
        EXPECT_EQ(env.PathSettings().GetPath(i).rfind(ProgramFolder, 0), std::string::npos)
            << "never the read-only program folder";
    }
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\DataPaths", true));
        // An empty text counts as not stored, like the number below it, and both folders fall back
        // to the user data root.
        registry.WriteString("MyLabel", "");
        registry.WriteInteger("MyIllust", 5);  // not a text: read as not stored
    }
    EXPECT_EQ(env.GetDocumentFolder(), PathCombine(UserDataRoot(), "MyLabel"));
    EXPECT_EQ(env.GetUserImageFolder(), PathCombine(UserDataRoot(), "MyIllust"));
    // SetPath stores at once: the second environment sees both folders although Save was never
    // called.
    env.PathSettings().SetPath(0, Sjis("/home/u/ラベル"));
    env.PathSettings().SetPath(4, "/srv/paper");
    TLBLEnviron next;
    EXPECT_EQ(next.GetDocumentFolder(), Sjis("/home/u/ラベル"));
    EXPECT_EQ(next.PathSettings().GetPath(4), "/srv/paper");
    // The indexes run from 0 to 4, so 5 is the first one out of range.
    EXPECT_THROW(next.PathSettings().GetPath(5), EEnvironException);
    ProgramFolder = oldProgramFolder;
}

TEST_F(EnvironTest, FoldersWrittenByTheFirstRunAreTheOnesReadBack)
{
    // What the first-run set-up writes: every folder below the user data root.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\DataPaths", true));
        for (const TUserDirectory& row : UserDirectories())
            registry.WriteString(row.FolderName, PathCombine(UserDataRoot(), row.FolderName));
    }
    TLBLEnviron env;
    for (const TUserDirectory& row : UserDirectories()) {
        const AnsiString path = env.PathSettings().GetPath(row.Index);
        // Beginning with the documents folder shows that the user data root lies inside it.
        EXPECT_EQ(path.rfind(GetMyDocumentsFolder(), 0), 0u) << path;
        EXPECT_EQ(path, PathCombine(UserDataRoot(), row.FolderName));
    }
}

TEST_F(EnvironTest, ARootWithoutABaseKeyCannotGiveAPath)
{
    TEnviron env;
    // With a name present index 0 is in range, so the exception comes from the missing base key
    // and not from the index.
    env.PathSettings().Names = {"MyLabel"};
    try {
        env.PathSettings().GetPath(0);
        FAIL() << "no exception";
    } catch (const EEnvironException& e) {
        EXPECT_STREQ(e.what(), "Program Error");
    }
    EXPECT_THROW(env.PathSettings().SetPath(0, "/x"), EEnvironException);
    // The plain root class has no document folder to give; a derived environment such as
    // TLBLEnviron provides it.
    EXPECT_THROW(env.GetDocumentFolder(), EAbstractError);
}

TEST_F(EnvironTest, RegisteredGroupsFailOneByOneAndAreUniquePerClass)
{
    auto env = NewEnviron();
    // The failing group is registered first, so it is met before the one whose value is checked.
    env->AddExtension(std::make_unique<TFailingExt>());
    auto test = std::make_unique<TTestExt>();
    TTestExt* ext = test.get();
    env->AddExtension(std::move(test));
    EXPECT_THROW(env->AddExtension(std::make_unique<TTestExt>()), Exception);
    EXPECT_EQ(env->GetExtension<TTestExt>(), ext);
    // A lookup by the base class finds the descendant, here the preview window, the one registered
    // extension that is a window setting.
    EXPECT_EQ(env->GetExtension<TEnvWindowSetting>(), env->GetExtension<TEnvPreviewerExt>());

    // Had the failing save also stopped this group, its value would be missing from the store and
    // the load would turn it into -1.
    ext->Value = 42;
    EXPECT_NO_THROW(env->Save());
    EXPECT_NO_THROW(env->Load());
    EXPECT_EQ(ext->Value, 42) << "the failing group before it must not stop this one";
}

TEST_F(EnvironTest, SettersDetachTheOldGroupAndAttachTheNewOne)
{
    TEnviron env;
    auto group = std::make_unique<TEnvMainSetting>();
    TEnvMainSetting* raw = group.get();
    EXPECT_EQ(raw->Environ(), nullptr);
    env.SetMainSetting(std::move(group));
    EXPECT_EQ(raw->Environ(), &env);
    EXPECT_EQ(&env.MainSetting(), raw);
    // Groups the environment made itself are attached from the start.
    EXPECT_EQ(env.ImageBrowserSetting().Environ(), &env);
    auto clone = raw->Clone();
    // A clone does not belong to its original's environment. The cast is needed because Clone
    // returns the more general extension type.
    EXPECT_EQ(static_cast<TEnvironExtension&>(*clone).Environ(), nullptr);
}

TEST_F(EnvironTest, AnUnwritableSettingsFolderNeverRaises)
{
    // An ordinary file stands where the settings folder should be. Nothing can be created below a
    // file, whatever rights the user running the tests has, which a folder's permissions could not
    // promise.
    const QString blocker = config.Path() + QStringLiteral("/file");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    auto env = NewEnviron();
    env->EtcSetting().VisibleObjFrame = true;
    EXPECT_NO_THROW(env->Save());
    EXPECT_NO_THROW(env->Load());
    // SetPath writes on its own, without Save, so it has to bear the failure separately.
    EXPECT_NO_THROW(env->PathSettings().SetPath(0, "/x"));
    // Points the variable back to the fixture's folder before the fixture is taken down.
    qputenv("XDG_CONFIG_HOME", config.Path().toUtf8());
}

TEST(UserDirectories, FiveFoldersInIndexOrder)
{
    const auto& rows = UserDirectories();
    ASSERT_EQ(rows.size(), 5u);
    const char* captions[] = {"作成ファイル", "ユーザー登録画像", "テンプレート", "画像ライブラリ", "用紙情報"};
    const char* folders[] = {"MyLabel", "MyIllust", "Template", "ImageLib", "Paper"};
    for (int i = 0; i < 5; ++i) {
        // The index stored in a row equals its position, so a row's index can be passed to
        // GetPath.
        EXPECT_EQ(rows[i].Index, i);
        EXPECT_EQ(rows[i].Caption, Sjis(captions[i]));
        EXPECT_EQ(rows[i].FolderName, folders[i]);
    }
    // The path settings list the same folders in the same order; if the two lists drifted apart, a
    // caption would stand beside another folder's path.
    EXPECT_EQ(TLBLPathSettings().Names, (TStrings{"MyLabel", "MyIllust", "Template", "ImageLib", "Paper"}));
}

} // namespace
