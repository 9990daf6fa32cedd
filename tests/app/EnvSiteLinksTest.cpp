// The site links' addresses as settings: read back as stored, and only web addresses are
// taken, so that a setting can never make the help menu open a file or a program.

#include "app/EnvSiteLinks.h"
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"

#include <gtest/gtest.h>

namespace {

TEST(EnvSiteLinksTest, OnlyWebAddressesAreTaken)
{
    const struct {
        const char* Stored;
        const char* Taken;
    } cases[] = {
        {"https://example.com/", "https://example.com/"},
        {"http://example.com/topics", "http://example.com/topics"},
        {"", ""},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {" https://example.com/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // A new settings folder for each row, so that a value from the row before can't be read by
        // mistake.
        TempConfigHome config;
        {
            // The writing registry is gone before the second one opens the key, so the addresses
            // are read back from what was stored.
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey("\\Settings", true));
            registry.WriteString("SiteLinkDeveloper", c.Stored);
            registry.WriteString("SiteLinkMaker", c.Stored);
            registry.CloseKey();
        }
        TRegistry registry;
        // With false the key is not created, so this also shows that the writer left one.
        ASSERT_TRUE(registry.OpenKey("\\Settings", false));
        TEnvSiteLinks links;
        links.LoadFromRegistry(registry);
        EXPECT_EQ(links.DeveloperSite, c.Taken);
        EXPECT_EQ(links.MakerSite, c.Taken);
    }
}

TEST(EnvSiteLinksTest, NeverSetTheAddressesAreEmptyAndSaveAsSuch)
{
    TempConfigHome config;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Settings", true));
    TEnvSiteLinks links;
    links.LoadFromRegistry(registry);
    EXPECT_TRUE(links.DeveloperSite.empty());
    EXPECT_TRUE(links.MakerSite.empty());
    // Only one of the two is set, so a mix-up of the two stored names would show in the other.
    links.MakerSite = "https://example.org/";
    links.SaveToRegistry(registry);
    TEnvSiteLinks again;
    again.LoadFromRegistry(registry);
    EXPECT_EQ(again.MakerSite, "https://example.org/");
    EXPECT_TRUE(again.DeveloperSite.empty());
}

} // namespace
