// The mouse position in the status bar.

#include "app/MainExtension.h"

#include <gtest/gtest.h>

namespace {

// Checks how positions in hundredths of a millimetre become text and reach a panel. TRecordedPanel
// keeps the last text it was given, as UTF-8, and starts with "(none)" so that a panel never
// written to differs from one given an empty text.
struct TRecordedPanel : I_StatusPanel {
    void SetText(const AnsiString& text) override { Text = SjisToUtf8(text); }
    std::string Text = "(none)";
};

TEST(MousePositionTest, HundredthsOfAMillimetreShowWithTwoDecimalsAndThousands)
{
    struct Row {
        int32_t value;
        const char* text;
    };
    // -5 needs its sign although the whole part is 0. INT32_MIN has no positive counterpart in 32
    // bits, so plain negation would overflow.
    const Row rows[] = {
        {0, "0.00"},           {5, "0.05"},         {-5, "-0.05"},       {100, "1.00"},
        {123456, "1,234.56"},  {-123456, "-1,234.56"}, {99999, "999.99"}, {100000000, "1,000,000.00"},
        {INT32_MIN, "-21,474,836.48"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FormatHundredthsMillimetres(row.value), row.text) << row.value;
}

TEST(MousePositionTest, TheDisplayKindChoosesTheCoordinates)
{
    struct Row {
        TPositionDisplay display;
        const char* text;
    };
    // The arrow and the wide space stay even when no coordinate is shown.
    const Row rows[] = {
        {TPositionDisplay::Both, "↑　1,234.56, -0.50 mm"},
        {TPositionDisplay::Horizontal, "↑　1,234.56 mm"},
        {TPositionDisplay::Vertical, "↑　-0.50 mm"},
        {TPositionDisplay::None, "↑　"},
    };
    TMousePosition position;
    TRecordedPanel panel;
    position.ShowPosition({123456, -50}, TPositionDisplay::Both);
    EXPECT_EQ(panel.Text, "(none)") << "no panel: nothing shown";
    position.SetPanel(&panel);
    for (const Row& row : rows) {
        position.ShowPosition({123456, -50}, row.display);
        EXPECT_EQ(panel.Text, row.text);
    }
}

} // namespace
