// Font sizes from the font files' own tables, and vertical forms through HarfBuzz, on the
// Japanese fonts the program substitutes for the designs' Windows faces.

#include "platform/FontMetrics.h"
#include "platform/VerticalText.h"

#include <gtest/gtest.h>

namespace {

TEST(FontMetricsTest, FacesHaveTheirTables)
{
    for (const char* family : {"IPAGothic", "IPAMincho", "IPAPGothic", "Noto Sans CJK JP"}) {
        SCOPED_TRACE(family);
        auto face = TFontFace::Find(QString::fromUtf8(family));
        ASSERT_TRUE(face);
        EXPECT_GT(face->UnitsPerEm(), 0);
        EXPECT_GT(face->WinAscent() + face->WinDescent(), face->UnitsPerEm() / 2);
        EXPECT_EQ(face->ReferenceWidth(), face->UnitsPerEm() / 2);
        EXPECT_TRUE(face->HasVerticalForms());
    }
    EXPECT_FALSE(TFontFace::Find(QStringLiteral("No Such Family Here")));
    // Latin faces too, even where the font database adds a foundry to the family name.
    auto century = TFontFace::Find(QStringLiteral("C059"));
    ASSERT_TRUE(century);
    EXPECT_EQ(century->Family(), "C059");
    EXPECT_NE(century->WinAscent(), 1802); // its own metrics, not IPAGothic's
}

} // namespace
